// PKZIP, PKUNZIP, ARJ, LHA and SFX of drive Z:, run through COMMAND.COM on
// temporary drives; what they write is checked with the host's own zip,
// unzip, arj and lhasa.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e.h"
#include "support.h"

// A host command line run in dir; NAME in it is the host name of the file
// the DOS layer made for NAME (the case it was typed in).
static E2eRun host(const std::string &dir, std::string line, const std::string &name = "")
{
    if (!name.empty()) line.replace(line.find(name), name.size(), "'" + anycase(dir + "/" + name) + "'");
    return e2erunprogram({"/bin/sh", "-c", "cd '" + dir + "' && " + line});
}

class ArchiversTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        B = makebox();
        ASSERT_FALSE(B.Root.empty());
        writefile(B.C + "/WORK/DOCS/README.TXT", "read me\r\n");
        writefile(B.C + "/WORK/DOCS/Long file name.txt", std::string(20000, 'L'));
        writefile(B.C + "/WORK/DOCS/SUB/DEEP.BIN", std::string("\0\1\2\3\xff", 5));
        writefile(B.C + "/WORK/DOCS/EMPTY.DAT", "");
    }
    void TearDown() override { removebox(B); }
    // the lines as a batch file run from C:\WORK
    RunResult run(const std::string &lines)
    {
        writefile(B.C + "/T.BAT", "@echo off\r\ncd \\work\r\n" + lines + "\r\n");
        return runcommand(B, {"/c", "\\t.bat"});
    }
    DosBox B;
};

TEST_F(ArchiversTest, HelpOfEachArchiver)
{
    for (const char *p : {"pkzip", "pkunzip", "arj", "lha", "sfx"}) {
        RunResult r = runcommand(B, {"/c", std::string(p) + " /?"});
        EXPECT_NE(r.Out.find(" archive"), std::string::npos) << p << "\n" << r.Out;
    }
}

TEST_F(ArchiversTest, PkzipStoresTheHostNamesWithPathsAndPkunzipTestsAndExtracts)
{
    RunResult r = run("pkzip -rp docs docs\\*.*");
    ASSERT_EQ(r.Status, 0) << r.Out;
    E2eRun l = host(B.C + "/WORK", "unzip -Z1 DOCS.ZIP | sort", "DOCS.ZIP");
    EXPECT_EQ(l.Output, "DOCS/EMPTY.DAT\nDOCS/Long file name.txt\nDOCS/README.TXT\nDOCS/SUB/DEEP.BIN\n");
    r = run("pkunzip -t docs > t.txt");
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(readfile(B.C + "/WORK/T.TXT").find("No errors"), std::string::npos) << readfile(B.C + "/WORK/T.TXT");
    r = run("md out\r\npkunzip -d docs.zip out");
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(readfile(B.C + "/WORK/OUT/DOCS/SUB/DEEP.BIN"), std::string("\0\1\2\3\xff", 5));
    EXPECT_TRUE(readfile(B.C + "/WORK/OUT/DOCS/Long file name.txt") == std::string(20000, 'L'));
    r = run("pkzip flat docs\\readme.txt");
    EXPECT_EQ(host(B.C + "/WORK", "unzip -Z1 FLAT.ZIP", "FLAT.ZIP").Output, "README.TXT\n");
    r = run("pkzip -x bad.zip");
    EXPECT_NE(r.Out.find("Invalid option - -X"), std::string::npos) << r.Out;
    r = run("pkzip none.zip nothere.*");
    EXPECT_NE(r.Out.find("File not found - NOTHERE.*"), std::string::npos) << r.Out;
    EXPECT_FALSE(exists(B.C + "/WORK/NONE.ZIP"));
}

static std::string lower(std::string s)
{
    for (char &c : s) c = char(tolower(uint8_t(c)));
    return s;
}

// What the host's archivers say names the archive and its members as the
// user gave them, never by where drive C: lies on the host.  (The second
// case tests the archive the first made, from the root.)
TEST_F(ArchiversTest, TheArchiversMessagesNameNoHostPaths)
{
    struct Case {
        const char *Lines;
        const char *Named;   // in what they said
    } cases[] = {
        {"pkzip -rp docs docs\\*.*\r\npkunzip -t docs", "docs.zip"},
        {"cd \\\r\npkunzip -t work\\docs", "work/docs.zip"},
        {"arj a -r -je docs docs\\*.*\r\narj t docs.exe", "docs.exe"},
        {"arj a -r -je again docs\\*.*", "again.arj"},   // the self-extractor's work archive
        {"lha a /r docs docs\\*.*\r\nlha t docs", "DOCS/README.TXT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Lines);
        RunResult r = run(c.Lines);
        EXPECT_EQ(r.Status, 0) << r.Out;
        EXPECT_EQ(r.Out.find(B.Root), std::string::npos) << r.Out;
        EXPECT_NE(lower(r.Out).find(lower(c.Named)), std::string::npos) << r.Out;
    }
    EXPECT_FALSE(exists(anycase(B.C + "/WORK/AGAIN.ARJ"))) << "the work archive is gone";
    // a file of the work archive's name is never touched
    writefile(B.C + "/WORK/KEEP.ARJ", "mine");
    EXPECT_EQ(run("arj a -r -je keep docs\\*.*").Status, 0);
    EXPECT_EQ(readfile(B.C + "/WORK/KEEP.ARJ"), "mine");
    EXPECT_TRUE(exists(anycase(B.C + "/WORK/KEEP.EXE")));
}

TEST_F(ArchiversTest, ArjSelfExtractingArchiveListsOnTheHostAndExtractsWhenRun)
{
    RunResult r = run("arj a -r -je docs docs\\*.*");
    ASSERT_EQ(r.Status, 0) << r.Out;
    ASSERT_TRUE(exists(B.C + "/WORK/DOCS.EXE")) << r.Out;
    EXPECT_EQ(readfile(B.C + "/WORK/DOCS.EXE").substr(0, 2), "MZ");
    E2eRun l = host(B.C + "/WORK", "arj v DOCS.EXE", "DOCS.EXE");
    EXPECT_EQ(l.Status, 0) << l.Output;
    EXPECT_NE(l.Output.find("DOCS/SUB/DEEP.BIN"), std::string::npos) << l.Output;
    EXPECT_NE(l.Output.find("DOCS/Long file name.txt"), std::string::npos) << l.Output;
    EXPECT_EQ(run("arj t docs.exe > nul").Status, 0);
    r = run("md \\unpack\r\ncd \\unpack\r\n\\work\\docs.exe");
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(readfile(B.C + "/UNPACK/DOCS/README.TXT"), "read me\r\n") << r.Out;
    EXPECT_EQ(readfile(B.C + "/UNPACK/DOCS/SUB/DEEP.BIN"), std::string("\0\1\2\3\xff", 5));
}

TEST_F(ArchiversTest, LhaWritesWhatLhasaReadsAndMakesItSelfExtracting)
{
    RunResult r = run("lha a /r docs docs");
    ASSERT_EQ(r.Status, 0) << r.Out;
    E2eRun l = host(B.C + "/WORK", "lhasa l DOCS.LZH", "DOCS.LZH");
    EXPECT_NE(l.Output.find("DOCS/README.TXT"), std::string::npos) << l.Output;
    EXPECT_NE(l.Output.find("DOCS/Long file name.txt"), std::string::npos) << l.Output;
    EXPECT_NE(l.Output.find(" 4 files"), std::string::npos) << l.Output;
    EXPECT_EQ(run("lha t docs > nul").Status, 0);
    r = run("lha s docs");
    ASSERT_EQ(r.Status, 0) << r.Out;
    l = host(B.C + "/WORK", "lhasa t DOCS.EXE", "DOCS.EXE");
    EXPECT_EQ(l.Status, 0) << l.Output;
    r = run("md \\unpack\r\ncd \\unpack\r\n\\work\\docs");
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_TRUE(readfile(B.C + "/UNPACK/DOCS/Long file name.txt") == std::string(20000, 'L')) << r.Out;
    EXPECT_EQ(readfile(B.C + "/UNPACK/DOCS/EMPTY.DAT"), "");
}

TEST_F(ArchiversTest, LhaMoveDeletesOnlyAfterTheArchiveIsWritten)
{
    // a directory it cannot write in: nothing is deleted
    writefile(B.C + "/RO/KEEP.TXT", "x");
    chmod((B.C + "/RO").c_str(), 0555);
    B.Bounded = true;
    RunResult r = run("lha m \\ro\\keep \\work\\docs\\readme.txt");
    EXPECT_NE(r.Status, 0) << r.Out;
    EXPECT_TRUE(exists(B.C + "/WORK/DOCS/README.TXT"));
    r = run("lha m moved docs\\*.*");
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_FALSE(exists(B.C + "/WORK/DOCS/README.TXT"));
    EXPECT_TRUE(exists(B.C + "/WORK/DOCS/SUB/DEEP.BIN"));
    EXPECT_EQ(host(B.C + "/WORK", "lhasa l MOVED.LZH | grep -c README.TXT", "MOVED.LZH").Output, "1\n");
}
