// Counting and reading lines the way the viewer and the editor see them.
#include "fixture.h"

#include "viewer/textfile.h"

using TextFileTest = ViewerFiles;

TEST_F(TextFileTest, ScanCountsLinesAndTheLongestOne)
{
    // Longest leaves out the line ending and stops at 255, as the 300 x's show; a last line
    // without an ending still counts as a line.
    struct Case {
        std::string Bytes;
        int64_t Lines;
        int Longest;
    } cases[] = {
        {"", 0, 0},
        {"a", 1, 1},
        {"a\r\n", 1, 1},
        {"a\n\nbcd", 3, 3},
        {"abc\r\r\n", 1, 4},                 // only the return before the feed ends the line
        {std::string(300, 'x') + "\n", 1, 255},
        {"\r\n\r\n", 2, 0},
    };
    for (const Case &c : cases) {
        put("T.TXT", c.Bytes);
        TextIndex index;
        ASSERT_EQ(textscan("C:\\T.TXT", index), 0);
        EXPECT_EQ(index.Lines, c.Lines) << testing::PrintToString(c.Bytes);
        EXPECT_EQ(index.Longest, c.Longest) << testing::PrintToString(c.Bytes);
    }
    TextIndex index;
    EXPECT_EQ(textscan("C:\\MISSING.TXT", index), DOSE_FILENOTFOUND);
}

TEST_F(TextFileTest, ACarriageReturnSplitFromItsFeedByABlockEdge)
{
    // The return is the last byte of the first 64 KB block.
    std::string bytes(TEXT_BLOCK - 1, 'a');
    // The a's fill offsets 0 to TEXT_BLOCK - 2, so the return lies at TEXT_BLOCK - 1 and the feed
    // opens the next block; b follows at TEXT_BLOCK + 1.
    bytes += "\r\nb\n";
    put("T.TXT", bytes);
    TextIndex index;
    ASSERT_EQ(textscan("C:\\T.TXT", index), 0);
    EXPECT_EQ(index.Lines, 2);
    TextReader r;
    ASSERT_EQ(textopen(r, "C:\\T.TXT"), 0);
    std::string line;
    TextLineInfo info;
    // The limit of 10 cuts only the text handed back: Bytes still gives the full length on disk,
    // and the next call starts at the next line.
    ASSERT_TRUE(textline(r, line, 10, &info));
    EXPECT_EQ(line, std::string(10, 'a'));
    EXPECT_EQ(info.Bytes, uint64_t(TEXT_BLOCK - 1));
    EXPECT_EQ(info.Ending, END_CRLF);
    ASSERT_TRUE(textline(r, line, 10, &info));
    EXPECT_EQ(line, "b");
    EXPECT_EQ(info.Offset, uint64_t(TEXT_BLOCK + 1));
    EXPECT_EQ(info.Ending, END_LF);
    EXPECT_FALSE(textline(r, line, 10, &info));
    textclose(r);
}

TEST_F(TextFileTest, LinesKnowWhereTheyLieAndHowTheyEnd)
{
    put("T.TXT", "ab\r\ncd\nef");
    TextReader r;
    ASSERT_EQ(textopen(r, "C:\\T.TXT"), 0);
    std::string line;
    TextLineInfo info;
    // Each offset is the one before plus its bytes and ending: 0 + 2 + 2 = 4 for cd, then 4 + 2 +
    // 1 = 7 for ef.
    struct Want {
        const char *Text;
        uint64_t Offset, Bytes;
        uint8_t Ending;
    } want[] = {{"ab", 0, 2, END_CRLF}, {"cd", 4, 2, END_LF}, {"ef", 7, 2, END_NONE}};
    for (const Want &w : want) {
        ASSERT_TRUE(textline(r, line, 255, &info));
        EXPECT_EQ(line, w.Text);
        EXPECT_EQ(info.Offset, w.Offset);
        EXPECT_EQ(info.Bytes, w.Bytes);
        EXPECT_EQ(info.Ending, w.Ending);
    }
    EXPECT_FALSE(textline(r, line, 255, &info));
    textclose(r);
}

TEST_F(TextFileTest, TheIndexReachesAnyLineOfABigFile)
{
    put("T.TXT", numbered(40000, "\n"));
    TextIndex index;
    ASSERT_EQ(textscan("C:\\T.TXT", index), 0);
    EXPECT_EQ(index.Lines, 40000);
    EXPECT_EQ(index.Marks.size(), 40u);   // lines 0, 1024, ... 39936
    TextReader r;
    ASSERT_EQ(textopen(r, "C:\\T.TXT"), 0);
    std::string line;
    // textgotoline counts from 0 while the texts count from 1. 1023 and 1024 lie on either side of
    // a mark, 32767 is the largest signed 16-bit number and 39999 is the last line.
    for (int64_t n : {0, 1023, 1024, 32767, 39999}) {
        ASSERT_TRUE(textgotoline(r, index, n)) << n;
        ASSERT_TRUE(textline(r, line, 255));
        EXPECT_EQ(line, "line " + std::to_string(n + 1));
    }
    // Either call may be the one that refuses a line past the end.
    EXPECT_FALSE(textgotoline(r, index, 40000) && textline(r, line, 255));
    textclose(r);
}
