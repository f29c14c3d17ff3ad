// REPLACE, UNDELETE, SETVER, TREE, BACKUP and RESTORE from COMMAND.COM on
// fixture drives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "ztools_support.h"

namespace fs = std::filesystem;

// Runs each command line through COMMAND.COM on a box of host folders, then checks both the text
// it prints and the host files it leaves. SetUp builds a new box for each test and TearDown
// removes it, so tests share no files. Inside a test the steps do depend on each other: a later
// command starts from the files, trash, version table or backup set that the earlier ones left, so
// moving or dropping a step changes the later expected texts.
class DiskToolsTest : public ::testing::Test {
protected:
    void SetUp() override { B = maketoolbox(); ASSERT_FALSE(B.Root.empty()); }
    void TearDown() override { removebox(B); }
    RunResult run(const std::string &line, const std::string &input = "") { return runcommand(B, {"/c", line}, input); }
    DosBox B;
};

TEST_F(DiskToolsTest, ReplaceReplacesAddsAndUpdates)
{
    // A.TXT exists on both sides and B.TXT just in NEW, so replacing and adding each have exactly
    // one candidate in DST. The copy in SUB shows whether a run went below the directory named.
    writefile(B.C + "/NEW/A.TXT", "new a");
    writefile(B.C + "/NEW/B.TXT", "new b");
    writefile(B.C + "/DST/A.TXT", "old a");
    writefile(B.C + "/DST/SUB/A.TXT", "old sub a");
    EXPECT_EQ(run("replace new\\*.txt dst").Out, "Replacing C:\\DST\\A.TXT\n\n    1 file(s) replaced\n");
    EXPECT_EQ(readfile(B.C + "/DST/A.TXT"), "new a");
    EXPECT_EQ(readfile(B.C + "/DST/SUB/A.TXT"), "old sub a");
    EXPECT_EQ(run("replace new\\*.txt dst /s").Out,
              "Replacing C:\\DST\\A.TXT\nReplacing C:\\DST\\SUB\\A.TXT\n\n    2 file(s) replaced\n");
    EXPECT_EQ(readfile(B.C + "/DST/SUB/A.TXT"), "new a");
    // /A skips A.TXT because the target has it, leaving B.TXT. That run creates DST\B.TXT, so the
    // same command right after it has nothing left to add.
    EXPECT_EQ(run("replace new\\*.txt dst /a").Out, "Adding C:\\DST\\B.TXT\n\n    1 file(s) added\n");
    EXPECT_EQ(readfile(B.C + "/DST/B.TXT"), "new b");
    EXPECT_EQ(run("replace new\\*.txt dst /a").Out, "\nNo files added\n");
    // /U takes only targets older than the source
    writefile(B.C + "/DST/A.TXT", "newer");
    // DST\A.TXT was written just now, after NEW\A.TXT at the start of the test, so its time is not
    // older and /U must pass it over.
    EXPECT_EQ(run("replace new\\a.txt dst /u").Out, "\nNo files replaced\n");
    EXPECT_EQ(readfile(B.C + "/DST/A.TXT"), "newer");
    // /P asks, a read-only file needs /R
    EXPECT_EQ(run("replace new\\a.txt dst /p", "n\n").Out, "Replace C:\\DST\\A.TXT (Y/N)? n\n\nNo files replaced\n");
    // Taking away the host's write permission is what makes the file read-only for DOS. The
    // refused run must come before the /R run, which replaces the file.
    chmod((B.C + "/DST/A.TXT").c_str(), 0444);
    EXPECT_EQ(run("replace new\\a.txt dst").Out, "Access denied - C:\\DST\\A.TXT\n\nNo files replaced\n");
    EXPECT_EQ(run("replace new\\a.txt dst /r").Out, "Replacing C:\\DST\\A.TXT\n\n    1 file(s) replaced\n");
    EXPECT_EQ(readfile(B.C + "/DST/A.TXT"), "new a");
    EXPECT_EQ(run("replace new\\*.txt dst /a /s").Out, "Parameters not compatible\n");
    EXPECT_EQ(run("replace none.txt dst").Out, "No files found - NONE.TXT\n");
    EXPECT_EQ(run("replace").Out, "Source path required\n");
}

TEST_F(DiskToolsTest, UndeleteBringsFilesBackFromTheTrash)
{
    // The three names test the mask: *.txt takes LETTER and NOTES, and PIC.BMP has to stay in the
    // trash to the end. WORK\NOTES.TXT already exists, so bringing NOTES back there meets a taken
    // name.
    writefile(B.C + "/VENTRIX/TRASH/LETTER.TXT", "dear");
    writefile(B.C + "/VENTRIX/TRASH/NOTES.TXT", "notes");
    writefile(B.C + "/VENTRIX/TRASH/PIC.BMP", "bmp");
    writefile(B.C + "/WORK/NOTES.TXT", "a newer notes");
    std::string listed = run("undelete work\\*.txt /list").Out;
    EXPECT_NE(listed.find("    2 files have been found in the trash.\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("      LETTER   TXT           4  "), std::string::npos) << listed;
    EXPECT_TRUE(exists(B.C + "/VENTRIX/TRASH/LETTER.TXT"));
    // asked one by one: yes to LETTER, no to NOTES
    std::string asked = run("undelete work\\*.txt", "y\nn\n").Out;
    EXPECT_NE(asked.find("Undelete (Y/N)?y\n    File successfully undeleted.\n"), std::string::npos) << asked;
    EXPECT_EQ(readfile(B.C + "/WORK/LETTER.TXT"), "dear");
    EXPECT_FALSE(exists(B.C + "/VENTRIX/TRASH/LETTER.TXT"));
    // /ALL without asking; a name that is taken gets a new first character
    std::string all = run("undelete work\\*.txt /all").Out;
    // NOTES is still in the trash because it was answered with n above. Its N becomes #, and both
    // the restored text and the newer file must survive side by side.
    EXPECT_NE(all.find("C:\\WORK\\#OTES.TXT  File successfully undeleted."), std::string::npos) << all;
    EXPECT_EQ(readfile(B.C + "/WORK/#OTES.TXT"), "notes");
    EXPECT_EQ(readfile(B.C + "/WORK/NOTES.TXT"), "a newer notes");
    // Both .TXT files have left the trash by now and PIC.BMP does not match the mask, so a further
    // run finds nothing.
    EXPECT_NE(run("undelete work\\*.txt /all").Out.find("No deleted files were found."), std::string::npos);
    EXPECT_TRUE(exists(B.C + "/VENTRIX/TRASH/PIC.BMP"));
}

TEST_F(DiskToolsTest, SetverListsAddsAndDeletes)
{
    std::string machine = B.Root + "/machine";
    fs::create_directories(machine);
    // The version table is kept in this folder, as the check of setver.dat below shows. The
    // variable has to be set before the first SETVER, which expects an empty table.
    setenv("VENTRIX_MACHINEDIR", machine.c_str(), 1);
    EXPECT_EQ(run("setver").Out, "No entries found in version table.\n");
    EXPECT_EQ(run("setver game.exe 5.0").Out, "Version table successfully updated\n"
                                              "The version change will take effect the next time you restart your system\n");
    run("setver z:\\ tool.com 3.30");
    EXPECT_EQ(run("setver").Out, "GAME.EXE       5.00\nTOOL.COM       3.30\n");
    EXPECT_EQ(readfile(machine + "/setver.dat"), "GAME.EXE 5.00\r\nTOOL.COM 3.30\r\n");
    EXPECT_EQ(run("setver game.exe /delete /quiet").Out, "");
    EXPECT_EQ(run("setver").Out, "TOOL.COM       3.30\n");
    EXPECT_EQ(run("setver game.exe /d").Out, "ERROR: Specified entry was not found in the version table.\n");
    EXPECT_EQ(run("setver x.exe 12").Out, "ERROR: Invalid version number, must be in the form 2.11 - 9.99.\n");
    // The environment belongs to the whole test process, so a value left here would reach later
    // tests. The checks above are EXPECTs, which carry on after a failure, so this line is still
    // reached.
    unsetenv("VENTRIX_MACHINEDIR");
}

TEST_F(DiskToolsTest, TreeDrawsDirectoriesAndFiles)
{
    writefile(B.C + "/T/A/A1.TXT", "1");
    writefile(B.C + "/T/B/B1.TXT", "2");
    writefile(B.C + "/T/TOP.TXT", "3");
    // DEEP is an empty directory below A, which gives the drawing a second level and a branch that
    // has to continue past A down to B.
    makedirs(B.C + "/T/A/DEEP");
    std::string out = run("tree t /a").Out;
    size_t cut = out.find("T\n");
    // The comparisons below cut the output at this position. It has to be an ASSERT, since substr
    // with npos would throw instead of reporting the output.
    ASSERT_NE(cut, std::string::npos) << out;
    EXPECT_EQ(out.substr(0, out.find('\n')), "Directory PATH listing");
    EXPECT_EQ(out.substr(cut), "T\n+---A\n|   \\---DEEP\n\\---B\n");
    out = run("tree t /f /a").Out;
    EXPECT_EQ(out.substr(out.find("T\n")), "T\n|   TOP.TXT\n|\n+---A\n|   |   A1.TXT\n|   |\n|   \\---DEEP\n"
                                          "\\---B\n        B1.TXT\n\n");
    out = run("tree t\\b").Out;
    EXPECT_EQ(out.substr(out.find("T\\B\n")), "T\\B\nNo subdirectories exist\n\n");
    out = run("tree t").Out;
    // Without /A the lines are drawn with code page 437 bytes: C3 and C0 are the branches, C4 the
    // dash and B3 the bar. The literals are split before A and DEEP because those letters are hex
    // digits and would otherwise be read as part of the \xC4 escape.
    EXPECT_NE(out.find("\xC3\xC4\xC4\xC4" "A\n\xB3   \xC0\xC4\xC4\xC4" "DEEP\n"), std::string::npos) << out;
    EXPECT_EQ(run("tree nowhere").Out, "Invalid path - NOWHERE\n");
}

TEST_F(DiskToolsTest, BackupAndRestoreGiveTheFilesBackByteForByte)
{
    std::string bytes;
    // The values run 0, 7, 14 and so on and repeat every 251 bytes, which does not line up with
    // blocks of 256 or 512, so misplaced blocks show up. 70000 bytes is also more than 64 KB.
    for (int i = 0; i < 70000; i++) bytes += char(i * 7 % 251);
    writefile(B.C + "/WORK/BIG.BIN", bytes);
    writefile(B.C + "/WORK/SUB/NOTE.TXT", "note\r\n");
    writefile(B.C + "/WORK/SUB/EMPTY.TXT", "");
    makedirs(B.Root + "/d");
    // This adds drive D: to the box's drives and must come before the first command that names D:.
    B.Extra = ";D=" + B.Root + "/d";
    EXPECT_EQ(run("backup c:\\work\\*.* d: /s").Out,
              "\n*** Backing up files to drive D: ***\nDiskette Number: 01\n\n"
              "\\WORK\\BIG.BIN\n\\WORK\\SUB\\EMPTY.TXT\n\\WORK\\SUB\\NOTE.TXT\n");
    EXPECT_TRUE(exists(B.Root + "/d/BACKUP.001"));
    EXPECT_TRUE(exists(B.Root + "/d/CONTROL.001"));
    // backed up files lose their archive bit; /M then finds only what changed
    EXPECT_EQ(run("dir /b /a:a work").Out, "File not found\n");
    // Writing the file again sets its archive bit, which makes it the one file that /M picks up in
    // the next backup.
    writefile(B.C + "/WORK/SUB/NOTE.TXT", "changed note\r\n");
    // /A adds to the backup on D: instead of starting it afresh. BIG.BIN is not in this second
    // run, yet the restore below must still find it.
    EXPECT_EQ(run("backup c:\\work\\*.* d: /s /m /a").Out,
              "\n*** Backing up files to drive D: ***\nDiskette Number: 01\n\n\\WORK\\SUB\\NOTE.TXT\n");
    // With the whole folder gone, RESTORE has to create WORK and SUB again, and nothing compared
    // below can be a leftover.
    fs::remove_all(B.C + "/WORK");
    RunResult r = run("restore d: c:\\work\\*.* /s");
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("*** Restoring files from drive D: ***\nDiskette: 01\n\\WORK\\BIG.BIN\n"), std::string::npos)
        << r.Out;
    EXPECT_EQ(readfile(B.C + "/WORK/BIG.BIN"), bytes);
    EXPECT_EQ(readfile(B.C + "/WORK/SUB/EMPTY.TXT"), "");
    // the later backup of the same file comes last and wins
    EXPECT_EQ(readfile(B.C + "/WORK/SUB/NOTE.TXT"), "changed note\r\n");
    // without /S only the directory named; /D only lists
    fs::remove_all(anycase(B.C + "/WORK"));
    run("restore d: c:\\work\\*.*");
    EXPECT_TRUE(exists(B.C + "/WORK/BIG.BIN"));
    EXPECT_FALSE(exists(B.C + "/WORK/SUB"));
    // SUB is absent at this point, so the listing must come from the backup itself, and the next
    // check shows that /D created nothing.
    EXPECT_NE(run("restore d: c:\\work\\sub\\*.txt /d").Out.find("\\WORK\\SUB\\NOTE.TXT\n"), std::string::npos);
    EXPECT_FALSE(exists(B.C + "/WORK/SUB"));
    EXPECT_EQ(run("restore c: c:\\*.*").Out, "Source does not contain backup files\n");
    EXPECT_NE(run("restore d: c:\\other\\*.*").Out.find("WARNING! No files were found to restore"), std::string::npos);
}

TEST_F(DiskToolsTest, UsageAndFreeSpaceReports)
{
    writefile(B.C + "/U/A.TXT", std::string(100, 'a'));
    writefile(B.C + "/U/S/B.TXT", std::string(50, 'b'));
    writefile(B.C + "/U/S/C.TXT", std::string(7, 'c'));
    std::string out = run("diskuse u /s").Out;
    // The first pair counts the directory's own files, the second includes everything below it: U
    // holds 1 file of 100 bytes, and 100 + 50 + 7 gives 3 files of 157. S has nothing below it, so
    // both its pairs read 2 and 57.
    EXPECT_NE(out.find("      1            100       3            157"), std::string::npos) << out;
    EXPECT_NE(out.find("  C:\\U\n"), std::string::npos) << out;
    EXPECT_NE(out.find("      2             57       2             57"), std::string::npos) << out;
    EXPECT_NE(out.find("3 file(s) in 2 directories, 157 bytes"), std::string::npos) << out;
    EXPECT_EQ(run("diskuse u").Out.find("C:\\U\\S"), std::string::npos);
    EXPECT_EQ(run("diskuse nowhere").Out, "Invalid path - NOWHERE\n");
    // Free space depends on the host's disk, so just the heading, the drive's row and a percent
    // sign are checked.
    out = run("free c:").Out;
    EXPECT_EQ(out.substr(0, 5), "Drive");
    EXPECT_NE(out.find("\nC:"), std::string::npos) << out;
    EXPECT_NE(out.find('%'), std::string::npos) << out;
    EXPECT_EQ(run("free q:").Out.find("Invalid drive specification - Q:") != std::string::npos, true);
}
