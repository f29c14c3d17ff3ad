// The layouts drawn into the standalone machine's screen, checked by pixel
// probes at the places the layout fixes.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/screen.h"
#include "dos.h"
#include "e2e.h"
#include "fixture.h"
#include "gui/draw.h"
#include "pc.h"
#include "windows/layout.h"
#include "windows/mainbar.h"

enum { C_BLACK = 0, C_BLUE = 1, C_CYAN = 3, C_RED = 4, C_GREY = 7, C_DARK = 8, C_YELLOW = 14, C_WHITE = 15 };

struct Probe {
    int X, Y, Color;
    const char *What;
};

static void expectprobes(const std::vector<Probe> &probes)
{
    for (const Probe &p : probes)
        EXPECT_EQ(vpixel(p.X, p.Y), p.Color) << p.What << " at (" << p.X << "," << p.Y << ")";
}

// Drive E: with a small tree and a subdirectory of files; drive F: with
// exactly 100 files for the thumb.
struct Screens : ::testing::Test {
    WinSetup Setup;
    std::string E, F;

    void SetUp() override
    {
        E = makefolder({"A/", "A/SUB/", "B/", "PROG.EXE", "README.TXT", "DATA.DAT", "NOTES.TXT"});
        std::vector<std::string> many;
        for (int i = 0; i < 100; i++)
            many.push_back("F" + std::to_string(100 + i) + ".TXT");
        F = makefolder(many);
        mapdrive('E', E);
        mapdrive('F', F);
        for (int s = 1; s <= 2; s++) {
            Windows[treerec(s)].Dir = "E:\\";
            Windows[filerec(s)].Dir = "E:\\";
        }
        loadtree(1);
        loadtree(2);
    }
    void TearDown() override
    {
        unmapdrive('E');
        unmapdrive('F');
        removefolder(E);
        removefolder(F);
    }
};

TEST_F(Screens, FourWindowsFramesAndMenubars)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    expectprobes({
        // tree frame of slot 1, (5,105)-(445,495), sunken: dark top and left
        {4, 300, C_DARK, "tree frame left bevel"},
        {200, 104, C_DARK, "tree frame top bevel"},
        {446, 300, C_WHITE, "tree frame right bevel"},
        {200, 496, C_WHITE, "tree frame bottom bevel"},
        // file frame of slot 2, (505,555)-(945,945)
        {504, 700, C_DARK, "file frame left bevel"},
        {946, 700, C_WHITE, "file frame right bevel"},
        {700, 946, C_WHITE, "file frame bottom bevel"},
        // title box of slot 1, (305,55)-(995,95), window title background
        {304, 75, C_DARK, "title box left bevel"},
        {992, 75, C_CYAN, "title box face"},
    });
    // all six window menubar buttons of both slots
    for (int s = 1; s <= 2; s++)
        for (int b = 0; b < 6; b++)
            EXPECT_EQ(vpixel(50 * b + 8, (s - 1) * 450 + 50 + 8), C_CYAN) << s << " button " << b;
    // the main menubar: Help on green, Quit on red, the mode bar's Run pressed
    EXPECT_EQ(vpixel(408, 8), 2);
    EXPECT_EQ(vpixel(508, 8), C_RED);
    EXPECT_EQ(vpixel(8, 958), 2);
}

TEST_F(Screens, OneWindowTreeHasNoFileOrTagButton)
{
    ViewLayout = LAYOUT_ONE;
    DisplayKind[1] = SHOW_TREE;
    drawscreen();
    for (int b : {0, 1, 2, 5})
        EXPECT_EQ(vpixel(50 * b + 8, 58), C_CYAN) << "button " << b;
    for (int b : {3, 4})
        EXPECT_LT(vcount(50 * b + 5, 55, 50 * b + 45, 95, C_CYAN), 4) << "button " << b;
    expectprobes({
        {4, 500, C_DARK, "window frame left bevel"},
        {946, 500, C_WHITE, "window frame right bevel"},
        {20, 300, C_GREY, "rows area"},
    });
}

TEST_F(Screens, OneWindowFilesInBothDisplays)
{
    ViewLayout = LAYOUT_ONE;
    DisplayKind[1] = SHOW_FILES;
    for (int display = 1; display <= 2; display++) {
        Windows[filerec(1)].FileDisplay = (uint16_t)display;
        drawscreen();
        for (int b = 0; b < 6; b++)
            EXPECT_EQ(vpixel(50 * b + 8, 58), C_CYAN) << display << " button " << b;
        EXPECT_EQ(vpixel(4, 500), C_DARK) << display;
        EXPECT_EQ(vpixel(946, 500), C_WHITE) << display;
        EXPECT_EQ(Windows[filerec(1)].Count, 7) << display;   // with the tree cache
    }
}

TEST_F(Screens, TwoWindowsTreeAndContents)
{
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = SHOW_TREE;
    DisplayKind[2] = SHOW_CONTENTS;
    Windows[filerec(2)].ContentsFile = "README.TXT";
    drawscreen();
    // slot 1: Drv Disk Dir View; slot 2: View alone
    for (int b : {0, 1, 2, 5})
        EXPECT_EQ(vpixel(50 * b + 8, 58), C_CYAN) << "left button " << b;
    for (int b : {3, 4})
        EXPECT_LT(vcount(50 * b + 5, 55, 50 * b + 45, 95, C_CYAN), 4) << "left button " << b;
    EXPECT_EQ(vpixel(758, 58), C_CYAN);
    for (int b = 0; b < 5; b++)
        EXPECT_LT(vcount(500 + 50 * b + 5, 55, 500 + 50 * b + 45, 95, C_CYAN), 4) << "right button " << b;
    expectprobes({
        {4, 500, C_DARK, "tree frame left bevel"},
        {504, 500, C_DARK, "contents frame left bevel"},
        {700, 896, C_WHITE, "contents frame bottom bevel"},
        {507, 158, C_GREY, "contents face"},
        {504, 120, C_DARK, "right title box"},
    });
}

TEST_F(Screens, TwoWindowsFilesOnTheRight)
{
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = SHOW_TREE;
    DisplayKind[2] = SHOW_FILES;
    drawscreen();
    for (int b = 0; b < 6; b++)
        EXPECT_EQ(vpixel(500 + 50 * b + 8, 58), C_CYAN) << "right button " << b;
    EXPECT_EQ(vpixel(946, 500), C_WHITE);
    EXPECT_EQ(Windows[filerec(2)].Count, 7);   // with the tree cache
}

TEST_F(Screens, ThumbFollowsTop)
{
    ViewLayout = LAYOUT_FOUR;
    Windows[filerec(1)].Dir = "F:\\";
    drawscreen();
    ASSERT_EQ(Windows[filerec(1)].Count, 100);
    struct Case {
        int Top, Offset;
    } cases[] = {{0, 0}, {40, 123}, {81, 250}};
    for (const Case &c : cases) {
        Windows[filerec(1)].Top = (int16_t)c.Top;
        EXPECT_EQ(filethumb(1), c.Offset) << c.Top;
        drawfilerows(1);
        int top = 160 + c.Offset;   // thumb (960, 160 + offset)-(990, 190 + offset)
        EXPECT_EQ(vpixel(975, top - 1), C_WHITE) << "top edge, Top " << c.Top;
        EXPECT_EQ(vpixel(975, top + 31), C_DARK) << "bottom edge, Top " << c.Top;
        // where the thumb of the other cases would be, the track is empty
        for (const Case &o : cases)
            if (o.Offset != c.Offset)
                EXPECT_EQ(vpixel(975, 160 + o.Offset - 1), C_GREY) << "Top " << c.Top << " vs " << o.Top;
    }
}

TEST_F(Screens, AShortListKeepsItsThumbAtTheTop)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    EXPECT_EQ(filethumb(1), 0);
    EXPECT_EQ(vpixel(975, 159), C_WHITE);
}

TEST_F(Screens, TaggedRowAndSequentialTagBox)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    // slot 1 lists A, B, then the files; row n lies at y = 105 + 20n
    FileArray *a = slotfiles(1);
    fileatk(a, 3).Tagged = 1;
    fileatk(a, 4).SeqNumber = 3;
    drawfilerow(3, 1);
    drawfilerow(4, 1);
    int tagged = 105 + 20 * 2, numbered = 105 + 20 * 3, plain = 105 + 20 * 4;
    expectprobes({
        {507, tagged + 4, C_RED, "tagged row background"},
        {895, tagged + 20, C_RED, "tagged row background, right end"},
        {507, numbered + 4, C_GREY, "untagged row"},
        {902, numbered + 4, C_RED, "sequential tag box"},
        {938, numbered + 20, C_RED, "sequential tag box corner"},
        {902, plain + 4, C_GREY, "no box on a row without a number"},
    });
    EXPECT_GT(vcount(905, numbered + 4, 935, numbered + 20, C_WHITE), 0) << "the number in the box";
}

TEST_F(Screens, TreeRowsDrawCornersTeesAndTheCurrentDirectory)
{
    ViewLayout = LAYOUT_FOUR;
    Windows[filerec(1)].Dir = "E:\\A";
    drawscreen();
    // rows: 0 "\", 1 A (tee: B follows), 2 SUB (corner, A's line passes by? no: A has B after it),
    // 3 B (corner)
    int rowa = 107 + 20, rowsub = 107 + 40, rowb = 107 + 60;
    expectprobes({
        {18, rowa + 18, C_YELLOW, "tee of A reaches the row's bottom"},
        {18, rowb + 6, C_YELLOW, "corner of B from the top"},
        {18, rowb + 18, C_GREY, "corner of B ends at its middle"},
        {48, rowsub + 18, C_GREY, "corner of SUB, the last child of A"},
        {18, rowsub + 18, C_YELLOW, "A's line passes SUB's row towards B"},
        {12, rowa + 5, C_BLUE, "current directory bar on A"},
        {12, 107 + 5, C_GREY, "no bar on the root"},
    });
}

TEST_F(Screens, ATaggedCurrentDirectoryShowsTheTaggedColours)
{
    ViewLayout = LAYOUT_FOUR;
    Windows[filerec(1)].Dir = "E:\\A";
    drawscreen();
    treeat(slottree(1), 2).Tagged = 1;
    drawtreerow(1, 2);
    EXPECT_EQ(vpixel(12, 107 + 20 + 5), C_RED);
}

TEST_F(Screens, MacroStateButtonAndPressedModePlace)
{
    ViewLayout = LAYOUT_FOUR;
    MacroRecording = true;
    ClickMode = 17;
    drawscreen();
    EXPECT_EQ(vpixel(608, 8), 2) << "Stop on green";
    EXPECT_EQ(vpixel(50 * 16 + 8, 958), 2) << "place 17 pressed";
    EXPECT_EQ(vpixel(8, 958), 9) << "Run raised in the menubar colours";
    MacroRecording = false;
    drawmainbar();
    EXPECT_LT(vcount(605, 5, 645, 45, 2), 4) << "the place is background again";
}

TEST_F(Screens, OneWindowNamesOnlyStartsTheSecondColumnWithEntry42)
{
    ViewLayout = LAYOUT_ONE;
    DisplayKind[1] = SHOW_FILES;
    Windows[filerec(1)].Dir = "F:\\";
    Windows[filerec(1)].FileDisplay = 2;
    drawscreen();
    Windows[filerec(1)].Top = 3;
    fileatk(slotfiles(1), 3 + 42).Tagged = 1;
    drawfilerows(1);
    // column 1 (X = 125), line 0 (y = 110): the cell (130,110)-(245,128)
    EXPECT_EQ(vpixel(131, 111), C_RED);
    EXPECT_EQ(vpixel(118, 127), C_GREY);   // entry 4, first of column 0
    EXPECT_EQ(vpixel(243, 146), C_GREY);   // entry 46
    EXPECT_EQ(vpixel(243, 126), C_RED);
}

// The contents rows of two texts whose lines differ only by a shift look
// the same when the first is scrolled by that shift.
TEST_F(Screens, ContentsViewShowsCharactersFromHScroll)
{
    std::string shifted, plain;
    for (int i = 0; i < 50; i++) {
        std::string line = "Line " + std::to_string(i) + " of a text that is longer than forty-six characters";
        shifted += "XXXXX" + line + "\r\n";
        plain += line + "\r\n";
    }
    e2ewritefile(E + "/SHIFTED.TXT", shifted);
    e2ewritefile(E + "/PLAIN.TXT", plain);
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = SHOW_TREE;
    DisplayKind[2] = SHOW_CONTENTS;
    Windows[filerec(2)].Dir = "E:\\";
    auto rows = [] {
        std::vector<uint8_t> px;
        for (int py = scaley(160); py <= scaley(880); py++)
            for (int pxx = scalex(510); pxx <= scalex(940); pxx++)
                px.push_back(pcshared()->Vram[py * SCREEN_W + pxx]);
        return px;
    };
    Windows[filerec(2)].ContentsFile = "PLAIN.TXT";
    Windows[filerec(2)].HScroll = 0;
    drawcontentswin(2);
    std::vector<uint8_t> a = rows();
    Windows[filerec(2)].ContentsFile = "SHIFTED.TXT";
    Windows[filerec(2)].HScroll = 5;
    drawcontentswin(2);
    EXPECT_TRUE(rows() == a);
    Windows[filerec(2)].HScroll = 0;
    drawcontentswin(2);
    EXPECT_FALSE(rows() == a);
}

TEST_F(Screens, AShortContentsFileShowsNoThumbs)
{
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = SHOW_TREE;
    DisplayKind[2] = SHOW_CONTENTS;
    Windows[filerec(2)].Dir = "E:\\";
    std::string text;
    for (int i = 0; i < 36; i++)
        text += "x\r\n";
    e2ewritefile(E + "/LONG.TXT", text);
    e2ewritefile(E + "/SHORT.TXT", "one line\r\n");
    Windows[filerec(2)].ContentsFile = "LONG.TXT";
    drawscreen();
    EXPECT_EQ(vpixel(975, 209), C_WHITE) << "vertical thumb at the top of its track";
    EXPECT_EQ(vpixel(559, 925), C_WHITE) << "horizontal thumb at the left of its track";
    Windows[filerec(2)].ContentsFile = "SHORT.TXT";
    drawscreen();
    EXPECT_EQ(vpixel(975, 209), C_GREY);
    EXPECT_EQ(vpixel(559, 925), C_GREY);
}

// A tagged entry's cell in every layout and display, at the places the
// rows are fixed: row number n of the page, probed inside the cell's right
// end (clear of the texts).
TEST_F(Screens, TaggedCellsOfEveryLayoutAndDisplay)
{
    struct Case {
        int Layout, Display, Slot, N, X2, Y1;
    } cases[] = {
        {LAYOUT_FOUR, 1, 1, 3, 940, 168},   // (505, 168)-(940, 186)
        {LAYOUT_FOUR, 2, 1, 20, 790, 130},  // column 1: (657, 130)-(790, 148)
        {LAYOUT_FOUR, 1, 2, 0, 940, 558},   // slot 2: (505, 558)-(940, 576)
        {LAYOUT_ONE, 1, 1, 42, 940, 130},   // column 1: (510, 130)-(940, 148)
        {LAYOUT_ONE, 2, 1, 83, 365, 130},   // column 2: (250, 130)-(365, 148)
        {LAYOUT_TWO, 1, 2, 2, 940, 200},    // (510, 200)-(940, 218)
        {LAYOUT_TWO, 2, 2, 40, 745, 180},   // column 1: (630, 180)-(745, 198)
    };
    for (const Case &c : cases) {
        ViewLayout = (int16_t)c.Layout;
        DisplayKind[1] = DisplayKind[2] = SHOW_FILES;
        for (int s = 1; s <= 2; s++) {
            Windows[filerec(s)].Dir = "F:\\";
            Windows[filerec(s)].FileDisplay = (uint16_t)c.Display;
        }
        drawscreen();
        EXPECT_EQ(vpixel(c.X2 - 2, c.Y1 + 2), C_GREY) << c.Layout << "/" << c.Display << " before";
        fileatk(slotfiles(c.Slot), c.N + 1).Tagged = 1;
        drawfilerow(c.N + 1, c.Slot);
        EXPECT_EQ(vpixel(c.X2 - 2, c.Y1 + 2), C_RED) << c.Layout << "/" << c.Display << " n " << c.N;
        EXPECT_EQ(vpixel(c.X2 - 2, c.Y1 + 22), C_GREY) << c.Layout << "/" << c.Display << " next row";
    }
}

// A status line wider than its title box keeps only whole fields, so no
// figure is ever shown in part; one that fits is shown whole.
TEST_F(Screens, TheStatusLineIsNeverCutMidFigure)
{
    auto wide = [](const std::string &t) { return graftextwidth(t, TEXTFONT, TEXTSIZE, 0, 0, 1, 1, 1, 1, 1); };
    const std::string abc = "Files:12 Tagged:2 Bytes:345K";
    struct Case {
        std::string Text;
        int Width;
        std::string Shown;
    } cases[] = {
        {abc, wide(abc), abc},
        {abc, wide(abc) - 1, "Files:12 Tagged:2"},
        {abc, wide("Files:12 Tagged:2"), "Files:12 Tagged:2"},
        {abc, wide("Files:12") - 1, ""},
        {"", 10, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitfields(c.Text, c.Width), c.Shown) << c.Text << " in " << c.Width;

    // The two-window title box has 475 units after the text's margin.
    const std::string seen = "Files:76 Tagged:1 Bytes:2097151K Tagged:0K Free:7750280K";
    EXPECT_EQ(fitfields(seen, 475), seen);

    // The widest figures a list can have, in the box and in one a little
    // too narrow for them: what is shown ends with a whole field.
    WindowState &w = Windows[filerec(1)];
    w.Count = 2700;
    w.TagCount = 2700;
    w.TotalBytes = w.TagBytes = INT32_MAX;
    std::string line = statustext(1, 8LL << 40);
    for (int width : {475, wide(line) - 1}) {
        std::string shown = fitfields(line, width);
        EXPECT_LE(wide(shown), width);
        EXPECT_EQ(line.compare(0, shown.size(), shown), 0);
        EXPECT_TRUE(shown.size() == line.size() || line[shown.size()] == ' ') << shown;
        if (width < wide(line))
            EXPECT_EQ(shown, line.substr(0, line.rfind(' ')));
    }
}

// Title texts end at their box: a path too long for the two-window title
// stops short of the volume label and of the other window, and the status
// line's descenders keep off the box's bottom bevel.
TEST_F(Screens, TitleTextsStayInTheirBox)
{
    std::vector<std::string> dirs;
    std::string rel, deep = "G:";
    for (int i = 0; i < 12; i++) {
        rel += "ABCDEFGH/";
        deep += "\\ABCDEFGH";
        dirs.push_back(rel);
    }
    dirs.push_back(rel + "LAST.TXT");
    dirs.push_back("ABCDEFGH/LAST.TXT");
    std::string g = makefolder(dirs);
    mapdrive('G', g, "label=VOLUME");
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = DisplayKind[2] = SHOW_FILES;
    // The path's row from the label on to the other window's title, the
    // left title drawn last, as drawn after a path that fits.  (The status
    // row below has the free space of the host's disk, which may change.)
    auto titles = [&](const std::string &dir) {
        Windows[filerec(1)].Dir = dir;
        drawscreen();
        drawstatus(1);
        std::vector<int> seen;
        for (int y = 103; y <= 122; y++)
            for (int x = 377; x < 1000; x++)
                seen.push_back(vpixel(x, y));
        return seen;
    };
    std::vector<int> fits = titles("G:\\ABCDEFGH"), cut = titles(deep);
    EXPECT_GT(vcount(385, 105, 495, 125, Colors[CS_WINDOWTITLETEXT]), 0) << "the label";
    for (size_t i = 0; i < fits.size(); i++)
        if (fits[i] != cut[i]) {
            ADD_FAILURE() << "differs at (" << 377 + i % 623 << "," << 103 + i / 623 << ")";
            break;
        }

    // The status line's bottom bevel in the four-window layout: one colour
    // from end to end, as at its right end where no text reaches.
    ViewLayout = LAYOUT_FOUR;
    Windows[filerec(1)].Dir = "G:\\ABCDEFGH";
    drawscreen();
    int bevel = vpixel(994, 97);
    for (int y = scaley(95) + 1; y <= scaley(97); y++)
        for (int x = scalex(303); x <= scalex(994); x++)
            EXPECT_EQ(vpixel(unscalex(x) + 1, unscaley(y) + 1), bevel) << x << "," << y;
    unmapdrive('G');
    removefolder(g);
}
