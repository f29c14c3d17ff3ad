// The line editor, the number keypad and the colour picker, driven by keys
// and clicks.
#include "base/settings.h"
#include "graphics.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "guitest.h"
#include "pc.h"

namespace {

using Entry = GuiTest;

// Key words hold the scan code in the high byte and the character in the low one: Enter is scan
// 0x1C with character 0x0D. The extended keys have character 0, so the scan code alone tells them
// apart.
enum : uint16_t {
    K_ENTER = 0x1C0D, K_ESC = 0x011B, K_BS = 0x0E08, K_TAB = 0x0F09,
    K_HOME = SC_HOME << 8, K_END = SC_END << 8, K_LEFT = SC_LEFT << 8, K_RIGHT = SC_RIGHT << 8,
    K_INS = SC_INS << 8, K_DEL = SC_DEL << 8, K_F1 = SC_F1 << 8, K_UP = SC_UP << 8,
};

// The three constructors convert implicitly, so one seq() call can mix braced key words, plain
// strings and the result of repeat().
struct Keys {
    std::vector<uint16_t> K;
    Keys(std::initializer_list<uint16_t> k) : K(k) {}
    // Characters of a string get scan code 0. The cast to uint8_t keeps a character above 127 from
    // being sign-extended into the scan byte.
    Keys(const char *text) { for (const char *p = text; *p; p++) K.push_back(uint8_t(*p)); }
    Keys(std::vector<uint16_t> k) : K(std::move(k)) {}
};

static std::vector<uint16_t> seq(std::initializer_list<Keys> parts)
{
    std::vector<uint16_t> all;
    for (const Keys &p : parts) all.insert(all.end(), p.K.begin(), p.K.end());
    return all;
}

// The parentheses select the vector constructor for n copies of key; braces would mean a list of
// elements.
static Keys repeat(uint16_t key, int n) { return Keys(std::vector<uint16_t>(size_t(n), key)); }

// Runs editline() on this thread while the player's thread feeds it the keys. The keys must end
// with one that closes the editor, or the player ends the whole process after ten seconds. If the
// editor returns too early, steps are left over and finish() is not 0.
static std::string edit(const std::string &initial, const std::vector<uint16_t> &keys)
{
    FakeUser user;
    for (uint16_t k : keys) user.key(k);
    user.start();
    std::string result = editline(initial, "Prompt", 0, 7, 15, 4);
    EXPECT_EQ(user.finish(), 0u);
    return result;
}

// Every key of the editor.  A "#" typed last shows where the cursor stood.
TEST_F(Entry, EditlineKeys)
{
    const std::string a80(80, 'a'), a71(71, 'a'), a70(70, 'a');
    struct Case {
        const char *Name;
        std::string Initial;
        std::vector<uint16_t> Keys;
        std::string Expected;
    };
    // Cursor columns count from 1. "hi" leaves the cursor at 3, two Rights take it to 5, and the
    // "#" is padded with two blanks. A hundred Rights stop at 93; one Left gives 92, so 91 blanks
    // come before the "#". At 93 itself the "#" is refused and no padding is kept.
    const Case cases[] = {
        {"typing", "", seq({"abc", {K_ENTER}}), "abc"},
        {"Home", "hello", seq({{K_HOME}, "#", {K_ENTER}}), "#hello"},
        {"Left", "hello", seq({{K_LEFT, K_LEFT}, "#", {K_ENTER}}), "hel#lo"},
        {"Left at 1", "hello", seq({{K_HOME, K_LEFT}, "#", {K_ENTER}}), "#hello"},
        {"Right past the end", "hi", seq({{K_RIGHT, K_RIGHT}, "#", {K_ENTER}}), "hi  #"},
        {"Right stops at 93", "", seq({repeat(K_RIGHT, 100), {K_LEFT}, "#", {K_ENTER}}), std::string(91, ' ') + "#"},
        {"nothing typed at 93", "", seq({repeat(K_RIGHT, 100), "#", {K_ENTER}}), ""},
        {"End", "hello", seq({{K_HOME, K_END}, "#", {K_ENTER}}), "hello#"},
        {"80 characters: cursor at 81", a80, seq({"#", {K_ENTER}}), a80 + "#"},
        {"80 characters: End goes to 75", a80, seq({{K_HOME, K_END}, "#", {K_ENTER}}), std::string(74, 'a') + "#" + std::string(6, 'a')},
        {"End at the end does nothing", a80, seq({{K_END}, "#", {K_ENTER}}), a80 + "#"},
        {"Del", "hello", seq({{K_HOME, K_DEL}, {K_ENTER}}), "ello"},
        {"Del past the end", "hello", seq({{K_DEL, K_RIGHT, K_DEL}, {K_ENTER}}), "hello"},
        {"Backspace", "hello", seq({{K_BS}, {K_ENTER}}), "hell"},
        {"Backspace at 1", "hello", seq({{K_HOME, K_BS}, "#", {K_ENTER}}), "#hello"},
        {"Backspace past the end moves", "hi", seq({{K_RIGHT, K_RIGHT, K_BS}, "#", {K_ENTER}}), "hi #"},
        {"Tab inserts four blanks", "ab", seq({{K_HOME, K_TAB}, "#", {K_ENTER}}), "    #ab"},
        {"Tab in overwrite moves", "abcdefgh", seq({{K_HOME, K_INS, K_TAB}, "#", {K_ENTER}}), "abcd#fgh"},
        {"Tab at 71", a70, seq({{K_TAB}, "#", {K_ENTER}}), a70 + "    #"},
        {"Tab at 72 does nothing", a71, seq({{K_TAB}, "#", {K_ENTER}}), a71 + "#"},
        {"overwrite", "hello", seq({{K_HOME, K_INS}, "XY", {K_ENTER}}), "XYllo"},
        {"overwrite at the end extends", "hi", seq({{K_INS}, "abc", {K_ENTER}}), "hiabc"},
        {"Ins twice is insert", "hello", seq({{K_HOME, K_INS, K_INS}, "X", {K_ENTER}}), "Xhello"},
        {"other extended keys", "hi", seq({{K_F1, K_UP}, "#", {K_ENTER}}), "hi#"},
        {"Esc", "keep me", seq({"more", {K_ESC}}), ""},
    };
    for (const Case &c : cases) EXPECT_EQ(edit(c.Initial, c.Keys), c.Expected) << c.Name;
}

TEST_F(Entry, EditlineDiscardsKeysTypedBeforeAndRestores)
{
    starfield();
    std::vector<uint8_t> before = screen();
    // This key is in the buffer before the editor starts. If it were not discarded the result
    // would be "zok". The player holds back its first step until the buffer is empty.
    biosputkey('z');
    EXPECT_EQ(edit("", seq({"ok", {K_ENTER}})), "ok");
    EXPECT_EQ(screen(), before);
}

// A prompt wider than the box (a deep directory before the command line's
// ">") is cut at the box, so Esc leaves the screen as it was.
TEST_F(Entry, ALongPromptStaysInsideTheBox)
{
    starfield();
    std::vector<uint8_t> before = screen();
    // Each round adds 9 characters to the first 3, so the loop ends after 22 rounds at 201, and
    // the ">" makes 202.
    std::string prompt = "C:\\";
    while (prompt.size() < 200) prompt += "LONGNAME\\";
    prompt += ">";
    FakeUser user;
    user.type("dir");
    user.key(K_ESC);
    user.start();
    EXPECT_EQ(editline("", prompt, 14, 7, 15, 4), "");
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(screen(), before);
}

// The cursor cell: cursorbg with the character in cursorfg when inserting,
// the two swapped when overwriting.
TEST_F(Entry, CursorColours)
{
    // -1 is no colour, so a check that never ran cannot pass for a correct one.
    int insertcell = -1, overwritecell = -1;
    FakeUser user;
    // After "ab" the cursor is at column 3, which puts the sample at virtual x 10 * 3 + 21 = 51.
    // The cell's background is expected there: 4 when inserting, 15 once Ins has swapped the two.
    user.check([&] { insertcell = pixel(scalex(10 * 3 + 21), scaley(448)); });
    user.key(K_INS);
    user.check([&] { overwritecell = pixel(scalex(10 * 3 + 21), scaley(448)); });
    user.key(K_ENTER);
    user.start();
    EXPECT_EQ(editline("ab", "Prompt", 0, 7, 15, 4), "ab");
    // finish() joins the player's thread, which wrote both cells, so they may be read only after
    // it.
    user.finish();
    EXPECT_EQ(insertcell, 4);
    EXPECT_EQ(overwritecell, 15);
}

// A password shows a row of asterisks exactly like a text of asterisks
// would, and the real text comes back.
TEST_F(Entry, PasswordIsMasked)
{
    std::vector<uint8_t> masked, stars;
    {
        FakeUser user;
        user.type("abc");
        user.check([&] { masked = screen(); });
        user.key(K_ENTER);
        user.start();
        EXPECT_EQ(askpassword("Password"), "abc");
        user.finish();
    }
    {
        FakeUser user;
        user.check([&] { stars = screen(); });
        user.key(K_ENTER);
        user.start();
        // The asterisks are given as initial text, which leaves the cursor where three typed
        // characters would, so the two pictures can match to the pixel.
        EXPECT_EQ(editline("***", "Password", Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 4), "***");
        user.finish();
    }
    // Two pictures that were never taken would be equal too, so the comparison below needs this
    // first.
    ASSERT_FALSE(masked.empty());
    EXPECT_EQ(masked, stars);
}

TEST_F(Entry, AsklineStartsEmpty)
{
    FakeUser user;
    user.type("name");
    user.key(K_ENTER);
    user.start();
    EXPECT_EQ(askline("Macro name (1-8 letters)..."), "name");
    user.finish();
}

// ---- the keypad ----

static VPoint padkey(const char *label)
{
    // The labels run row by row, three to a row, with keys 50 units wide and high from (425, 425).
    // "8" has index 7, so column 1 and row 2, and its centre is (500, 550).
    static const char *const labels[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "OK"};
    for (int i = 0; i < 12; i++)
        if (std::string(labels[i]) == label) return {425 + 50 * (i % 3) + 25, 425 + 50 * (i / 3) + 25};
    // An unknown label gives the screen corner, which is off the pad; the mistake shows only as a
    // wrong number later.
    return {0, 0};
}

TEST_F(Entry, NumberpadKeys)
{
    struct Case {
        std::vector<const char *> Keys;
        int Expected;
    };
    // A digit that would take the value past 32767 is dropped and the value stays. After 3276 an 8
    // would make 32768 and is refused, but the following 0 gives 32760. In the same way 9999 takes
    // neither a fifth 9 nor a 1.
    const Case cases[] = {
        {{"OK"}, 0},
        {{"1", "2", "3", "OK"}, 123},
        {{"1", "0", "OK"}, 10},
        {{"5", "C", "7", "OK"}, 7},
        {{"3", "2", "7", "6", "7", "8", "OK"}, 32767},
        {{"9", "9", "9", "9", "9", "1", "OK"}, 9999},
        {{"3", "2", "7", "6", "8", "0", "OK"}, 32760},
    };
    for (const Case &c : cases) {
        FakeUser user;
        user.click(500, 400);   // the display is no key
        user.click(10, 10);
        for (const char *k : c.Keys) user.click(padkey(k).X, padkey(k).Y);
        user.start();
        EXPECT_EQ(asknumber("How many?"), c.Expected);
        EXPECT_EQ(user.finish(), 0u);
        // Each pad key sounds two tones, even a refused digit, and the two stray clicks must add
        // none. tones() empties the queue, so every case counts from zero.
        EXPECT_EQ(tones().size(), 2 * c.Keys.size());
    }
}

// The keyboard presses the same pad keys: digits, C (Backspace, Del, Esc)
// and OK (Enter); other keys do nothing.
TEST_F(Entry, NumberpadTakesTheKeyboard)
{
    struct Case {
        std::vector<uint16_t> Keys;
        int Expected;
    };
    // The second case types 9, clears it with Esc and types 7. The third types 1, clears it with
    // Del, ignores the letter a and takes 3.
    const Case cases[] = {
        {{0x0534, 0x0332, 0x1C0D}, 42},
        {{0x0A39, 0x011B, 0x0837, 0x1C0D}, 7},
        {{0x0231, 0x5300, 0x1E61, 0x0433, 0x1C0D}, 3},
    };
    for (const Case &c : cases) {
        FakeUser user;
        for (uint16_t k : c.Keys) user.key(k);
        user.start();
        EXPECT_EQ(asknumber("How many?"), c.Expected);
        EXPECT_EQ(user.finish(), 0u);
    }
}

TEST_F(Entry, NumberpadShowsTheValueAndRestores)
{
    starfield();
    std::vector<uint8_t> before = screen();
    int yellow = -1;
    FakeUser user;
    user.click(padkey("8").X, padkey("8").Y);
    // Counts yellow pixels in the display area while the pad waits, after the 8 has been clicked.
    // The test asks only for more than 5, so it does not depend on the exact shape of the digit.
    user.check([&] {
        yellow = 0;
        for (int y = scaley(380); y <= scaley(420); y++)
            for (int x = scalex(430); x <= scalex(570); x++) yellow += pixel(x, y) == YELLOW;
    });
    user.click(padkey("OK").X, padkey("OK").Y);
    user.start();
    // The prompt reaches beyond the pad, so the screen comparison also covers what lies beside the
    // keys. With false as the last argument no tone may be queued.
    EXPECT_EQ(numberpad("A very long prompt that is wider than the keypad", 0, 7, false), 8);
    user.finish();
    EXPECT_GT(yellow, 5);
    EXPECT_TRUE(tones().empty());
    EXPECT_EQ(screen(), before);
}

// ---- the colour picker ----

TEST_F(Entry, ColorpickSwatchesAndCancel)
{
    const std::string prompt = "Menu text colour";
    Lines[0] = prompt;
    Lines[17] = "Cancel";
    int w = 0;
    for (const std::string &t : {prompt, std::string("Cancel")})
        w = std::max(w, graftextwidth(t, TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, 1, 1, 1, 1, 1));
    w += 10;
    // The box has 18 rows of 40 units centred on 500, so y is 500 - 360 = 140. The centre of row r
    // is y + 40 * r + 20, which is 480 for row 8.
    int x = 500 - w / 2, y = 500 - (40 * 17 + 40) / 2;
    struct Case {
        int Row;
        int Expected;
    };
    // Row 0 is the prompt, so a colour is its row less one, and row 17 is Cancel with -1.
    const Case cases[] = {{1, 0}, {2, 1}, {16, 15}, {17, -1}};
    for (const Case &c : cases) {
        starfield();
        std::vector<uint8_t> before = screen();
        int swatch = -1;
        FakeUser user;
        user.check([&] { swatch = vpixel(x + w / 2, y + 40 * 8 + 20); });
        // This click must leave the picker open; if it closed it, the steps of the next click
        // would be left over and finish() would not return 0.
        user.click(x + w / 2, y + 20);   // the prompt band
        user.click(x + w / 2, y + 40 * c.Row + 20);
        user.start();
        EXPECT_EQ(askcolor(prompt), c.Expected) << "row " << c.Row;
        EXPECT_EQ(user.finish(), 0u);
        EXPECT_EQ(swatch, 7) << "row 8 shows colour 7";
        EXPECT_EQ(screen(), before);
        EXPECT_EQ(Lines[17], "Cancel");
        EXPECT_EQ(Lines[5], "");
    }
    // Esc is Cancel; other keys do nothing.
    starfield();
    std::vector<uint8_t> before = screen();
    FakeUser user;
    // If this letter ended the picker, the Esc step would be left over.
    user.key(0x1E61);
    user.key(0x011B);
    user.start();
    EXPECT_EQ(askcolor(prompt), -1);
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(screen(), before);
}

}  // namespace
