// The text console: teletype control characters, wrapping, scrolling, the
// attribute, the cursor and the video mode switch.
#include <gtest/gtest.h>
#include <string>

#include "pc.h"

namespace {

// The characters of one text row, trailing blanks removed.
std::string row(int y)
{
    std::string s;
    // Each cell holds the character in its low byte and the attribute in its high byte. Row and
    // column count from 0 here, while gotoxy, wherex and wherey count from 1.
    for (int x = 0; x < TEXT_COLS; x++) s += char(pcshared()->TextCells[y * TEXT_COLS + x] & 0xFF);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

uint8_t attrat(int x, int y) { return uint8_t(pcshared()->TextCells[y * TEXT_COLS + x] >> 8); }

class Console : public testing::Test {
  protected:
    void SetUp() override
    {
        // The screen state sits in the shared block and outlasts a test, so mode and attribute are
        // put back before each one.
        setvideomode(MODE_TEXT);
        textattr(0x07);
    }
};

TEST_F(Console, TeletypeControlCharacters)
{
    struct Case {
        const char *Out;
        const char *Row0, *Row1;
        int X, Y;   // cursor afterwards, 1-based
    };
    // A line feed keeps the column: after "ab" the "cd" lands in columns 3 and 4 of the next row.
    // Backspace moves without erasing, so two of them after "abc" put the X over the b and leave
    // the c. A tab after "a" fills up to column 9, where the b goes.
    const Case cases[] = {
        {"abc", "abc", "", 4, 1},
        {"abc\rX", "Xbc", "", 2, 1},
        {"ab\ncd", "ab", "  cd", 5, 2},
        {"ab\r\ncd", "ab", "cd", 3, 2},
        {"abc\b\bX", "aXc", "", 3, 1},
        {"\bx", "x", "", 2, 1},                 // backspace at column 1 stays
        {"a\tb", "a       b", "", 10, 1},
        {"\tx", "        x", "", 10, 1},
        {"a\ab", "ab", "", 3, 1},               // the bell prints nothing
    };
    for (const Case &c : cases) {
        clrscr();
        conputs(c.Out);
        EXPECT_EQ(row(0), c.Row0) << c.Out;
        EXPECT_EQ(row(1), c.Row1) << c.Out;
        EXPECT_EQ(wherex(), c.X) << c.Out;
        EXPECT_EQ(wherey(), c.Y) << c.Out;
    }
}

TEST_F(Console, WrapsAtColumnEightyAndScrollsAtTheBottom)
{
    clrscr();
    // The wrap comes as soon as column 80 is filled, not with the next character.
    std::string line(TEXT_COLS, 'w');
    conputs(line.c_str());
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 2);
    clrscr();
    for (int i = 0; i < TEXT_ROWS; i++) {
        std::string s = "line " + std::to_string(i) + "\r\n";
        conputs(s.c_str());
    }
    EXPECT_EQ(row(0), "line 1");
    EXPECT_EQ(row(TEXT_ROWS - 2), "line 24");
    EXPECT_EQ(row(TEXT_ROWS - 1), "");
    EXPECT_EQ(wherey(), TEXT_ROWS);
    // a character in the last column of the last row scrolls as well
    gotoxy(TEXT_COLS, TEXT_ROWS);
    conputc('Z');
    EXPECT_EQ(row(TEXT_ROWS - 2).back(), 'Z');
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), TEXT_ROWS);
}

TEST_F(Console, AttributeColoursAndClear)
{
    textcolor(14);
    textbackground(1);
    EXPECT_EQ(gettextattr(), 0x1E);
    clrscr();
    EXPECT_EQ(attrat(79, 24), 0x1E);
    conputc('A');
    EXPECT_EQ(attrat(0, 0), 0x1E);
    // Adding 128 sets the top attribute bit; the background stays: 0x80 + 0x10 + 4 = 0x94.
    textcolor(4 + 128);
    EXPECT_EQ(gettextattr(), 0x94);
    // 15 is cut to 7, and the top bit set by textcolor survives: 0x80 + 0x70 + 4 = 0xF4.
    textbackground(15);   // only 0..7 are backgrounds
    EXPECT_EQ(gettextattr(), 0xF4);
    // the scrolled-in line takes the current attribute
    textattr(0x20);
    gotoxy(1, TEXT_ROWS);
    conputs("\n");
    EXPECT_EQ(attrat(0, TEXT_ROWS - 1), 0x20);
}

TEST_F(Console, GotoxyIgnoresPositionsOffTheScreen)
{
    // A valid position comes first, so a clamped or half-applied move would show.
    gotoxy(10, 5);
    gotoxy(0, 3);
    gotoxy(81, 3);
    gotoxy(3, 26);
    EXPECT_EQ(wherex(), 10);
    EXPECT_EQ(wherey(), 5);
    gotoxy(80, 25);
    EXPECT_EQ(wherex(), 80);
    EXPECT_EQ(wherey(), 25);
}

TEST_F(Console, ModeSwitchClearsTheNewScreen)
{
    SharedState *s = pcshared();
    conputs("hello");
    s->Vram[1234] = 9;
    uint32_t seq = s->VideoSeq;
    setvideomode(MODE_VGAHI);
    EXPECT_EQ(getvideomode(), MODE_VGAHI);
    EXPECT_EQ(s->Vram[1234], 0);
    EXPECT_NE(s->VideoSeq, seq);
    setvideomode(MODE_TEXT);
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(s->TextCells[0], 0x0720);
    EXPECT_EQ(wherex(), 1);
    setvideomode(0x13);   // not a mode of this machine: nothing changes
    EXPECT_EQ(getvideomode(), MODE_TEXT);
}

TEST_F(Console, ReadlineEditsAndEchoes)
{
    clrscr();
    // The keys are queued beforehand because the read runs on this same thread. Backspace (8)
    // removes the x, and the arrow, with a zero low byte, adds nothing.
    const uint16_t keys[] = {'d', 'x', 8, 'i', 'r', SC_LEFT << 8, 13};
    for (uint16_t k : keys) ASSERT_TRUE(biosputkey(k));
    char buf[16];
    EXPECT_EQ(conreadline(buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "dir");
    EXPECT_EQ(row(0), "dir");
    EXPECT_EQ(wherey(), 2);
    // Esc drops the line; a short buffer keeps what fits
    for (uint16_t k : {uint16_t('a'), uint16_t('b'), uint16_t(27), uint16_t('c'), uint16_t('d'),
                       uint16_t('e'), uint16_t('f'), uint16_t(13)})
        ASSERT_TRUE(biosputkey(k));
    // Room for two characters and the terminator: "ab" goes with Esc, "cd" fits, "ef" is dropped.
    char small[3];
    EXPECT_EQ(conreadline(small, sizeof small), 2);
    EXPECT_STREQ(small, "cd");
}

TEST(ConsoleFd, StandaloneHasNoConsole)
{
    EXPECT_FALSE(conisconsole(0));
    EXPECT_FALSE(conisconsole(-1));
}

} // namespace
