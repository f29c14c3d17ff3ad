// FC, COMP, FIND, SORT and MORE run from COMMAND.COM on fixture files.
#include <gtest/gtest.h>

#include "ztools_support.h"

// Every test gets a box of its own, and each line goes through COMMAND.COM with /c, so
// redirection, pipes and batch files work as typed. The fatal check in SetUp keeps a test body
// from running on a box that was not made.
class TextToolsTest : public ::testing::Test {
protected:
    void SetUp() override { B = maketoolbox(); ASSERT_FALSE(B.Root.empty()); }
    void TearDown() override { removebox(B); }
    RunResult run(const std::string &line, const std::string &input = "") { return runcommand(B, {"/c", line}, input); }
    DosBox B;
};

TEST_F(TextToolsTest, FcShowsEachDifferenceBetweenTheLinesBothFilesAgreeOn)
{
    writefile(B.C + "/A.TXT", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
    writefile(B.C + "/B.TXT", "one\r\nTWO\r\nthree\r\nfour\r\nfive\r\nsix\r\n");
    writefile(B.C + "/C.TXT", "One\r\n  two\r\nthree\r\nfour\r\nfive\r\n");
    RunResult r = run("fc a.txt b.txt");
    EXPECT_EQ(r.Out, "Comparing files A.TXT and B.TXT\n"
                     "***** A.TXT\none\ntwo\nthree\n***** B.TXT\none\nTWO\nthree\n*****\n\n"
                     "***** A.TXT\nfive\n***** B.TXT\nfive\nsix\n*****\n\n");
    EXPECT_EQ(run("fc a.txt a.txt").Out, "Comparing files A.TXT and A.TXT\nFC: no differences encountered\n\n");
    // Both switches are needed here: /c lets "One" equal "one", and /w passes over the blanks
    // before "two".
    EXPECT_EQ(run("fc /c /w a.txt c.txt").Out, "Comparing files A.TXT and C.TXT\nFC: no differences encountered\n\n");
    EXPECT_EQ(run("fc /n a.txt c.txt").Out, "Comparing files A.TXT and C.TXT\n"
                                            "***** A.TXT\n    1:  one\n    2:  two\n    3:  three\n"
                                            "***** C.TXT\n    1:  One\n    2:    two\n    3:  three\n*****\n\n");
    EXPECT_EQ(run("fc a.txt").Out, "FC: Insufficient number of file specifications\n");
    EXPECT_EQ(run("fc a.txt none.txt").Out, "FC: cannot open NONE.TXT - No such file or directory\n");
}

TEST_F(TextToolsTest, FcBinaryListsEveryDifferingByte)
{
    // The lengths are given because the texts hold a zero byte, where a plain C string would end.
    writefile(B.C + "/X.BIN", std::string("AB\0D", 4));
    writefile(B.C + "/Y.BIN", std::string("AC\0DE", 5));
    // Only offset 1 differs within the common four bytes (B is 42, C is 43, in hex); the fifth
    // byte of Y.BIN is reported as extra length, not as a difference.
    EXPECT_EQ(run("fc /b x.bin y.bin").Out, "Comparing files X.BIN and Y.BIN\n00000001: 42 43\nFC: Y.BIN longer than X.BIN\n\n");
    // .BIN is compared as binary without /B
    EXPECT_EQ(run("fc x.bin x.bin").Out, "Comparing files X.BIN and X.BIN\nFC: no differences encountered\n\n");
}

TEST_F(TextToolsTest, CompReportsOffsetsAndStopsAfterTenMismatches)
{
    writefile(B.C + "/A.DAT", "abcdefghijklmnop");
    writefile(B.C + "/B.DAT", "abXdefghijklmnop");
    writefile(B.C + "/C.DAT", "ABCDEFGHIJKLMNOP");
    writefile(B.C + "/D.DAT", "short");
    // Offsets count from 0 and bytes are shown in hex: at offset 2 "c" is 63 and "X" is 58. The
    // input "n" answers the question that ends each comparison.
    EXPECT_EQ(run("comp a.dat b.dat", "n\n").Out,
              "Comparing C:\\A.DAT and C:\\B.DAT...\nCompare error at OFFSET 2\nfile1 = 63\nfile2 = 58\n\n"
              "Compare more files (Y/N) ? n\n");
    EXPECT_EQ(run("comp a.dat c.dat /c", "n\n").Out, "Comparing C:\\A.DAT and C:\\C.DAT...\nFiles compare OK\n\n"
                                                     "Compare more files (Y/N) ? n\n");
    // All 16 letters differ in case, so the tenth mismatch is j against J, and the comparison must
    // end there, before k. /a shows characters in place of hex.
    std::string ten = run("comp a.dat c.dat /a", "n\n").Out;
    EXPECT_NE(ten.find("file1 = j\nfile2 = J\n10 Mismatches - ending compare\n"), std::string::npos) << ten;
    EXPECT_EQ(run("comp a.dat d.dat", "n\n").Out, "Comparing C:\\A.DAT and C:\\D.DAT...\nFiles are different sizes\n\n"
                                                  "Compare more files (Y/N) ? n\n");
    // names it is not given are asked for, and "Y" compares more
    EXPECT_EQ(run("comp", "a.dat\nb.dat\ny\na.dat\na.dat\nn\n").Out,
              "Name of first file to compare: Name of second file to compare: "
              "Comparing C:\\A.DAT and C:\\B.DAT...\nCompare error at OFFSET 2\nfile1 = 63\nfile2 = 58\n\n"
              "Compare more files (Y/N) ? y\n"
              "Name of first file to compare: Name of second file to compare: "
              "Comparing C:\\A.DAT and C:\\A.DAT...\nFiles compare OK\n\nCompare more files (Y/N) ? n\n");
}

TEST_F(TextToolsTest, FindSwitchesOnFilesAndStandardInput)
{
    writefile(B.C + "/A.TXT", "apple pie\r\nBanana\r\napple tart\r\ncherry\r\n");
    writefile(B.C + "/B.TXT", "no fruit\r\n");
    // /c counts lines, not hits: "Banana" holds three a's but adds one to the 3. A named file gets
    // its header even when nothing matches, while standard input gets none. A doubled quote inside
    // the search text stands for one quote.
    struct Case { const char *Line; const char *Out; } cases[] = {
        {"find \"apple\" a.txt", "\n---------- A.TXT\napple pie\napple tart\n"},
        {"find /n \"apple\" a.txt", "\n---------- A.TXT\n[1]apple pie\n[3]apple tart\n"},
        {"find /v /i \"APPLE\" a.txt", "\n---------- A.TXT\nBanana\ncherry\n"},
        {"find /c \"apple\" a.txt b.txt", "\n---------- A.TXT: 2\n\n---------- B.TXT: 0\n"},
        {"find \"fruit\" *.txt", "\n---------- A.TXT\n\n---------- B.TXT\nno fruit\n"},
        {"find \"say \"\"hi\"\"\" a.txt", "\n---------- A.TXT\n"},
        {"type a.txt | find \"an\"", "Banana\n"},
        {"find /c \"a\" < a.txt", "3\n"},
        {"find apple a.txt", "FIND: Parameter format not correct\n"},
        {"find /x \"a\" a.txt", "FIND: Invalid switch\n"},
        {"find \"a\" none.txt", "File not found - NONE.TXT\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(run(c.Line).Out, c.Out) << c.Line;
    // "if errorlevel 1" is true for 1 and anything above, so the batch file tells a match (0) from
    // no match (1 or more).
    writefile(B.C + "/T.BAT", "@echo off\nfind \"cherry\" a.txt > nul\nif not errorlevel 1 echo found\n"
                              "find \"grape\" a.txt > nul\nif errorlevel 1 echo missing\n");
    EXPECT_EQ(run("t.bat").Out, "found\nmissing\n");
}

TEST_F(TextToolsTest, SortOrdersLinesWithoutRegardToCaseKeepingEqualOnesInOrder)
{
    writefile(B.C + "/IN.TXT", "pear   3\r\nApple  9\r\nbanana 1\r\napple  2\r\nPear   3\r\n");
    // With case ignored, "apple  2" and "Apple  9" are ordered by their digits, while "pear   3"
    // and "Pear   3" are equal and stay in input order.
    EXPECT_EQ(run("sort < in.txt").Out, "apple  2\nApple  9\nbanana 1\npear   3\nPear   3\n");
    // /r turns the order round but not the equal lines: pear still comes before Pear, so reversing
    // the sorted list would not do.
    EXPECT_EQ(run("sort /r in.txt").Out, "pear   3\nPear   3\nbanana 1\nApple  9\napple  2\n");
    // Column 8, counted from 1, holds the digit, so the order is 1, 2, 3, 3, 9.
    EXPECT_EQ(run("sort /+8 < in.txt").Out, "banana 1\napple  2\npear   3\nPear   3\nApple  9\n");
    run("type in.txt | sort > out.txt");
    // The file is read as it is, so the CRs that runin takes out of Out are still here.
    EXPECT_EQ(readfile(B.C + "/OUT.TXT"), "apple  2\r\nApple  9\r\nbanana 1\r\npear   3\r\nPear   3\r\n");
    EXPECT_EQ(run("sort /x < in.txt").Out, "Invalid switch\n");
}

TEST_F(TextToolsTest, MoreWithoutAScreenPassesTheTextThrough)
{
    // Thirty lines are more than a 25-line screen holds, so a pause or prompt would show up as
    // extra output. shown is text without the CRs, as runin returns it.
    std::string text, shown;
    for (int i = 1; i <= 30; i++) text += "line " + std::to_string(i) + "\r\n", shown += "line " + std::to_string(i) + "\n";
    writefile(B.C + "/LONG.TXT", text);
    EXPECT_EQ(run("more long.txt").Out, shown);
    EXPECT_EQ(run("more < long.txt").Out, shown);
    EXPECT_EQ(run("type long.txt | more").Out, shown);
    EXPECT_EQ(run("more none.txt").Out, "File not found - NONE.TXT\n");
}
