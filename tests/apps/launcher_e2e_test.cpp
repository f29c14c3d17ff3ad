// The Apps button's launcher on the headless machine: a top.mnu made byte by
// byte here is read and each kind of entry runs through the command chain
// (the program, a Linux script, logs the temp.bat it was run from), behind
// its password; submenus open, and are made empty when they have no file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "appstest.h"
#include "base/password.h"
#include "e2ewin.h"

namespace {

// Four windows, slot 1 on C:\DOS, which holds the fake program.
void prepare(WinMachine &m)
{
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    std::string dos = m.C + "/DOS";
    ASSERT_EQ(mkdir(dos.c_str(), 0755), 0);
    ASSERT_TRUE(e2ewritefile(dos + "/EDIT.COM", FakeProgram));
    ASSERT_EQ(chmod((dos + "/EDIT.COM").c_str(), 0755), 0);
    ASSERT_TRUE(e2ewritefile(dos + "/RUN.BAT", "@echo off\r\nEDIT.COM %1\r\n"));
    ASSERT_TRUE(e2ewritefile(dos + "/NOTE.DOC", "a note\r\n"));
    ASSERT_TRUE(e2ewritefile(dos + "/README.TXT", "read me\r\n"));
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    ini[40] = "1";   // four windows
    ini[49] = "C:\\DOS";
    ASSERT_TRUE(m.setsettings(ini));
}

MnuEntry run(const std::string &text, int mode, const std::string &params = "", int pause = 0,
             const std::string &program = "C:\\DOS\\EDIT.COM")
{
    MnuEntry e;
    e.Type = 1;
    e.Program = program;
    e.RunFrom = "C:\\DOS";
    e.ParamText = params;
    e.MenuText = text;
    e.Mode = mode;
    e.Pause = pause;
    return e;
}

const char *const TagButton = "click 225 75\n";
// Takes a message box away: below slot 1's tree, where a click does
// nothing if no box is there.
const char *const Okay = "click 200 470\n";

}  // namespace

TEST(AppsLauncher, AFixtureMenuRunsEachParamModeThroughTheChain)
{
    WinMachine m;
    prepare(m);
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
    EXPECT_EQ(e2ereadfile(findhost(m.Home, "TOP.MNU")), file);
}
