// Hostile host names through the shell's own commands: a directory of
// names with blanks, % & | > < ^ " ', LF and CR, bytes that are no UTF-8, a
// long name, case twins, device names and trailing dots is copied by Copy
// mode on its tree row and removed by Del mode.  Each file's contents is
// its own name, so a file lost, doubled or swapped for another shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "../support/hostile.h"
#include "e2ewin.h"

namespace fs = std::filesystem;

static std::string treerow(int slot, int r)
{
    return "click 100 " + std::to_string(120 + 20 * r + 450 * (slot - 1)) + "\n";
}
static std::string entry(int i, int n) { return "click 500 " + std::to_string(500 - 20 * n + 40 * i) + "\n"; }

TEST(HostileNames, CopyAndDelModeOnATreeRowKeepEveryFileAndTouchNothingElse)
{
    WinMachine m;
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    // Tree of C: "\", DST, SRC, VENTRIX (rows 0..3)
    fs::create_directories(m.C + "/SRC/INNER");
    fs::create_directories(m.C + "/DST");
    for (const std::string &n : hostilenames()) {
        std::ofstream(m.C + "/SRC/" + n, std::ios::binary) << n;
        std::ofstream(m.C + "/SRC/INNER/" + n, std::ios::binary) << "inner " + n;
    }
    ASSERT_TRUE(e2ewritefile(m.C + "/OUTSIDE.TXT", "outside"));
    unlink(findhost(m.C, "vtxtree.dat").c_str());
    std::multiset<std::string> all = contentsof(m.C + "/SRC");
    ASSERT_EQ(all.size(), 2 * hostilenames().size());
    // A name with a leading dot is a hidden file to DOS: the copy of a
    // directory passes it by, as DOS's XCOPY does without /H.
    std::multiset<std::string> hidden = {".hidden", "inner .hidden"}, shown = all;
    for (const std::string &h : hidden) shown.erase(h);

    auto set = [&](int mode) {
        std::vector<std::string> ini = m.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[40] = "1";   // four windows
        ini[41] = ini[42] = "1";
        ini[43] = std::to_string(mode);
        ini[49] = "C:\\";
        ini[50] = "C:\\DST";
        ini[53] = "f";
        ASSERT_TRUE(m.setsettings(ini));
    };
    set(2);   // Copy
    E2eRun r = m.run("click 500 500\n" + treerow(1, 2) + entry(1, 2));
    ASSERT_EQ(r.Status, 0) << r.Output;
    std::multiset<std::string> got = contentsof(m.C + "/DST");
    EXPECT_EQ(got.size(), shown.size());
    for (const std::string &c : shown)
        if (got.count(c) != 1) ADD_FAILURE() << "copied " << got.count(c) << " times: " << c.substr(0, 40);
    EXPECT_EQ(contentsof(m.C + "/SRC"), all) << "the sources stay";

    set(3);   // Del; the tree is now "\", DST, DST\INNER, SRC ...
    r = m.run("click 500 500\n" + treerow(1, 3) + entry(1, 2));
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_FALSE(fs::exists(m.C + "/SRC")) << "the directory goes with everything in it";
    EXPECT_EQ(contentsof(m.C + "/DST"), shown) << "the copies are untouched";
    EXPECT_EQ(e2ereadfile(findhost(m.C, "OUTSIDE.TXT")), "outside");
    // whatever the trash kept is some of the sources, nothing else
    for (const std::string &c : contentsof(findhost(m.Home, "trash")))
        EXPECT_TRUE(all.count(c)) << "not a source: " << c.substr(0, 40);
}
