// Clicks through the shell's own main loop on the headless machine: the
// mode row wins over the window under it, a right click tags a row, and
// the "\" and ".." entries move the slot, in an unlabelled mode too.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "e2ewin.h"

TEST(DispatchE2e, ModeRowTagsAndDirectoryMovesInTwoWindows)
{
    WinMachine m;
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    mkdir((m.C + "/DOS").c_str(), 0755);
    mkdir((m.C + "/DOS/SUB").c_str(), 0755);
    ASSERT_TRUE(e2ewritefile(m.C + "/DOS/X.TXT", "text\r\n"));
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    ini[40] = "3";            // two windows
    ini[41] = ini[42] = "1";  // both showing files
    ini[43] = "1";            // Run
    ini[49] = "C:\\DOS\\SUB";
    ini[50] = "C:\\DOS";
    ASSERT_TRUE(m.setsettings(ini));

    std::string script = "click 500 500\n";   // the title screen
    script += "click 975 950\n";                // mode 20, not slot 2's line-down arrow
    script += "snap " + m.snap("mode") + "\n";
    script += "click 600 225 right\n";          // slot 2 (C:\DOS): row 3 is X.TXT
    script += "snap " + m.snap("tagged") + "\n";
    script += "click 100 185\n";                // slot 1 (C:\DOS\SUB): row 1 is ".."
    script += "click 100 165\n";                // slot 1 (C:\DOS): row 0 is "\"
    script += "click 75 975\n";                 // Copy: the settings are saved
    E2eRun run = m.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;

    E2eImage mode = e2ereadpng(m.snap("mode")), tagged = e2ereadpng(m.snap("tagged"));
    ASSERT_TRUE(mode.Ok && tagged.Ok) << mode.Error << tagged.Error;
    EXPECT_EQ(dominant(mode, 955, 955, 995, 995), 2) << "place 20 pressed";
    EXPECT_EQ(dominant(mode, 5, 955, 45, 995), 9) << "Run raised";
    EXPECT_EQ(dominant(tagged, 920, 221, 938, 237), 4) << "X.TXT's row on the tagged background";
    EXPECT_EQ(dominant(mode, 920, 221, 938, 237), 7) << "before the right click";

    std::vector<std::string> saved = m.settings();
    ASSERT_EQ(saved.size(), 66u);
    EXPECT_EQ(saved[43], "2");
    EXPECT_EQ(saved[49], "C:\\");
    EXPECT_EQ(saved[50], "C:\\DOS");
}

// Through the shell's own main loop: a click on a directory entry goes one
// level down, and so does a press held on it; a tree row's Run as well.
TEST(DispatchE2e, OneClickOnADirectoryIsOneLevel)
{
    WinMachine m;
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    for (const char *d : {"/A", "/A/A", "/A/A/A", "/A/A/A/A", "/A/A/A/A/A"})
        ASSERT_EQ(mkdir((m.C + d).c_str(), 0755), 0);
    unlink(findhost(m.C, "vtxtree.dat").c_str());   // the tree is read again with them
    struct Case {
        const char *Steps;
        const char *Dir1;
    } cases[] = {
        {"click 600 155\n", "C:\\A\\A"},                        // row 2 of C:\A is A
        {"press 600 155\nwait 150\nrelease\n", "C:\\A\\A"},
        {"press 600 155\nwait 900\nrelease\n", "C:\\A\\A"},
        {"click 100 195\n", "C:\\A\\A\\A\\A"},                  // tree row 4: \ A A A A
    };
    for (const Case &c : cases) {
        std::vector<std::string> ini = m.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[40] = "1";   // four windows
        ini[43] = "1";   // Run
        ini[49] = ini[50] = "C:\\A";
        ASSERT_TRUE(m.setsettings(ini));
        // the mode button saves the settings with the slot's directory
        E2eRun run = m.run(std::string("click 500 500\n") + c.Steps + "click 25 975\n");
        ASSERT_EQ(run.Status, 0) << run.Output;
        std::vector<std::string> saved = m.settings();
        ASSERT_EQ(saved.size(), 66u);
        EXPECT_EQ(saved[49], c.Dir1) << c.Steps;
    }
}

// The click or key that ends the title screen belongs to the title: in the
// one-window tree it would otherwise change the directory, or in Del mode
// start a delete.  Each case ends the title on a tree row, then saves the
// settings with the Run button.
TEST(DispatchE2e, TheTitleScreensEndingClickDoesNothingOnTheMainScreen)
{
    WinMachine m;
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    ASSERT_EQ(mkdir((m.C + "/A").c_str(), 0755), 0);
    unlink(findhost(m.C, "vtxtree.dat").c_str());
    struct Case {
        const char *Layout, *Display, *End;
    } cases[] = {
        {"2", "2", "click 100 130\n"},   // one window, tree: row 1 is A
        {"2", "2", "press 100 130\nwait 300\nrelease\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> ini = m.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[40] = c.Layout;
        ini[41] = ini[42] = c.Display;
        ini[43] = "3";   // Del: a click on a row would start a delete
        ini[49] = ini[50] = "C:\\";
        ASSERT_TRUE(m.setsettings(ini));
        E2eRun run = m.run(std::string(c.End) + "click 25 975\n");
        ASSERT_EQ(run.Status, 0) << run.Output;
        std::vector<std::string> saved = m.settings();
        ASSERT_EQ(saved.size(), 66u);
        EXPECT_EQ(saved[49], "C:\\") << c.End;
        EXPECT_EQ(saved[43], "1") << c.End;
        struct stat st;
        EXPECT_EQ(stat((m.C + "/A").c_str(), &st), 0) << c.End;
    }
}
