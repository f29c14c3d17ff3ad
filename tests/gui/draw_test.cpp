// The virtual screen, the colour tables and the drawing primitives.
#include <unistd.h>

#include "graphics.h"
#include "gui/draw.h"
#include "gui/mouse.h"
#include "guitest.h"
#include "pc.h"

namespace {

using DrawTest = GuiTest;

// Pixels are v * 639 / 1000 across and v * 479 / 1000 down. For example 500 gives 319.5, so 319,
// and 239.5, so 239. The way back multiplies by 1000 first and truncates as well.
TEST(Scale, VirtualToPixelsAndBack)
{
    struct Case {
        int V, X, Y;
    };
    // Truncation toward zero both ways; negative values and values past
    // 1000 convert by the same rule (the library clips).
    const Case cases[] = {{0, 0, 0},       {1, 0, 0},     {2, 1, 0},         {3, 1, 1},
                          {500, 319, 239}, {999, 638, 478}, {1000, 639, 479}, {1001, 639, 479},
                          {-1, 0, 0},      {-2, -1, 0},   {-3, -1, -1},      {2000, 1278, 958}};
    for (const Case &c : cases) {
        EXPECT_EQ(scalex(c.V), c.X) << "scalex(" << c.V << ")";
        EXPECT_EQ(scaley(c.V), c.Y) << "scaley(" << c.V << ")";
    }
    struct Back {
        int P, X, Y;
    };
    const Back back[] = {{0, 0, 0}, {1, 1, 2}, {319, 499, 665}, {478, 748, 997},
                         {479, 749, 1000}, {638, 998, 1331}, {639, 1000, 1334}};
    for (const Back &b : back) {
        EXPECT_EQ(unscalex(b.P), b.X) << "unscalex(" << b.P << ")";
        EXPECT_EQ(unscaley(b.P), b.Y) << "unscaley(" << b.P << ")";
    }
    // There and back can lose one unit.
    EXPECT_EQ(unscalex(scalex(500)), 499);
}

TEST(Colors, HighlightAndShadowOfFaces)
{
    struct Case {
        int Face, Light, Dark;
    };
    // Faces outside 0 to 15 get the pair 7 and 8, tried here with -1, 16, 39 and 41. The exception
    // is 40, which shares the 12 and 4 of face 6.
    const Case cases[] = {{0, 7, 8},   {1, 9, 0},   {2, 10, 8},  {3, 11, 8},  {4, 12, 8},
                          {5, 13, 8},  {6, 12, 4},  {7, 15, 8},  {8, 7, 0},   {9, 3, 8},
                          {10, 15, 7}, {11, 15, 7}, {12, 7, 4},  {13, 15, 7}, {14, 15, 7},
                          {15, 7, 8},  {40, 12, 4}, {16, 7, 8},  {39, 7, 8},  {41, 7, 8},
                          {-1, 7, 8}};
    for (const Case &c : cases) {
        EXPECT_EQ(highlightcolor(c.Face), c.Light) << "face " << c.Face;
        EXPECT_EQ(shadowcolor(c.Face), c.Dark) << "face " << c.Face;
    }
}

TEST(Colors, TextShadows)
{
    // The index is the text colour. The shadow test further down relies on three of these entries:
    // 15 gives 8, 0 gives 15 and 14 gives 0.
    const int shadow[16] = {15, 0, 7, 1, 8, 8, 8, 8, 7, 0, 0, 0, 0, 8, 0, 8};
    for (int c = 0; c < 16; c++) EXPECT_EQ(textshadowcolor(c), shadow[c]) << "text " << c;
}

TEST(Colors, Names)
{
    const char *names[16] = {"Black", "Blue",        "Green",        "Cyan",
                             "Red",   "Magenta",     "Brown",        "White",
                             "Grey",  "Bright blue", "Bright green", "Bright cyan",
                             "Bright red", "Bright magenta", "Yellow", "Bright white"};
    for (int n = 0; n < 16; n++) EXPECT_EQ(colorname(n), names[n]);
    // Numbers from 16 to 255 get a made-up name with the number in it; outside 0 to 255 the name
    // is empty. Both sides of each limit are tried.
    EXPECT_EQ(colorname(16), "Color 16");
    EXPECT_EQ(colorname(255), "Color 255");
    EXPECT_EQ(colorname(256), "");
    EXPECT_EQ(colorname(-1), "");
}

TEST_F(DrawTest, FillgrafCoversItsCornersOnly)
{
    fillgraf(100, 100, 200, 200, 14, 1);
    EXPECT_EQ(vpixel(100, 100), 14);
    EXPECT_EQ(vpixel(200, 200), 14);
    // Both corners belong to the rectangle, so the first untouched pixels are one to the left of
    // scalex(100) and one to the right of scalex(200).
    EXPECT_EQ(pixel(scalex(100) - 1, scaley(150)), 0);
    EXPECT_EQ(pixel(scalex(200) + 1, scaley(150)), 0);
    fillscreen(3, 1);
    // The count is exact, so the last column and the last row must be filled too.
    EXPECT_EQ(countcolor(3), SCREEN_W * SCREEN_H);
}

TEST_F(DrawTest, LineFromAPointToItselfIsOneDot)
{
    // A line of no length must still leave its dot, and only one. It lies at pixel 319, 239, where
    // 500, 500 lands after truncation.
    linegraf(500, 500, 500, 500, 14, 0, 1);
    EXPECT_EQ(countcolor(14), 1);
    EXPECT_EQ(pixel(319, 239), 14);
}

// A 3-D box: the face, light top and left bevels, dark bottom and right
// ones, swapped when pressed; the bevels lie outside the face.
TEST_F(DrawTest, Box3dBevelsAndFace)
{
    for (bool pressed : {false, true}) {
        fillscreen(5, 1);
        // The bevel of 20 units reaches from 180 to 200 and from 400 to 420. The probes at 190 and
        // 410 are inside it, those at 170 and 430 beyond it. Background 5 differs from the face
        // and from both bevel colours.
        box3d(200, 200, 400, 400, 20, 2, pressed);
        // Face 2 has highlight 10 and shadow 8, and a pressed box swaps them.
        int light = pressed ? 8 : 10, dark = pressed ? 10 : 8;
        EXPECT_EQ(vpixel(300, 300), 2);
        EXPECT_EQ(vpixel(300, 190), light) << "top, pressed " << pressed;
        EXPECT_EQ(vpixel(190, 300), light) << "left";
        EXPECT_EQ(vpixel(410, 300), dark) << "right";
        EXPECT_EQ(vpixel(300, 410), dark) << "bottom";
        EXPECT_EQ(vpixel(300, 170), 5) << "outside";
        EXPECT_EQ(vpixel(430, 300), 5) << "outside";
    }
}

// The bevels as general polygons, the way box3d drew them before it drew
// them as runs: the pixels box3d must still give.
static void polygonbox3d(int x1, int y1, int x2, int y2, int b, int face, bool pressed)
{
    fillgraf(x1, y1, x2, y2, face, SOLID_FILL);
    int light = highlightcolor(face), dark = shadowcolor(face);
    if (pressed) std::swap(light, dark);
    // Each bevel is a four-cornered strip between an outer and an inner edge. Neighbours share the
    // slanted edge at a corner, where the later one wins, so the order top, left, right, bottom is
    // part of the expected picture.
    auto bevel = [](VPoint p, VPoint q, VPoint r, VPoint s, int c) {
        polygraf(p, q, r, s, c, c, SOLID_LINE, NORM_WIDTH, SOLID_FILL, true);
    };
    bevel({x1 - b, y1 - b}, {x2 + b, y1 - b}, {x2, y1}, {x1, y1}, light);
    bevel({x1 - b, y1 - b}, {x1, y1}, {x1, y2}, {x1 - b, y2 + b}, light);
    bevel({x2, y1}, {x2 + b, y1 - b}, {x2 + b, y2 + b}, {x2, y2}, dark);
    bevel({x1, y2}, {x2, y2}, {x2 + b, y2 + b}, {x1 - b, y2 + b}, dark);
}

// Pixel for pixel and style for style the same as the polygons: the boxes
// the shell draws, then random ones (thin, wide bevels, reaching off the
// screen, turned inside out), whole screen, in a clipped viewport and in an
// unclipped one.
TEST_F(DrawTest, Box3dRunsGiveThePolygonsPixels)
{
    struct Box {
        int X1, Y1, X2, Y2, B;
    };
    // The fixed boxes include one as large as the screen whose bevel falls outside, one across the
    // lower right corner, one with a face of a single point and one without a bevel.
    std::vector<Box> boxes = {{5, 5, 145, 45, 2},   {0, 0, 1000, 1000, 5}, {200, 200, 400, 400, 20},
                              {0, 0, 100, 100, 2},  {995, 990, 1010, 1020, 8}, {300, 300, 300, 300, 3},
                              {10, 500, 990, 505, 1}, {400, 100, 410, 900, 0}};
    // The seed is fixed, so every run draws the same boxes and a reported box number can be tried
    // again.
    unsigned seed = 77;
    // A linear congruential generator whose unsigned overflow wraps by definition. The low bits of
    // such a sequence repeat quickly, so the number is taken from bit 16 up; the result is 0 to
    // range - 1.
    auto next = [&seed](int range) { return seed = seed * 1103515245u + 12345u, int((seed >> 16) % (unsigned)range); };
    for (int i = 0; i < 400; i++) {
        int x1 = next(1200) - 100, y1 = next(1200) - 100;
        // Every tenth box has its right edge left of or on its left one, and the line below does
        // the same for the height one box later. Of the others, each third may be up to 899 units
        // long and the rest at most 119.
        int x2 = i % 10 == 0 ? x1 - next(200) : x1 + next(i % 3 ? 120 : 900);
        int y2 = i % 10 == 1 ? y1 - next(200) : y1 + next(i % 3 ? 120 : 900);
        boxes.push_back({x1, y1, x2, y2, next(i % 4 ? 6 : 60)});
    }
    struct View {
        int X1, Y1, X2, Y2;
        bool Clip;
    } views[] = {{0, 0, 1000, 1000, true}, {100, 150, 700, 600, true}, {250, 50, 900, 800, false}};
    for (const View &v : views)
        for (size_t i = 0; i < boxes.size(); i++) {
            const Box &b = boxes[i];
            // Pressed has period 2 and the face period 17, so any 34 boxes in a row go through
            // every pairing. Face 16 is past the table and takes the default bevel colours.
            bool pressed = i % 2;
            int face = (int)(i % 17);
            // The round before leaves its viewport set. It is undone first so that both pictures
            // start from the same full screen in one colour.
            resetview();
            fillscreen(1, 1);
            setview(v.X1, v.Y1, v.X2, v.Y2, v.Clip);
            polygonbox3d(b.X1, b.Y1, b.X2, b.Y2, b.B, face, pressed);
            // what is drawn next in the styles it leaves
            bar(0, 0, 20, 3);
            // The bar is drawn in the current fill style, the line in the current colour and line
            // style. If box3d left other settings behind than the polygons do, the pictures would
            // differ here even with equal boxes.
            line(0, 5, 20, 9);
            std::vector<uint8_t> want = screen();
            resetview();
            fillscreen(1, 1);
            setview(v.X1, v.Y1, v.X2, v.Y2, v.Clip);
            // The same box from the code under test, after the same reset, fill and viewport.
            box3d(b.X1, b.Y1, b.X2, b.Y2, b.B, face, pressed);
            bar(0, 0, 20, 3);
            line(0, 5, 20, 9);
            std::vector<uint8_t> got = screen();
            // Finds the first pixel that differs. The screen is stored row by row, so the index
            // divided by SCREEN_W gives the row and the remainder the column for the message.
            size_t diff = 0;
            while (diff < got.size() && got[diff] == want[diff]) diff++;
            ASSERT_EQ(diff, got.size()) << "box " << i << " (" << b.X1 << "," << b.Y1 << ")-(" << b.X2 << ","
                                        << b.Y2 << ") bevel " << b.B << " in view " << v.X1 << ": pixel ("
                                        << diff % SCREEN_W << "," << diff / SCREEN_W << ")";
            // Reading the result also clears it in the graphics library, so an error is reported
            // for the box that caused it.
            ASSERT_EQ(graphresult(), grOk);
        }
    // Whatever is drawn next should have the whole screen again.
    resetview();
}

TEST_F(DrawTest, Box3dAtTheEdgeIsClipped)
{
    box3d(0, 0, 100, 100, 2, 7, false);
    // The top bevel lies between -2 and 0, and both scale to row 0, which is also the face's first
    // row. The bevel has to win there, so the pixel is highlight 15 and not face 7.
    EXPECT_EQ(pixel(30, 0), 15);
    EXPECT_EQ(vpixel(50, 50), 7);
}

// The shadow is the text moved one pixel right and down: every shadow pixel
// has a text pixel up and left of it.
TEST_F(DrawTest, Saygraf3dShadowIsOnePixel)
{
    struct Case {
        int Text, Back, Shadow;
    };
    // Each background differs from its text and shadow colours, so the pixels can be told apart by
    // colour alone.
    const Case cases[] = {{15, 1, 8}, {0, 7, 15}, {14, 1, 0}};
    for (const Case &c : cases) {
        fillscreen(c.Back, 1);
        saygraf3d(500, 500, c.Text, 2, 4, 0, 1, 1, 1, 1, 1, 1, "MWX");
        int text = 0, shadow = 0;
        // Row 0 and column 0 are left out because the test looks at the neighbour up and left.
        for (int y = 1; y < SCREEN_H; y++)
            for (int x = 1; x < SCREEN_W; x++) {
                int p = pixel(x, y);
                if (p == c.Text) text++;
                if (p != c.Shadow || c.Shadow == c.Back) continue;
                shadow++;
                EXPECT_EQ(pixel(x - 1, y - 1), c.Text) << "shadow pixel at " << x << "," << y;
            }
        // The two minimums keep the test from passing on an empty screen. The one for the shadow
        // is lower because the text covers part of it.
        EXPECT_GT(text, 10) << "text colour " << c.Text;
        EXPECT_GT(shadow, 3) << "text colour " << c.Text;
    }
}

TEST_F(DrawTest, DoubleQuoteBecomesApostropheInTheSmallFont)
{
    // The two strings are drawn at the same place on a cleared screen, and equal pictures mean
    // that the quote was replaced. Font 2 is tried with and without the shadow.
    saygraf3d(500, 500, 15, 2, 4, 0, 1, 1, 1, 1, 1, 1, "a\"b");
    std::vector<uint8_t> quoted = screen();
    cleardevice();
    saygraf3d(500, 500, 15, 2, 4, 0, 1, 1, 1, 1, 1, 1, "a'b");
    EXPECT_EQ(screen(), quoted);
    cleardevice();
    saygraf(500, 500, 15, 2, 4, 0, 1, 1, 1, 1, 1, 1, "a\"b");
    std::vector<uint8_t> plain = screen();
    cleardevice();
    saygraf(500, 500, 15, 2, 4, 0, 1, 1, 1, 1, 1, 1, "a'b");
    EXPECT_EQ(screen(), plain);
    // The bitmap font has a quote of its own.
    cleardevice();
    // Font 0 must keep the two characters apart, so here the pictures have to differ.
    saygraf3d(500, 500, 15, 0, 1, 0, 1, 1, 1, 1, 1, 1, "a\"b");
    quoted = screen();
    cleardevice();
    saygraf3d(500, 500, 15, 0, 1, 0, 1, 1, 1, 1, 1, 1, "a'b");
    EXPECT_NE(screen(), quoted);
}

TEST_F(DrawTest, SaygrafHasNoShadow)
{
    fillscreen(1, 1);
    saygraf(500, 500, 15, 2, 4, 0, 1, 1, 1, 1, 1, 1, "MWX");
    EXPECT_GT(countcolor(15), 10);
    // Colour 8 is what saygraf3d would use as the shadow of text colour 15, so not one pixel of it
    // may appear.
    EXPECT_EQ(countcolor(8), 0);
}

TEST_F(DrawTest, TextWidthIsInVirtualUnits)
{
    EXPECT_EQ(graftextwidth("", 2, 4, 0, 0, 1, 1, 1, 1, 1), 0);
    int one = graftextwidth("MMMM", 2, 4, 0, 0, 1, 1, 1, 1, 1);
    int two = graftextwidth("MMMMMMMM", 2, 4, 0, 0, 1, 1, 1, 1, 1);
    EXPECT_GT(one, 10);
    // Widths are whole virtual units and a pixel is about 1.6 of them, so twice the rounded width
    // of four letters can miss the width of eight by a little.
    EXPECT_NEAR(two, 2 * one, 2);
}

// Buttons: the face inset 5 units with a 2-unit bevel, raised or pressed.
TEST_F(DrawTest, ButtonsInThreeWidths)
{
    struct Case {
        void (*Draw)(int, int, int, int, const std::string &, bool);
        int W;
    };
    const Case cases[] = {{button150, 150}, {button100, 100}, {button50, 50}};
    for (const Case &c : cases)
        for (bool pressed : {false, true}) {
            cleardevice();
            // The caption is empty, so no letter can cover the probe in the middle of the face.
            c.Draw(100, 100, 15, 3, "", pressed);
            int light = pressed ? 8 : 11, dark = pressed ? 11 : 8;
            int mid = scalex(100 + c.W / 2);
            EXPECT_EQ(pixel(mid, scaley(125)), 3) << "width " << c.W;
            // The face begins at 105 and the bevel at 103, rows 50 and 49, so the bevel is a
            // single pixel row just above the face.
            EXPECT_EQ(pixel(mid, scaley(105) - 1), light) << "width " << c.W;
            EXPECT_EQ(pixel(mid, scaley(145) + 1), dark) << "width " << c.W;
            // Two pixels past the face's right edge is already background. For width 150 the face
            // ends at 245, pixel 156, the bevel at 247, pixel 157, and pixel 158 is black. This is
            // what tells the three widths apart.
            EXPECT_EQ(pixel(scalex(100 + c.W - 5) + 2, scaley(125)), 0) << "width " << c.W;
            EXPECT_EQ(pixel(scalex(100 + c.W - 5) - 2, scaley(125)), 3) << "width " << c.W;
        }
}

// The press animation: pressed look and a 7000 Hz click while the button is
// held, raised look and an 8000 Hz click after the release.
TEST_F(DrawTest, PressAnimationWithItsTwoClicks)
{
    for (bool sound : {true, false}) {
        cleardevice();
        // Reading the recorded tones also empties the list, so this drops what earlier drawing or
        // the round before left in it.
        tones();
        // The button is already down when press150 starts. It stays down until the fake user's
        // release, so the check queued before that sees the pressed look.
        pcshared()->MouseButtons = 1;
        FakeUser user;
        int held = -1;
        std::vector<std::pair<int, int>> heldtones;
        user.check([&] {
            held = pixel(scalex(175), scaley(105) - 1);
            heldtones = tones();
        });
        user.release();
        user.start();
        press150(100, 100, 15, 3, "Ok", sound);
        EXPECT_EQ(user.finish(), 0u);
        // The probe is in the top bevel of face 3: shadow 8 while pressed, highlight 11 once
        // raised.
        EXPECT_EQ(held, 8) << "pressed while held";
        EXPECT_EQ(pixel(scalex(175), scaley(105) - 1), 11) << "raised after";
        if (sound) {
            EXPECT_EQ(heldtones, (std::vector<std::pair<int, int>>{{7000, 2}}));
            // The first reading took the 7000 Hz click away, so only the one for the release is
            // left.
            EXPECT_EQ(tones(), (std::vector<std::pair<int, int>>{{8000, 2}}));
        } else {
            EXPECT_TRUE(heldtones.empty());
            EXPECT_TRUE(tones().empty());
        }
    }
}

TEST_F(DrawTest, StarfieldIsBlackWithMostlyWhiteDots)
{
    // Red everywhere first, so the count of black pixels shows that the old screen is really
    // cleared.
    fillscreen(4, 1);
    starfield();
    int black = countcolor(0), white = countcolor(15);
    int dots = SCREEN_W * SCREEN_H - black;
    EXPECT_GT(dots, 400);
    // Dots that fall on the same pixel count once, so the number varies from run to run below its
    // upper limit.
    EXPECT_LE(dots, 500);
    // White must make up between 60 and 80 percent, written with whole numbers: of 450 dots, 271
    // to 359 may be white.
    EXPECT_GT(white * 10, dots * 6);
    EXPECT_LT(white * 10, dots * 8);
}

TEST_F(DrawTest, StarboxStaysInItsBoxAndResetsTheView)
{
    fillscreen(4, 1);
    starbox(100, 100, 300, 300);
    int insidered = 0, insideblack = 0, area = 0;
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            // Both edges belong to the box, which makes it 129 by 97 pixels, 12513 in all.
            bool inside = x >= scalex(100) && x <= scalex(300) && y >= scaley(100) && y <= scaley(300);
            if (!inside) {
                // A fatal check, so that one stray fill does not print a failure for every pixel
                // outside.
                ASSERT_EQ(pixel(x, y), 4) << x << "," << y;
                continue;
            }
            area++;
            insidered += pixel(x, y) == 4;
            insideblack += pixel(x, y) == 0;
        }
    EXPECT_LT(insidered, 5);       // a red star at most, never the old colour
    // More than nine tenths must be black, here over 11261 pixels, which leaves room for the
    // stars.
    EXPECT_GT(insideblack, area * 9 / 10);
    viewporttype vp;
    // Drawing inside the box moves the origin and the clipping. If they were left that way, all
    // later drawing would be shifted and cut off.
    getviewsettings(&vp);
    EXPECT_EQ(vp.left, 0);
    EXPECT_EQ(vp.top, 0);
    EXPECT_EQ(vp.right, 639);
    EXPECT_EQ(vp.bottom, 479);
    EXPECT_EQ(vp.clip, 1);
}

TEST_F(DrawTest, ClicksSound)
{
    clicksound();
    releasesound();
    // The list keeps the order of the calls, the click of the press before that of the release.
    EXPECT_EQ(tones(), (std::vector<std::pair<int, int>>{{7000, 2}, {8000, 2}}));
}

// The two graphics-error exits: text mode, the failing step, the library's
// text, exit code 0.
TEST_F(DrawTest, GraphicsErrorsEndInTextMode)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The death test matches only what arrives on standard error, so the child first sends its
    // standard output there. Fill style 99 does not exist and makes setfillstyle fail.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            fillgraf(0, 0, 10, 10, 3, 99);
        },
        testing::ExitedWithCode(0), "Graphics error in fillgraf setfillstyle:");
    // Each run is matched against one pattern, so the same failure is provoked again to look at
    // the line with the values.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            fillgraf(0, 0, 10, 10, 3, 99);
        },
        testing::ExitedWithCode(0), "color=3      fill=99");
    // Here the font number 99 is wrong, which stops saygraf3d at its settextstyle step.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            saygraf3d(10, 10, 15, 99, 4, 0, 0, 0, 1, 1, 1, 1, "x");
        },
        testing::ExitedWithCode(0), "Graphics error in saygraf3d settextstyle:");
    // Font 2 exists, so settextstyle passes and the justification 7 fails one step later. The
    // message must name that step and not the earlier one.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            saygraf3d(10, 10, 15, 2, 4, 0, 7, 0, 1, 1, 1, 1, "x");
        },
        testing::ExitedWithCode(0), "Graphics error in saygraf3d settextjustify:");
}

}  // namespace
