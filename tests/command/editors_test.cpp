// EDLIN and DEBUG driven by commands on standard input, as a batch file or
// a user at the prompt would drive them.
#include <gtest/gtest.h>

#include "ztools_support.h"

// Feeds EDLIN and DEBUG a whole session on standard input and compares the complete output,
// prompts included, then the files saved. Typed command lines do not appear in the output, so
// prompts run together on one line, while the answers to yes/no questions do appear. Later
// sessions in a test open what earlier ones saved, so their order matters.
class EditorsTest : public ::testing::Test {
protected:
    void SetUp() override { B = maketoolbox(); ASSERT_FALSE(B.Root.empty()); }
    void TearDown() override { removebox(B); }
    RunResult run(const std::string &line, const std::string &input = "") { return runcommand(B, {"/c", line}, input); }
    DosBox B;
};

TEST_F(EditorsTest, EdlinListsInsertsDeletesReplacesAndSaves)
{
    writefile(B.C + "/T.TXT", "one\r\ntwo\r\nthree\r\n");
    RunResult r = run("edlin t.txt", "l\n2i\nnew line\n\x1a\n1d\n1,#rtwo\x1aTWO\n1?sline\ny\ne\n");
    EXPECT_EQ(r.Out, "End of input file\n"
                     "*       1:*one\n       2: two\n       3: three\n"
                     "*       2:*       3:*"
                     "**       2:*TWO\n"
                     "*       1:*new line\nO.K.? y\n*");
    EXPECT_EQ(readfile(B.C + "/T.TXT"), "new line\r\nTWO\r\nthree\r\n");
    EXPECT_EQ(readfile(B.C + "/T.BAK"), "one\r\ntwo\r\nthree\r\n");
    // a line number edits that line; Q asks and leaves the file alone
    r = run("edlin t.txt", "2\nchanged\nl\nq\ny\n");
    EXPECT_EQ(r.Out, "End of input file\n*       2:*TWO\n       2:**       1: new line\n       2:*changed\n"
                     "       3: three\n*Abort edit (Y/N)? y\n");
    EXPECT_EQ(readfile(B.C + "/T.TXT"), "new line\r\nTWO\r\nthree\r\n");
    // a new file, and errors
    r = run("edlin new.txt", "i\nfirst\n\x1a\nx\nsnothere\ne\n");
    // X is no command, while snothere is a search for the text nothere. Neither ends the session,
    // so E still saves the one line.
    EXPECT_EQ(r.Out, "New file\n*       1:*       2:**Entry error\n*Not found\n*");
    EXPECT_EQ(readfile(B.C + "/NEW.TXT"), "first\r\n");
    EXPECT_EQ(run("edlin").Out, "File name must be specified\n");
}

TEST_F(EditorsTest, DebugDumpsEntersFillsComparesSearchesAndWrites)
{
    writefile(B.C + "/D.BIN", "ABCDEFGHIJKLMNOPQRST");
    // DEBUG reads numbers as hex: the 20 bytes of the file are length 14, loaded at offset 0100.
    RunResult r = run("debug d.bin", "d 100 l 14\nq\n");
    EXPECT_EQ(r.Out, "-0B2C:0100  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP\n"
                     "0B2C:0110  51 52 53 54                                       QRST            \n-");
    // E puts x, y and 7a (z) over BCD, and F turns QRST into four dots. Searching for two dots
    // finds 110, 111 and 112, because matches may overlap. H prints sum and difference, 14 and 0C,
    // and CX holds the file length that W writes.
    r = run("debug d.bin", "e 101 \"xy\" 7a\nf 110 l 4 2e\ns 100 l 14 2e 2e\nc 100 l 3 110\nh 10 4\nr\nw\nq\n");
    EXPECT_EQ(r.Out, "--"
                     "-0B2C:0110\n0B2C:0111\n0B2C:0112\n"
                     "-0B2C:0100  41  2E  0B2C:0110\n0B2C:0101  78  2E  0B2C:0111\n0B2C:0102  79  2E  0B2C:0112\n"
                     "-0014  000C\n"
                     "-AX=0000  BX=0000  CX=0014  DX=0000  SP=FFEE  BP=0000  SI=0000  DI=0000\n"
                     "DS=0B2C  ES=0B2C  SS=0B2C  CS=0B2C  IP=0100   NV UP EI PL NZ NA PO NC\n"
                     "-Writing 00014 bytes\n-");
    EXPECT_EQ(readfile(B.C + "/D.BIN"), "AxyzEFGHIJKLMNOP....");
    // R CX shortens what W writes; N names another file
    r = run("debug d.bin", "r cx\n4\nn short.bin\nw\ng\nzz\nq\n");
    EXPECT_EQ(r.Out, "-CX 0014\n:-"
                     "-Writing 00004 bytes\n"
                     "-This machine runs no 8086 code: G is not available (? lists the commands)\n"
                     "-  ^ Error\n-");
    // CX was cut from 14 to 4, so just the first four bytes, as the session before left them,
    // reach the new name.
    EXPECT_EQ(readfile(B.C + "/SHORT.BIN"), "Axyz");
}
