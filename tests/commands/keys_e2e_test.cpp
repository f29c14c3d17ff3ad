// The keyboard and the wheel through the shell's own main loop on the
// headless machine: what they do is a click, so each case checks that the
// keys or notches left the same state (or the same screen) as the clicks
// they stand for, and that a macro recorded from keys holds those clicks
// and plays back the same on another machine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "e2ewin.h"

static std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
static std::string key(const std::string &name) { return "key " + name + "\n"; }
static std::string keys(std::initializer_list<const char *> names)
{
    std::string s;
    for (const char *n : names) s += key(n);
    return s;
}
// A recorded click of the keys: their points are virtual values already.
static std::string rec(int x, int y, int button = 1)
{
    return std::to_string(x) + "\r\n" + std::to_string(y) + "\r\n" + std::to_string(button) + "\r\n";
}

// The centre of entry i of a centred popup of n entries.
static std::string entry(int n, int i) { return click(500, 500 - 20 * n + 40 * i); }

static const std::string Title = click(500, 500);
static const std::string CopyMode = click(75, 975);

// Four windows in Run mode on C:\DOS, which holds D01..D30: its file list
// is "\", "..", D01..D30 (32 entries, 19 shown), and the tree \, DOS,
// D01..D30, VENTRIX.
static void fixture(WinMachine &m, const char *layout = "1")
{
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    ASSERT_EQ(mkdir((m.C + "/DOS").c_str(), 0755), 0);
    for (int i = 1; i <= 30; i++) {
        char name[8];
        snprintf(name, sizeof name, "D%02d", i);
        ASSERT_EQ(mkdir((m.C + "/DOS/" + name).c_str(), 0755), 0);
    }
    unlink(findhost(m.C, "vtxtree.dat").c_str());   // the tree is read again with them
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    ini[40] = layout;
    ini[43] = "1";   // Run
    ini[49] = ini[50] = "C:\\DOS";
    ASSERT_TRUE(m.setsettings(ini));
}

// Each case: steps after the title, then a mode click that saves the
// settings; slot 1's directory tells which row was clicked.
struct DirCase {
    const char *What;
    std::string Steps;
    const char *Dir1;
    const char *Dir2 = "C:\\DOS";
};

static void rundircases(WinMachine &m, const std::vector<DirCase> &cases)
{
    for (const DirCase &c : cases) {
        std::vector<std::string> ini = m.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[43] = "1";
        ini[49] = ini[50] = "C:\\DOS";
        ASSERT_TRUE(m.setsettings(ini));
        E2eRun run = m.run(Title + c.Steps + CopyMode);
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        std::vector<std::string> saved = m.settings();
        ASSERT_EQ(saved.size(), 66u);
        EXPECT_EQ(saved[49], c.Dir1) << c.What;
        EXPECT_EQ(saved[50], c.Dir2) << c.What;
        EXPECT_EQ(saved[43], "2") << c.What;
    }
}

// Rows of slot 1's lists in four windows: row r of the files at y = 120 + 20r,
// of the tree likewise.
static std::string filerow(int r) { return click(600, 120 + 20 * r); }
static std::string treerow(int r) { return click(200, 120 + 20 * r); }

TEST(KeysE2e, TheWheelScrollsTheListUnderThePointerByTheLineStep)
{
    WinMachine m;
    fixture(m);
    rundircases(m, {
        // two notches: Top 10, row 0 is entry 11 (D09)
        {"files down", "wheel 700 300 2\n" + filerow(0), "C:\\DOS\\D09"},
        // three notches stop at Top 13, two back give Top 3: entry 4 (D02)
        {"files down and up", "wheel 700 300 3\nwheel 700 300 -2\n" + filerow(0), "C:\\DOS\\D02"},
        // past the end: Top stops at 32 - 19 = 13, row 0 is entry 14 (D12)
        {"files past the end", "wheel 700 300 50\n" + filerow(0), "C:\\DOS\\D12"},
        {"files up at the top", "wheel 700 300 -3\n" + filerow(2), "C:\\DOS\\D01"},
        // the tree: one notch, row 0 is entry 6 (\ DOS D01 D02 D03 D04)
        {"tree", "wheel 200 300 1\n" + treerow(0), "C:\\DOS\\D04"},
        // slot 2's file list scrolls, slot 1's stays
        {"other slot", "wheel 700 750 4\n" + filerow(2), "C:\\DOS\\D01"},
    });
}

TEST(KeysE2e, KeysMoveTheHighlightAndEnterAndInsertClickItsRow)
{
    WinMachine m;
    fixture(m);
    rundircases(m, {
        // the first arrow shows the highlight on the first visible row
        {"show and enter", "move 700 300\n" + keys({"Down", "Down", "Down", "Enter"}), "C:\\DOS\\D01"},
        // End scrolls the list by its arrow until D30 shows
        {"end", "move 700 300\n" + keys({"Down", "End", "Enter"}), "C:\\DOS\\D30"},
        {"end then home", "move 700 300\n" + keys({"Down", "End", "Home", "Down", "Down", "Enter"}),
         "C:\\DOS\\D01"},
        {"page down", "move 700 300\n" + keys({"Down", "PgDn", "Enter"}), "C:\\DOS\\D18"},
        // Esc hides it: Enter then opens the command line, Esc closes it
        {"esc", "move 700 300\n" + keys({"Down", "Down", "Esc", "Enter", "Esc"}), "C:\\DOS"},
        // Tab from slot 1's files to slot 2's tree: its third row is D01
        {"tab", "move 700 300\n" + keys({"Down", "Tab", "Down", "Down", "Enter"}), "C:\\DOS", "C:\\DOS\\D01"},
        {"shift-tab", "move 700 300\n" + keys({"Down", "Shift-Tab", "Down", "Down", "Enter"}), "C:\\DOS\\D01"},
        {"tree", "move 200 300\n" + keys({"Down", "Down", "Down", "Enter"}), "C:\\DOS\\D01"},
        // the highlight stays in view after the wheel moved its list
        {"wheel then enter", "move 700 300\n" + key("Down") + "wheel 700 300 2\n" + key("Enter"),
         "C:\\DOS\\D09"},
    });
}

// F-keys and Alt letters reach their buttons, Esc chooses a popup's
// Cancel, and the arrows and Enter choose its entries: each turned into the
// clicks and choices a macro records.  The macro made from keys then plays
// back on another machine to the same state.
TEST(KeysE2e, AMacroRecordedFromKeysHoldsTheirClicksAndPlaysBackTheSame)
{
    WinMachine a;
    fixture(a);
    std::string script = Title;
    script += keys({"Alt-M", "Down", "Enter"}) + "type KEYS\nkey Enter\n";   // Macros: Record
    script += "move 700 300\n" + keys({"Down", "End", "Enter"});             // into D30
    script += keys({"F10", "Esc"});                                           // Quit: Cancel
    script += keys({"Shift-F2"});                                             // Copy mode
    script += keys({"Alt-V", "Down", "Down", "Enter"});                       // View: 2 windows
    script += click(625, 25);                                                 // Stop
    E2eRun run = a.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;

    std::vector<std::string> ini = a.settings();
    ASSERT_EQ(ini.size(), 66u);
    EXPECT_EQ(ini[49], "C:\\DOS\\D30");
    EXPECT_EQ(ini[43], "2");
    EXPECT_EQ(ini[40], "3");
    EXPECT_EQ(ini[44], "f") << "recording ended";
    // End: three clicks on the file list's line-down arrow (Top 5, 10, 13),
    // then Enter on entry 32, the last row.
    std::string steps = rec(975, 475) + rec(975, 475) + rec(975, 475) + rec(600, 480);
    steps += rec(550, 25) + "7\r\n" + rec(75, 975) + rec(275, 75) + "2\r\n";
    std::string mac = e2ereadfile(findhost(a.Home, "KEYS.MAC"));
    ASSERT_GE(mac.size(), steps.size());
    EXPECT_EQ(mac.substr(0, steps.size()), steps);

    WinMachine b;
    fixture(b);
    ASSERT_TRUE(e2ewritefile(b.Home + "/KEYS.MAC", mac));
    // Macros: Playback, the chooser's third entry (after More... and Cancel)
    run = b.run(Title + click(250, 25) + entry(4, 2) + entry(3, 3));
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::vector<std::string> played = b.settings();
    ASSERT_EQ(played.size(), 66u);
    EXPECT_EQ(played[49], "C:\\DOS\\D30");
    EXPECT_EQ(played[43], "2");
    EXPECT_EQ(played[40], "3");
    EXPECT_EQ(played[45], "f") << "playback ended at the Stop click";
}

// A popup through the keys: the arrows wrap, Home and End go to the ends,
// Enter takes the highlighted entry and nothing before an arrow; Esc takes
// Cancel.  The Quit menu's entries end in Cancel (7).
TEST(KeysE2e, APopupIsDrivenByArrowsEnterAndEsc)
{
    WinMachine m;
    fixture(m);
    struct Case {
        const char *What;
        std::string Keys;
        const char *Layout;
    } cases[] = {
        // View (four windows): 1 window, 2 windows, 4 windows, All, Names, Filespec, Cancel
        {"down down enter", keys({"Alt-V", "Down", "Down", "Enter"}), "3"},
        {"the first up is the last entry", keys({"Alt-V", "Up", "Up", "Up", "Up", "Up", "Up", "Enter"}), "3"},
        {"down past the end wraps", keys({"Alt-V", "End", "Down", "Enter"}), "2"},
        {"end then up", keys({"Alt-V", "End", "Up", "Up", "Up", "Up", "Enter"}), "1"},
        {"enter before an arrow does nothing", keys({"Alt-V", "Enter", "Home", "Enter"}), "2"},
        {"esc is Cancel", keys({"Alt-V", "Esc"}), "1"},
        {"a click still chooses", key("Alt-V") + entry(7, 2), "3"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> ini = m.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[40] = "1";
        ASSERT_TRUE(m.setsettings(ini));
        E2eRun run = m.run(Title + "move 700 300\n" + c.Keys + CopyMode);
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        std::vector<std::string> saved = m.settings();
        ASSERT_EQ(saved.size(), 66u);
        EXPECT_EQ(saved[40], c.Layout) << c.What;
    }
}

// The command line's Up and Down go through the lines run before, across
// the shell's restarts (each line ends the shell): Up twice is the line
// before the last, Down comes back towards the newest, and the line kept
// once when it repeats the last.
TEST(KeysE2e, TheCommandLineHasTheHistoryOfTheLinesRun)
{
    WinMachine m;
    fixture(m);
    // Enter with no highlight opens the command line; each run pauses.
    auto line = [](const std::string &keysbefore) { return key("Enter") + keysbefore + key("Enter") + key("Enter"); };
    auto nothing = [](const std::string &keysbefore) { return key("Enter") + keysbefore + key("Enter"); };
    std::string script = Title;
    script += line("type echo one>>C:\\H.TXT\n");
    script += line("type echo two>>C:\\H.TXT\n");
    script += line(keys({"Up", "Up"}));               // one
    script += line(keys({"Up", "Up", "Up", "Down"}));   // two: one, two, one, then Down
    script += nothing(keys({"Up", "Up", "Up", "Up", "Up", "Down", "Down", "Down", "Down"}));   // the empty new line
    script += CopyMode;
    E2eRun run = m.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.C, "H.TXT")), "one\r\ntwo\r\none\r\ntwo\r\n");
    EXPECT_EQ(e2ereadfile(findhost(m.Home, "history.dat")),
              "echo one>>C:\\H.TXT\r\necho two>>C:\\H.TXT\r\necho one>>C:\\H.TXT\r\necho two>>C:\\H.TXT\r\n");
    struct stat st;
    ASSERT_EQ(stat(findhost(m.Home, "history.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "a command line may name anything: owner-only";

    // the last line run again: it runs, and the history, unchanged, is not
    // written again
    run = m.run(Title + line(keys({"Up"})) + CopyMode);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.C, "H.TXT")), "one\r\ntwo\r\none\r\ntwo\r\ntwo\r\n");
    struct stat again;
    ASSERT_EQ(stat(findhost(m.Home, "history.dat").c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, st.st_ino);
}

// Two windows, slot 2 showing the contents of a text file of 100 lines: a
// notch of the wheel over it is a click on its line-down arrow, and the
// keys in it (no rows to highlight) scroll it the same way.  In the viewer
// a notch moves the text by its arrows' step; in the hex viewer by a page.
TEST(KeysE2e, TheWheelAndTheKeysScrollContentsAndTheViewers)
{
    WinMachine m;
    fixture(m, "3");
    std::string text;
    for (int i = 1; i <= 100; i++) text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(e2ewritefile(m.C + "/DOS/TEXT.TXT", text));
    std::string bin(5000, '\x90');
    for (size_t i = 0; i < bin.size(); i++) bin[i] = char(0x80 + i % 97);
    ASSERT_TRUE(e2ewritefile(m.C + "/DOS/DATA.BIN", bin));
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    ini[41] = "1";   // slot 1: files
    ini[42] = "3";   // slot 2: contents
    ASSERT_TRUE(m.setsettings(ini));
    // The file list holds "\", "..", D01..D30, DATA.BIN, TEXT.TXT: 34 entries,
    // 39 shown, so TEXT.TXT is row 33 at y = 160 + 20 * 33.
    const std::string TagText = "click 100 " + std::to_string(170 + 20 * 33) + " right\n";
    const std::string ViewData = click(100, 170 + 20 * 32);
    const std::string ViewText = click(100, 170 + 20 * 33);
    // The pixels compared: the contents window, the viewer's window, the
    // hex viewer's (the status line's free space and the times differ
    // between two runs).
    const int Contents[4] = {320, 50, 639, 454}, Viewer[4] = {64, 48, 575, 431}, Hex[4] = {16, 12, 623, 467};
    struct Same {
        const char *What;
        std::string A, B;   // two ways to the same picture
        const int *Box;
    } same[] = {
        {"contents: wheel is the arrow", TagText + "wheel 750 500 3\n",
         TagText + click(975, 875) + click(975, 875) + click(975, 875), Contents},
        {"contents: keys are the arrows", TagText + "move 750 500\n" + keys({"Down", "Down", "Right"}),
         TagText + click(975, 875) + click(975, 875) + click(925, 925), Contents},
        {"contents: End pages to the end", TagText + "move 750 500\n" + key("End"),
         TagText + "wheel 750 500 100\n", Contents},
        {"contents: wheel back", TagText + "wheel 750 500 4\nwheel 750 500 -2\n", TagText + "wheel 750 500 2\n", Contents},
        {"viewer: a notch is the arrows' step", ViewText + "wheel 500 500 3\n",
         ViewText + keys({"Down", "Down", "Down", "Down", "Down", "Down"}), Viewer},
        {"hex viewer: a notch is a page", ViewData + "wheel 500 500 2\n", ViewData + keys({"PgDn", "PgDn"}), Hex},
    };
    for (const Same &c : same) {
        E2eRun run = m.run(Title + c.A + "snap " + m.snap("a") + "\n");
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        run = m.run(Title + c.B + "snap " + m.snap("b") + "\n");
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        E2eImage a = e2ereadpng(m.snap("a")), b = e2ereadpng(m.snap("b"));
        ASSERT_TRUE(a.Ok && b.Ok) << c.What;
        int differ = 0;
        for (int y = c.Box[1]; y <= c.Box[3]; y++)
            for (int x = c.Box[0]; x <= c.Box[2]; x++) differ += e2epixel(a, x, y) != e2epixel(b, x, y);
        EXPECT_EQ(differ, 0) << c.What;
    }
}

// The highlight is a frame on its row and nothing else: shown by the first
// arrow, it changes only that row's cell, and Esc gives back the screen as
// it was.  Insert on it is the right click: the file is tagged.
TEST(KeysE2e, TheHighlightIsAFrameOnItsRowAndInsertTagsIt)
{
    WinMachine m;
    fixture(m);
    ASSERT_TRUE(e2ewritefile(m.C + "/DOS/X.TXT", "x\r\n"));
    // X.TXT is entry 33, the last: End brings it into view (Top 14)
    std::string script = Title + "move 700 300\nsnap " + m.snap("before") + "\n";
    script += key("Down") + "snap " + m.snap("shown") + "\n";
    script += key("Esc") + "snap " + m.snap("hidden") + "\n";
    script += keys({"Down", "End", "Insert"}) + "snap " + m.snap("tagged") + "\n";
    E2eRun run = m.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage before = e2ereadpng(m.snap("before")), shown = e2ereadpng(m.snap("shown")),
             hidden = e2ereadpng(m.snap("hidden")), tagged = e2ereadpng(m.snap("tagged"));
    ASSERT_TRUE(before.Ok && shown.Ok && hidden.Ok && tagged.Ok);
    int outside = 0, inside = 0, back = 0;
    for (int y = 25; y < before.Height; y++)
        for (int x = 0; x < before.Width; x++) {
            bool row = x >= 320 && x <= 607 && y >= 51 && y <= 63;   // row 0 of slot 1's files (pixels)
            bool changed = e2epixel(before, x, y) != e2epixel(shown, x, y);
            (row ? inside : outside) += changed;
            back += e2epixel(before, x, y) != e2epixel(hidden, x, y);
        }
    EXPECT_GT(inside, 100) << "the frame is drawn round the row";
    EXPECT_EQ(outside, 0) << "nothing else changes";
    EXPECT_EQ(back, 0) << "Esc takes it away";
    // entry 33 on the last row (18): y = 110 + 20 * 18 virtual
    EXPECT_EQ(dominant(tagged, 920, 472, 938, 486), 4) << "X.TXT's row on the tagged background";
}

// A chooser's pages through the wheel: Macros: Playback lists the home
// directory's 40 macros 18 a page after More... and Cancel (pages of 18,
// 18 and 4).  A notch is a click on More..., up to the last page, where the
// wheel stops (More... itself wraps to the first); turned back it does
// nothing, the pages going forwards only.  Each case compares the chooser
// after the wheel with the chooser after the clicks, pixel for pixel.
TEST(KeysE2e, TheWheelPagesAFileChooserAsItsMoreEntryDoes)
{
    WinMachine m;
    fixture(m);
    for (int i = 1; i <= 40; i++) {
        char name[16];
        snprintf(name, sizeof name, "/FILE%02d.MAC", i);
        ASSERT_TRUE(e2ewritefile(m.Home + name, ""));
    }
    const std::string Chooser = Title + click(250, 25) + entry(4, 2);
    const std::string More = entry(20, 1);
    struct Same {
        const char *What;
        std::string A, B;
    } same[] = {
        {"a notch is More...", "wheel 500 500 1\n", More},
        {"a turn of two", "wheel 500 500 2\n", More + More},
        {"notch by notch", "wheel 500 500 1\nwheel 300 200 1\n", More + More},
        {"past the last page", "wheel 500 500 9\n", More + More},
        {"on the last page", More + More + "wheel 500 500 1\n", More + More},
        {"back", "wheel 500 500 -2\n", ""},
        {"back after a page", More + "wheel 500 500 -1\n", More},
        {"More... still wraps", "wheel 500 500 2\n" + entry(6, 1), ""},
    };
    // round the popups of every page, but for the windows' status lines:
    // they show the host disk's free space, which moves between runs
    const int Box[4] = {200, 48, 385, 449};
    E2eRun run = m.run(Chooser + "snap " + m.snap("first") + "\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage first = e2ereadpng(m.snap("first"));
    ASSERT_TRUE(first.Ok);
    bool moved = false;
    for (const Same &c : same) {
        run = m.run(Chooser + c.A + "snap " + m.snap("a") + "\n");
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        run = m.run(Chooser + c.B + "snap " + m.snap("b") + "\n");
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        E2eImage a = e2ereadpng(m.snap("a")), b = e2ereadpng(m.snap("b"));
        ASSERT_TRUE(a.Ok && b.Ok) << c.What;
        int differ = 0, fromfirst = 0;
        std::string where;
        for (int y = Box[1]; y <= Box[3]; y++)
            for (int x = Box[0]; x <= Box[2] && !(y >= 240 && y < 262); x++) {
                bool d = e2epixel(a, x, y) != e2epixel(b, x, y);
                if (d && differ < 3) where += " " + std::to_string(x) + "," + std::to_string(y);
                differ += d;
                fromfirst += e2epixel(a, x, y) != e2epixel(first, x, y);
            }
        EXPECT_EQ(differ, 0) << c.What << where;
        moved |= fromfirst != 0;
    }
    EXPECT_TRUE(moved) << "the pages differ from the first";
}
