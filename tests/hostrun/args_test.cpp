// The arguments a host program gets from a DOS command tail, with the DOS
// layer on its own (no machine): drive C: is a temporary folder.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dos.h"
#include "hostrun.h"
#include "testblock.h"

struct ArgsTest : testing::Test {
    static std::string Dir;
    static void SetUpTestSuite()
    {
        Dir = maketempdir();
        mkdir((Dir + "/docs").c_str(), 0755);
        std::ofstream(Dir + "/readme.txt") << "r";
        std::ofstream(Dir + "/Long File Name.txt") << "l";
        std::ofstream(Dir + "/docs/notes.txt") << "n";
        setenv("VENTRIX_DRIVES", ("C=" + Dir).c_str(), 1);
    }
    static void TearDownTestSuite() { removetempdir(Dir); }
    // The 8.3 alias the DOS layer gives a host name.
    static std::string alias(const char *pattern)
    {
        SearchRec s;
        std::string name;
        if (dosfindfirst(pattern, FA_ANYFILE, s) == DOSE_OK) name = s.Name;
        dosfindclose(s);
        return name;
    }
};
std::string ArgsTest::Dir;

TEST_F(ArgsTest, DosPathsBecomeHostPathsOthersPassUnchanged)
{
    std::string longname = alias("C:\\LONG*.TXT");
    ASSERT_FALSE(longname.empty());
    ASSERT_NE(longname, "Long File Name.txt");
    struct Case {
        std::string Arg, Host;
    } cases[] = {
        {"README.TXT", "readme.txt"},                   // a bare name in another case
        {longname, "Long File Name.txt"},               // an 8.3 alias
        {"readme.txt", "readme.txt"},
        {"C:\\DOCS\\NOTES.TXT", Dir + "/docs/notes.txt"},
        {"docs\\notes.txt", Dir + "/docs/notes.txt"},   // relative with a directory
        {"C:\\DOCS", Dir + "/docs"},
        {"-n", "-n"}, {"+5", "+5"}, {"/X", "/X"}, {"*.TXT", "*.TXT"},
        {"missing.txt", "missing.txt"}, {"C:\\NONE\\X.TXT", "C:\\NONE\\X.TXT"},
        {"caf\x82", "caf\xc3\xa9"},                     // CP437 text arrives as UTF-8
    };
    std::string tail;
    for (const auto &c : cases) tail += " " + c.Arg;
    std::vector<std::string> args = hostarguments(tail);
    ASSERT_EQ(args.size(), std::size(cases));
    for (size_t i = 0; i < args.size(); i++) {
        std::string host = args[i];
        while (host.size() > 1 && host.back() == '/') host.pop_back();
        EXPECT_EQ(host, cases[i].Host) << "argument " << cases[i].Arg;
    }
}

TEST_F(ArgsTest, EmptyTailGivesNoArguments)
{
    EXPECT_TRUE(hostarguments("").empty());
    EXPECT_TRUE(hostarguments("   ").empty());
}
