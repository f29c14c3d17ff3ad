// Apps setup on the headless machine: an entry made through the editor is
// written byte for byte, the setup password guards it without a word, and
// copy and move carry entries between two menus without ever losing one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "appstest.h"
#include "base/password.h"

namespace {

std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
// gtfrt2's lists (the subdirectories left, the programs right) and
// gtfrtr's tree, row i from 0.
std::string dirs(int i) { return click(370, 215 + 20 * i); }
std::string programs(int i) { return click(650, 215 + 20 * i); }
std::string tree(int i) { return click(470, 215 + 20 * i); }

const size_t AT_PASSWORD = 354;

}  // namespace

TEST(AppsSetup, AnEntryMadeInTheEditorIsWrittenByteForByte)
{
    WinMachine m;
    ASSERT_NO_FATAL_FAILURE(prepare(m));

    std::string s = "click 500 500\n" + AppsButton + apps(21) + slotline(1);
    s += option(1) + pick(2, 4);                               // Run program
    s += option(2) + dirs(0) + programs(0);                    // C:\DOS\EDIT.COM
    s += option(3) + tree(0);                                  // run from the root of C:
    s += option(4) + pick(2, 5) + option(5) + typed("-x 1");   // fixed parameters
    s += option(6) + typed("Editor") + option(7) + option(8) + typed("Sesame");
    s += "snap " + m.snap("editor") + "\n" + option(9);
    s += slotline(2) + option(1) + pick(3, 4) + option(2) + typed("tools") + option(6) + typed("Tools") + option(9);
    s += slotline(3) + option(1) + pick(2, 4) + option(9);   // a program never chosen
    s += slotline(23);                                        // Done: written
    s += apps(1) + typed("Sesame") + "key Enter\n";          // and it runs, with its pause
    E2eRun r = m.run(s);
    ASSERT_EQ(r.Status, 0) << r.Output;

    std::string got = e2ereadfile(findhost(m.Home, "TOP.MNU"));
    ASSERT_EQ(got.size(), 7560u);
    std::string stored = got.substr(AT_PASSWORD + 1, size_t((unsigned char)got[AT_PASSWORD]));
    EXPECT_EQ(stored.size(), 20u);
    EXPECT_TRUE(ishashedpassword(stored) && passwordmatches(stored, "Sesame")) << "kept only as its hash";
    MnuEntry editor = run("Editor", 2, "-x 1", 1);
    editor.RunFrom = "C:\\";
    editor.Password = stored;
    MnuEntry unset;
    unset.Type = 1;
    unset.Mode = 1;
    EXPECT_TRUE(samebytes(got, mnufile({editor, submenu("Tools", "tools"), unset})));
    struct stat st;
    ASSERT_EQ(stat(findhost(m.Home, "TOP.MNU").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(e2ereadfile(findhost(m.C, "TEMPS.LOG")), tempbat("C:\\", "C:\\DOS\\EDIT.COM -x 1", true));
}

TEST(AppsSetup, AWrongSetupPasswordReturnsSilently)
{
    WinMachine m;
    ASSERT_NO_FATAL_FAILURE(prepare(m));
    std::vector<std::string> ini = m.settings();
    ini[52] = "Plain";   // the setup password, as an older version wrote it
    ASSERT_TRUE(m.setsettings(ini));
    MnuEntry locked = run("Locked", 1);
    locked.Password = "Old";   // a plain entry password, sealed by the next save
    std::string file = mnufile({locked});
    ASSERT_TRUE(e2ewritefile(m.Home + "/TOP.MNU", file));

    std::string s = "click 500 500\n" + AppsButton + "snap " + m.snap("launcher") + "\n";
    s += apps(21) + typed("plain") + "snap " + m.snap("wrong") + "\n";
    s += apps(21) + "key Esc\n";
    std::string before = s;
    s += apps(21) + typed("Plain") + slotline(23) + apps(22);
    E2eRun r = m.run(before + apps(22));
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_TRUE(samebytes(e2ereadfile(findhost(m.Home, "TOP.MNU")), file)) << "Apps setup was never entered";
    E2eImage launcher = e2ereadpng(m.snap("launcher")), wrong = e2ereadpng(m.snap("wrong"));
    ASSERT_TRUE(launcher.Ok && wrong.Ok);
    EXPECT_FALSE(boxshown(wrong)) << "no message";
    for (int y = 60; y < 960; y += 40)
        EXPECT_EQ(dominant(wrong, 300, y, 700, y + 40), dominant(launcher, 300, y, 700, y + 40))
            << "the launcher again, at y " << y;

    r = m.run(s);
    ASSERT_EQ(r.Status, 0) << r.Output;
    std::string saved = e2ereadfile(findhost(m.Home, "TOP.MNU"));
    ASSERT_EQ(saved.size(), 7560u);
    std::string pw = saved.substr(AT_PASSWORD + 1, size_t((unsigned char)saved[AT_PASSWORD]));
    EXPECT_TRUE(ishashedpassword(pw) && passwordmatches(pw, "Old")) << "the right password, Done: saved, sealed";
}

TEST(AppsSetup, CopyAndMoveBetweenTwoMenusNeverLoseAnEntry)
{
    WinMachine m;
    ASSERT_NO_FATAL_FAILURE(prepare(m));
    MnuEntry one = run("One", 1), two = run("Two", 2, "2"), subone = run("SubOne", 2, "S");
    MnuEntry sub = submenu("Sub", "sub"), back = submenu("Back", "top");
    ASSERT_TRUE(e2ewritefile(m.Home + "/TOP.MNU", mnufile({one, two, sub}, 'x')));
    ASSERT_TRUE(e2ewritefile(m.Home + "/SUB.MNU", mnufile({subone, back}, 'x')));

    std::string s = "click 500 500\n" + AppsButton + apps(21);
    s += slotline(21) + picked(1) + picked(3) + picked(5);    // Copy One into sub, slot 5
    s += slotline(22) + picked(1) + picked(2) + picked(10);   // Move SubOne from sub to top, slot 10
    s += slotline(22) + picked(2) + picked(3) + picked(21);   // Move Two, cancelled in sub
    s += slotline(21) + picked(4) + picked(4);                // Copy a slot onto itself
    s += slotline(23) + apps(22);
    E2eRun r = m.run(s);
    ASSERT_EQ(r.Status, 0) << r.Output;

    // The cleared source keeps its spare bytes; its lengths, password and
    // flags are zero.
    std::string cleared = mnubytes(subone, 'x');
    for (size_t at : {0, 101, 202, 303}) cleared[at] = 0;
    cleared.replace(354, 24, std::string(24, '\0'));
    std::string top, subfile;
    for (int slot = 1; slot <= 20; slot++) {
        top += slot == 1 ? mnubytes(one, 'x') : slot == 2 ? mnubytes(two, 'x') : slot == 3 ? mnubytes(sub, 'x')
             : slot == 10 ? mnubytes(subone, 'x') : mnubytes(MnuEntry{}, 'x');
        subfile += slot == 1 ? cleared : slot == 2 ? mnubytes(back, 'x') : slot == 5 ? mnubytes(one, 'x')
                 : mnubytes(MnuEntry{}, 'x');
    }
    EXPECT_TRUE(samebytes(e2ereadfile(findhost(m.Home, "TOP.MNU")), top)) << "Two still in top after the cancel";
    EXPECT_TRUE(samebytes(e2ereadfile(findhost(m.Home, "SUB.MNU")), subfile));
}
