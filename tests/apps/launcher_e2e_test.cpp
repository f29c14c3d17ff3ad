// The Apps button's launcher on the headless machine: a top.mnu made byte by
// byte here is read and each kind of entry runs through the command chain
// (the program, a Linux script, logs the temp.bat it was run from), behind
// its password; submenus open, and are made empty when they have no file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "appstest.h"

namespace {

const char *const TagButton = "click 225 75\n";

}  // namespace

TEST(AppsLauncher, AFixtureMenuRunsEachParamModeThroughTheChain)
{
    WinMachine m;
    ASSERT_NO_FATAL_FAILURE(prepare(m));
    MnuEntry secret = run("Secret", 1, "", 0);
    secret.Password = "Pw";   // plain, as an older version wrote it
    MnuEntry noprogram;
    noprogram.Type = 1;
    noprogram.MenuText = "Nothing";
    noprogram.Mode = 1;
    std::vector<MnuEntry> menu = {
        run("Plain", 1),                     // 1
        run("Fixed", 2, "A B", 1),           // 2: with a pause
        run("Fixed, none", 2),               // 3: ends in one space
        run("Prompted", 3, "Args..."),       // 4
        run("Tagged", 4),                    // 5
        run("Batch", 1, "", 0, "C:\\DOS\\RUN.BAT"),   // 6
        secret,                              // 7
        noprogram,                           // 8
    };
    std::string file = mnufile(menu, 'x');
    ASSERT_EQ(file.size(), 7560u);
    ASSERT_TRUE(e2ewritefile(m.Home + "/top.mnu", file));

    std::string s = "click 500 500\n";
    s += AppsButton + apps(1);
    s += AppsButton + apps(2) + "key Enter\n";              // the pause
    s += AppsButton + apps(3);
    s += AppsButton + apps(4) + typed("X Y");
    s += AppsButton + apps(4) + "key Esc\n";                // cancelled: still runs
    s += AppsButton + apps(5);                               // nothing tagged
    s += TagButton + pick(4, 7) + typed("NOTE.DOC") + AppsButton + apps(5);
    s += AppsButton + apps(6);
    s += AppsButton + apps(7) + typed("pw") + "snap " + m.snap("wrong") + "\n" + Okay;
    s += apps(7) + "key Enter\n" + Okay;                     // an empty answer never matches
    s += apps(8) + "snap " + m.snap("noprogram") + "\n" + Okay;
    s += apps(7) + typed("Pw");
    s += "snap " + m.snap("back") + "\n";
    E2eRun r = m.run(s);
    ASSERT_EQ(r.Status, 0) << r.Output;

    EXPECT_EQ(e2ereadfile(findhost(m.C, "TEMPS.LOG")),
              tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM") + tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM A B", true) +
                  tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM ") + tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM X Y") +
                  tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM") + tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM") +
                  tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM NOTE.DOC") +
                  tempbat("C:\\DOS", "call C:\\DOS\\RUN.BAT") + tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM"));
    EXPECT_EQ(e2ereadfile(findhost(m.C, "ARGS.LOG")), "[]\n[A][B]\n[]\n[X][Y]\n[]\n[]\n[NOTE.DOC]\n[]\n[]\n");
    for (const char *name : {"wrong", "noprogram"}) {
        E2eImage img = e2ereadpng(m.snap(name));
        ASSERT_TRUE(img.Ok) << img.Error;
        EXPECT_TRUE(boxshown(img)) << name << ": a message box, nothing run";
    }
    E2eImage back = e2ereadpng(m.snap("back"));
    ASSERT_TRUE(back.Ok) << back.Error;
    EXPECT_FALSE(boxshown(back)) << "the main screen after the last run";
    // The menu was read, not rewritten.
    EXPECT_TRUE(samebytes(e2ereadfile(findhost(m.Home, "TOP.MNU")), file));
}

static off_t permissions(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? off_t(st.st_mode & 0777) : -1;
}

TEST(AppsLauncher, MenusWithoutAFileAreMadeEmptyAndSubmenusOpen)
{
    WinMachine m;
    ASSERT_NO_FATAL_FAILURE(prepare(m));
    const std::string empty = mnufile({});

    // A fresh installation: the first click makes top.mnu, all slots empty.
    E2eRun r = m.run("click 500 500\n" + std::string(AppsButton) + "snap " + m.snap("fresh") + "\n" + apps(22));
    ASSERT_EQ(r.Status, 0) << r.Output;
    std::string top = findhost(m.Home, "TOP.MNU");
    EXPECT_TRUE(samebytes(e2ereadfile(top), empty));
    EXPECT_EQ(permissions(top), 0600) << "a menu may hold passwords";

    // A submenu named past 8 characters opens the first 8; one with a file
    // is read (its entry runs); one behind a password asks for it.
    ASSERT_TRUE(e2ewritefile(top, mnufile({submenu("Long name", "NEWMENUXYZ"), submenu("Tools", "tools"),
                                           submenu("Locked", "locked", "Pw")})));
    ASSERT_TRUE(e2ewritefile(m.Home + "/TOOLS.MNU", mnufile({run("Tool", 2, "T"), submenu("Back", "top")})));
    std::string s = "click 500 500\n";
    s += AppsButton + apps(1) + "snap " + m.snap("new") + "\n" + apps(22);
    s += AppsButton + apps(3) + typed("pw") + Okay + apps(3) + typed("Pw") + apps(22);
    s += AppsButton + apps(2) + apps(2) + apps(2) + apps(1);   // tools, back to top, tools, run
    r = m.run(s);
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_TRUE(samebytes(e2ereadfile(findhost(m.Home, "NEWMENUX.MNU")), empty));
    EXPECT_EQ(permissions(findhost(m.Home, "NEWMENUX.MNU")), 0600);
    EXPECT_TRUE(samebytes(e2ereadfile(findhost(m.Home, "LOCKED.MNU")), empty)) << "opened after the right password";
    EXPECT_EQ(e2ereadfile(findhost(m.C, "TEMPS.LOG")), tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM T"));
    E2eImage fresh = e2ereadpng(m.snap("fresh")), fresh2 = e2ereadpng(m.snap("new"));
    ASSERT_TRUE(fresh.Ok && fresh2.Ok);
    EXPECT_EQ(dominant(fresh, 300, 100, 700, 900), dominant(fresh2, 300, 100, 700, 900))
        << "the new submenu is shown as the empty top was";
}

TEST(AppsLauncher, ADamagedMenuIsReportedAndKeptUntilSaved)
{
    WinMachine m;
    ASSERT_NO_FATAL_FAILURE(prepare(m));
    // Two whole records and part of a third.
    std::string damaged = mnufile({run("First", 1), run("Second", 2, "S")}).substr(0, 2 * 378 + 100);
    std::string top = m.Home + "/TOP.MNU";
    ASSERT_TRUE(e2ewritefile(top, damaged));

    std::string s = "click 500 500\n";
    s += AppsButton + "snap " + m.snap("told") + "\n" + Okay + apps(2);   // the whole records still run
    s += AppsButton + Okay + apps(21) + slotline(23);                      // Apps setup's Done saves
    E2eRun r = m.run(s);
    ASSERT_EQ(r.Status, 0) << r.Output;
    E2eImage told = e2ereadpng(m.snap("told"));
    ASSERT_TRUE(told.Ok);
    EXPECT_TRUE(boxshown(told)) << "the damaged file is reported";
    EXPECT_EQ(e2ereadfile(findhost(m.C, "TEMPS.LOG")), tempbat("C:\\DOS", "C:\\DOS\\EDIT.COM S"));
    EXPECT_TRUE(samebytes(e2ereadfile(findhost(m.Home, "TOP.BAD")), damaged)) << "a copy of the damaged file is kept";
    EXPECT_TRUE(samebytes(e2ereadfile(findhost(m.Home, "TOP.MNU")), mnufile({run("First", 1), run("Second", 2, "S")})));
}
