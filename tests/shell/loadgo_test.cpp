// The load-and-go lookup over hand-written loadgo.dat files: the first
// matching key wins, keys and programs are taken in upper case, a line
// without a blank is the key of names without an extension, and a missing
// file associates nothing.
#include <gtest/gtest.h>

#include "base/loadgo.h"
#include "base/settings.h"
#include "shelltest.h"

class LoadGoTest : public ::testing::Test {
  protected:
    HomeFixture H;
    void SetUp() override
    {
        H = makehome();
        firstrundefaults();
    }
    void TearDown() override { removehome(H); }
    void list(const std::string &bytes) { writehost(H.Home + "/LOADGO.DAT", bytes); }
};

TEST_F(LoadGoTest, ExtensionIsAfterTheLastDotInUpperCase)
{
    struct Case {
        const char *Name, *Ext;
    } cases[] = {
        {"README.TXT", "TXT"}, {"readme.txt", "TXT"}, {"A.B.C", "C"}, {"README", ""},
        {"NAME.", ""},         {"BAT", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(fileextension(c.Name), c.Ext) << c.Name;
}

TEST_F(LoadGoTest, AMissingListAssociatesNothing)
{
    EXPECT_FALSE(loadgohas("README.TXT"));
    EXPECT_EQ(loadgoprogram("README.TXT"), "");
    EXPECT_FALSE(loadgohas("README"));
}

TEST_F(LoadGoTest, LookupsOverOneHandWrittenList)
{
    list("txt c:\\dos\\edit.com\r\n"
         "TXT C:\\OTHER.EXE\r\n"              // a second line for TXT is never reached
         "DOC C:\\WORD\\WP.EXE /X  Y\r\n"     // everything after the first blank
         ".PAS C:\\TP.EXE\r\n"                // the dot belongs to the key: never matches
         "C:\\NOEXT.COM\r\n"                  // no blank: the key of names without a dot
         "LST c:\\view.com\n");               // a lone LF ends a line as well
    struct Case {
        const char *Name;
        bool Has;
        const char *Program;
    } cases[] = {
        {"README.TXT", true, "C:\\DOS\\EDIT.COM"},
        {"notes.txt", true, "C:\\DOS\\EDIT.COM"},
        {"LETTER.DOC", true, "C:\\WORD\\WP.EXE /X  Y"},
        {"UNIT.PAS", false, ""},
        {"README", true, "C:\\NOEXT.COM"},
        {"OUT.LST", true, "C:\\VIEW.COM"},
        {"PICTURE.BMP", false, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(loadgohas(c.Name), c.Has) << c.Name;
        EXPECT_EQ(loadgoprogram(c.Name), c.Program) << c.Name;
    }
}

TEST_F(LoadGoTest, KeyAndValueOfALine)
{
    EXPECT_EQ(loadgokey("txt c:\\edit.com"), "TXT");
    EXPECT_EQ(loadgovalue("txt c:\\edit.com"), "C:\\EDIT.COM");
    EXPECT_EQ(loadgokey("c:\\edit.com"), "");
    EXPECT_EQ(loadgovalue("c:\\edit.com"), "C:\\EDIT.COM");
    EXPECT_EQ(loadgokey(" c:\\edit.com"), "");
    EXPECT_EQ(loadgovalue("TXT "), "");
}
