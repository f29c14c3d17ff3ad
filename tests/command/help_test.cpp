// "/?" after every internal command of COMMAND.COM and every program of
// drive Z:, and the HELP and FASTHELP programs.  The names come from the
// tables in the sources, so a command added without a help text fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/dos/zfiles.h"
#include "support.h"

static std::vector<std::string> tablenames(const std::string &file, const std::string &pattern)
{
    std::ifstream in(std::string(SOURCE_DIR) + "/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::vector<std::string> names;
    std::regex entry(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

static std::vector<std::string> builtinnames() { return tablenames("dos/command/builtins.cpp", R"re(\{"([A-Z]+)", cmd)re"); }
static std::vector<std::string> zprogramnames() { return tablenames("dos/zprogs/table.cpp", R"re(\{"([A-Z0-9]+)", )re"); }

static std::string firstline(const std::string &s) { return s.substr(0, s.find('\n')); }

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override { B = makebox(); ASSERT_FALSE(B.Root.empty()); }
    void TearDown() override { removebox(B); }
    RunResult run(const std::string &line, const std::string &input = "") { return runcommand(B, {"/c", line}, input); }
    DosBox B;
};

// A help text says what the command does on its first line, then shows
// its syntax, which names the command.
static void expecthelp(const std::string &name, const RunResult &r)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find(name), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("No help"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("Invalid switch"), std::string::npos) << r.Out;
    EXPECT_GT(firstline(r.Out).size(), 10u) << r.Out;
    EXPECT_LE(firstline(r.Out).size(), 69u) << r.Out;   // FASTHELP's line: name, then this
    // the description is a paragraph of one or two lines of its own
    size_t para = r.Out.find("\n\n");
    ASSERT_NE(para, std::string::npos) << r.Out;
    EXPECT_LE(std::count(r.Out.begin(), r.Out.begin() + long(para), '\n'), 1) << r.Out;
    std::istringstream lines(r.Out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST_F(HelpTest, EveryInternalCommandAnswersSlashQuestionMark)
{
    std::vector<std::string> names = builtinnames();
    ASSERT_GT(names.size(), 30u);
    for (const std::string &name : names) {
        expecthelp(name, run(name + " /?"));
        expecthelp(name, run(name + "/?"));   // no blank needed, as DOS splits it
    }
}

TEST_F(HelpTest, EveryProgramOfDriveZAnswersSlashQuestionMark)
{
    std::vector<std::string> names = zprogramnames();
    ASSERT_GT(names.size(), 8u);
    for (const std::string &name : names) {
        // the multi-call binary by the program's name, so that the program
        // itself answers, not COMMAND.COM's internal command of the same
        // name (LH), and names drive Z: shows no file for are asked too
        expecthelp(name, runin(B, DOSPROGS_BIN, {name, "/?"}));
    }
}

// Drive Z: shows a file for every program the multi-call binary runs, and
// runs something for every file it shows; only the names COMMAND.COM takes
// itself before looking on Z: need no file.
TEST(ZDrive, FilesAndProgramsAgree)
{
    std::set<std::string> files, programs;
    for (const char *file : DosZFiles) files.insert(std::string(file).substr(0, std::string(file).find('.')));
    for (const std::string &name : zprogramnames())
        if (name != "LH" && name != "LOADHIGH") programs.insert(name);
    EXPECT_EQ(files, programs);
}

TEST_F(HelpTest, SlashQuestionMarkAnywhereAmongSwitchesButNotInText)
{
    expecthelp("DIR", run("dir c:\\ /w /?"));
    expecthelp("XCOPY", run("xcopy a b /s /?"));
    EXPECT_EQ(run("echo a /?").Out, "a /?\n");
    EXPECT_EQ(run("echo /?").Out.substr(0, 5), "Shows");
    // a command that runs another hands a later /? to it
    expecthelp("MEM", run("lh mem /?"));
    expecthelp("MEM", run("z:\\loadfix mem /?"));
    expecthelp("DIR", run("call dir /?"));
    writefile(B.C + "/T.BAT", "@echo off\r\nif exist t.bat dir /?\r\n");
    expecthelp("DIR", run("t"));
}

TEST_F(HelpTest, HelpDoesNotRunTheCommand)
{
    writefile(B.C + "/KEEP.TXT", "k");
    run("del keep.txt /?");
    run("z:\\deltree /y keep.txt /?");
    EXPECT_TRUE(exists(B.C + "/KEEP.TXT"));
    run("md new /?");
    EXPECT_FALSE(exists(B.C + "/NEW"));
}

TEST_F(HelpTest, HelpShowsWhatSlashQuestionMarkShows)
{
    for (const char *name : {"DIR", "copy", "XCOPY", "xcopy.exe", "help", "FASTHELP"}) {
        SCOPED_TRACE(name);
        std::string bare = std::string(name).substr(0, std::string(name).find('.'));
        RunResult help = run(std::string("help ") + name), fast = run(std::string("fasthelp ") + name);
        EXPECT_EQ(help.Status, 0);
        EXPECT_EQ(help.Out, run(bare + " /?").Out);
        EXPECT_EQ(fast.Out, help.Out);
    }
    RunResult r = run("help nosuch");
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(firstline(r.Out), "No help for NOSUCH: it is neither an internal command nor a program of drive Z:.");
    EXPECT_EQ(run("help dir copy").Out, "Too many parameters - copy\n");
}

TEST_F(HelpTest, TablesOfContentsNameEveryCommand)
{
    RunResult help = run("help"), fast = run("fasthelp");
    EXPECT_EQ(firstline(help.Out), "Internal commands of COMMAND.COM:");
    EXPECT_EQ(firstline(fast.Out), "Commands of COMMAND.COM and programs of drive Z:");
    for (const std::string &name : builtinnames()) {
        EXPECT_TRUE(std::regex_search(help.Out, std::regex("  " + name + "( |\n)"))) << name;
        // FASTHELP's line for a command is its name and the first line of its help
        std::string line = name + std::string(10 - name.size(), ' ') + firstline(run(name + " /?").Out) + "\n";
        EXPECT_NE(fast.Out.find("\n" + line), std::string::npos) << line;
    }
    for (const std::string &name : zprogramnames())
        EXPECT_TRUE(std::regex_search(help.Out, std::regex("  " + name + "( |\n)"))) << name;
    EXPECT_NE(help.Out.find("\nPrograms of drive Z:\n"), std::string::npos);
}
