// Bars, lines, polygons and fill patterns against exact pixels.
#include "bgi_test.h"

#include <algorithm>

// Each test draws with one or a few library calls and compares the resulting video memory with
// pixels worked out by hand. Single boxes are checked over the whole screen with boxmismatches, so
// a stray pixel anywhere counts; other shapes are compared as text through picture. Drawing calls
// take coordinates relative to the viewport, while px, picture and the expected boxes are
// absolute. The fixture starts graphics anew for each test, but inside a test the colour, fill
// style, line style and viewport stay set until changed, so the table-driven tests set what they
// need for each case.
struct BarCase {
    const char *Name;
    viewporttype View;
    int L, T, R, B;
    Box Expect;   // absolute
};

TEST_F(GraphicsTest, BarClipsAtScreenEdgesAndViewport) {
    // Expected boxes are the bar moved by the viewport's corner, then cut. With the viewport at
    // (100, 50), a bar 0..9 lands on 100..109 by 50..59. With clip 0 only the screen cuts: 90..120
    // becomes 190..220, beyond the viewport's right edge at 199. A box of {0, 0, -1, -1} is empty,
    // so the whole screen must stay 0. The huge corners lie so far apart that their difference
    // does not fit an int.
    const BarCase cases[] = {
        {"inside", {0, 0, 639, 479, 1}, 10, 20, 30, 25, {10, 20, 30, 25}},
        {"one pixel", {0, 0, 639, 479, 1}, 5, 5, 5, 5, {5, 5, 5, 5}},
        {"narrow and tall", {0, 0, 639, 479, 1}, 10, 5, 12, 300, {10, 5, 12, 300}},
        {"eight wide", {0, 0, 639, 479, 1}, 100, 7, 107, 20, {100, 7, 107, 20}},
        {"nine wide", {0, 0, 639, 479, 1}, 100, 7, 108, 20, {100, 7, 108, 20}},
        {"whole rows", {0, 0, 639, 479, 1}, 0, 30, 639, 40, {0, 30, 639, 40}},
        {"whole rows less one pixel", {0, 0, 639, 479, 1}, 1, 30, 639, 40, {1, 30, 639, 40}},
        {"corners swapped", {0, 0, 639, 479, 1}, 30, 25, 10, 20, {10, 20, 30, 25}},
        {"over top left", {0, 0, 639, 479, 1}, -5, -7, 3, 2, {0, 0, 3, 2}},
        {"over bottom right", {0, 0, 639, 479, 1}, 630, 470, 700, 900, {630, 470, 639, 479}},
        {"whole screen and more", {0, 0, 639, 479, 1}, -1000, -1000, 5000, 5000, {0, 0, 639, 479}},
        {"off screen", {0, 0, 639, 479, 1}, -20, -20, -1, -1, {0, 0, -1, -1}},
        {"huge values", {0, 0, 639, 479, 1}, -2147483647, 470, 2147483647, 2147483647,
         {0, 470, 639, 479}},
        {"viewport relative", {100, 50, 199, 149, 1}, 0, 0, 9, 9, {100, 50, 109, 59}},
        {"viewport clips", {100, 50, 199, 149, 1}, -10, -10, 120, 120, {100, 50, 199, 149}},
        {"outside viewport", {100, 50, 199, 149, 1}, 100, 0, 120, 10, {0, 0, -1, -1}},
        {"clip off", {100, 50, 199, 149, 0}, 90, 90, 120, 110, {190, 140, 220, 160}},
        {"clip off, screen edge", {600, 400, 639, 479, 0}, 30, 70, 100, 100, {630, 470, 639, 479}},
    };
    for (const BarCase &c : cases) {
        // The previous case's viewport is still set here, and a bar with clip off may have drawn
        // outside it. cleardevice must therefore clear the whole screen, or old pixels would count
        // as mismatches.
        cleardevice();
        setviewport(c.View.left, c.View.top, c.View.right, c.View.bottom, c.View.clip);
        setfillstyle(SOLID_FILL, LIGHTRED);
        bar(c.L, c.T, c.R, c.B);
        EXPECT_EQ(boxmismatches(c.Expect, LIGHTRED), 0) << c.Name;
        // A bar that is cut, or lies wholly outside, is not an error.
        EXPECT_EQ(graphresult(), grOk) << c.Name;
    }
}

TEST_F(GraphicsTest, BarHasNoOutline) {
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, BLUE);
    bar(10, 10, 20, 20);
    // A border in YELLOW would count as mismatches, whether it lay on the edge of the box or
    // around it.
    EXPECT_EQ(boxmismatches({10, 10, 20, 20}, BLUE), 0);
}

// Pattern matters for USERBIT_LINE and is 0 in the other cases. Expect holds six rows of sixteen
// characters in picture's notation, where F is WHITE.
struct LineCase {
    const char *Name;
    int Style;
    unsigned Pattern;
    int Thickness;
    int X1, Y1, X2, Y2;
    std::vector<std::string> Expect;   // the area (0, 0)-(15, 5)
};

TEST_F(GraphicsTest, LinesOfBothStylesAndThicknesses) {
    // Thin lines take the nearest pixel on each step of the longer axis: from (0, 0) to (7, 2), x
    // = 1 gives 0.29 and stays on row 0, x = 2 gives 0.57 and moves to row 1. Drawn backwards, the
    // line must give the same pixels. Thickness 3 adds one pixel on either side, so a horizontal
    // line at y = 2 covers rows 1 to 3, and a thick point grows up and down like a horizontal
    // line. The pattern 0x8001 lights the first and the sixteenth pixel.
    const LineCase cases[] = {
        {"point to itself", SOLID_LINE, 0, 1, 3, 2, 3, 2,
         {"................", "................", "...F............", "................",
          "................", "................"}},
        {"shallow", SOLID_LINE, 0, 1, 0, 0, 7, 2,
         {"FF..............", "..FFFF..........", "......FF........", "................",
          "................", "................"}},
        {"shallow backwards", SOLID_LINE, 0, 1, 7, 2, 0, 0,
         {"FF..............", "..FFFF..........", "......FF........", "................",
          "................", "................"}},
        {"steep", SOLID_LINE, 0, 1, 1, 0, 3, 5,
         {".F..............", ".F..............", "..F.............", "..F.............",
          "...F............", "...F............"}},
        {"diagonal", SOLID_LINE, 0, 1, 0, 0, 5, 5,
         {"F...............", ".F..............", "..F.............", "...F............",
          "....F...........", ".....F.........."}},
        {"dotted", DOTTED_LINE, 0, 1, 0, 1, 15, 1,
         {"................", "FF..FF..FF..FF..", "................", "................",
          "................", "................"}},
        {"dotted vertical", DOTTED_LINE, 0, 1, 2, 0, 2, 5,
         {"..F.............", "..F.............", "................", "................",
          "..F.............", "..F............."}},
        {"user pattern", USERBIT_LINE, 0x8001, 1, 0, 0, 15, 0,
         {"F..............F", "................", "................", "................",
          "................", "................"}},
        {"thick horizontal", SOLID_LINE, 0, 3, 2, 2, 6, 2,
         {"................", "..FFFFF.........", "..FFFFF.........", "..FFFFF.........",
          "................", "................"}},
        {"thick vertical", SOLID_LINE, 0, 3, 4, 1, 4, 4,
         {"................", "...FFF..........", "...FFF..........", "...FFF..........",
          "...FFF..........", "................"}},
        {"thick dot", SOLID_LINE, 0, 3, 4, 2, 4, 2,
         {"................", "....F...........", "....F...........", "....F...........",
          "................", "................"}},
        {"thick dotted", DOTTED_LINE, 0, 3, 0, 3, 7, 3,
         {"................", "................", "FF..FF..........", "FF..FF..........",
          "FF..FF..........", "................"}},
        {"thick clipped at the top", SOLID_LINE, 0, 3, 0, 0, 3, 0,
         {"FFFF............", "FFFF............", "................", "................",
          "................", "................"}},
        {"from far off", SOLID_LINE, 0, 1, -100000, 4, 100000, 4,
         {"................", "................", "................", "................",
          "FFFFFFFFFFFFFFFF", "................"}},
    };
    for (const LineCase &c : cases) {
        cleardevice();
        setcolor(WHITE);
        // Set for each case, since the style and thickness of the case before would otherwise
        // carry over.
        setlinestyle(c.Style, c.Pattern, c.Thickness);
        ASSERT_EQ(graphresult(), grOk) << c.Name;
        line(c.X1, c.Y1, c.X2, c.Y2);
        EXPECT_EQ(picture(0, 0, 16, 6), c.Expect) << c.Name;
    }
}

TEST_F(GraphicsTest, LineInViewportIsRelativeAndClipped) {
    setviewport(10, 10, 13, 12, 1);
    setcolor(GREEN);
    line(-2, 1, 10, 1);   // runs out of the viewport at both ends
    line(0, 0, 0, 0);
    // The picture starts at (8, 9), so the viewport's corner (10, 10) shows at column 2 of row 1.
    // The long line is on screen row 11 and keeps just x = 10 to 13.
    EXPECT_EQ(picture(8, 9, 8, 5),
              (std::vector<std::string>{"........", "..2.....", "..2222..", "........", "........"}));
}

TEST_F(GraphicsTest, LongDiagonalFarOutsideKeepsItsSlope) {
    // Only the visible part is walked; the pixels must be those of the
    // whole line: y = x / 2 rounded the Bresenham way.
    setcolor(WHITE);
    line(-200000, -100000, 200000, 100000);
    // Halves round up: x = 1 gives y = 1 and x = 3 gives y = 2. The last column, x = 39, gives y =
    // 20, so the line stays within the 25 rows checked, and every other pixel there must be empty.
    for (int x = 0; x < 40; x++)
        for (int y = 0; y < 25; y++)
            EXPECT_EQ(px(x, y) != 0, y == (x + 1) / 2) << x << "," << y;
}

TEST_F(GraphicsTest, RectangleIsFourLines) {
    setcolor(CYAN);
    rectangle(1, 1, 5, 3);
    // Both corners belong to the outline, and the inside keeps the background.
    EXPECT_EQ(picture(0, 0, 7, 5),
              (std::vector<std::string>{".......", ".33333.", ".3...3.", ".33333.", "......."}));
}

TEST_F(GraphicsTest, FilledQuadrilateralWithOutline) {
    setfillstyle(SOLID_FILL, GREEN);
    setcolor(RED);
    int pts[] = {2, 1, 9, 1, 11, 6, 0, 6};
    // Four points are enough, as fillpoly joins the last to the first. The outline must end up on
    // top of the fill: the border pixels are RED (4) all round, with GREEN (2) only between them.
    fillpoly(4, pts);
    EXPECT_EQ(picture(0, 0, 13, 8), (std::vector<std::string>{
                                        ".............",
                                        "..44444444...",
                                        "..42222224...",
                                        ".4222222224..",
                                        ".4222222224..",
                                        "422222222224.",
                                        "444444444444.",
                                        ".............",
                                    }));
}

TEST_F(GraphicsTest, FillReachesTheBoundaryWithoutOutlineShowing) {
    // Fill and outline in one colour: the shape must be solid, with the same
    // pixels as the outline alone gives for its border.
    setfillstyle(SOLID_FILL, WHITE);
    setcolor(WHITE);
    // The repeated first point adds an edge of no length, which must neither break the fill nor
    // leave a gap.
    int pts[] = {3, 0, 12, 4, 3, 9, 0, 4, 3, 0};   // closed explicitly, as the shell passes it
    fillpoly(5, pts);
    for (int y = 0; y <= 9; y++) {
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < 16; x++)
            if (px(x, y)) {
                if (first < 0) first = x;
                last = x;
                count++;
            }
        ASSERT_GE(first, 0) << y;
        // A solid row has as many lit pixels as its span: first 2 and last 5 need a count of 4.
        EXPECT_EQ(count, last - first + 1) << "row " << y << " has a gap";
    }
}

TEST_F(GraphicsTest, ConcavePolygonLeavesItsNotchEmpty) {
    setfillstyle(SOLID_FILL, YELLOW);
    setcolor(YELLOW);
    // Rows below y = 3 cross four upright edges, at x = 0, 3, 6 and 9, so they need two separate
    // runs, 0..3 and 6..9. Filling from the leftmost edge to the rightmost would close the notch
    // in columns 4 and 5.
    int u[] = {0, 0, 9, 0, 9, 9, 6, 9, 6, 3, 3, 3, 3, 9, 0, 9};
    fillpoly(8, u);
    EXPECT_EQ(picture(0, 0, 11, 11), (std::vector<std::string>{
                                         "EEEEEEEEEE.",
                                         "EEEEEEEEEE.",
                                         "EEEEEEEEEE.",
                                         "EEEEEEEEEE.",
                                         "EEEE..EEEE.",
                                         "EEEE..EEEE.",
                                         "EEEE..EEEE.",
                                         "EEEE..EEEE.",
                                         "EEEE..EEEE.",
                                         "EEEE..EEEE.",
                                         "...........",
                                     }));
}

TEST_F(GraphicsTest, PolygonClippedByViewport) {
    setviewport(100, 100, 109, 109, 1);
    setfillstyle(SOLID_FILL, BLUE);
    setcolor(BLUE);
    // On the screen the square spans 50 to 160, so its outline lies wholly outside the viewport
    // and the fill alone must cover the viewport up to its edges.
    int big[] = {-50, -50, 60, -50, 60, 60, -50, 60};
    fillpoly(4, big);
    EXPECT_EQ(boxmismatches({100, 100, 109, 109}, BLUE), 0);
}

TEST_F(GraphicsTest, DrawpolyLeavesAnOpenPathOpen) {
    setcolor(WHITE);
    int path[] = {0, 0, 4, 0, 4, 2};
    drawpoly(3, path);
    // A closing line from (4, 2) back to (0, 0) would show in the empty part of row 1.
    EXPECT_EQ(picture(0, 0, 6, 3), (std::vector<std::string>{"FFFFF.", "....F.", "....F."}));
}

TEST_F(GraphicsTest, InterleaveFillAlternatesPixelsAndLines) {
    setfillstyle(INTERLEAVE_FILL, YELLOW);
    bar(0, 0, 7, 3);
    bar(11, 1, 14, 2);   // the pattern keeps to the screen, not to the bar
    // A pixel is lit where x + y is even: (11, 1) sums to 12 and is lit, (12, 1) sums to 13 and is
    // a gap.
    EXPECT_EQ(picture(0, 0, 16, 4), (std::vector<std::string>{
                                        "E.E.E.E.........",
                                        ".E.E.E.E...E.E..",
                                        "E.E.E.E.....E.E.",
                                        ".E.E.E.E........",
                                    }));
}

TEST_F(GraphicsTest, PatternGapsTakeTheBackground) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 15, 7);
    setfillstyle(INTERLEAVE_FILL, RED);
    bar(0, 0, 15, 7);   // covers: the gaps are colour 0, not what was there
    int zeros = 0;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++)
            zeros += px(x, y) == 0;
    // Half of the 16 x 8 = 128 pixels are gaps. If gaps let the white bar show through, there
    // would be no zeros at all.
    EXPECT_EQ(zeros, 64);
    setfillstyle(EMPTY_FILL, RED);
    bar(0, 0, 15, 7);
    // EMPTY_FILL paints the background whatever colour is given with it, so the area ends up 0
    // rather than RED.
    EXPECT_EQ(boxmismatches({0, 0, -1, -1}, 0), 0);
}

TEST_F(GraphicsTest, EveryPatternIsDistinctAndUserPatternWorks) {
    std::vector<std::vector<std::string>> seen;
    for (int p = EMPTY_FILL; p <= CLOSE_DOT_FILL; p++) {
        setfillstyle(p, WHITE);
        bar(0, 0, 7, 7);
        std::vector<std::string> pic = picture(0, 0, 8, 8);
        // Comparing with each earlier picture catches two styles that share a pattern. No clearing
        // is needed in between, because a bar also overwrites the pixels in its gaps.
        for (const auto &other : seen)
            EXPECT_NE(pic, other) << "pattern " << p;
        seen.push_back(pic);
    }
    // One byte for each row from the top, with the high bit leftmost: 0xF0 gives "5555....", 0x0F
    // gives "....5555".
    const uint8_t checker[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
    setfillpattern(checker, MAGENTA);
    bar(0, 0, 7, 7);
    EXPECT_EQ(picture(0, 0, 8, 8), (std::vector<std::string>{
                                       "5555....", "5555....", "5555....", "5555....",
                                       "....5555", "....5555", "....5555", "....5555"}));
    setfillstyle(SOLID_FILL, WHITE);   // the user pattern is kept for USER_FILL
    setfillstyle(USER_FILL, GREEN);
    bar(0, 0, 7, 7);
    // Row 0 of the kept pattern is 0xF0, whose leftmost bit is set; row 4 is 0x0F, where it is
    // clear. The colour is the new GREEN, not the MAGENTA given with the pattern.
    EXPECT_EQ(px(0, 0), GREEN);
    EXPECT_EQ(px(0, 4), 0);
}

TEST_F(GraphicsTest, ClearViewportClearsOnlyIt) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    setviewport(10, 10, 19, 19, 1);
    clearviewport();
    setviewport(0, 0, 639, 479, 1);
    // Edges are inclusive: the corners (10, 10) and (19, 19) are cleared, while their neighbours
    // just outside, at x = 9 and x = 20, stay WHITE.
    EXPECT_EQ(px(10, 10), 0);
    EXPECT_EQ(px(19, 19), 0);
    EXPECT_EQ(px(9, 10), WHITE);
    EXPECT_EQ(px(20, 19), WHITE);
    cleardevice();
    EXPECT_EQ(boxmismatches({0, 0, -1, -1}, 0), 0);
}

TEST_F(GraphicsTest, PutpixelAndGetpixelAreViewportRelative) {
    setviewport(100, 200, 110, 210, 1);
    putpixel(3, 4, LIGHTMAGENTA);
    putpixel(20, 4, WHITE);    // outside the viewport: clipped
    // 100 + 3 and 200 + 4 give the absolute position. The second pixel would land at x = 120, past
    // the right edge at 110.
    EXPECT_EQ(px(103, 204), LIGHTMAGENTA);
    EXPECT_EQ(getpixel(3, 4), LIGHTMAGENTA);
    EXPECT_EQ(px(120, 204), 0);
    EXPECT_EQ(getpixel(-1000, 0), 0);   // off the screen reads 0
}

// The shell's stars are pixels set where it once drew lines from a point
// to itself: the two must set the same pixel, or none, wherever the point
// lies against the viewport.
TEST_F(GraphicsTest, APointsLineIsItsPixel) {
    // The same viewport appears with clipping on and off. It is 100 pixels wide and high, so (99,
    // 99) is its last pixel, and (100, 99) and (99, 100) lie one step outside. With clip off, (-1,
    // 0) still lands on the screen, at (99, 50).
    const viewporttype views[] = {{0, 0, 639, 479, 1}, {100, 50, 199, 149, 1}, {100, 50, 199, 149, 0}};
    const int points[][2] = {{0, 0}, {-1, 0}, {0, -1}, {99, 99}, {100, 99}, {99, 100}, {639, 479}, {640, 5}, {5, 480}};
    for (const viewporttype &v : views)
        for (const auto &p : points)
            for (int color : {BLACK, LIGHTCYAN, WHITE}) {
                SCOPED_TRACE(testing::Message() << v.left << "," << v.top << " clip " << v.clip << " at "
                                                << p[0] << "," << p[1] << " colour " << color);
                // The full viewport lets the bar cover the whole screen. On a RED ground a BLACK
                // point shows too; on a cleared screen it could not be told from no point at all.
                setviewport(0, 0, 639, 479, 1);
                setfillstyle(SOLID_FILL, RED);
                bar(0, 0, 639, 479);
                setviewport(v.left, v.top, v.right, v.bottom, v.clip);
                setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
                setcolor(color);
                line(p[0], p[1], p[0], p[1]);
                // The line's result is copied, because the pixel is drawn next in the same video
                // memory.
                std::vector<uint8_t> drawn(pcshared()->Vram, pcshared()->Vram + SCREEN_W * SCREEN_H);
                setviewport(0, 0, 639, 479, 1);
                // The fill style is still solid RED, so this restores the same ground that the
                // line was drawn on.
                bar(0, 0, 639, 479);
                setviewport(v.left, v.top, v.right, v.bottom, v.clip);
                putpixel(p[0], p[1], color);
                // Compares the whole screen, so a point that one call clips and the other draws is
                // found, as is a pixel in the wrong place.
                EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), pcshared()->Vram));
            }
}
