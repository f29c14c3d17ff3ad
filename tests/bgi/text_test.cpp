// Text in both fonts: placement by justification, widths and heights,
// the bitmap glyphs' exact pixels, the stroked font's scaling.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bgi_test.h"
#include "fonts.h"

// The pixels of the 8 x 8 glyph of c at (x, y), size 1.
static bool glyphat(uint8_t c, int x, int y, int color) {
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 8; k++) {
            bool on = font8x8[c][r] & (0x80 >> k);
            if (px(x + k, y + r) != (on ? color : 0))
                return false;
        }
    return true;
}

struct JustifyCase {
    int H, V;
    int Left, Top;   // where the box of "AB" at (100, 100) lands
};

TEST_F(GraphicsTest, BitmapTextJustification) {
    const JustifyCase cases[] = {
        {LEFT_TEXT, TOP_TEXT, 100, 100},      {LEFT_TEXT, BOTTOM_TEXT, 100, 93},
        {CENTER_TEXT, CENTER_TEXT, 93, 97},   {RIGHT_TEXT, TOP_TEXT, 85, 100},
        {RIGHT_TEXT, BOTTOM_TEXT, 85, 93},    {CENTER_TEXT, TOP_TEXT, 93, 100},
    };
    for (const JustifyCase &c : cases) {
        cleardevice();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(c.H, c.V);
        setcolor(WHITE);
        outtextxy(100, 100, "AB");
        EXPECT_TRUE(glyphat('A', c.Left, c.Top, WHITE) && glyphat('B', c.Left + 8, c.Top, WHITE))
            << c.H << "/" << c.V;
    }
}

TEST_F(GraphicsTest, BitmapTextSizesAndEveryByte) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    EXPECT_EQ(textwidth("Hello"), 40);
    EXPECT_EQ(textheight("Hello"), 8);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    EXPECT_EQ(textwidth("Hello"), 120);
    EXPECT_EQ(textheight("Hello"), 24);
    // Size 3: each glyph pixel a 3 x 3 block.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(LIGHTGREEN);
    const char arrow[] = {24, 0};
    outtextxy(10, 10, arrow);
    for (int r = 0; r < 24; r++)
        for (int k = 0; k < 24; k++) {
            bool on = font8x8[24][r / 3] & (0x80 >> (k / 3));
            ASSERT_EQ(px(10 + k, 10 + r), on ? LIGHTGREEN : 0) << k << "," << r;
        }
    // Bytes above 127 are CP437 characters.
    cleardevice();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    const char box[] = {(char)0xC9, (char)0xCD, (char)0xBB, 0};
    outtextxy(0, 0, box);
    EXPECT_TRUE(glyphat(0xC9, 0, 0, LIGHTGREEN));
    EXPECT_TRUE(glyphat(0xCD, 8, 0, LIGHTGREEN));
    EXPECT_TRUE(glyphat(0xBB, 16, 0, LIGHTGREEN));
}

TEST_F(GraphicsTest, BitmapTextVerticalReadsUpwards) {
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(WHITE);
    outtextxy(50, 100, "L");
    // Glyph row r becomes column 50 + r; glyph column k becomes row 100 - k.
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 8; k++) {
            bool on = font8x8['L'][r] & (0x80 >> k);
            EXPECT_EQ(px(50 + r, 100 - k), on ? WHITE : 0) << r << "," << k;
        }
}

TEST_F(GraphicsTest, BitmapTextClipsByPixel) {
    setviewport(0, 0, 3, 479, 1);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    outtextxy(0, 0, "\xDB\xDB");   // full blocks
    EXPECT_EQ(boxmismatches({0, 0, 3, 7}, WHITE), 0);
}

// The stroked H at size 4: stems at columns 1 and 4, crossbar on row 3,
// eight rows from the top of the capitals to the baseline; its cell is 6
// columns, the last one clear.
static const std::vector<std::string> strokedH = {
    ".F..F.", ".F..F.", ".F..F.", ".FFFF.", ".F..F.", ".F..F.", ".F..F.", ".F..F.",
};

TEST_F(GraphicsTest, StrokedFontShapeAtTheShellSize) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    outtextxy(20, 30, "H");
    EXPECT_EQ(picture(20, 30, 6, 8), strokedH);
    Box b = inkbox();
    EXPECT_EQ(b.Top, 30);
    EXPECT_EQ(b.Bottom, 37);
    EXPECT_EQ(textheight("H"), 8);
    EXPECT_EQ(textwidth("H"), 6);
    // A popup row is 20 virtual units (9.6 pixels): capitals and descenders fit.
    cleardevice();
    outtextxy(20, 30, "Hgjpqy");
    b = inkbox();
    EXPECT_LE(b.Bottom - b.Top + 1, 10);
}

struct StrokeJustifyCase {
    int H, V;
    int Left, Top;   // the top-left of the H's 6 x 8 picture for (100, 100)
};

TEST_F(GraphicsTest, StrokedTextJustification) {
    const StrokeJustifyCase cases[] = {
        {LEFT_TEXT, TOP_TEXT, 100, 100},     {LEFT_TEXT, BOTTOM_TEXT, 100, 93},
        {CENTER_TEXT, CENTER_TEXT, 98, 97},  {RIGHT_TEXT, BOTTOM_TEXT, 95, 93},
        {RIGHT_TEXT, CENTER_TEXT, 95, 97},   {CENTER_TEXT, TOP_TEXT, 98, 100},
    };
    for (const StrokeJustifyCase &c : cases) {
        cleardevice();
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        settextjustify(c.H, c.V);
        setcolor(WHITE);
        outtextxy(100, 100, "H");
        EXPECT_EQ(picture(c.Left, c.Top, 6, 8), strokedH) << c.H << "/" << c.V;
        Box b = inkbox();
        EXPECT_EQ(b.Bottom - b.Top, 7) << c.H << "/" << c.V;   // nothing else drawn
    }
}

TEST_F(GraphicsTest, StrokedTextWidths) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    struct Case {
        const char *Text;
        int Width;
    } cases[] = {{"", 0}, {"H", 6}, {"Ventrix", 27}, {"iiii", 8}, {"Ok", 10}, {"0123456789", 50}};
    for (const Case &c : cases)
        EXPECT_EQ(textwidth(c.Text), c.Width) << c.Text;
    // The width adds up the characters before rounding: no drift on long lines.
    // (Each H alone rounds to 6 pixels.)
    std::string row(40, 'H');
    EXPECT_EQ(textwidth(row.c_str()), 220);   // 40 x 22 units / 4
    // Twice the size, twice the width (within rounding).
    settextstyle(SMALL_FONT, HORIZ_DIR, 8);
    EXPECT_NEAR(textwidth("Ventrix"), 54, 1);
    EXPECT_EQ(textheight("H"), 15);
    // The drawn text stays inside its measured width.
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    outtextxy(10, 10, "Ventrix");
    Box b = inkbox();
    EXPECT_GE(b.Left, 10);
    EXPECT_LE(b.Right, 10 + textwidth("Ventrix") - 1);
}

TEST_F(GraphicsTest, UserCharSizeZoomsSmoothly) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 1);
    setusercharsize(1, 1, 1, 1);   // user size 1 is size 4
    EXPECT_EQ(textwidth("Ventrix"), 27);
    EXPECT_EQ(textheight("H"), 8);
    int lastw = -1, lasth = -1;
    for (int i = 1; i <= 150; i++) {
        setusercharsize(i, 10, i, 10);
        int w = textwidth("Ventrix"), h = textheight("H");
        EXPECT_GE(w, lastw) << i;   // never shrinks as the zoom grows
        EXPECT_GE(h, lasth) << i;
        // 105 units at a quarter pixel a unit at size 4; where letters
        // begin to be kept apart they may gain a pixel or two.
        EXPECT_NEAR(w, 105 * i / 40, 2) << i;
        lastw = w;
        lasth = h;
    }
    EXPECT_EQ(lasth, 106);   // 15 times 7 pixels, both ends counted
    // The smallest zoom draws next to nothing around the centre.
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(1, 10, 1, 10);
    setcolor(BLUE);
    outtextxy(320, 200, "Ventrix");
    Box b = inkbox();
    EXPECT_GE(b.Left, 316);
    EXPECT_LE(b.Right, 324);
    EXPECT_GE(b.Top, 198);
    EXPECT_LE(b.Bottom, 202);
    // settextstyle with a size ends the user size.
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(textwidth("Ventrix"), 27);
    // The bitmap font ignores the user size.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    setusercharsize(5, 1, 5, 1);
    EXPECT_EQ(textwidth("A"), 16);
}

TEST_F(GraphicsTest, StrokedTextVerticalAndClipped) {
    settextstyle(SMALL_FONT, VERT_DIR, 4);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(WHITE);
    outtextxy(100, 200, "H");
    // Turned a quarter left: the stems become rows, the tops of the letter
    // face left.  The box is 8 wide and 6 high, its bottom-left at (100, 200).
    EXPECT_EQ(picture(100, 195, 8, 6), (std::vector<std::string>{
                                           "........", "FFFFFFFF", "...F....", "...F....",
                                           "FFFFFFFF", "........"}));
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setviewport(20, 30, 23, 479, 1);
    outtextxy(0, 0, "H");
    EXPECT_EQ(picture(20, 30, 4, 8), (std::vector<std::string>{
                                         ".F..", ".F..", ".F..", ".FFF", ".F..", ".F..", ".F..",
                                         ".F.."}));
}

TEST_F(GraphicsTest, StrokedFontOutsideAscii) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(textwidth("\x82"), textwidth("e"));   // accented letters show the base letter
    EXPECT_EQ(textwidth("\x01"), textwidth("?"));
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    outtextxy(0, 0, "\x82");
    std::vector<std::string> accented = picture(0, 0, 8, 10);
    cleardevice();
    outtextxy(0, 0, "e");
    EXPECT_EQ(picture(0, 0, 8, 10), accented);
}

TEST_F(GraphicsTest, TextFarOffOrHugeIsClippedSafely) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setcolor(WHITE);
    outtextxy(2147483647, -2147483647, "Off");
    outtextxy(-2147483647, 2147483647, "Off");
    settextstyle(DEFAULT_FONT, VERT_DIR, 10);
    outtextxy(2147483000, 100, "Off");
    EXPECT_EQ(inkbox().Right, -1);
    // A zoom far beyond the screen draws the strokes as clipped lines: of a
    // 7000-pixel H centred on the screen only the crossbar passes through
    // it, from edge to edge; the stems are far outside.
    settextstyle(SMALL_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(1000, 1, 1000, 1);
    EXPECT_EQ(textheight("H"), 7001);
    outtextxy(320, 240, "H");
    EXPECT_EQ(px(320, 240), 0);
    int fullrows = 0;
    for (int y = 0; y < SCREEN_H; y++) {
        int n = 0;
        for (int x = 0; x < SCREEN_W; x++)
            n += px(x, y) != 0;
        fullrows += n == SCREEN_W;
    }
    EXPECT_GE(fullrows, 1);
    setusercharsize(40000, 1, 1, 1);
    EXPECT_EQ(graphresult(), grError);
}

TEST_F(GraphicsTest, StrokedDotsStayCrispWhenSmall) {
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    struct Case {
        int Size, Zoom;             // size, or size 4 zoomed when Zoom > 0
        int MinPixels, MaxPixels;   // of a full stop
    } cases[] = {{1, 0, 1, 1}, {4, 0, 1, 1}, {5, 0, 1, 1}, {10, 0, 1, 1}, {0, 3, 4, 9},
                 {0, 6, 8, 30}};
    for (const Case &c : cases) {
        cleardevice();
        settextstyle(SMALL_FONT, HORIZ_DIR, c.Zoom ? 1 : c.Size);
        if (c.Zoom)
            setusercharsize(c.Zoom, 1, c.Zoom, 1);
        outtextxy(50, 50, ".");
        int n = 0;
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 100; x++)
                n += px(x, y) != 0;
        EXPECT_GE(n, c.MinPixels) << c.Size;
        EXPECT_LE(n, c.MaxPixels) << c.Size;
    }
}

// Columns of the area that hold any ink, as runs: each run is a stretch of
// inked columns with a clear column on either side.
static int inkruns(int x, int y, int w, int h) {
    int runs = 0;
    bool inrun = false;
    for (int i = 0; i < w; i++) {
        bool ink = false;
        for (int r = 0; r < h; r++)
            ink = ink || px(x + i, y + r) != 0;
        runs += ink && !inrun;
        inrun = ink;
    }
    return runs;
}

TEST_F(GraphicsTest, StrokedLettersKeepAClearColumnBetweenThem) {
    // Every one of these glyphs is a single run of columns, so as many runs
    // as letters means no two letters touch.
    const char *texts[] = {"Prnt", "Tagged", "Note", "rnrnrn", "AAAA", "WWMM", "AVERYV~5DOC",
                           "2147483647", "CHAININGBAT", "mmwwxx"};
    struct Size {
        int Size, Zoom;   // size, or size 4 zoomed when Zoom > 0
    } sizes[] = {{3, 0}, {4, 0}, {5, 0}, {7, 0}, {10, 0}, {0, 2}, {0, 5}};
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    for (const Size &sz : sizes)
        for (const char *t : texts) {
            cleardevice();
            settextstyle(SMALL_FONT, HORIZ_DIR, sz.Zoom ? 1 : sz.Size);
            if (sz.Zoom)
                setusercharsize(sz.Zoom, 1, sz.Zoom, 1);
            outtextxy(10, 10, t);
            Box b = inkbox();
            EXPECT_EQ(inkruns(0, 0, SCREEN_W, SCREEN_H), (int)strlen(t))
                << t << " at size " << sz.Size << " zoom " << sz.Zoom;
            EXPECT_LE(b.Right, 10 + textwidth(t) - 1) << t;
        }
}

TEST_F(GraphicsTest, StrokedWordsStandApartByAtLeastASpace) {
    // At the shell's size a space is 4 pixels: words keep at least that
    // many blank columns between their inks, whatever letters meet there
    // (condensed letters with their bearings ran words together).
    const char *texts[] = {"A.TXT not found", "GAMES not", "W W", "l l", "iiii jjjj", "Tagged:1 Bytes:2K"};
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    for (const char *t : texts) {
        cleardevice();
        outtextxy(10, 10, t);
        // the blank runs of columns inside the ink, widest first
        std::vector<int> blanks;
        int run = 0;
        bool inked = false;
        for (int x = 0; x < SCREEN_W; x++) {
            bool any = false;
            for (int y = 0; y < 40 && !any; y++)
                any = px(x, y) != 0;
            if (any) {
                if (inked && run > 0)
                    blanks.push_back(run);
                inked = true;
                run = 0;
            } else {
                run++;
            }
        }
        int spaces = 0;
        for (const char *c = t; *c; c++)
            spaces += *c == ' ';
        std::sort(blanks.rbegin(), blanks.rend());
        ASSERT_GE((int)blanks.size(), spaces) << t;
        EXPECT_GE(blanks[spaces - 1], 4) << t;
        EXPECT_LE(inkbox().Right, 10 + textwidth(t) - 1) << t;
    }
}

TEST_F(GraphicsTest, StrokedFieldsFitTheShellsColumns) {
    // The file rows fix the columns in pixels (virtual 1000 is 639 pixels);
    // the texts are the longest each column holds.  A date needs a clear
    // pixel before the time that follows it.
    struct Case {
        const char *Text;
        int MaxWidth;
    } cases[] = {
        {"12/20/26", 53},     {"CHAINING.BAT", 73}, {"AVERYV~5.DOC", 73},
        {"10:45:08 PM", 73},  {"2147483647", 51},   {"WWWWWWWW.WWW", 76},
        {"Files:76 Tagged:1 Bytes:2097151K Tagged:0K Free:7750280K", 306},
    };
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    for (const Case &c : cases)
        EXPECT_LE(textwidth(c.Text), c.MaxWidth) << c.Text;
}

TEST_F(GraphicsTest, StrokedSmallLettersStayApartAndRound) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    auto glyph = [](char c) {
        cleardevice();
        const char t[] = {c, 0};
        outtextxy(0, 0, t);
        return picture(0, 0, 8, 11);
    };
    // Letters that must not read as one another at the shell's size.
    const char *lookalikes[] = {"aeogcd", "rn", "0OD8B", "1l"};
    for (const char *set : lookalikes)
        for (const char *a = set; *a; a++)
            for (const char *b = a + 1; *b; b++)
                EXPECT_NE(glyph(*a), glyph(*b)) << *a << " and " << *b;
    // Round and symmetric letters come out as their own mirror images: a
    // half pixel rounded one way on both sides would flatten one of them.
    for (const char *c = "O0HAVMXU"; *c; c++) {
        std::vector<std::string> rows = glyph(*c);
        int w = textwidth(std::string(1, *c).c_str());
        Box b = inkbox();
        for (std::string &row : rows)
            row = row.substr(b.Left, b.Right - b.Left + 1);
        std::vector<std::string> mirrored = rows;
        for (std::string &row : mirrored)
            row.assign(row.rbegin(), row.rend());
        EXPECT_EQ(rows, mirrored) << *c;
        EXPECT_LT(b.Right, w) << *c;   // inside its own cell
    }
    // Likewise upside down: the top of a small o is as thin as its bottom.
    for (const char *c = "oO0X"; *c; c++) {
        glyph(*c);
        Box b = inkbox();
        std::vector<std::string> rows = picture(b.Left, b.Top, b.Right - b.Left + 1,
                                                b.Bottom - b.Top + 1);
        EXPECT_EQ(rows, std::vector<std::string>(rows.rbegin(), rows.rend())) << *c;
    }
}

// A clipped text is the unclipped text cut to the clip, pixel for pixel,
// wherever the clip's edges cross its letters (whole glyphs are drawn
// without a test per pixel, those on an edge with one).
TEST_F(GraphicsTest, StrokedTextClippedIsTheWholeTextCut) {
    struct Case {
        int Direction, Size;
        const char *Text;
    } cases[] = {
        {HORIZ_DIR, 4, "FILE12.EXE  1,024 12-21-26"},
        {HORIZ_DIR, 7, "Wg|jy@Q"},
        {VERT_DIR, 4, "Ventrix gjpq"},
        {VERT_DIR, 9, "Ab%"},
    };
    unsigned seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int(seed >> 16) % n;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        settextstyle(SMALL_FONT, c.Direction, c.Size);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setcolor(LIGHTGREEN);
        for (int round = 0; round < 40; round++) {
            int w = textwidth(c.Text), h = textheight(c.Text);
            if (c.Direction == VERT_DIR) std::swap(w, h);
            // the whole text on the screen, descenders too
            int x = next(SCREEN_W - w - 20) + 10, y = next(SCREEN_H - 2 * h - 20) + 10;
            // a clip whose edges fall inside the text's box (or just beside it)
            int l = x + next(w + 4) - 2, t = y + next(h + 4) - 2;
            int r = std::min(l + next(w + 4), SCREEN_W - 1), b = std::min(t + next(h + 4), SCREEN_H - 1);
            setviewport(0, 0, SCREEN_W - 1, SCREEN_H - 1, 1);
            cleardevice();
            outtextxy(x, y, c.Text);
            std::vector<uint8_t> whole(pcshared()->Vram, pcshared()->Vram + SCREEN_W * SCREEN_H);
            cleardevice();
            setviewport(l, t, r, b, 1);
            outtextxy(x - l, y - t, c.Text);
            int bad = 0;
            for (int py = 0; py < SCREEN_H; py++)
                for (int qx = 0; qx < SCREEN_W; qx++) {
                    bool in = qx >= l && qx <= r && py >= t && py <= b;
                    bad += px(qx, py) != (in ? whole[size_t(py * SCREEN_W + qx)] : 0);
                }
            EXPECT_EQ(bad, 0) << "at " << x << "," << y << " clip " << l << "," << t << " - " << r << "," << b;
        }
    }
}
