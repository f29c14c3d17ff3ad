// BIOS keys typed into the terminal come out as an xterm sends them.
#include <gtest/gtest.h>

#include "hostrun.h"
#include "testblock.h"

// Key is the word int 16h returns, scan code in the high byte and character in the low one: 0x1E61
// is scan code 1E with 'a'. Bytes is the expected output, and Name only labels a failure.
struct KeyCase {
    uint16_t Key;
    const char *Bytes;
    const char *Name;
};

// The first vtoutput drops whatever is still pending, so the result holds the bytes of this key
// alone.
static std::string typed(uint16_t key)
{
    vtoutput();
    vtkey(key);
    return vtoutput();
}

TEST(Keys, EveryKindOfKeyReachesTheProgram)
{
    // Where the low byte is 0 or E0 the scan code decides, so 0x4800 and 0x48E0 both give Up. With
    // scan code 0 the character counts: 0x82 is e acute in code page 437 and goes out as UTF-8 C3
    // A9. The literals for Alt-1 and Alt-0 are split because a hex escape would otherwise swallow
    // the digit.
    static const KeyCase cases[] = {
        {0x1E61, "a", "a"}, {0x1E41, "A", "A"}, {0x0231, "1", "1"}, {0x3920, " ", "space"},
        {0x1C0D, "\r", "Enter"}, {0x0E08, "\x7f", "Backspace"}, {0x0F09, "\t", "Tab"},
        {0x011B, "\x1b", "Esc"},
        {0x4800, "\x1b[A", "Up"}, {0x48E0, "\x1b[A", "grey Up"}, {0x5000, "\x1b[B", "Down"},
        {0x4D00, "\x1b[C", "Right"}, {0x4B00, "\x1b[D", "Left"},
        {0x4700, "\x1b[H", "Home"}, {0x4F00, "\x1b[F", "End"},
        {0x4900, "\x1b[5~", "PgUp"}, {0x5100, "\x1b[6~", "PgDn"},
        {0x5200, "\x1b[2~", "Ins"}, {0x5300, "\x1b[3~", "Del"},
        {0x3B00, "\x1bOP", "F1"}, {0x3E00, "\x1bOS", "F4"}, {0x3F00, "\x1b[15~", "F5"},
        {0x4400, "\x1b[21~", "F10"}, {0x8500, "\x1b[23~", "F11"}, {0x8600, "\x1b[24~", "F12"},
        {0x5400, "\x1b[1;2P", "Shift-F1"}, {0x5E00, "\x1b[1;5P", "Ctrl-F1"},
        {0x6D00, "\x1b[17;3~", "Alt-F6"}, {0x8C00, "\x1b[24;3~", "Alt-F12"},
        {0x1E01, "\x01", "Ctrl-A"}, {0x2E03, "\x03", "Ctrl-C"}, {0x2C1A, "\x1a", "Ctrl-Z"},
        {0x2308, "\x08", "Ctrl-H"}, {0x0E7F, "\x08", "Ctrl-Backspace"},
        {0x0000, "\x03", "Ctrl-Break"},
        {0x2D00, "\x1bx", "Alt-X"}, {0x1000, "\x1bq", "Alt-Q"}, {0x3200, "\x1bm", "Alt-M"},
        {0x7800, "\x1b" "1", "Alt-1"}, {0x8100, "\x1b" "0", "Alt-0"},
        {0x0F00, "\x1b[Z", "Shift-Tab"},
        {0x7300, "\x1b[1;5D", "Ctrl-Left"}, {0x7400, "\x1b[1;5C", "Ctrl-Right"},
        {0x9800, "\x1b[1;3A", "Alt-Up"}, {0x9300, "\x1b[3;5~", "Ctrl-Del"},
        {0x0082, "\xc3\xa9", "e acute"}, {0x00E1, "\xc3\x9f", "sharp s"},
    };
    testblock();
    vtopen(0x07);
    for (const auto &c : cases) EXPECT_EQ(typed(c.Key), c.Bytes) << c.Name;
    vtclose();
}

// A program that asks for application cursor keys (as nano and vi do) gets
// them, as from any terminal.
TEST(Keys, CursorKeysFollowTheProgramsMode)
{
    // The block must exist before vtopen, which takes over the screen held in it.
    testblock();
    vtopen(0x07);
    const char *app = "\x1b[?1h";
    vtfeed(app, strlen(app));
    EXPECT_EQ(typed(0x4800), "\x1bOA");
    EXPECT_EQ(typed(0x4700), "\x1bOH");
    const char *normal = "\x1b[?1l";
    vtfeed(normal, strlen(normal));
    // The same key as before the switch back, so only the mode can account for the different
    // bytes.
    EXPECT_EQ(typed(0x4800), "\x1b[A");
    vtclose();
}
