// Floppy disk images on the headless machine, through COMMAND.COM and the
// programs of drive Z:, with Debian's dosfstools and mtools as the judges:
// FORMAT of every size, DIR and COPY of what mtools put on a disk, a label
// read back by mtools, DISKCOPY identical, UNFORMAT after a quick format,
// a disk changed by the script's insert step, and the ventrix.cfg line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "e2e.h"

namespace {

int sh(const std::string &cmd, std::string *out = nullptr)
{
    FILE *p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    std::string s;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) s.append(buf, n);
    if (out) *out = s;
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool havetools() { return sh("command -v fsck.fat && command -v mdir") == 0; }

struct Floppy : ::testing::Test {
    std::string Dir, Machine;
    void SetUp() override
    {
        if (!havetools()) GTEST_SKIP() << "dosfstools and mtools come with tools/setup.sh";
        Dir = e2emakedir();
        Machine = Dir + "/m";
    }
    void TearDown() override
    {
        if (!Dir.empty()) e2eremovedir(Dir);
    }
    // Boots with the drives and runs the command lines, then EXIT.
    E2eRun boot(const std::vector<std::string> &drives, const std::vector<std::string> &lines,
                const std::string &script = "")
    {
        std::vector<std::string> args = {"--headless", "--mute", "--machine", Machine};
        for (const std::string &d : drives) args.insert(args.end(), {"--drive", d});
        for (const std::string &l : lines) args.insert(args.end(), {"-c", l});
        if (script.empty()) args.insert(args.end(), {"-c", "EXIT"});
        return e2eventrix(args, script, 60000);
    }
    std::string c(const std::string &name) { return e2ereadfile(Machine + "/c/" + name); }
};

TEST_F(Floppy, FormatOfEverySizeSatisfiesFsckAndMtools)
{
    mkdir(Machine.c_str(), 0755);
    mkdir((Machine + "/c").c_str(), 0755);
    e2ewritefile(Machine + "/c/answers.txt", "\r\nn\r\n");
    std::vector<std::string> lines;
    const int sizes[] = {160, 180, 320, 360, 720, 1200, 1440, 2880};
    std::vector<std::string> drives;
    for (int kb : sizes) {
        std::string img = Dir + "/f" + std::to_string(kb) + ".img";
        ASSERT_TRUE(e2ewritefile(img, ""));   // a new, empty file: an unformatted disk
        E2eRun r = boot({"A=" + img}, {"format a: /f:" + std::to_string(kb) + " /u /v:k" + std::to_string(kb) +
                                           " < c:\\answers.txt > c:\\format.txt",
                                       "echo on the new disk> a:\\new.txt"});
        ASSERT_EQ(r.Status, 0) << r.Output;
        SCOPED_TRACE(kb);
        EXPECT_NE(c("format.txt").find("Format complete."), std::string::npos) << c("format.txt");
        std::string out;
        EXPECT_EQ(sh("fsck.fat -n " + img, &out), 0) << out;
        EXPECT_EQ(out.find("lost"), std::string::npos) << out;
        EXPECT_EQ(sh("mdir -i " + img + " ::", &out), 0) << out;
        EXPECT_NE(out.find("K" + std::to_string(kb)), std::string::npos) << out;
        EXPECT_EQ(sh("mtype -i " + img + " ::NEW.TXT", &out), 0);
        EXPECT_EQ(out, "on the new disk\r\n");
    }
}

TEST_F(Floppy, ReadsADiskMtoolsFilledAndWritesOneMtoolsReads)
{
    std::string img = Dir + "/a.img", other = Dir + "/b.img";
    e2ewritefile(Dir + "/readme.txt", "made by mtools\r\n");
    ASSERT_EQ(sh("mkfs.fat -C " + img + " 720 && mmd -i " + img + " ::DOCS && mcopy -i " + img + " " + Dir +
                 "/readme.txt ::DOCS/README.TXT"),
              0);
    ASSERT_EQ(sh("mkfs.fat -C " + other + " 720"), 0);
    E2eRun r = boot({"A=" + img, "B=" + other},
                    {"dir a:\\docs > c:\\dir.txt", "copy a:\\docs\\readme.txt c:\\ > nul", "label a: work disk"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(c("dir.txt").find("README   TXT"), std::string::npos) << c("dir.txt");
    EXPECT_EQ(c("readme.txt"), "made by mtools\r\n");
    std::string out;
    sh("mlabel -i " + img + " -s ::", &out);
    EXPECT_NE(out.find("WORK DISK"), std::string::npos) << out;
}

TEST_F(Floppy, DiskcopyMakesTheSameDiskAndUnformatUndoesAQuickFormat)
{
    std::string img = Dir + "/a.img", copy = Dir + "/copy.img";
    e2ewritefile(Dir + "/keep.txt", "keep me\r\n");
    ASSERT_EQ(sh("mkfs.fat -C " + img + " 1440 && mcopy -i " + img + " " + Dir + "/keep.txt ::KEEP.TXT"), 0);
    std::string original = e2ereadfile(img);
    mkdir(Machine.c_str(), 0755);
    mkdir((Machine + "/c").c_str(), 0755);
    e2ewritefile(Machine + "/c/enter.txt", "\r\nn\r\n");
    e2ewritefile(Machine + "/c/yes.txt", "\r\ny\r\n");
    E2eRun r = boot({"A=" + img, "B=" + copy},
                    {"diskcopy a: b: < c:\\enter.txt > c:\\copy.txt", "format a: /q /v:again < c:\\enter.txt > nul",
                     "dir a: > c:\\after.txt", "unformat a: < c:\\yes.txt > c:\\unformat.txt",
                     "type a:\\keep.txt > c:\\back.txt"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_TRUE(e2ereadfile(copy) == original) << "DISKCOPY made the same disk";
    EXPECT_EQ(c("after.txt").find("KEEP"), std::string::npos) << c("after.txt");
    EXPECT_NE(c("unformat.txt").find("has been rebuilt"), std::string::npos) << c("unformat.txt");
    EXPECT_EQ(c("back.txt"), "keep me\r\n");
    std::string out;
    EXPECT_EQ(sh("fsck.fat -n " + img, &out), 0) << out;
    EXPECT_EQ(sh("mtype -i " + copy + " ::KEEP.TXT", &out), 0);
    EXPECT_EQ(out, "keep me\r\n");
}

TEST_F(Floppy, AWriteProtectedImageRefusesWrites)
{
    std::string img = Dir + "/a.img";
    ASSERT_EQ(sh("mkfs.fat -C " + img + " 1440"), 0);
    std::string before = e2ereadfile(img);
    E2eRun r = boot({"A=" + img + ",ro"}, {"echo x> c:\\x.txt", "copy c:\\x.txt a:\\ > c:\\copy.txt",
                                          "md a:\\dir > c:\\md.txt"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(c("copy.txt").find("Write protect error"), std::string::npos) << c("copy.txt");
    EXPECT_EQ(e2ereadfile(img), before);
}

TEST_F(Floppy, TheScriptChangesTheDiskAndTheConfigurationNamesOne)
{
    std::string one = Dir + "/one.img", two = Dir + "/two.img";
    e2ewritefile(Dir + "/a.txt", "first disk\r\n");
    e2ewritefile(Dir + "/b.txt", "second disk\r\n");
    ASSERT_EQ(sh("mkfs.fat -C " + one + " 360 && mcopy -i " + one + " " + Dir + "/a.txt ::DISK.TXT"), 0);
    ASSERT_EQ(sh("mkfs.fat -C " + two + " 360 && mcopy -i " + two + " " + Dir + "/b.txt ::DISK.TXT"), 0);
    // the first boot writes ventrix.cfg; the second reads the image from it
    ASSERT_EQ(boot({}, {}).Status, 0);
    std::string cfg = e2ereadfile(Machine + "/ventrix.cfg");
    size_t at = cfg.find("\ndrive A =");
    ASSERT_NE(at, std::string::npos);
    at++;
    cfg.replace(at, cfg.find('\n', at) - at, "drive A = " + one);
    e2ewritefile(Machine + "/ventrix.cfg", cfg);
    E2eRun r = boot({}, {"echo ready"}, "type type a:\\disk.txt > c:\\one.txt\nkey Enter\ninsert A " + two +
                                "\ntype type a:\\disk.txt > c:\\two.txt\nkey Enter\neject A\n"
                                "type dir a: > c:\\none.txt\nkey Enter\ntype EXIT\nkey Enter\nwait-exit\n");
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_EQ(c("one.txt"), "first disk\r\n");
    EXPECT_EQ(c("two.txt"), "second disk\r\n");
    EXPECT_NE(c("none.txt").find("Not ready"), std::string::npos) << c("none.txt");
}

}   // namespace
