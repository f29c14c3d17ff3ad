// The shell that the command chain starts again, on the headless machine:
// back from a program run from the Run mode's dialog, the lists stand where
// the user left them (their first rows and the keys' highlight), moved with
// their entries when the program changed the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "e2ewin.h"

static std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
static std::string key(const std::string &name) { return "key " + name + "\n"; }

static const std::string Title = click(500, 500);
static const std::string CopyMode = click(75, 975);
// The run dialog's Ok: entry 12 of its 13 centred lines.
static const std::string RunOk = click(500, 500 - 20 * 13 + 40 * 12);

// Rows of the four-window layout: slot 1's tree and files, slot 2's files.
static std::string treerow(int r) { return click(200, 120 + 20 * r); }
static std::string filerow(int r) { return click(600, 120 + 20 * r); }
static std::string filerow2(int r) { return click(600, 570 + 20 * r); }

// Four windows in Run mode on C:\DOS, which holds D01..D30 and RUN.BAT: its
// file list is "\", "..", D01..D30, RUN.BAT (33 entries, 19 shown), the
// tree \, DOS, D01..D30, VENTRIX.
static void fixture(WinMachine &m)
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
}

struct BackCase {
    const char *What;
    const char *Bat;     // what RUN.BAT does, after @echo off
    std::string Before;  // steps after the title, before RUN.BAT is run
    std::string After;   // steps once the shell is back
    const char *Dir1, *Dir2;
};

TEST(ReturnE2e, BackFromAProgramTheListsStandWhereTheUserLeftThem)
{
    // Three notches scroll slot 1's files to Top 14 (the end): rows 0..18
    // are D13..D30 and RUN.BAT.
    const std::string scrolled = "wheel 700 300 3\n";
    const std::string runbat = filerow(18) + RunOk;
    const BackCase cases[] = {
        {"the same entries: the same first row", "", scrolled + runbat, filerow(0), "C:\\DOS\\D13", "C:\\DOS"},
        // five directories before the first row: it moves with them
        {"entries added above", "MD A01\r\nMD A02\r\nMD A03\r\nMD A04\r\nMD A05\r\n", scrolled + runbat,
         filerow(0), "C:\\DOS\\D13", "C:\\DOS"},
        // the first row's entry is gone and the list is shorter: Top 14
        // would leave a row empty, 13 is its end (row 0 is D12)
        {"the first row removed", "RD D13\r\n", scrolled + runbat, filerow(0), "C:\\DOS\\D12", "C:\\DOS"},
        // the tree (two notches: row 0 is D09) and slot 2's files (Top 5:
        // row 0 is D04) come back too
        {"the tree and the other slot", "", "wheel 200 300 2\nwheel 700 750 1\n" + scrolled + runbat,
         treerow(0) + filerow2(0), "C:\\DOS\\D09", "C:\\DOS\\D04"},
        // the highlight stays on RUN.BAT: Up is D30, not the first row
        {"the highlight", "", "move 700 300\n" + key("Down") + key("End") + key("Enter") + RunOk,
         key("Up") + key("Enter"), "C:\\DOS\\D30", "C:\\DOS"},
    };
    WinMachine m;
    fixture(m);
    for (const BackCase &c : cases) {
        for (const char *gone : {"A01", "A02", "A03", "A04", "A05"}) rmdir(findhost(m.C + "/DOS", gone).c_str());
        mkdir((m.C + "/DOS/D13").c_str(), 0755);
        ASSERT_TRUE(e2ewritefile(m.C + "/DOS/RUN.BAT", std::string("@echo off\r\n") + c.Bat));
        unlink(findhost(m.C, "vtxtree.dat").c_str());
        ASSERT_TRUE(m.setwindows(1, "C:\\DOS", "C:\\DOS"));
        E2eRun run = m.run(Title + c.Before + c.After + CopyMode);
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        std::vector<std::string> saved = m.settings();
        ASSERT_EQ(saved.size(), 66u) << c.What;
        EXPECT_EQ(saved[INI_DIR1], c.Dir1) << c.What;
        EXPECT_EQ(saved[INI_DIR2], c.Dir2) << c.What;
        EXPECT_EQ(saved[INI_MODE], "2") << c.What << ": the shell came back and took the clicks";
    }
}

// A window left on a drive that is not there at this start (a --drive of an
// earlier one): the drive check asks "Drive D: not ready" with Retry and
// Cancel, once for both slots on it, and Cancel moves the window home.
struct GoneCase {
    const char *What;
    bool WithD;          // D: given at this start
    const char *Dir1, *Dir2;
    std::string Steps;   // after the title
    const char *Saved1, *Saved2;
};

TEST(ReturnE2e, AWindowOnADriveThatIsGoneIsAskedForAndMovedHome)
{
    std::string ddir = e2emakedir();
    ASSERT_EQ(mkdir((ddir + "/WORK").c_str(), 0755), 0);
    const std::string retry = click(500, 500 - 40 + 40), cancel = click(500, 500 - 40 + 80);
    const GoneCase cases[] = {
        {"gone: Cancel", false, "D:\\WORK", "C:\\", "snap SNAP\n" + cancel, "C:\\VENTRIX", "C:\\"},
        {"both slots on it: asked once", false, "D:\\WORK", "D:\\", cancel, "C:\\VENTRIX", "C:\\VENTRIX"},
        {"Retry asks again", false, "C:\\", "D:\\WORK", retry + cancel, "C:\\", "C:\\VENTRIX"},
        {"there: nothing asked", true, "D:\\WORK", "D:\\", "", "D:\\WORK", "D:\\"},
    };
    WinMachine m;
    fixture(m);
    std::vector<std::string> plain = m.Args;
    for (const GoneCase &c : cases) {
        m.Args = plain;
        if (c.WithD) m.Args.insert(m.Args.end(), {"--drive", "D=" + ddir});
        ASSERT_TRUE(m.setwindows(2, c.Dir1, c.Dir2));
        std::string steps = c.Steps;
        size_t at = steps.find("SNAP");
        if (at != std::string::npos) steps.replace(at, 4, m.snap("asked"));
        E2eRun run = m.run(Title + steps + CopyMode);
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        std::vector<std::string> saved = m.settings();
        ASSERT_EQ(saved.size(), 66u) << c.What;
        EXPECT_EQ(saved[INI_MODE], "2") << c.What << ": the main screen took the click";
        EXPECT_EQ(saved[INI_DIR1], c.Saved1) << c.What;
        EXPECT_EQ(saved[INI_DIR2], c.Saved2) << c.What;
    }
    // The question is a popup in the menu colours over the middle.
    E2eImage asked = e2ereadpng(m.snap("asked"));
    ASSERT_TRUE(asked.Ok) << asked.Error;
    EXPECT_EQ(dominant(asked, 420, 470, 580, 550), 3);
    e2eremovedir(ddir);
}
