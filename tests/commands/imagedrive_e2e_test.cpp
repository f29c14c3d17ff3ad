// The shell's windows on a disk image made and filled by mtools, through
// its own main loop on the headless machine: the tree read from the image,
// a click on a tree row, the tree cache written onto the image (a file
// mtools reads and fsck.fat passes), and Read Tree after mtools changed
// the disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "e2ewin.h"

namespace {

int sh(const std::string &cmd, std::string *out = nullptr) { return e2ehostshell(cmd, out); }

// Four windows: slot 1 above, slot 2 below; tree row r of slot 1 has its
// middle at y = 120 + 20r.
std::string treerow(int r) { return "click 100 " + std::to_string(120 + 20 * r) + "\n"; }
std::string entry(int i, int n) { return "click 500 " + std::to_string(500 - 20 * n + 40 * i) + "\n"; }
const char TITLE[] = "click 500 500\n";
const char SAVE[] = "click 25 975\n";   // the Run mode button: the settings are saved
const char DISK1[] = "click 75 75\n";   // slot 1's Disk menu
enum { VIEWLAYOUT = 40, KIND1 = 41, KIND2 = 42, MODE = 43, DIR1 = 49, DIR2 = 50 };

struct ImageDrive : ::testing::Test {
    WinMachine M{};
    std::string Img;
    void SetUp() override
    {
        if (sh("command -v mkfs.fat && command -v mdir") != 0) GTEST_SKIP() << "dosfstools and mtools come with setup";
        E2eRun first = M.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
        Img = M.Dir + "/disk.img";
        e2ewritefile(M.Dir + "/top.txt", "on the disk\r\n");
        ASSERT_EQ(sh("mkfs.fat -n MTOOLS -C " + Img + " 1440 && mmd -i " + Img + " ::DOCS ::DOCS/DEEP && mcopy -i " +
                     Img + " " + M.Dir + "/top.txt ::TOP.TXT"),
                  0);
        M.Args.insert(M.Args.end(), {"--drive", "A=" + Img});
    }
    void set(int mode, const std::string &dir1, const std::string &dir2)
    {
        ASSERT_TRUE(M.setwindows(mode, dir1, dir2));
    }
    E2eRun run(const std::string &steps)
    {
        E2eRun r = M.run(TITLE + steps);
        EXPECT_EQ(r.Status, 0) << r.Output;
        return r;
    }
    std::string mtype(const std::string &name)
    {
        std::string out;
        sh("mtype -i " + Img + " ::" + name, &out);
        return out;
    }
    bool fsckclean(std::string &out) { return sh("fsck.fat -n " + Img, &out) == 0 && out.find("lost") == std::string::npos; }
};

TEST_F(ImageDrive, TheTreeAndItsCacheLiveOnTheImage)
{
    set(1, "A:\\", "C:\\");
    // rows of A: are \, DOCS, DEEP (then NEWER, below)
    run(treerow(2) + SAVE);
    EXPECT_EQ(M.settings()[DIR1], "A:\\DOCS\\DEEP");
    std::string cache = mtype("VTXTREE.DAT"), out;
    EXPECT_NE(cache.find("DEEP"), std::string::npos) << "the tree cache is on the disk";
    EXPECT_TRUE(fsckclean(out)) << out;

    // mtools adds a directory while the machine is off: Read Tree (the
    // 11th of the full Disk menu's 17) shows it, and the cache has it
    ASSERT_EQ(sh("mmd -i " + Img + " ::NEWER"), 0);
    set(1, "A:\\", "C:\\");
    run(std::string(DISK1) + entry(11, 17) + treerow(3) + SAVE);
    EXPECT_EQ(M.settings()[DIR1], "A:\\NEWER");
    EXPECT_NE(mtype("VTXTREE.DAT").find("NEWER"), std::string::npos);
    EXPECT_TRUE(fsckclean(out)) << out;
}

}   // namespace
