// The text of a contents view: lines as the view reads them, the line count
// and longest line behind its thumbs, and the bounds that keep a huge or
// binary file from holding the shell.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/click.h"
#include "commands/screen.h"
#include "dos.h"
#include "fixture.h"
#include "gui/mouse.h"
#include "windows/layout.h"

struct Contents : ::testing::Test {
    WinSetup Setup;
    std::string Folder;

    void SetUp() override
    {
        Folder = makefolder({});
        mapdrive('E', Folder);
        ViewLayout = LAYOUT_TWO;
        DisplayKind[1] = SHOW_FILES;
        DisplayKind[2] = SHOW_CONTENTS;
        for (int s = 1; s <= 2; s++)
            Windows[filerec(s)].Dir = "E:\\";
    }
    void TearDown() override
    {
        unmapdrive('E');
        removefolder(Folder);
    }
    void write(const std::string &name, const std::string &bytes)
    {
        std::ofstream(Folder + "/" + name, std::ios::binary) << bytes;
    }
    // The lines the view reads of a file.
    std::vector<std::string> lines(const std::string &name)
    {
        ContentsReader r;
        std::vector<std::string> out;
        if (!contentsopen(r, "E:\\" + name))
            return out;
        std::string line;
        while (contentsline(r, line))
            out.push_back(line);
        contentsclose(r);
        return out;
    }
    void measure(const std::string &name, int *count, int *longest)
    {
        Windows[filerec(2)].ContentsFile = name;
        contentsmeasure(2, count, longest);
    }
};

typedef std::vector<std::string> Lines;

TEST_F(Contents, LinesAreReadAsText)
{
    std::string l255(255, 'a'), l300(300, 'b');
    struct Case {
        std::string Bytes;
        Lines Want;
    } cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo", {"one", "two"}},                  // no line end after the last
        {"", {}},
        {"\r\n\r\n", {"", ""}},
        {"one\r\n\x1Atwo\r\n", {"one"}},              // Ctrl-Z ends the text
        {"one\x1A", {"one"}},
        {"a\rb\r\n", {"a\rb"}},                        // a return inside a line stays
        {l255 + "\r\n" + "x", {l255, "x"}},
        {l300 + "\r\nend", {std::string(255, 'b'), "end"}},   // the rest of a long line is passed over
        {std::string(255, 'c') + "\r\r\n", {std::string(255, 'c')}},
        {std::string("\t\x01z\n", 4), {"\t\x01z"}},  // control bytes are passed on
    };
    for (const Case &c : cases) {
        write("T.TXT", c.Bytes);
        EXPECT_EQ(lines("T.TXT"), c.Want) << c.Bytes.substr(0, 40);
    }
}

TEST_F(Contents, MeasureCountsLinesAndTheLongestLine)
{
    struct Case {
        std::string Bytes;
        int Lines, Longest;
    } cases[] = {
        {"ab\r\nabcd\r\nx", 3, 4},
        {std::string(1000, 'q') + "\r\n", 1, 255},
        {"", 0, 0},
    };
    for (const Case &c : cases) {
        write("M.TXT", c.Bytes);
        int n = -1, w = -1;
        measure("M.TXT", &n, &w);
        EXPECT_EQ(n, c.Lines) << c.Bytes.substr(0, 20);
        EXPECT_EQ(w, c.Longest) << c.Bytes.substr(0, 20);
    }
    int n = -1, w = -1;
    measure("GONE.TXT", &n, &w);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(w, 0);
}

// A measure is kept for its file, and taken again once the file changes.
TEST_F(Contents, AChangedFileIsMeasuredAgain)
{
    write("C.TXT", "1\r\n2\r\n");
    int n, w;
    measure("C.TXT", &n, &w);
    EXPECT_EQ(n, 2);
    write("C.TXT", "1\r\n2\r\n3\r\n");
    measure("C.TXT", &n, &w);
    EXPECT_EQ(n, 3);
}

// A view counts the first CONTENTS_MAXLINES lines of a long text, and
// reads no more than CONTENTS_MAXBYTES of a file that has no line ends.
TEST_F(Contents, HugeAndBinaryFilesAreReadOnlyInPart)
{
    std::string many;
    for (int i = 0; i < CONTENTS_MAXLINES + 500; i++)
        many += "line " + std::to_string(i) + "\r\n";
    write("MANY.TXT", many);
    int n, w;
    measure("MANY.TXT", &n, &w);
    EXPECT_EQ(n, CONTENTS_MAXLINES);

    write("HUGE.DAT", "");
    ASSERT_EQ(truncate((Folder + "/HUGE.DAT").c_str(), 3000000000LL), 0);   // sparse: no disk space
    measure("HUGE.DAT", &n, &w);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(w, 255);
    ContentsReader r;
    ASSERT_TRUE(contentsopen(r, "E:\\HUGE.DAT"));
    std::string line;
    EXPECT_TRUE(contentsline(r, line));
    EXPECT_FALSE(contentsline(r, line));
    EXPECT_EQ(r.Total, (uint32_t)CONTENTS_MAXBYTES);
    contentsclose(r);
}

// Tagging a huge file on the left shows it on the right at once, and the
// right window's line-down arrow has nothing to scroll.
TEST_F(Contents, TaggingAHugeFileShowsItsBeginning)
{
    write("HUGE.DAT", "");
    ASSERT_EQ(truncate((Folder + "/HUGE.DAT").c_str(), 3000000000LL), 0);
    std::string text;
    for (int i = 0; i < 50; i++)
        text += "line " + std::to_string(i) + "\r\n";
    write("TEXT.TXT", text);
    Windows[filerec(1)].FileDisplay = 2;
    Windows[filerec(2)].ContentsFile = "TEXT.TXT";
    drawscreen();
    ASSERT_EQ(Windows[filerec(1)].Count, 2);
    fileclick(50, 165, 1, MB_RIGHT);   // HUGE.DAT, the first name
    EXPECT_EQ(Windows[filerec(2)].ContentsFile, "HUGE.DAT");
    EXPECT_EQ(Windows[filerec(2)].Top, 0);
    clicktwo(975, 875, MB_LEFT);
    EXPECT_EQ(Windows[filerec(2)].Top, 0);
    // A text tagged next scrolls as before.
    fileclick(50, 185, 1, MB_RIGHT);
    EXPECT_EQ(Windows[filerec(2)].ContentsFile, "TEXT.TXT");
    clicktwo(975, 875, MB_LEFT);
    EXPECT_EQ(Windows[filerec(2)].Top, 5);
}
