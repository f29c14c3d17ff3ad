// The programs of drive Z: run through COMMAND.COM on temporary drives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>

#include "support.h"

namespace fs = std::filesystem;

// Names come in no fixed order, with dot files included, and a folder that cannot be opened gives
// an empty list. Callers therefore use only the number of names.
static std::vector<std::string> listing(const std::string &dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(anycase(dir), ec)) names.push_back(e.path().filename().string());
    return names;
}

class ZprogsTest : public ::testing::Test {
protected:
    void SetUp() override { B = makebox(); ASSERT_FALSE(B.Root.empty()); }
    void TearDown() override { removebox(B); }
    RunResult run(const std::string &line, const std::string &input = "") { return runcommand(B, {"/c", line}, input); }
    DosBox B;
};

// The folder "outside" lies beside C: in the box, so no DOS drive reaches it except through the
// links. One link is met while a tree is deleted, the other is named on the command line itself.
TEST_F(ZprogsTest, DeltreeRemovesALinkButNeverWhatItPointsTo)
{
    makedirs(B.Root + "/outside/inner");
    writefile(B.Root + "/outside/KEEP.TXT", "keep");
    writefile(B.Root + "/outside/inner/DEEP.TXT", "deep");
    writefile(B.C + "/TREE/SUB/F.TXT", "f");
    fs::create_directory_symlink(B.Root + "/outside", B.C + "/TREE/LINK");
    fs::create_directory_symlink(B.Root + "/outside", B.C + "/TOPLINK");
    // The progress lines go to NUL, so whatever is still in Out was written past the redirection,
    // as an error message would be.
    RunResult r = run("deltree /Y C:\\TREE > nul");
    EXPECT_EQ(r.Out, "");
    EXPECT_FALSE(exists(B.C + "/TREE"));
    r = run("deltree /Y toplink");
    // exists does not follow the link, so this asks whether the link is gone; its target must
    // still be there, as the next checks show.
    EXPECT_FALSE(exists(B.C + "/TOPLINK"));
    EXPECT_EQ(readfile(B.Root + "/outside/KEEP.TXT"), "keep");
    EXPECT_EQ(readfile(B.Root + "/outside/inner/DEEP.TXT"), "deep");
}

TEST_F(ZprogsTest, DeltreeRemovesReadOnlyFilesAndFolders)
{
    writefile(B.C + "/RO/SUB/F.TXT", "f");
    writefile(B.C + "/RO/G.TXT", "g");
    chmod((B.C + "/RO/SUB/F.TXT").c_str(), 0444);
    // Removing a file needs write permission on its folder, not on the file, so for a user other
    // than root F.TXT cannot go until the folder's mode is changed. The modes are set last because
    // writefile could not create files in such a folder.
    chmod((B.C + "/RO/SUB").c_str(), 0555);
    chmod((B.C + "/RO/G.TXT").c_str(), 0444);
    EXPECT_EQ(run("deltree /Y ro > nul").Out, "");
    EXPECT_FALSE(exists(B.C + "/RO"));
}

TEST_F(ZprogsTest, DeltreeAsksWithoutSlashY)
{
    writefile(B.C + "/ONE/F.TXT", "f");
    writefile(B.C + "/TWO/F.TXT", "f");
    writefile(B.C + "/FILE.TXT", "f");
    // One answer is read for each name, in the order given: ONE is kept, TWO and FILE.TXT go. The
    // answers appear in the expected text because the program echoes them.
    RunResult r = run("deltree one two file.txt", "n\ny\ny\n");
    EXPECT_EQ(r.Out, "Delete directory \"one\" and all its subdirectories? [yn] n\n"
                     "Delete directory \"two\" and all its subdirectories? [yn] y\nDeleting two...\n"
                     "Delete file \"file.txt\"? [yn] y\nDeleting file.txt...\n");
    EXPECT_TRUE(exists(B.C + "/ONE/F.TXT"));
    EXPECT_FALSE(exists(B.C + "/TWO"));
    EXPECT_FALSE(exists(B.C + "/FILE.TXT"));
    EXPECT_EQ(run("deltree").Out, "Required parameter missing\n");
}

TEST_F(ZprogsTest, XcopyTakesEmptyDirectoriesOnlyWithE)
{
    writefile(B.C + "/SRC/A.TXT", "a");
    writefile(B.C + "/SRC/FULL/B.TXT", "b");
    // EMPTY holds a folder but no file at any depth, so /s alone must leave out the whole branch,
    // and /e must bring both levels.
    makedirs(B.C + "/SRC/EMPTY/EMPTIER");
    RunResult r = run("xcopy src s1 /s");
    EXPECT_EQ(r.Out, "Reading source file(s)...\nC:\\SRC\\A.TXT\nC:\\SRC\\FULL\\B.TXT\n\n        2 File(s) copied\n");
    EXPECT_TRUE(exists(B.C + "/S1/FULL/B.TXT"));
    EXPECT_FALSE(exists(B.C + "/S1/EMPTY"));
    run("xcopy src s2 /s /e");
    EXPECT_TRUE(isdir(B.C + "/S2/EMPTY/EMPTIER"));
    run("xcopy src s3");
    EXPECT_TRUE(exists(B.C + "/S3/A.TXT"));
    EXPECT_FALSE(exists(B.C + "/S3/FULL"));
    // A name that starts with a dot counts as hidden. Without /h only A.TXT arrives, which makes
    // one name; with it there are two. FULL is in neither count because /s is not given.
    writefile(B.C + "/SRC/.dot", "d");
    run("xcopy src s4");
    EXPECT_EQ(listing(B.C + "/S4").size(), 1u);
    EXPECT_EQ(run("xcopy src s5 /h").Status, 0);
    EXPECT_EQ(listing(B.C + "/S5").size(), 2u);
    // The target lies inside the source, so the copy would meet its own output; it is refused
    // before anything is listed.
    EXPECT_EQ(run("xcopy src src\\full /s").Out, "Cannot perform a cyclic copy\n");
    EXPECT_EQ(run("xcopy nothing.txt x").Out, "File not found - nothing.txt\n");
}

TEST_F(ZprogsTest, XcopyDoesNotLoopThroughALinkBackIntoTheTree)
{
    // BACK points to the folder that holds it, so following it would give SRC\\BACK\\BACK and so
    // on. A run that never ended would be stopped by the alarm in runin.
    writefile(B.C + "/SRC/A.TXT", "a");
    fs::create_directory_symlink(B.C + "/SRC", B.C + "/SRC/BACK");
    RunResult r = run("xcopy src dst /s /e");
    EXPECT_EQ(readfile(B.C + "/DST/A.TXT"), "a");
    EXPECT_FALSE(exists(B.C + "/DST/BACK/A.TXT"));
}

TEST_F(ZprogsTest, MoveFilesIntoADirectoryAndRefusesManyIntoOne)
{
    writefile(B.C + "/A.TXT", "a");
    writefile(B.C + "/B.TXT", "b");
    makedirs(B.C + "/DEST");
    RunResult r = run("move *.txt dest");
    EXPECT_EQ(r.Out, "c:\\a.txt => c:\\dest\\a.txt [ok]\nc:\\b.txt => c:\\dest\\b.txt [ok]\n");
    EXPECT_TRUE(exists(B.C + "/DEST/A.TXT"));
    EXPECT_FALSE(exists(B.C + "/A.TXT"));
    writefile(B.C + "/C.TXT", "c");
    writefile(B.C + "/D.TXT", "d");
    // The target does not exist as a folder, so two sources would have to become one file. The
    // refusal must come before the first move, which is why C.TXT is looked for afterwards.
    EXPECT_EQ(run("move c.txt,d.txt single.txt").Out, "Cannot move multiple files to a single file\n");
    EXPECT_TRUE(exists(B.C + "/C.TXT"));
    EXPECT_EQ(run("move none.txt dest").Out, "File not found - none.txt\n");
    EXPECT_EQ(run("move c.txt renamed.txt >nul").Out, "");
    EXPECT_EQ(readfile(B.C + "/RENAMED.TXT"), "c");
    makedirs(B.C + "/OLDDIR");
    // A folder may get a new name under the same parent, but the move into DEST below is refused
    // and must leave NEWDIR where it was.
    EXPECT_EQ(run("move olddir newdir").Out, "c:\\olddir => c:\\newdir [ok]\n");
    EXPECT_TRUE(isdir(B.C + "/NEWDIR"));
    EXPECT_EQ(run("move newdir dest").Out, "c:\\newdir => c:\\dest\\newdir [Unable to move a directory out of its parent]\n");
    EXPECT_TRUE(isdir(B.C + "/NEWDIR"));
}

TEST_F(ZprogsTest, MoveCarriesALinkAndNotWhatItPointsTo)
{
    makedirs(B.Root + "/outside");
    writefile(B.Root + "/outside/KEEP.TXT", "keep");
    fs::create_directory_symlink(B.Root + "/outside", B.C + "/LINK");
    makedirs(B.C + "/DEST");
    EXPECT_EQ(run("move link dest >nul").Out, "");
    // is_symlink takes the host name exactly, without the lookup that ignores case, so both
    // spellings the move may leave are tried.
    EXPECT_TRUE(fs::is_symlink(B.C + "/DEST/LINK") || fs::is_symlink(B.C + "/DEST/link"));
    EXPECT_FALSE(exists(B.C + "/LINK"));
    EXPECT_EQ(readfile(B.Root + "/outside/KEEP.TXT"), "keep");
}

TEST_F(ZprogsTest, MoveAcrossDrivesCopiesThenRemoves)
{
    makedirs(B.Root + "/d");
    // Both drives are folders in the same box; what makes this a move across drives is the drive
    // list. The checks cover both halves: the bytes have arrived and the source is gone.
    B.Extra = ";D=" + B.Root + "/d";
    writefile(B.C + "/F.TXT", "f");
    EXPECT_EQ(run("move f.txt d:\\ >nul").Out, "");
    EXPECT_EQ(readfile(B.Root + "/d/F.TXT"), "f");
    EXPECT_FALSE(exists(B.C + "/F.TXT"));
}

TEST_F(ZprogsTest, FormatRefusesAFixedDrive)
{
    writefile(B.C + "/PRECIOUS.TXT", "mine");
    // The input holds enough answers for a whole dialogue, so a FORMAT that went on would not stop
    // for lack of them. The exact output shows that no question was asked.
    RunResult r = run("format c: /q", "\n\nn\n");
    EXPECT_EQ(r.Out, "Drive C: is a fixed disk, a folder of the host: FORMAT only formats floppy drives.\n");
    EXPECT_EQ(r.Status, 4);
    EXPECT_TRUE(exists(B.C + "/PRECIOUS.TXT"));
    EXPECT_EQ(run("format").Out, "Required parameter missing\n");
    // Q: is not in the drive list, which gives another message than a drive that exists but is
    // fixed.
    EXPECT_EQ(run("format q:").Out, "Invalid drive specification\n");
}

TEST_F(ZprogsTest, FormatEmptiesAFloppyFolderWithItsDialogue)
{
    makedirs(B.Root + "/floppy/DIR/SUB");
    writefile(B.Root + "/floppy/OLD.TXT", "old");
    writefile(B.Root + "/floppy/DIR/SUB/X.TXT", "x");
    makedirs(B.Root + "/kept");
    writefile(B.Root + "/kept/K.TXT", "k");
    // Emptying the floppy must remove this link and leave K.TXT behind it alone.
    fs::create_directory_symlink(B.Root + "/kept", B.Root + "/floppy/LINK");
    B.Extra = ";A=" + B.Root + "/floppy,floppy";
    // The input is Enter for the diskette, then the label, then "n" to another disk.
    RunResult r = run("format a: /f:720 /u", "\nmylabel\nn\n");
    // The sizes agree with each other: 713 units of 1,024 bytes are 730,112 bytes. The serial
    // number is cut out of the output itself, nine characters long, so its place is tested and not
    // its value. The label is not echoed, while the final "n" is.
    EXPECT_EQ(r.Out, "Insert new diskette for drive A:\nand press ENTER when ready...\n\nFormatting 720K\n"
                     "Format complete.\n\nVolume label (11 characters, ENTER for none)? \n\n"
                     "        730,112 bytes total disk space\n        730,112 bytes available on disk\n\n"
                     "          1,024 bytes in each allocation unit.\n            713 allocation units available on disk.\n\n"
                     "Volume Serial Number is " + r.Out.substr(r.Out.find("Number is ") + 10, 9) + "\n\n"
                     "Format another (Y/N)?n\n");
    EXPECT_TRUE(isdir(B.Root + "/floppy"));
    // Only the contents may go: the folder is the drive itself and must outlive the format.
    EXPECT_TRUE(fs::is_empty(B.Root + "/floppy"));
    EXPECT_EQ(readfile(B.Root + "/kept/K.TXT"), "k");
    EXPECT_EQ(r.Status, 0);
}

TEST_F(ZprogsTest, FormatGivesAnUnformattedFloppyItsFormat)
{
    writefile(B.Root + "/floppy/OLD.TXT", "old");
    B.Extra = ";A=" + B.Root + "/floppy,floppy,unformatted";
    // /v:disk answers the label question in advance, so the input has only Enter and the final
    // "n". No size is given, and the expected text shows 1.44M as the default.
    RunResult r = run("format a: /q /v:disk", "\nn\n");
    EXPECT_NE(r.Out.find("QuickFormatting 1.44M\nFormat complete.\n"), std::string::npos) << r.Out;
    EXPECT_TRUE(fs::is_empty(B.Root + "/floppy"));
    EXPECT_EQ(r.Status, 0);
}

TEST_F(ZprogsTest, FormatWithSlashSPutsTheInterpreterOnTheDisk)
{
    makedirs(B.Root + "/floppy");
    B.Extra = ";A=" + B.Root + "/floppy,floppy";
    RunResult r = run("format a: /q /s /v:boot", "\nn\n");
    EXPECT_NE(r.Out.find("Format complete.\nSystem transferred\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(" bytes used by system\n"), std::string::npos) << r.Out;
    // file_size follows links, so this compares lengths with the real interpreter whether the disk
    // holds a copy or a link. The name is in lower case because this host path is used without
    // anycase.
    EXPECT_EQ(fs::file_size(B.Root + "/floppy/command.com"), fs::file_size(COMMAND_BIN));
}

TEST_F(ZprogsTest, FormatOfAnUnmappedFloppyIsNotReady)
{
    // No A: is put into B.Extra, so the drive letter is a floppy's but has no folder behind it.
    RunResult r = run("format a:", "\n");
    EXPECT_NE(r.Out.find("Not ready reading drive A\nFormat terminated.\n"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Status, 4);
}

TEST_F(ZprogsTest, ChkdskCountsTheFolder)
{
    makedirs(B.Root + "/d/ONE/TWO");
    writefile(B.Root + "/d/A.TXT", std::string(10, 'a'));
    writefile(B.Root + "/d/ONE/B.TXT", std::string(5000, 'b'));
    writefile(B.Root + "/d/ONE/TWO/C.TXT", "");
    writefile(B.Root + "/d/.hid", "h");
    fs::create_directory_symlink(B.Root + "/d", B.Root + "/d/ONE/LOOP");   // counted once, never entered
    B.Extra = ";D=" + B.Root + "/d";
    struct statvfs v;
    ASSERT_EQ(statvfs((B.Root + "/d").c_str(), &v), 0);
    // f_frsize is the unit in which the host counts blocks. It differs between file systems, so
    // the expected figures are worked out from it and not written down.
    long long unit = (long long)v.f_frsize;
    // Rounds up to whole units: with a unit of 4,096, 10 bytes take 4,096 and 5,000 take 8,192,
    // together 12,288. An empty file takes 0, so C.TXT counts among the three files but adds no
    // bytes.
    auto round = [&](long long n) { return (n + unit - 1) / unit * unit; };
    // Puts a comma before a digit when the digits from there to the end are a multiple of three:
    // in "12288" that is at index 2, giving "12,288". The test for i > 0 keeps "288" from becoming
    // ",288".
    auto commas = [](long long n) {
        std::string s = std::to_string(n), out;
        for (size_t i = 0; i < s.size(); i++) {
            if (i > 0 && (s.size() - i) % 3 == 0) out += ',';
            out += s[i];
        }
        return out;
    };
    RunResult r = run("chkdsk d:");
    // a folder drive has no serial number: the label line alone heads it
    EXPECT_EQ(r.Out.rfind("\n Volume in drive D has no label\n\n", 0), 0u) << r.Out;
    // Each directory is charged one unit, however many entries it has.
    EXPECT_NE(r.Out.find(commas(3 * unit) + " bytes in 3 directories\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(commas(round(10) + round(5000)) + " bytes in 3 user files\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(commas(round(1)) + " bytes in 1 hidden file\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(commas(unit) + " bytes in each allocation unit\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("bytes total disk space\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("available allocation units on disk\n"), std::string::npos) << r.Out;
    EXPECT_EQ(run("chkdsk q:").Out, "Invalid drive specification\n");
}

TEST_F(ZprogsTest, SmallProgramsAnswerInStandaloneMode)
{
    EXPECT_EQ(run("smartdrv /c").Out, "");
    EXPECT_EQ(run("smartdrv /c").Status, 0);
    EXPECT_NE(run("mem").Out.find("Largest executable program size"), std::string::npos);
    RunResult r = run("reboot 1");
    EXPECT_EQ(r.Out, "There is no machine to restart\n");
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(run("reboot 3").Out, "REBOOT 1 restarts the machine warm, REBOOT 2 cold\n");
    EXPECT_EQ(run("loadfix").Out, "Required parameter missing\n");
    // Neither a nor b exists, so the message also shows that the switch is checked before the
    // source is looked for.
    EXPECT_EQ(run("xcopy a b /z").Out, "Invalid switch - /Z\n");
}

// An unknown switch is refused with DOS's message and an error code before
// the program does anything.
TEST_F(ZprogsTest, UnknownSwitchesAreRefusedAndChangeNothing)
{
    struct Case {
        const char *Line;
        int Status;
    };
    // XCOPY and FORMAT end with 4 for a bad switch, the others here with 1. No A: is mapped, so
    // FORMAT must refuse the switch before it finds the drive not ready.
    const Case cases[] = {
        {"mem /zz", 1},          {"mem /c /zz", 1},        {"smartdrv /zz", 1},
        {"reboot 1 /zz", 1},     {"loadfix /zz probe", 1}, {"loadfix /L:1 /zz probe", 1},
        {"move /zz a.txt b.txt", 1}, {"xcopy a.txt sub /zz", 4}, {"deltree /y /zz sub", 1},
        {"chkdsk /zz", 1},       {"format a: /zz", 4},
    };
    for (const Case &c : cases) {
        // Both are put back for each case, so a program that did remove something fails its own
        // line and not the ones after it.
        writefile(B.C + "/A.TXT", "a");
        makedirs(B.C + "/SUB");
        RunResult r = run(c.Line);
        EXPECT_EQ(r.Out, "Invalid switch - /ZZ\n") << c.Line;
        EXPECT_EQ(r.Status, c.Status) << c.Line;
        EXPECT_TRUE(exists(B.C + "/A.TXT")) << c.Line;
        EXPECT_FALSE(exists(B.C + "/B.TXT")) << c.Line;
        EXPECT_TRUE(listing(B.C + "/SUB").empty()) << c.Line;
    }
    // the switches a program knows still work, and those after LOADFIX's
    // program are the program's own
    // LH is also COMMAND.COM's own, which sets no ERRORLEVEL
    EXPECT_EQ(run("lh /L:1 /zz probe").Out, "Invalid switch - /ZZ\n");
    EXPECT_NE(run("mem /c").Out.find("Largest executable program size"), std::string::npos);
    // The output of PROBE shows that LH took both of its own switches and passed on only "one".
    EXPECT_EQ(run("lh /L:1 /S probe one").Out, "probe one\n");
    // PROBE takes a switch it does not know as plain text and ends with 0, so a refusal by LOADFIX
    // would show in the status.
    EXPECT_EQ(run("loadfix probe two /zz").Status, 0);
}
