// ATTRIB and the DOS layer's hidden, system and archive bits, kept in
// user.DOSATTRIB where getfattr and setfattr (the host's tools) see them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ztools_support.h"

// Runs ATTRIB, DIR and other command lines on files in a temporary box and compares their output
// with what the host has stored. SetUp makes a new box and TearDown removes it, so no attribute
// carries over between tests. Within a test each run gets one command line, and attributes reach
// the next run through the files under B.C, which the commands see as C:.
class AttribTest : public ::testing::Test {
protected:
    void SetUp() override { B = maketoolbox(); ASSERT_FALSE(B.Root.empty()); }
    void TearDown() override { removebox(B); }
    RunResult run(const std::string &line, const std::string &input = "") { return runcommand(B, {"/c", line}, input); }
    std::string dosattrib(const std::string &file)
    {
        // Errors are dropped, so a missing attribute reads as empty text and fails the comparison.
        return hostoutput("getfattr --only-values -n user.DOSATTRIB '" + B.C + "/" + file + "' 2>/dev/null");
    }
    DosBox B;
};

TEST_F(AttribTest, SetsAndClearsEachBitWhereTheHostToolsSeeIt)
{
    writefile(B.C + "/A.TXT", "a");
    // The rows run in order on one file, each starting from the bits the last one left. Archive is
    // 0x20, system 0x04 and hidden 0x02, so +r +s +h gives 0x26: read-only is not in the number
    // but shows as a missing owner write permission.
    struct Case { const char *Line; const char *Shown; const char *Xattr; bool ReadOnly; } cases[] = {
        {"attrib +h a.txt", "A     H    C:\\A.TXT\n", "0x22", false},
        {"attrib +r +s +h a.txt", "A    SHR   C:\\A.TXT\n", "0x26", true},
        {"attrib -a -r -s -h a.txt", "           C:\\A.TXT\n", "0x0", false},
        {"attrib +a a.txt", "A          C:\\A.TXT\n", "0x20", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(run(c.Line).Out, "");
        EXPECT_EQ(run("attrib a.txt").Out, c.Shown);
        EXPECT_EQ(dosattrib("A.TXT"), c.Xattr);
        struct stat st;
        ASSERT_EQ(stat((B.C + "/A.TXT").c_str(), &st), 0);
        EXPECT_EQ((st.st_mode & S_IWUSR) == 0, c.ReadOnly);
    }
}

TEST_F(AttribTest, AnAttributeSetByTheHostShowsInDirAndSearches)
{
    writefile(B.C + "/SYS.BIN", "s");
    writefile(B.C + "/SEEN.TXT", "v");
    // The inner double quotes make setfattr store the text 0x6 and not a byte decoded from hex.
    // 0x6 is system plus hidden, without archive, so no A is shown below.
    ASSERT_EQ(hostoutput("setfattr -n user.DOSATTRIB -v '\"0x6\"' '" + B.C + "/SYS.BIN' && echo ok"), "ok");
    EXPECT_EQ(run("attrib sys.bin").Out, "     SH    C:\\SYS.BIN\n");
    std::string plain = run("dir /b").Out, hidden = run("dir /b /a:h").Out;
    EXPECT_EQ(plain, "SEEN.TXT\n");
    EXPECT_EQ(hidden, "SYS.BIN\n");
    EXPECT_EQ(run("if exist sys.bin echo there").Out, "there\n");
    // DOS's rule: the other bits of a hidden or system file stay unless H or S changes too
    EXPECT_EQ(run("attrib +r sys.bin").Out, "Not resetting system file - C:\\SYS.BIN\n");
    EXPECT_EQ(run("attrib +r -s -h sys.bin").Out, "");
    EXPECT_EQ(run("attrib sys.bin").Out, "       R   C:\\SYS.BIN\n");
}

TEST_F(AttribTest, WritingAFileSetsItsArchiveBitAgain)
{
    writefile(B.C + "/LOG.TXT", "one\r\n");
    // A new file already has the archive bit, so it must be cleared before the append can prove
    // anything.
    run("attrib -a log.txt");
    EXPECT_EQ(run("dir /b /a:-a").Out, "LOG.TXT\n");
    run("echo two>> log.txt");
    EXPECT_EQ(dosattrib("LOG.TXT"), "0x20");
    EXPECT_EQ(run("dir /b /a:-a").Out, "File not found\n");
}

TEST_F(AttribTest, SubdirectoriesAndErrors)
{
    writefile(B.C + "/T/ONE.TXT", "1");
    writefile(B.C + "/T/S/TWO.TXT", "2");
    writefile(B.C + "/T/S/.dot", "d");
    EXPECT_EQ(run("attrib +r t\\*.txt /s").Out, "");
    EXPECT_EQ(run("attrib t\\*.txt /s").Out, "A      R   C:\\T\\ONE.TXT\nA      R   C:\\T\\S\\TWO.TXT\n");
    EXPECT_NE(run("attrib -h t\\s\\.dot").Out.find("always hidden"), std::string::npos);
    EXPECT_EQ(run("attrib +x t").Out, "Parameter format not correct - +X\n");
    EXPECT_EQ(run("attrib /q").Out, "Invalid switch - /Q\n");
    EXPECT_EQ(run("attrib nothing.txt").Out, "File not found - C:\\NOTHING.TXT\n");
    // a directory named alone takes the change itself
    EXPECT_EQ(run("attrib +h t").Out, "");
    // 0x10 marks a directory and 0x02 hidden. T is the only entry in the root, so the plain DIR
    // below finds nothing.
    EXPECT_EQ(dosattrib("T"), "0x12");
    EXPECT_EQ(run("dir /b").Out, "File not found\n");
}
