// The machine's picture of the screen: text cells through the 8 x 16 font
// with blink and cursor, the pointer drawn over the picture only, the
// indexed PNG, and the command line.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

#include "e2e.h"
#include "fonts.h"
#include "machine.h"

namespace {

// Checks in the test process how the shared screen state becomes a picture of colour numbers, how
// that picture is saved as a PNG, and how arguments and environment become options. The picture
// tests set the shared state by hand, call renderscreen and then, for the pointer, drawpointer on
// the result. That state outlives a test, so blink, pointer and video mode are put back where a
// test changed them. The option tests feed parseoptions a hand-made argument list.
struct TextCase {
    const char *Name;
    uint8_t Attr;
    bool BlinkOn, BlinkPhase;
    uint8_t Fg, Bg;   // what a set and a clear glyph pixel show
};

// Attribute 0xC2 is foreground 2 with a high half of 0xC. With blink off all four bits are
// background, 12; with blink on the top bit means blinking and 4 is left as background. In the
// hidden phase the glyph takes the background colour, so both are 4.
const TextCase TextCases[] = {
    {"plain", 0x1E, false, true, 14, 1},
    {"bright background when blink is off", 0xC2, false, false, 2, 12},
    {"blinking text in its visible phase", 0xC2, true, true, 2, 4},
    {"blinking text in its hidden phase", 0xC2, true, false, 4, 4},
    {"no blink bit: phase does not matter", 0x42, true, false, 2, 4},
};

TEST(Picture, TextCellsAttributesAndBlink)
{
    SharedState *s = pcshared();
    auto pic = std::make_unique<Picture>();
    for (const TextCase &c : TextCases) {
        setvideomode(MODE_TEXT);
        s->CursorShown = 0;
        s->BlinkOn = c.BlinkOn;
        // Character in the low byte, attribute in the high one: 'A' with 0x1E is 0x1E41. The cell
        // is column 7 of row 5, so its pixels are x 56 to 63 and y 80 to 95.
        s->TextCells[5 * TEXT_COLS + 7] = uint16_t('A' | c.Attr << 8);
        renderscreen(s, c.BlinkPhase, true, *pic);
        EXPECT_EQ(pic->Width, 640);
        EXPECT_EQ(pic->Height, 400);
        int wrong = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 8; x++) {
                uint8_t want = (font8x16['A'][y] & (0x80 >> x)) ? c.Fg : c.Bg;
                if (pic->Index[(5 * 16 + y) * SCREEN_W + 7 * 8 + x] != want) wrong++;
            }
        EXPECT_EQ(wrong, 0) << c.Name;
    }
    s->BlinkOn = 0;
}

TEST(Picture, CursorRowsInItsPhaseOnly)
{
    SharedState *s = pcshared();
    auto pic = std::make_unique<Picture>();
    setvideomode(MODE_TEXT);
    textattr(0x07);
    // gotoxy counts from 1, the cells of the picture from 0.
    gotoxy(3, 2);   // cell 2,1
    s->CursorShown = 1;
    // Glyph rows within the cell, both ends included: 14 and 15 are its bottom two rows.
    s->CursorStart = 14;
    s->CursorEnd = 15;
    renderscreen(s, true, true, *pic);
    for (int y = 0; y < 16; y++)
        EXPECT_EQ(pic->Index[(16 + y) * SCREEN_W + 2 * 8 + 3], y >= 14 ? 7 : 0) << y;
    // The third argument is the cursor's phase, apart from the text blink phase in the second.
    renderscreen(s, true, false, *pic);
    EXPECT_EQ(pic->Index[(16 + 15) * SCREEN_W + 2 * 8 + 3], 0);
    s->CursorShown = 0;
    // The phase is the visible one again, so the cursor is missing here only because CursorShown
    // is 0.
    renderscreen(s, true, true, *pic);
    EXPECT_EQ(pic->Index[(16 + 15) * SCREEN_W + 2 * 8 + 3], 0);
}

TEST(Picture, PointerIsDrawnOverThePictureNeverIntoVram)
{
    SharedState *s = pcshared();
    auto pic = std::make_unique<Picture>();
    setvideomode(MODE_VGAHI);
    // Colour 3 is neither the arrow's black nor its white, so a pixel tells whether the pointer
    // was drawn there.
    std::memset(s->Vram, 3, sizeof s->Vram);
    s->MouseX = 100, s->MouseY = 50;
    s->PointerLevel = 0;
    renderscreen(s, true, true, *pic);
    drawpointer(s, *pic);
    EXPECT_EQ(pic->Index[50 * SCREEN_W + 100], 0);        // the tip: its black edge
    EXPECT_EQ(pic->Index[55 * SCREEN_W + 102], 15);       // inside: white
    EXPECT_EQ(pic->Index[50 * SCREEN_W + 109], 3);        // beside it: the picture
    EXPECT_EQ(s->Vram[50 * SCREEN_W + 100], 3);
    s->PointerLevel = -1;                                 // hidden: nothing drawn
    // The picture still holds the arrow from the last draw, so it has to be rendered anew before
    // its absence means anything.
    renderscreen(s, true, true, *pic);
    drawpointer(s, *pic);
    EXPECT_EQ(pic->Index[50 * SCREEN_W + 100], 3);
    // at the screen's corner the arrow is cut off, not wrapped
    s->PointerLevel = 0;
    // Two columns and two rows are left for the arrow here. If it were not cut off, its third
    // pixel across on row 478 would be index 478 * 640 + 640, which is the first pixel of row 479.
    s->MouseX = 638, s->MouseY = 478;
    renderscreen(s, true, true, *pic);
    drawpointer(s, *pic);
    EXPECT_EQ(pic->Index[478 * SCREEN_W + 638], 0);
    EXPECT_EQ(pic->Index[479 * SCREEN_W + 0], 3);
    s->PointerLevel = -1;
    setvideomode(MODE_TEXT);
}

TEST(Picture, SnapshotIsAnIndexedPngOfTheSixteenColours)
{
    std::string dir = e2emakedir();
    auto pic = std::make_unique<Picture>();
    pic->Width = 640;
    pic->Height = 480;
    // 640 is a multiple of 16, so the colour depends on the column alone: column 5 is colour 5 and
    // column 639 is colour 15.
    for (int i = 0; i < SCREEN_W * SCREEN_H; i++) pic->Index[i] = uint8_t(i % 16);
    std::string error;
    ASSERT_TRUE(writesnapshot(dir + "/p.png", *pic, error)) << error;
    E2eImage img = e2ereadpng(dir + "/p.png");
    ASSERT_TRUE(img.Ok) << img.Error;
    EXPECT_TRUE(img.Indexed);
    EXPECT_EQ(img.Width, 640);
    EXPECT_EQ(img.Height, 480);
    ASSERT_EQ(img.Palette.size(), 48u);
    EXPECT_EQ(img.Palette[3 * 14 + 0], 0xFF);   // yellow
    EXPECT_EQ(img.Palette[3 * 14 + 2], 0x55);
    // The green byte of entry 6. Brown is the odd one of the dark colours, with its green at half
    // strength, so a palette made by plain bit rules would fail here.
    EXPECT_EQ(img.Palette[3 * 6 + 1], 0x55);    // brown
    EXPECT_EQ(e2epixel(img, 5, 0), 5);
    EXPECT_EQ(e2epixel(img, 639, 479), (479 * 640 + 639) % 16);
    EXPECT_FALSE(writesnapshot(dir + "/missing/p.png", *pic, error));
    EXPECT_NE(error.find("cannot write snapshot"), std::string::npos);
    e2eremovedir(dir);
}

struct OptionCase {
    std::vector<const char *> Args;
    bool Ok;
    // The whole message, compared for equality, and looked at only when Ok is false.
    const char *Error;
};

TEST(Options, CommandLine)
{
    const OptionCase cases[] = {
        {{"--headless", "--mute", "--scale", "3", "--fullscreen"}, true, ""},
        {{"--machine", "/m", "--drive", "D=/data,ro", "-c", "dir", "-c", "EXIT"}, true, ""},
        {{"--exec", "/bin/prog", "--headless", "-c"}, true, ""},   // the rest is the program's
        {{"--scale", "17"}, false, "--scale needs a whole number 1..16"},
        {{"--scale"}, false, "option --scale needs a value"},
        {{"--drive", "D"}, false, "--drive needs X=PATH, not D"},
        {{"--idle-timeout", "0"}, false, "--idle-timeout needs a number of seconds"},
        {{"--bogus"}, false, "unknown option --bogus"},
    };
    for (const OptionCase &c : cases) {
        // The first entry stands for the program's name, as in main's argv; the options begin at
        // the second.
        std::vector<char *> argv = {const_cast<char *>("ventrix")};
        for (const char *a : c.Args) argv.push_back(const_cast<char *>(a));
        MachineOptions o;
        bool help;
        std::string error;
        EXPECT_EQ(parseoptions(int(argv.size()), argv.data(), o, help, error), c.Ok) << c.Args[0];
        if (!c.Ok) {
            EXPECT_EQ(error, c.Error);
        }
    }
    std::vector<char *> argv = {const_cast<char *>("ventrix"), const_cast<char *>("--machine"),
                                const_cast<char *>("/m"), const_cast<char *>("-c"),
                                const_cast<char *>("dir"), const_cast<char *>("--exec"),
                                const_cast<char *>("/bin/prog"), const_cast<char *>("-c")};
    MachineOptions o;
    bool help;
    std::string error;
    ASSERT_TRUE(parseoptions(int(argv.size()), argv.data(), o, help, error));
    EXPECT_EQ(o.MachineDir, "/m");
    EXPECT_EQ(o.Commands, std::vector<std::string>{"dir"});
    // The same "-c" means two things: before --exec it introduces a command for the machine, after
    // the program's path it is an argument of the program and needs no value.
    EXPECT_EQ(o.Exec, (std::vector<std::string>{"/bin/prog", "-c"}));
}

TEST(Options, MachineFolderDefaultsToTheXdgDataHome)
{
    // The last argument lets setenv replace a value already in the environment, so the result does
    // not hang on who runs the test.
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(defaultmachinedir(), "/xdg/data/ventrix");
    setenv("XDG_DATA_HOME", "relative", 1);   // not absolute: ignored, as the XDG rules say
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(defaultmachinedir(), "/home/u/.local/share/ventrix");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultmachinedir(), "/home/u/.local/share/ventrix");
}

} // namespace
