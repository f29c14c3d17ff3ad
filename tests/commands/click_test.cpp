// Clicks through the real dispatch of each layout: which rectangle wins,
// the scrolling, the directory moves, tags and sequential tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/click.h"
#include "commands/modes.h"
#include "commands/screen.h"
#include "commands/winmenus.h"
#include "dos.h"
#include "fixture.h"
#include "gui/mouse.h"
#include "gui/popup.h"
#include "windows/layout.h"

// What the window commands were handed.
static std::vector<std::string> Handed;

static void recordmenu(int b, int s) { Handed.push_back("menu" + std::to_string(b) + ":" + std::to_string(s)); }
static void menu0(int s) { recordmenu(0, s); }
static void menu1(int s) { recordmenu(1, s); }
static void menu2(int s) { recordmenu(2, s); }
static void menu3(int s) { recordmenu(3, s); }
static void menu4(int s) { recordmenu(4, s); }
static void menu5(int s) { recordmenu(5, s); }
static void fileaction(int slot, int k, const std::string &path)
{
    Handed.push_back("file" + std::to_string(slot) + ":" + path);
}
static void treeaction(int slot, const std::string &dir) { Handed.push_back("tree" + std::to_string(slot) + ":" + dir); }

// A click as the main loop takes it: the press is handed to the handler,
// and as soon as the handler returns the loop reads the buttons again; a
// handler that returns with the button still down is handed the same press
// once more.  Returns how many times the handler was called.
static int loopclick(void (*handler)(int, int, int), int x, int y, int button)
{
    InputPlayer *in = startinput({{x, y, button}, {x, y, 0}});
    MouseRegs r;
    do {
        r = {0x0003, 0, 0, 0};
        mouseint(r);
    } while (r.bx == 0);
    int calls = 0;
    while (r.bx != 0 && calls < 50) {
        handler(unscalex(r.cx), unscaley(r.dx), r.bx);
        calls++;
        r = {0x0003, 0, 0, 0};
        mouseint(r);
    }
    stopinput(in);
    return calls;
}

// Drive C: the home directory and C:\DOS\SUB; drive E: 40 directories and
// 100 files, shown by both slots.
struct Clicks : ::testing::Test {
    WinSetup Setup;
    std::string C, E;
    int TreeTop[3], FileTop[3];
    ClickModeEntry SavedModes[MODE_COUNT + 1];

    void SetUp() override
    {
        // C:\Z\Z\Z\Z: each level's row 2 (after "\" and "..") leads one deeper.
        C = makefolder({"VENTRIX/", "DOS/", "DOS/SUB/", "DOS/X.TXT", "DOS/EDIT.COM", "DOS/SUB/Y.TXT", "Z/", "Z/Z/",
                        "Z/Z/Z/", "Z/Z/Z/Z/"});
        std::vector<std::string> e;
        for (int i = 0; i < 40; i++)
            e.push_back("D" + std::to_string(10 + i) + "/");
        for (int i = 0; i < 100; i++)
            e.push_back("F" + std::to_string(100 + i) + ".TXT");
        E = makefolder(e);
        mapdrive('C', C);
        mapdrive('E', E);
        HomeDir = "C:\\VENTRIX\\";
        WinMenuProc menus[6] = {menu0, menu1, menu2, menu3, menu4, menu5};
        for (int b = 0; b < 6; b++)
            WinMenus[b] = menus[b];
        // Every mode hands its click to the test's stand-ins, but Run keeps
        // its directory change.
        std::copy(ClickModes, ClickModes + MODE_COUNT + 1, SavedModes);
        for (int m = 1; m <= MODE_COUNT; m++) {
            ClickModes[m].File = fileaction;
            if (m != MODE_RUN)
                ClickModes[m].Tree = treeaction;
        }
        for (int s = 1; s <= 2; s++)
            show(s, "E:\\");
        Handed.clear();
    }
    void TearDown() override
    {
        for (int b = 0; b < 6; b++)
            WinMenus[b] = nullptr;
        std::copy(SavedModes, SavedModes + MODE_COUNT + 1, ClickModes);
        unmapdrive('E');
        removefolder(C);
        removefolder(E);
    }
    // Slot s shows dir, its tree loaded and its files read.
    void show(int s, const std::string &dir)
    {
        Windows[treerec(s)].Dir = dir;
        Windows[filerec(s)].Dir = dir;
        loadtree(s);
        readfiles(s);
        sortfiles(s);
    }
    // Scroll positions the cases start from.
    void at(int treetop, int filetop)
    {
        for (int s = 1; s <= 2; s++) {
            TreeTop[s] = treetop;
            FileTop[s] = filetop;
        }
    }
    // Runs one click from the start positions and says what it changed.
    // Through the main loop's reading of the buttons, the handler's calls
    // are said as well when there was more than one.
    std::string click(void (*handler)(int, int, int), int x, int y, int button, bool loop = false)
    {
        std::string dirs[3];
        for (int s = 1; s <= 2; s++) {
            Windows[treerec(s)].Top = (int16_t)TreeTop[s];
            Windows[filerec(s)].Top = (int16_t)FileTop[s];
            for (int k = 1; k <= Windows[treerec(s)].Count; k++)
                treeat(slottree(s), k).Tagged = 0;
            for (int k = 1; k <= Windows[filerec(s)].Count; k++)
                fileatk(slotfiles(s), k).Tagged = 0;
            dirs[s] = Windows[filerec(s)].Dir;
        }
        Handed.clear();
        int calls = 1;
        if (loop)
            calls = loopclick(handler, x, y, button);
        else
            handler(x, y, button);
        std::string out;
        auto add = [&out](const std::string &t) { out += (out.empty() ? "" : " ") + t; };
        if (calls != 1)
            add("calls:" + std::to_string(calls));
        for (const std::string &h : Handed)
            add(h);
        for (int s = 1; s <= 2; s++) {
            std::string n = std::to_string(s);
            if (Windows[treerec(s)].Top != TreeTop[s])
                add("tree" + n + ":" + std::to_string(Windows[treerec(s)].Top));
            if (Windows[filerec(s)].Dir != dirs[s])
                add("dir" + n + ":" + Windows[filerec(s)].Dir);
            else if (Windows[filerec(s)].Top != FileTop[s])
                add("files" + n + ":" + std::to_string(Windows[filerec(s)].Top));
            for (int k = 1; k <= Windows[treerec(s)].Count; k++)
                if (treeat(slottree(s), k).Tagged)
                    add("treetag" + n + ":" + std::to_string(k));
            for (int k = 1; k <= Windows[filerec(s)].Count; k++)
                if (fileatk(slotfiles(s), k).Tagged)
                    add("filetag" + n + ":" + std::to_string(k));
        }
        return out.empty() ? "none" : out;
    }
};

struct ClickCase {
    int X, Y, Button;
    const char *Result;
};

static void runcases(Clicks &t, void (*handler)(int, int, int), const std::vector<ClickCase> &cases)
{
    for (const ClickCase &c : cases)
        EXPECT_EQ(t.click(handler, c.X, c.Y, c.Button), c.Result)
            << "click at (" << c.X << "," << c.Y << ") button " << c.Button;
}

TEST_F(Clicks, FourWindows)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    ASSERT_EQ(Windows[treerec(1)].Count, 41);
    ASSERT_EQ(Windows[filerec(1)].Count, 141);
    // tree: L = 22, thumb 250 * 10 / 22 = 113; files: L = 122, thumb 250 * 50 / 122 = 102
    at(10, 50);
    runcases(*this, clickfour,
             {
                 {0, 50, 1, "menu0:1"},
                 {50, 75, 1, "menu0:1"},     // the edge belongs to Drv, tested first
                 {51, 75, 1, "menu1:1"},
                 {300, 100, 1, "menu5:1"},
                 {301, 75, 1, "none"},
                 {975, 125, 1, "files1:45"},
                 {975, 475, 1, "files1:55"},
                 {450, 120, 1, "tree1:5"},    // the line-up arrow before the tree area
                 {450, 300, 2, "treetag1:20"},   // the tree area before the scroll track
                 {475, 200, 1, "tree1:0"},
                 {475, 263, 1, "tree1:0"},
                 {475, 280, 1, "none"},       // on the thumb
                 {475, 303, 1, "tree1:22"},
                 {500, 300, 2, "filetag1:60"},
                 {950, 300, 2, "filetag1:60"},
                 {975, 200, 1, "files1:32"},
                 {975, 300, 1, "files1:68"},
                 {975, 500, 1, "files1:55"},   // slot 1's arrow before slot 2's track
                 {475, 500, 1, "tree1:15"},
                 {200, 500, 1, "menu3:2"},     // File and Tag share x = 200
                 {225, 500, 1, "menu4:2"},
                 {200, 495, 1, "none"},
                 {975, 550, 1, "files2:45"},
                 {450, 570, 1, "tree2:5"},
                 {450, 750, 2, "treetag2:20"},
                 {700, 750, 2, "filetag2:60"},
                 {975, 950, 1, "files2:55"},
             });
}

TEST_F(Clicks, OneWindowFiles)
{
    ViewLayout = LAYOUT_ONE;
    DisplayKind[1] = SHOW_FILES;
    drawscreen();
    // 82 rows in two columns of 41: L = 59, thumb 700 * 50 / 59 = 593
    at(0, 50);
    runcases(*this, clickone,
             {
                 {25, 75, 1, "menu0:1"},
                 {175, 75, 1, "menu3:1"},
                 {225, 75, 1, "menu4:1"},
                 {275, 75, 1, "menu5:1"},
                 {975, 125, 1, "files1:45"},
                 {975, 925, 1, "files1:55"},
                 {950, 500, 2, "filetag1:111"},   // the second column: 50 + 19 + 41, 0-based
                 {100, 110, 2, "filetag1:51"},
                 {975, 500, 1, "files1:32"},
                 {975, 800, 1, "files1:59"},
                 {975, 760, 1, "none"},
             });
}

TEST_F(Clicks, OneWindowTree)
{
    ViewLayout = LAYOUT_ONE;
    DisplayKind[1] = SHOW_TREE;
    drawscreen();
    at(0, 50);
    runcases(*this, clickone,
             {
                 {175, 75, 1, "none"},   // no File or Tag button beside a tree
                 {225, 75, 1, "none"},
                 {125, 75, 1, "menu2:1"},
                 {975, 925, 1, "none"},   // 41 entries fit: nothing to scroll
                 {100, 130, 2, "treetag1:2"},
                 {600, 130, 2, "none"},   // the second column's row 1 is entry 43 of 41
                 {600, 110, 2, "none"},
             });
}

TEST_F(Clicks, TwoWindows)
{
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = SHOW_TREE;
    DisplayKind[2] = SHOW_FILES;
    drawscreen();
    // tree: L = 2; files: L = 102, thumb 650 * 50 / 102 = 318
    at(2, 50);
    runcases(*this, clicktwo,
             {
                 {500, 175, 1, "tree1:0"},        // x = 500 is the left half's
                 {501, 175, 2, "filetag2:51"},
                 {500, 75, 1, "none"},
                 {525, 75, 1, "menu0:2"},
                 {800, 75, 1, "menu5:2"},
                 {175, 75, 1, "none"},            // the tree has no File button
                 {275, 75, 1, "menu5:1"},
                 {975, 925, 1, "files2:55"},
                 {975, 300, 1, "files2:32"},
                 {975, 540, 1, "none"},
                 {975, 600, 1, "files2:68"},
                 {975, 175, 1, "files2:45"},
             });
}

TEST_F(Clicks, TwoWindowsContents)
{
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = SHOW_CONTENTS;
    DisplayKind[2] = SHOW_FILES;
    std::string text;
    for (int i = 0; i < 100; i++)
        text += "line " + std::to_string(i) + std::string(i, 'x') + "\r\n";
    std::ofstream(E + "/F100.TXT", std::ios::binary) << text;
    Windows[filerec(1)].ContentsFile = "F100.TXT";
    drawscreen();
    // 100 lines: L = 64, vertical thumb 600 * 20 / 63 = 190; longest 104: L = 59
    at(0, 20);
    runcases(*this, clicktwo,
             {
                 {475, 175, 1, "files1:15"},
                 {475, 875, 1, "files1:25"},
                 {475, 300, 1, "files1:2"},
                 {475, 500, 1, "files1:38"},
                 {25, 75, 1, "none"},           // only View above a contents view
                 {275, 75, 1, "menu5:1"},
             });
    EXPECT_EQ(Windows[filerec(1)].HScroll, 0);
    click(clicktwo, 425, 925, 1);   // column right
    EXPECT_EQ(Windows[filerec(1)].HScroll, 5);
    click(clicktwo, 25, 925, 1);    // column left
    EXPECT_EQ(Windows[filerec(1)].HScroll, 0);
}

TEST_F(Clicks, ClicksBelowTheLastEntryOrInAnEmptyColumnDoNothing)
{
    ViewLayout = LAYOUT_ONE;
    DisplayKind[1] = SHOW_FILES;
    Windows[filerec(1)].FileDisplay = 2;   // seven columns of 41: 141 entries fill 3 and 18 rows
    drawscreen();
    at(0, 0);
    runcases(*this, clickone,
             {
                 {370, 110, 2, "filetag1:124"},   // column 3, row 0
                 {370, 450, 2, "filetag1:141"},   // column 3, row 17: the last entry
                 {370, 470, 2, "none"},           // row 18 of column 3
                 {600, 110, 2, "none"},           // column 5
                 {949, 110, 2, "none"},           // column 7 does not exist
             });
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    at(0, 0);
    runcases(*this, clickfour,
             {
                 {950, 110, 2, "none"},   // names only: a fourth column of 150 does not exist
             });
}

// The bottom edge of a window's rows is its last drawn row, in every layout
// and for every button: never the entry just below it, which is not on
// the screen.
TEST_F(Clicks, TheBottomEdgeOfTheRowsHitsTheLastDrawnRow)
{
    struct Case {
        int Layout, Display;
        void (*Handler)(int, int, int);
        std::vector<ClickCase> Clicks;
    } cases[] = {
        // the file lists start at entry 51, past the directories
        {LAYOUT_FOUR, SHOW_FILES, clickfour, {{100, 490, 2, "treetag1:19"}, {700, 490, 2, "filetag1:69"}}},
        {LAYOUT_ONE, SHOW_TREE, clickone, {{100, 930, 2, "treetag1:41"}}},
        {LAYOUT_ONE, SHOW_FILES, clickone, {{100, 930, 2, "filetag1:91"}}},
        {LAYOUT_TWO, SHOW_FILES, clicktwo, {{100, 940, 2, "filetag1:89"}}},
        {LAYOUT_TWO, SHOW_TREE, clicktwo, {{100, 940, 2, "treetag1:39"}}},
    };
    for (const Case &c : cases) {
        ViewLayout = (int16_t)c.Layout;
        DisplayKind[1] = DisplayKind[2] = (int16_t)c.Display;
        drawscreen();
        at(0, 50);
        runcases(*this, c.Handler, c.Clicks);
    }
    // A middle click numbers the same entry a right click tags.
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    at(0, 50);
    click(clickfour, 700, 490, MB_MIDDLE);
    EXPECT_EQ(fileatk(slotfiles(1), 69).SeqNumber, 1);
    EXPECT_EQ(fileatk(slotfiles(1), 70).SeqNumber, 0);
}

TEST_F(Clicks, RootAndParentEntries)
{
    ViewLayout = LAYOUT_FOUR;
    struct Case {
        const char *From, *Entry, *To;
    } cases[] = {
        {"C:\\DOS", "\\", "C:\\"},
        {"C:\\DOS", "..", "C:\\"},
        {"C:\\DOS\\SUB", "..", "C:\\DOS"},
        {"C:\\DOS\\SUB", "\\", "C:\\"},
        {"C:\\DOS", "SUB", "C:\\DOS\\SUB"},
    };
    for (int mode : {1, 3}) {   // Run, and Del: directories open in every mode
        ClickMode = (int16_t)mode;
        for (const Case &c : cases) {
            show(1, c.From);
            drawscreen();
            int k = 1;
            while (k <= Windows[filerec(1)].Count && namestr(fileatk(slotfiles(1), k).Name) != c.Entry)
                k++;
            ASSERT_LE(k, Windows[filerec(1)].Count) << c.Entry;
            at(Windows[treerec(1)].Top, 0);
            EXPECT_EQ(click(clickfour, 600, 110 + 20 * (k - 1) + 5, 1), std::string("dir1:") + c.To)
                << c.From << " " << c.Entry << " mode " << mode;
            EXPECT_EQ(Windows[treerec(1)].Dir, c.To);
        }
    }
}

TEST_F(Clicks, TreeRowsRunToTheirDirectory)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    at(0, 0);
    ClickMode = 1;
    EXPECT_EQ(click(clickfour, 100, 135, 1), "dir1:E:\\D10");   // row 1
    ClickMode = 2;
    show(1, "E:\\");
    EXPECT_EQ(click(clickfour, 100, 155, 1), "tree1:E:\\D11");   // Copy's action gets the path
}

TEST_F(Clicks, UnlabelledModesMakeLeftClicksDoNothing)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    at(0, 45);
    for (int mode = MODE_16; mode <= MODE_20; mode++) {
        ClickModes[mode].File = nullptr;
        ClickModes[mode].Tree = nullptr;
    }
    for (int mode = 16; mode <= 20; mode++) {
        ClickMode = (int16_t)mode;
        EXPECT_EQ(click(clickfour, 600, 115, 1), "none") << mode;   // file F105.TXT
        EXPECT_EQ(click(clickfour, 100, 135, 1), "none") << mode;   // tree row D10
    }
    ClickMode = 14;
    EXPECT_EQ(click(clickfour, 600, 115, 1), "file1:E:\\F105.TXT");
}

TEST_F(Clicks, ModeButtons)
{
    ViewLayout = LAYOUT_TWO;
    struct Case {
        int X, Y, Mode;
    } cases[] = {{0, 950, 1}, {50, 975, 1}, {51, 975, 2}, {100, 950, 2}, {525, 1000, 11}, {999, 960, 20},
                 {1000, 960, 20}};
    for (const Case &c : cases) {
        ClickMode = 5;
        modeselect(c.X, c.Y);
        EXPECT_EQ(ClickMode, c.Mode) << c.X << "," << c.Y;
    }
    ClickMode = 5;
    modeselect(500, 949);
    EXPECT_EQ(ClickMode, 5);
    // The choice is saved at once.
    std::string host;
    doshostpath("C:\\VENTRIX\\VTX.INI", host);
    struct stat st;
    EXPECT_EQ(stat(host.c_str(), &st), 0);
}

TEST_F(Clicks, SequentialTagsCountOnAndAreIndependentOfTags)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    at(0, 45);
    FileArray *a = slotfiles(1);
    // rows 0, 1, 2, 3 show entries 46..49
    auto middle = [this](int row) { click(clickfour, 600, 115 + 20 * row, MB_MIDDLE); };
    middle(0);
    middle(1);
    click(clickfour, 600, 155, MB_LEFT | MB_RIGHT);   // both buttons: the same as middle
    EXPECT_EQ(fileatk(a, 46).SeqNumber, 1);
    EXPECT_EQ(fileatk(a, 47).SeqNumber, 2);
    EXPECT_EQ(fileatk(a, 48).SeqNumber, 3);
    middle(1);   // clears the second
    EXPECT_EQ(fileatk(a, 47).SeqNumber, 0);
    middle(3);
    EXPECT_EQ(fileatk(a, 49).SeqNumber, 4);
    EXPECT_EQ(Windows[filerec(1)].SeqCounter, 4);
    EXPECT_EQ(fileatk(a, 46).Tagged, 0);
    // Reading the directory again starts the numbers afresh.
    drawfilewin(1);
    EXPECT_EQ(Windows[filerec(1)].SeqCounter, 0);
}

TEST_F(Clicks, SequentialTagsStopAt255)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    at(0, 45);
    Windows[filerec(1)].SeqCounter = 255;
    InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}});
    click(clickfour, 600, 115, MB_MIDDLE);
    EXPECT_EQ(stopinput(in), 2u);   // a message says so
    EXPECT_EQ(fileatk(slotfiles(1), 46).SeqNumber, 0);
    EXPECT_EQ(Windows[filerec(1)].SeqCounter, 255);
}

TEST_F(Clicks, TagTogglesKeepTheCounts)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    truncate((E + "/F105.TXT").c_str(), 5000);
    drawfilewin(1);
    at(0, 45);
    // A tag toggle is one click; click() clears tags, so toggle by hand here.
    Windows[filerec(1)].Top = 45;
    fileclick(600, 115, 1, MB_RIGHT);
    EXPECT_EQ(Windows[filerec(1)].TagCount, 1);
    EXPECT_EQ(Windows[filerec(1)].TagBytes, 5000);
    fileclick(600, 115, 1, MB_RIGHT);
    EXPECT_EQ(Windows[filerec(1)].TagCount, 0);
    EXPECT_EQ(Windows[filerec(1)].TagBytes, 0);
    // directories take no tag from a file list
    Windows[filerec(1)].Top = 0;
    fileclick(600, 115, 1, MB_RIGHT);
    EXPECT_EQ(Windows[filerec(1)].TagCount, 0);
}

TEST_F(Clicks, RightDraggingTogglesEachRowOnce)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    Windows[filerec(1)].Top = 45;
    // As the main loop does: a click while a button is down, handled, again.
    InputPlayer *in = startinput({{600, 115, 2}, {700, 118, 2}, {650, 135, 2}, {650, 155, 2}, {800, 158, 2},
                                  {800, 158, 0}});
    // The position and buttons of one read decide, as in the main loop.
    MouseRegs r;
    do {
        r = {0x0003, 0, 0, 0};
        mouseint(r);
    } while (r.bx == 0);
    while (r.bx != 0) {
        clickfour(unscalex(r.cx), unscaley(r.dx), r.bx);
        r = {0x0003, 0, 0, 0};
        mouseint(r);
    }
    EXPECT_EQ(stopinput(in), 6u);
    FileArray *a = slotfiles(1);
    EXPECT_EQ(fileatk(a, 46).Tagged, 1);
    EXPECT_EQ(fileatk(a, 47).Tagged, 1);
    EXPECT_EQ(fileatk(a, 48).Tagged, 1);
    EXPECT_EQ(fileatk(a, 49).Tagged, 0);
    EXPECT_EQ(Windows[filerec(1)].TagCount, 3);
}

TEST_F(Clicks, TaggingOnTheLeftShowsTheFileInTheRightContentsView)
{
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = SHOW_FILES;
    DisplayKind[2] = SHOW_CONTENTS;
    show(1, "C:\\DOS");
    Windows[filerec(2)].Dir = "E:\\";
    Windows[filerec(2)].ContentsFile = "F100.TXT";
    Windows[filerec(2)].Top = 9;
    drawscreen();
    Windows[filerec(2)].Top = 9;
    // C:\DOS lists \ .. SUB EDIT.COM X.TXT: X.TXT is row 4
    fileclick(100, 165 + 80, 1, MB_RIGHT);
    EXPECT_EQ(Windows[filerec(2)].Dir, "C:\\DOS");
    EXPECT_EQ(Windows[filerec(2)].ContentsFile, "X.TXT");
    EXPECT_EQ(Windows[filerec(2)].Top, 0);
    Windows[filerec(2)].Top = 3;
    fileclick(100, 165 + 80, 1, MB_RIGHT);   // untagging leaves it
    EXPECT_EQ(Windows[filerec(2)].Top, 3);
    EXPECT_EQ(Windows[filerec(2)].ContentsFile, "X.TXT");
}

TEST_F(Clicks, VanishedDirectoriesAndFilesAreReported)
{
    ViewLayout = LAYOUT_FOUR;
    show(1, "C:\\DOS");
    drawscreen();
    at(0, 0);
    struct Case {
        const char *Remove;
        int X, Y, Button;
        const char *Line0, *Line1;
    } cases[] = {
        // X.TXT is row 4, SUB row 2, tree row 1 is DOS
        {"DOS/X.TXT", 600, 195, MB_RIGHT, "File C:\\DOS\\X.TXT not found", "Use Dir - Reread to update the display"},
        {"DOS/SUB/Y.TXT", 600, 155, MB_LEFT, "Directory C:\\DOS\\SUB not found", "Use Dir - Reread to update the display"},
        {"DOS/EDIT.COM", 100, 135, MB_LEFT, "Directory C:\\DOS not found", "Use Drv - C: to update the display"},
    };
    for (const Case &c : cases) {
        std::string host = C + "/" + c.Remove;
        ASSERT_EQ(remove(host.c_str()), 0) << host;
        if (std::string(c.Remove) == "DOS/SUB/Y.TXT")
            ASSERT_EQ(rmdir((C + "/DOS/SUB").c_str()), 0);
        if (std::string(c.Remove) == "DOS/EDIT.COM")
            system(("rm -rf '" + C + "/DOS'").c_str());
        Lines[0] = Lines[1] = "";
        InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}});
        EXPECT_EQ(click(clickfour, c.X, c.Y, c.Button), "none") << c.Remove;
        EXPECT_EQ(stopinput(in), 2u) << c.Remove;
        EXPECT_EQ(Lines[0], c.Line0);
        EXPECT_EQ(Lines[1], c.Line1);
    }
}

// Through the main loop's reading: a press handled by a scroll control or a
// directory move is not handed on again while the button is still down.
TEST_F(Clicks, OneClickIsOneStepOrOneDirectoryLevel)
{
    struct Case {
        int Layout, Kind1, Kind2;   // the layout and what the slots show
        const char *Dir1, *Dir2;
        int TreeTop, FileTop;
        int X, Y;
        const char *Result;
    };
    const Case cases[] = {
        // scrolling: tree L = 22, files L = 122 in four windows
        {LAYOUT_FOUR, 0, 0, "E:\\", "E:\\", 10, 50, 975, 475, "files1:55"},
        {LAYOUT_FOUR, 0, 0, "E:\\", "E:\\", 10, 50, 975, 125, "files1:45"},
        {LAYOUT_FOUR, 0, 0, "E:\\", "E:\\", 10, 50, 450, 470, "tree1:15"},
        {LAYOUT_FOUR, 0, 0, "E:\\", "E:\\", 0, 50, 475, 303, "tree1:18"},
        {LAYOUT_FOUR, 0, 0, "E:\\", "E:\\", 10, 50, 975, 300, "files1:68"},
        {LAYOUT_FOUR, 0, 0, "E:\\", "E:\\", 10, 50, 975, 925, "files2:55"},
        {LAYOUT_ONE, SHOW_FILES, SHOW_FILES, "E:\\", "E:\\", 0, 50, 975, 925, "files1:55"},
        {LAYOUT_ONE, SHOW_FILES, SHOW_FILES, "E:\\", "E:\\", 0, 0, 975, 800, "files1:18"},
        {LAYOUT_TWO, SHOW_TREE, SHOW_FILES, "E:\\", "E:\\", 0, 50, 975, 925, "files2:55"},
        {LAYOUT_TWO, SHOW_TREE, SHOW_FILES, "E:\\", "E:\\", 0, 0, 475, 925, "tree1:2"},
        // directory moves: row 2 of C:\Z is Z; tree entry 6 is C:\Z\Z
        {LAYOUT_FOUR, 0, 0, "C:\\Z", "E:\\", 0, 0, 600, 155, "dir1:C:\\Z\\Z"},
        {LAYOUT_FOUR, 0, 0, "C:\\Z", "E:\\", 0, 0, 100, 215, "dir1:C:\\Z\\Z"},
        {LAYOUT_ONE, SHOW_FILES, SHOW_FILES, "C:\\Z", "E:\\", 0, 0, 100, 155, "dir1:C:\\Z\\Z"},
        {LAYOUT_ONE, SHOW_TREE, SHOW_FILES, "C:\\Z", "E:\\", 0, 0, 100, 215, "dir1:C:\\Z\\Z"},
        {LAYOUT_TWO, SHOW_FILES, SHOW_TREE, "C:\\Z", "C:\\", 0, 0, 100, 205, "dir1:C:\\Z\\Z"},
        {LAYOUT_TWO, SHOW_FILES, SHOW_TREE, "C:\\Z", "C:\\", 0, 0, 600, 265, "dir1:C:\\Z\\Z dir2:C:\\Z\\Z"},
        {LAYOUT_TWO, SHOW_TREE, SHOW_FILES, "C:\\", "C:\\Z", 0, 0, 100, 265, "dir1:C:\\Z\\Z dir2:C:\\Z\\Z"},
        {LAYOUT_TWO, SHOW_TREE, SHOW_FILES, "C:\\", "C:\\Z", 0, 0, 600, 205, "dir2:C:\\Z\\Z"},
    };
    ClickMode = 1;
    for (const Case &c : cases) {
        ViewLayout = (int16_t)c.Layout;
        if (c.Kind1)
            DisplayKind[1] = (int16_t)c.Kind1, DisplayKind[2] = (int16_t)c.Kind2;
        show(1, c.Dir1);
        show(2, c.Dir2);
        drawscreen();
        at(c.TreeTop, c.FileTop);
        void (*handler)(int, int, int) = c.Layout == LAYOUT_FOUR ? clickfour : c.Layout == LAYOUT_ONE ? clickone : clicktwo;
        EXPECT_EQ(click(handler, c.X, c.Y, MB_LEFT, true), c.Result)
            << "layout " << c.Layout << " click at (" << c.X << "," << c.Y << ")";
    }
}

TEST_F(Clicks, OneClickIsOneStepInAContentsView)
{
    ViewLayout = LAYOUT_TWO;
    DisplayKind[1] = SHOW_CONTENTS;
    DisplayKind[2] = SHOW_FILES;
    std::string text;
    for (int i = 0; i < 100; i++)
        text += "line " + std::to_string(i) + std::string(i, 'x') + "\r\n";
    std::ofstream(E + "/F100.TXT", std::ios::binary) << text;
    Windows[filerec(1)].ContentsFile = "F100.TXT";
    drawscreen();
    at(0, 20);
    EXPECT_EQ(click(clicktwo, 475, 875, MB_LEFT, true), "files1:25");
    EXPECT_EQ(click(clicktwo, 475, 500, MB_LEFT, true), "files1:38");
    Windows[filerec(1)].HScroll = 0;
    click(clicktwo, 425, 925, MB_LEFT, true);   // column right
    EXPECT_EQ(Windows[filerec(1)].HScroll, 5);
}

// Holding a scroll button steps on after a delay, like a held key, while the
// pointer stays on it; moved off, the steps stop until the release.
TEST_F(Clicks, AHeldScrollButtonRepeatsOnlyOverTheButton)
{
    ViewLayout = LAYOUT_FOUR;
    drawscreen();
    struct Case {
        int AwayAfterMs;   // the pointer leaves the button then; -1 never
        bool Repeats;
    } cases[] = {{-1, true}, {50, false}};
    for (const Case &c : cases) {
        Windows[filerec(1)].Top = 0;
        setmouse(975, 475, MB_LEFT);
        std::thread user([&c] {
            int held = 3 * SCROLL_REPEATDELAY;
            if (c.AwayAfterMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.AwayAfterMs));
                setmouse(700, 300, MB_LEFT);
                held -= c.AwayAfterMs;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(held));
            setmouse(700, 300, 0);
        });
        clickfour(975, 475, MB_LEFT);
        user.join();
        if (c.Repeats)
            EXPECT_GT(Windows[filerec(1)].Top, 5) << "held on the button";
        else
            EXPECT_EQ(Windows[filerec(1)].Top, 5) << "moved off at " << c.AwayAfterMs << " ms";
    }
}
