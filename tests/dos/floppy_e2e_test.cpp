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

int sh(const std::string &cmd, std::string *out = nullptr) { return e2ehostshell(cmd, out); }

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

// A format at another size than the disk's cannot keep anything for
// UNFORMAT: FORMAT says so and asks, and No leaves the disk as it was.  Only
// /U, which keeps nothing anyway, goes on without the question.
TEST_F(Floppy, AFormatAtAnotherSizeAsksBeforeItLosesTheDisk)
{
    struct Case {
        const char *Switches, *Answers;
        bool Asks, Formats;
    } cases[] = {
        {"/f:720", "\r\nn\r\n", true, false},
        {"/f:720 /q", "\r\nn\r\n", true, false},
        {"/f:720", "\r\ny\r\n\r\nn\r\n", true, true},
        {"/f:720 /u", "\r\n\r\nn\r\n", false, true},
    };
    e2ewritefile(Dir + "/h.txt", "a file of the old disk\r\n");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Switches + std::string(" answering ") + k.Answers);
        std::string img = Dir + "/a.img";
        ASSERT_EQ(sh("rm -f " + img + " && mkfs.fat -C " + img + " 1440 && mcopy -i " + img + " " + Dir +
                     "/h.txt ::H.TXT"),
                  0);
        std::string before = e2ereadfile(img);
        mkdir(Machine.c_str(), 0755);
        mkdir((Machine + "/c").c_str(), 0755);
        e2ewritefile(Machine + "/c/answers.txt", k.Answers);
        E2eRun r = boot({"A=" + img}, {std::string("format a: ") + k.Switches + " < c:\\answers.txt > c:\\f.txt"});
        ASSERT_EQ(r.Status, 0) << r.Output;
        std::string out = c("f.txt");
        bool asked = out.find("Existing format differs from that specified.\r\nThis disk cannot be unformatted.\r\n"
                              "Proceed with Format (Y/N)?") != std::string::npos;
        EXPECT_EQ(asked, k.Asks) << out;
        EXPECT_EQ(out.find("Saving UNFORMAT information"), std::string::npos) << out;
        if (k.Formats) {
            EXPECT_EQ(e2ereadfile(img).size(), 737280u) << out;
            EXPECT_NE(out.find("Format complete."), std::string::npos) << out;
            std::string fsck;
            EXPECT_EQ(sh("fsck.fat -n " + img, &fsck), 0) << fsck;
        } else {
            EXPECT_TRUE(e2ereadfile(img) == before) << out;
            EXPECT_EQ(out.find("Format complete."), std::string::npos) << out;
        }
    }
}

// DISKCOPY never makes a disk of one type into another: a 720K target of a
// 1.44M source is refused and left as it was; DISKCOMP says the same.  Two
// drives are asked for together, SOURCE and TARGET.
TEST_F(Floppy, DiskcopyRefusesADiskOfAnotherType)
{
    std::string big = Dir + "/big.img", small = Dir + "/small.img";
    ASSERT_EQ(sh("mkfs.fat -C " + big + " 1440 && mkfs.fat -C " + small + " 720"), 0);
    std::string before = e2ereadfile(small);
    mkdir(Machine.c_str(), 0755);
    mkdir((Machine + "/c").c_str(), 0755);
    e2ewritefile(Machine + "/c/enter.txt", "\r\nn\r\n");
    // a refusal asks for another copy as every attempt does: Y, refused again, N
    e2ewritefile(Machine + "/c/twice.txt", "\r\ny\r\n\r\nn\r\n");
    E2eRun r = boot({"A=" + big, "B=" + small}, {"diskcopy a: b: < c:\\twice.txt > c:\\copy.txt",
                                                 "diskcomp a: b: < c:\\enter.txt > c:\\comp.txt"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    std::string copy = c("copy.txt");
    EXPECT_NE(copy.find("Insert SOURCE diskette in drive A:\r\n\r\nInsert TARGET diskette in drive B:"),
              std::string::npos)
        << copy;
    const std::string refusal = "Drive types or diskette types not compatible\r\nCopy process ended\r\n\r\n"
                                "Copy another diskette (Y/N)?";
    size_t first = copy.find(refusal + "y");
    EXPECT_NE(first, std::string::npos) << copy;
    EXPECT_NE(copy.find(refusal + "n", first + 1), std::string::npos) << copy;
    // two drives are told apart before any copying is announced
    EXPECT_EQ(copy.find("Copying"), std::string::npos) << copy;
    EXPECT_TRUE(e2ereadfile(small) == before) << "the 720K disk was left as it was";
    EXPECT_NE(c("comp.txt").find("Drive types or diskette types not compatible"), std::string::npos) << c("comp.txt");
    EXPECT_EQ(c("comp.txt").find("Compare OK"), std::string::npos) << c("comp.txt");
}

// What DIR, LABEL and FORMAT say of a disk: the serial number of its boot
// sector, the directory named even when empty, and an unformatted disk told
// from an empty drive.
TEST_F(Floppy, DirLabelAndFormatShowTheDiskAsItIs)
{
    std::string img = Dir + "/a.img", zero = Dir + "/zero.img";
    ASSERT_EQ(sh("mkfs.fat -i 1234ABCD -n EMPTY -C " + img + " 1440 && truncate -s 1474560 " + zero), 0);
    mkdir(Machine.c_str(), 0755);
    mkdir((Machine + "/c").c_str(), 0755);
    e2ewritefile(Machine + "/c/enter.txt", "\r\n");
    E2eRun r = boot({"A=" + img, "B=" + zero},
                    {"dir a: > c:\\dir.txt", "label a: < c:\\enter.txt > c:\\label.txt", "dir b: > c:\\zero.txt",
                     "copy b:\\big.bin c:\\ > c:\\copyone.txt", "copy b:*.* c:\\ > c:\\copyall.txt"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(c("dir.txt").find(" Volume in drive A is EMPTY\r\n Volume Serial Number is 1234-ABCD\r\n"
                                " Directory of A:\\\r\n\r\nFile not found"),
              std::string::npos)
        << c("dir.txt");
    EXPECT_NE(c("label.txt").find(" Volume in drive A is EMPTY\r\n Volume Serial Number is 1234-ABCD\r\n"),
              std::string::npos)
        << c("label.txt");
    EXPECT_NE(c("zero.txt").find("General failure reading drive B: the disk is not formatted"), std::string::npos)
        << c("zero.txt");
    EXPECT_EQ(c("zero.txt").find("Not ready"), std::string::npos) << c("zero.txt");
    // COPY from it says the same, not that the file is missing
    for (const char *out : {"copyone.txt", "copyall.txt"})
        EXPECT_EQ(c(out), "General failure reading drive B: the disk is not formatted\r\n        0 file(s) copied\r\n")
            << out;
}

// A label is 11 characters: FORMAT /V: and LABEL with a longer one say so
// and change nothing (FORMAT before the disk is touched); typed at FORMAT's
// question it is asked again.
TEST_F(Floppy, ALabelOverElevenCharactersIsToldNotCut)
{
    std::string img = Dir + "/a.img";
    ASSERT_EQ(sh("mkfs.fat -n KEEP -C " + img + " 1440"), 0);
    std::string before = e2ereadfile(img);
    mkdir(Machine.c_str(), 0755);
    mkdir((Machine + "/c").c_str(), 0755);
    e2ewritefile(Machine + "/c/enter.txt", "\r\nn\r\n");
    e2ewritefile(Machine + "/c/typed.txt", "\r\nTOOLONGLABEL12\r\nshort\r\nn\r\n");
    E2eRun r = boot({"A=" + img}, {"format a: /q /v:TWELVECHARSX < c:\\enter.txt > c:\\given.txt",
                                   "label a:TOOLONGLABEL12 > c:\\label.txt"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    const std::string told = "Volume label too long: a label holds at most 11 characters\r\n";
    EXPECT_EQ(c("given.txt"), told);
    EXPECT_EQ(c("label.txt"), told);
    EXPECT_TRUE(e2ereadfile(img) == before) << "the disk was left as it was";
    r = boot({"A=" + img}, {"format a: /q < c:\\typed.txt > c:\\typed.out", "vol a: > c:\\vol.txt"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    std::string typed = c("typed.out");
    const std::string question = "Volume label (11 characters, ENTER for none)? ";
    EXPECT_NE(typed.find(question + "\r\n" + told + "\r\n" + question), std::string::npos) << typed;
    EXPECT_NE(c("vol.txt").find(" Volume in drive A is SHORT\r\n"), std::string::npos) << c("vol.txt");
}

// CHKDSK counts a disk image in its own clusters (1,024 bytes on a 720K
// disk), not in the blocks of the host file system the image lies on.
TEST_F(Floppy, ChkdskCountsAnImageInItsClusters)
{
    std::string img = Dir + "/a.img";
    e2ewritefile(Dir + "/three.bin", std::string(3000, 'x'));
    ASSERT_EQ(sh("mkfs.fat -i 1234ABCD -n COUNTED -C " + img + " 720 && mcopy -i " + img + " " + Dir +
                 "/three.bin ::THREE.BIN"),
              0);
    E2eRun r = boot({"A=" + img}, {"chkdsk a: > c:\\chk.txt"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    std::string out = c("chk.txt");
    // headed as DIR and VOL head the disk
    EXPECT_EQ(out.rfind("\r\n Volume in drive A is COUNTED\r\n Volume Serial Number is 1234-ABCD\r\n\r\n", 0), 0u)
        << out;
    EXPECT_NE(out.find("          3,072 bytes in 1 user file\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("          1,024 bytes in each allocation unit\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("            713 total allocation units on disk\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("            710 available allocation units on disk\r\n"), std::string::npos) << out;
}

// A floppy named after an image that is not there starts empty, with one
// line on standard error saying so; FORMAT on it makes the image at the
// size asked.
TEST_F(Floppy, FormatMakesTheMissingImageOfADrive)
{
    std::string img = Dir + "/new.img";
    mkdir(Machine.c_str(), 0755);
    mkdir((Machine + "/c").c_str(), 0755);
    e2ewritefile(Machine + "/c/answers.txt", "\r\n\r\nn\r\n");
    E2eRun r = boot({"A=" + img}, {"dir a: > c:\\before.txt", "format a: /f:720 /v:fresh < c:\\answers.txt > c:\\f.txt",
                                   "echo made> a:\\made.txt"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("ventrix: drive A: disk image " + img + " does not exist"), std::string::npos)
        << r.Output;
    EXPECT_NE(c("before.txt").find("Not ready reading drive A"), std::string::npos) << c("before.txt");
    EXPECT_NE(c("f.txt").find("Format complete."), std::string::npos) << c("f.txt");
    EXPECT_EQ(e2ereadfile(img).size(), 737280u);
    std::string out;
    EXPECT_EQ(sh("fsck.fat -n " + img, &out), 0) << out;
    EXPECT_EQ(sh("mlabel -i " + img + " -s ::", &out), 0) << out;
    EXPECT_NE(out.find("FRESH"), std::string::npos) << out;
    EXPECT_EQ(sh("mtype -i " + img + " ::MADE.TXT", &out), 0) << out;
}

}   // namespace
