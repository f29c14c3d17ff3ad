// Window keys as BIOS keys, and the speaker's square wave.
#include <SDL.h>
#include <gtest/gtest.h>

#include "machine.h"

namespace {

// Checks, inside the test process, how window keys turn into BIOS key words and how queued tones
// turn into samples. The key table is plain input and output for windowkey. The speaker test
// depends on order: tones wait in a queue, and successive speakersamples calls carry on from the
// sound left by the one before, so the queue is emptied first.
TEST(WindowKeys, ExtendedAndModifiedKeys)
{
    struct Case {
        SDL_Keycode Key;
        int Mod;
        // Scan code in the high byte, character in the low one: Ctrl-C is 0x2E03. Zero means that
        // windowkey gives no key, as for plain or shifted letters and Shift itself.
        uint16_t Bios;
    };
    const Case cases[] = {
        {SDLK_UP, 0, 0x4800},        {SDLK_DOWN, 0, 0x5000},      {SDLK_LEFT, 0, 0x4B00},
        {SDLK_RIGHT, 0, 0x4D00},     {SDLK_HOME, 0, 0x4700},      {SDLK_END, 0, 0x4F00},
        {SDLK_PAGEUP, 0, 0x4900},    {SDLK_PAGEDOWN, 0, 0x5100},  {SDLK_INSERT, 0, 0x5200},
        {SDLK_DELETE, 0, 0x5300},    {SDLK_F1, 0, 0x3B00},        {SDLK_F10, 0, 0x4400},
        {SDLK_F11, 0, 0x8500},       {SDLK_F1, KMOD_LSHIFT, 0x5400}, {SDLK_F1, KMOD_LCTRL, 0x5E00},
        {SDLK_F1, KMOD_LALT, 0x6800}, {SDLK_RETURN, 0, 0x1C0D},   {SDLK_KP_ENTER, 0, 0x1C0D},
        {SDLK_ESCAPE, 0, 0x011B},    {SDLK_BACKSPACE, 0, 0x0E08}, {SDLK_TAB, 0, 0x0F09},
        {SDLK_TAB, KMOD_LSHIFT, 0x0F00}, {SDLK_d, KMOD_LALT, 0x2000}, {SDLK_x, KMOD_RALT, 0x2D00},
        {SDLK_c, KMOD_LCTRL, 0x2E03}, {SDLK_LEFT, KMOD_LCTRL, 0x7300}, {SDLK_1, KMOD_LALT, 0x7800},
        {SDLK_0, KMOD_LALT, 0x8100}, {SDLK_KP_8, 0, 0x4800},       // keypad without Num Lock
        {SDLK_a, 0, 0},              {SDLK_a, KMOD_LSHIFT, 0},    {SDLK_LSHIFT, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(windowkey(c.Key, c.Mod), c.Bios) << SDL_GetKeyName(c.Key) << " mod " << c.Mod;
}

void drain()
{
    ToneRecord t;
    while (pcnexttone(t)) {
    }
}

int nonzero(const std::vector<int16_t> &v)
{
    int n = 0;
    for (int16_t x : v) n += x != 0;
    return n;
}

TEST(Speaker, TonesBecomeASquareWaveOfTheirLength)
{
    drain();
    std::vector<int16_t> out(SPEAKER_RATE);
    speakersamples(out.data(), 1000);   // nothing queued: silence
    EXPECT_EQ(nonzero(std::vector<int16_t>(out.begin(), out.begin() + 1000)), 0);

    tone(1000, 2);   // 2 ms: 88 samples
    speakersamples(out.data(), 1000);
    EXPECT_EQ(nonzero(std::vector<int16_t>(out.begin(), out.begin() + 1000)), 88);
    // Together with the count above this places the tone: the 88 sounding samples are the first
    // ones, and the other 912 are silent.
    for (int i = 0; i < 88; i++) ASSERT_TRUE(out[size_t(i)] == 2500 || out[size_t(i)] == -2500);

    sound(1000);     // until nosound: a second of it has 2000 edges
    speakersamples(out.data(), SPEAKER_RATE);
    int edges = 0;
    for (size_t i = 1; i < out.size(); i++) edges += (out[i] > 0) != (out[i - 1] > 0);
    // 1000 periods with two edges each; the margin allows for a period cut at either end of the
    // buffer.
    EXPECT_NEAR(edges, 2000, 4);
    nosound();
    speakersamples(out.data(), 1000);
    EXPECT_EQ(out[10], 0);
    EXPECT_EQ(out[999], 0);
}

} // namespace
