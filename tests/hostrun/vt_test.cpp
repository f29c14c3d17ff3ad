// The terminal alone: program output fed straight in, the text screen checked.
#include <cstring>
#include <gtest/gtest.h>

#include "hostrun.h"
#include "testblock.h"

// Each test calls vtopen itself, because the attribute and the prepared screen differ; the fixture
// supplies a fresh block before and closes the terminal after.
struct VtTest : testing::Test {
    void SetUp() override { testblock(); }
    void TearDown() override { vtclose(); }
    void feed(const std::string &bytes)
    {
        vtfeed(bytes.data(), bytes.size());
        // The checks read the text screen straight after feeding, so the output has to be flushed
        // to it first.
        vtflush();
    }
};

TEST(VgaColor, XtermIndicesMapToTheNearestVgaColour)
{
    struct Case {
        // Xterm counts red as 1 and blue as 4, VGA the other way round, hence {1, 4} and {4, 1}.
        // Cube entries are 16 + 36r + 6g + b: 203 is 5,1,1, a light red, so 12. Greys are 8 + 10
        // per step: 244 is 128, which lies 42 from light grey (170) and 43 from dark grey (85), so
        // 7.
        int Index, Vga;
    } cases[] = {
        {0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1}, {5, 5}, {6, 3}, {7, 7},
        {8, 8}, {9, 12}, {10, 10}, {11, 14}, {12, 9}, {13, 13}, {14, 11}, {15, 15},
        {16, 0}, {21, 1}, {196, 4}, {203, 12}, {226, 14}, {231, 15},   // the cube
        {232, 0}, {244, 7}, {240, 8}, {255, 15},                       // the grey ramp
        {-1, 7}, {256, 7},                                             // out of range
    };
    for (const auto &c : cases) EXPECT_EQ(vgafromxterm(c.Index), c.Vga) << "index " << c.Index;
}

TEST(VgaColor, DirectColoursMapToTheNearestVgaColour)
{
    EXPECT_EQ(vganearest(0, 0, 0), 0);
    // VGA brown is AA5500, with half the green a dark yellow would have.
    EXPECT_EQ(vganearest(0xAA, 0x55, 0x00), 6);    // brown is its own colour
    EXPECT_EQ(vganearest(0xB0, 0x50, 0x10), 6);
    EXPECT_EQ(vganearest(0xFF, 0xFF, 0xFF), 15);
    EXPECT_EQ(vganearest(0x60, 0x60, 0xF0), 9);
    EXPECT_EQ(vganearest(0x10, 0xA0, 0xB0), 3);
}

TEST(VtGlyph, UnicodeShowsThroughCodePage437)
{
    struct Case {
        uint32_t Cp;
        uint8_t Byte;
    } cases[] = {
        {'A', 'A'}, {0x00E9, 0x82}, {0x2500, 0xC4}, {0x2550, 0xCD}, {0x2588, 0xDB},
        {0x263A, 0x01}, {0x00B0, 0xF8},
        {0x201C, '"'}, {0x2019, '\''}, {0x2014, '-'}, {0x2026, 0xFA},   // typography
        {0x2603, VT_STANDIN}, {0x4E2D, VT_STANDIN}, {0x1F600, VT_STANDIN},
        {0, ' '},
    };
    // The code point is printed in hex on failure, to match the table.
    for (const auto &c : cases) EXPECT_EQ(vtglyph(c.Cp), c.Byte) << std::hex << c.Cp;
}

TEST_F(VtTest, ColoursBoldAndReverseBecomeAttributes)
{
    vtopen(0x07);
    feed("\x1b[31mR\x1b[1;34mB\x1b[0mn\x1b[7mv\x1b[0;38;5;226my\x1b[0;48;2;0;170;0mg"
         "\x1b[0;1;7mx\x1b[0;97;44mw\x1b[0m");
    EXPECT_EQ(rowtext(0), "RBnvygxw");
    EXPECT_EQ(attrat(0, 0), 0x04);   // red
    EXPECT_EQ(attrat(1, 0), 0x09);   // bold blue is light blue
    EXPECT_EQ(attrat(2, 0), 0x07);   // the default colours
    EXPECT_EQ(attrat(3, 0), 0x70);   // reverse
    EXPECT_EQ(attrat(4, 0), 0x0E);   // 256 colours: yellow
    EXPECT_EQ(attrat(5, 0), 0x27);   // direct colour background: green
    // 0;170;0 is exactly VGA green, 2, which goes in the high nibble over the default foreground
    // 7.
    EXPECT_EQ(attrat(6, 0), 0xF0);   // bold, then reversed
    EXPECT_EQ(attrat(7, 0), 0x1F);   // bright white on blue
}

TEST_F(VtTest, DefaultColoursAreTheCallersAttribute)
{
    vtopen(0x1E);
    feed("\x1b[2Jab\x1b[31mc");
    EXPECT_EQ(attrat(0, 0), 0x1E);
    // Red replaces only the low nibble of 0x1E; the blue background stays.
    EXPECT_EQ(attrat(2, 0), 0x14);   // own foreground, default background
    EXPECT_EQ(attrat(40, 10), 0x1E); // erased cells take the default colours
}

TEST_F(VtTest, BlinkingOnKeepsBackgroundsDarkAndSetsBit7)
{
    pcshared()->BlinkOn = 1;
    vtopen(0x07);
    feed("\x1b[5;31;104mb\x1b[0;41mr");
    // Bit 7 means blinking here, so bright blue (9) is darkened to blue (1): 0x80 | 0x10 | 0x04 =
    // 0x94.
    EXPECT_EQ(attrat(0, 0), 0x94);
    EXPECT_EQ(attrat(1, 0), 0x47);
}

TEST_F(VtTest, Utf8TextIsShownInCodePage437)
{
    vtopen(0x07);
    feed("caf\xc3\xa9 \xe2\x94\x80\xe2\x98\x83");
    // Columns count characters, not bytes: the two bytes of e acute fill column 3, the blank is
    // column 4, and the three-byte line character is column 5.
    EXPECT_EQ(charat(3, 0), 0x82);
    EXPECT_EQ(charat(5, 0), 0xC4);
    EXPECT_EQ(charat(6, 0), VT_STANDIN);
}

// Line drawing through the DEC graphics set, as curses programs draw boxes.
TEST_F(VtTest, DecLineDrawingShowsAsBoxCharacters)
{
    vtopen(0x07);
    // ESC ( 0 turns the letters l q k x m j into corners and lines; ESC ( B goes back to ASCII, so
    // the last q stays a letter.
    feed("\x1b(0lqk\r\nx x\r\nmqj\x1b(Bq");
    EXPECT_EQ(charat(0, 0), 0xDA);
    EXPECT_EQ(charat(1, 0), 0xC4);
    EXPECT_EQ(charat(2, 0), 0xBF);
    EXPECT_EQ(charat(0, 1), 0xB3);
    EXPECT_EQ(charat(0, 2), 0xC0);
    EXPECT_EQ(charat(2, 2), 0xD9);
    EXPECT_EQ(charat(3, 2), 'q');
}

TEST_F(VtTest, CursorMovesAndHides)
{
    vtopen(0x07);
    // The sequence gives row then column counted from 1, while the block counts from 0: 10;20
    // becomes Y 9, X 19.
    feed("\x1b[10;20H");
    EXPECT_EQ(pcshared()->CursorX, 19);
    EXPECT_EQ(pcshared()->CursorY, 9);
    EXPECT_EQ(pcshared()->CursorShown, 1);
    feed("\x1b[?25l");
    EXPECT_EQ(pcshared()->CursorShown, 0);
    feed("\x1b[?25h\x1b[3;1Hhi");
    EXPECT_EQ(pcshared()->CursorShown, 1);
    EXPECT_EQ(rowtext(2), "hi");
    EXPECT_EQ(pcshared()->CursorX, 2);
}

TEST_F(VtTest, OutputScrollsTheScreen)
{
    vtopen(0x07);
    std::string text;
    for (int i = 0; i < 30; i++) text += "L" + std::to_string(100 + i) + "\r\n";
    feed(text);
    // Thirty lines, each with a line end, need 31 rows; 25 fit, so six scroll away and L106 is on
    // top. The last row is empty and holds the cursor.
    EXPECT_EQ(rowtext(0), "L106");
    EXPECT_EQ(rowtext(23), "L129");
    EXPECT_EQ(rowtext(24), "");
    EXPECT_EQ(pcshared()->CursorY, 24);
}

TEST_F(VtTest, AlternateScreenComesBackToTheMainOne)
{
    vtopen(0x07);
    feed("main");
    feed("\x1b[?1049h\x1b[H\x1b[2Jfull screen");
    EXPECT_EQ(rowtext(0), "full screen");
    feed("\x1b[?1049l");
    EXPECT_EQ(rowtext(0), "main");
    // Leaving the alternate screen also restores the cursor, which stood behind the four letters
    // of "main".
    EXPECT_EQ(pcshared()->CursorX, 4);
}

// The terminal starts from the screen as it was: characters, attributes and
// the cursor survive, so output continues after the prompt.
TEST_F(VtTest, StartsFromTheTextScreenAsItIs)
{
    SharedState *s = pcshared();
    const char *prompt = "C:\\>";
    // A cell holds the character in its low byte and the attribute in its high byte. The cells and
    // the cursor are set before vtopen, since that is when the terminal takes them over.
    for (int i = 0; prompt[i]; i++) s->TextCells[3 * TEXT_COLS + i] = uint16_t(uint8_t(prompt[i]) | 0x1E << 8);
    s->TextCells[3 * TEXT_COLS + 10] = uint16_t(0xDB | 0xC4 << 8);   // block, red on bright red
    s->TextCells[3 * TEXT_COLS + 11] = uint16_t(0x01 | 0x0A << 8);   // smiley
    s->CursorX = 4;
    s->CursorY = 3;
    vtopen(0x07);
    feed("x\x1b[S");   // one character at the cursor, then scroll up one line
    // Scrolling moves row 3 to row 2. The typed x has the attribute given to vtopen, 0x07, while
    // the prompt keeps its 0x1E.
    EXPECT_EQ(rowtext(2).substr(0, 5), "C:\\>x");
    EXPECT_EQ(attrat(0, 2), 0x1E);
    EXPECT_EQ(attrat(4, 2), 0x07);
    EXPECT_EQ(charat(10, 2), 0xDB);
    EXPECT_EQ(attrat(10, 2), 0xC4);
    EXPECT_EQ(charat(11, 2), 0x01);
    EXPECT_EQ(attrat(11, 2), 0x0A);
}

TEST_F(VtTest, AnswersCursorPositionQueries)
{
    vtopen(0x07);
    // Empties the output first, so that the next call returns the answer alone.
    vtoutput();
    feed("\x1b[5;7H\x1b[6n");
    EXPECT_EQ(vtoutput(), "\x1b[5;7R");
}

TEST(Text, Cp437BecomesUtf8)
{
    EXPECT_EQ(cp437toutf8("abc"), "abc");
    EXPECT_EQ(cp437toutf8("caf\x82"), "caf\xc3\xa9");
    // The bytes C4 and DB are the line U+2500 and the full block U+2588, three bytes each in
    // UTF-8.
    EXPECT_EQ(cp437toutf8("\xc4\xdb"), "\xe2\x94\x80\xe2\x96\x88");
}
