// The load-and-go list's editor on a home directory of its own: adding
// keeps the order and a second line for one extension, deleting drops
// every line of the key and upper-cases the rest, the lookup of the run
// dialog sees the result, a read-only list is left alone, and the list is
// never found half written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "base/loadgo.h"
#include "base/settings.h"
#include "dos.h"
#include "setup/loadgoedit.h"
#include "shelltest.h"

class LoadGoEdit : public ::testing::Test {
  protected:
    HomeFixture H;
    static void SetUpTestSuite() { useshareblock(); }
    void SetUp() override
    {
        H = makehome();
        firstrundefaults();
    }
    void TearDown() override { removehome(H); }
    std::string list() { return readhost(findhost(H.Home, "loadgo.dat")); }
    bool exists(const char *name) { return hostexists(findhost(H.Home, name)); }
};

TEST_F(LoadGoEdit, AddAppendsAndTheFirstLineWins)
{
    EXPECT_TRUE(loadgoadd("txt", "c:\\dos\\edit.com"));
    EXPECT_TRUE(loadgoadd("TXT", "C:\\OTHER.EXE"));   // a second line for one extension
    EXPECT_TRUE(loadgoadd(".doc", "C:\\WP.EXE"));     // the dot stays part of the key
    EXPECT_TRUE(loadgoadd("bmp", ""));                // a cancelled chooser: no program
    EXPECT_EQ(list(), "TXT C:\\DOS\\EDIT.COM\r\nTXT C:\\OTHER.EXE\r\n.DOC C:\\WP.EXE\r\nBMP \r\n");
    EXPECT_EQ(loadgoprogram("README.TXT"), "C:\\DOS\\EDIT.COM");
    EXPECT_FALSE(loadgohas("LETTER.DOC"));
    EXPECT_FALSE(exists("loadgo2.dat"));
}

TEST_F(LoadGoEdit, DeleteDropsEveryLineOfTheKeyAndUpcasesTheRest)
{
    writehost(H.Home + "/LOADGO.DAT", "txt c:\\dos\\edit.com\r\nbmp c:\\paint.exe\r\nTxt c:\\x.exe\r\n"
                                      "noblank\r\n");
    EXPECT_TRUE(loadgodelete("txt"));
    EXPECT_EQ(list(), "BMP C:\\PAINT.EXE\r\nNOBLANK\r\n");
    EXPECT_FALSE(loadgohas("README.TXT"));
    EXPECT_TRUE(loadgohas("PIC.BMP"));
    EXPECT_FALSE(exists("loadgo2.dat"));
    // A line without a blank has the empty key.
    EXPECT_TRUE(loadgodelete(""));
    EXPECT_EQ(list(), "BMP C:\\PAINT.EXE\r\n");
}

TEST_F(LoadGoEdit, DeleteWithoutAListCreatesNone)
{
    EXPECT_TRUE(loadgodelete("TXT"));
    EXPECT_FALSE(exists("loadgo.dat"));
    EXPECT_FALSE(exists("loadgo2.dat"));
}

TEST_F(LoadGoEdit, AReadOnlyListIsLeftAsItWas)
{
    std::string path = H.Home + "/LOADGO.DAT";
    writehost(path, "TXT C:\\EDIT.COM\r\n");
    ASSERT_EQ(dossetattr("C:\\VENTRIX\\LOADGO.DAT", FA_READONLY), DOSE_OK);
    EXPECT_FALSE(loadgoadd("BMP", "C:\\PAINT.EXE"));
    EXPECT_FALSE(loadgodelete("TXT"));
    EXPECT_EQ(readhost(path), "TXT C:\\EDIT.COM\r\n");
    EXPECT_FALSE(exists("loadgo2.dat"));
}

// A stale work file of an earlier crash is simply written over; the list
// under its own name is always a whole one.
TEST_F(LoadGoEdit, AStaleWorkFileDoesNotMatter)
{
    writehost(H.Home + "/LOADGO.DAT", "TXT C:\\EDIT.COM\r\n");
    writehost(H.Home + "/LOADGO2.DAT", "half a li");
    EXPECT_TRUE(loadgoadd("BMP", "C:\\PAINT.EXE"));
    EXPECT_EQ(list(), "TXT C:\\EDIT.COM\r\nBMP C:\\PAINT.EXE\r\n");
    EXPECT_FALSE(exists("loadgo2.dat"));
}

// A link planted at the work file's name is replaced, not written through.
TEST_F(LoadGoEdit, TheWorkFileIsNeverWrittenThroughALink)
{
    std::string outside = H.Root + "/../outside-" + std::to_string(getpid());
    writehost(outside, "keep");
    ASSERT_EQ(symlink(outside.c_str(), (H.Home + "/LOADGO2.DAT").c_str()), 0);
    EXPECT_TRUE(loadgoadd("TXT", "C:\\EDIT.COM"));
    EXPECT_EQ(readhost(outside), "keep");
    EXPECT_EQ(list(), "TXT C:\\EDIT.COM\r\n");
    unlink(outside.c_str());
}
