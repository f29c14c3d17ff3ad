// The BIOS keyboard buffer: what a DOS program writes through a data
// selector appears to the key reading calls, in order, with the ring's wrap
// and its one-place-free rule.
#include <gtest/gtest.h>

#include "pc.h"

namespace {

// Empties the buffer by moving the head to the tail at the given place.
void resetbuffer(uint16_t place)
{
    SharedState *s = pcshared();
    *reinterpret_cast<uint16_t *>(s->RealMem + BDA_KBD_HEAD) = place;
    *reinterpret_cast<uint16_t *>(s->RealMem + BDA_KBD_TAIL) = place;
}

// Writes one key the way a program stuffs the buffer: through a selector for
// the first 64 KB, tail word at 0040:001C, wrapping after 003Dh.
void stuffkey(uint8_t ch, uint8_t scan)
{
    uint16_t sel = allocselector();
    ASSERT_NE(sel, 0);
    ASSERT_TRUE(setselectorbase(sel, 0));
    ASSERT_TRUE(setselectorlimit(sel, 0xFFFF));
    uint16_t tail = selpeekw(sel, 0x41C);
    ASSERT_TRUE(selpokeb(sel, 0x400 + tail, ch));
    ASSERT_TRUE(selpokeb(sel, 0x400 + tail + 1, scan));
    tail += 2;
    if (tail > 0x3D) tail = 0x1E;
    ASSERT_TRUE(selpokew(sel, 0x41C, tail));
    ASSERT_TRUE(freeselector(sel));
}

struct StuffCase {
    const char *Name;
    uint16_t Start;      // where head and tail stand before
    const char *Text;    // keys stuffed, followed by Enter
};

const StuffCase StuffCases[] = {
    {"from the first place", 0x1E, "chaining"},
    {"wrapping after 003D", 0x36, "chaining"},
    {"starting on the last place", 0x3C, "dir"},
    {"fourteen keys and Enter fill all fifteen", 0x1E, "abcdefghijklmn"},
};

class StuffTest : public testing::TestWithParam<StuffCase> {};

TEST_P(StuffTest, KeysWrittenThroughASelectorAreReadInOrder)
{
    const StuffCase &c = GetParam();
    resetbuffer(c.Start);
    for (const char *p = c.Text; *p; p++) stuffkey(uint8_t(*p), 47);
    stuffkey(13, 47);
    for (const char *p = c.Text; *p; p++) {
        ASSERT_TRUE(keypressed());
        EXPECT_EQ(readkey(), *p);
    }
    ASSERT_TRUE(keypressed());
    EXPECT_EQ(biosreadkey(), (47 << 8) | 13);
    EXPECT_FALSE(keypressed());
}

INSTANTIATE_TEST_SUITE_P(Keyboard, StuffTest, testing::ValuesIn(StuffCases),
                         [](const auto &info) {
                             std::string n;
                             for (const char *p = info.param.Name; *p; p++)
                                 n += isalnum(uint8_t(*p)) ? *p : '_';
                             return n;
                         });

TEST(Keyboard, FullBufferRefusesTheSixteenthKey)
{
    for (uint16_t start : {0x1E, 0x2A, 0x3C}) {
        resetbuffer(start);
        for (int i = 0; i < 15; i++) EXPECT_TRUE(biosputkey(uint16_t(0x1E00 | ('a' + i)))) << i;
        EXPECT_FALSE(biosputkey(0x1E00 | 'z'));
        for (int i = 0; i < 15; i++) EXPECT_EQ(readkey(), 'a' + i);
        EXPECT_FALSE(keypressed());
        EXPECT_TRUE(biosputkey(0x1E00 | 'z'));   // room again
        EXPECT_EQ(readkey(), 'z');
    }
}

TEST(Keyboard, ExtendedKeysReadAsZeroThenScanCode)
{
    resetbuffer(0x1E);
    ASSERT_TRUE(biosputkey(SC_UP << 8));
    ASSERT_TRUE(biosputkey(SC_F12 << 8));
    ASSERT_TRUE(biosputkey(0x2000));   // Alt+D
    ASSERT_TRUE(biosputkey(0x011B));   // Esc
    EXPECT_EQ(biospeekkey(), SC_UP << 8);
    EXPECT_EQ(readkey(), 0);
    EXPECT_EQ(readkey(), SC_UP);
    EXPECT_EQ(readkey(), 0);
    EXPECT_EQ(readkey(), SC_F12);
    EXPECT_EQ(readkey(), 0);
    EXPECT_EQ(readkey(), 0x20);
    EXPECT_EQ(readkey(), 27);
    EXPECT_EQ(biospeekkey(), 0);
}

// A head or tail word that a program has spoiled must not make the reader
// index outside the buffer.
TEST(Keyboard, SpoiledPointersStayInsideTheBuffer)
{
    resetbuffer(0x1E);
    *reinterpret_cast<uint16_t *>(pcshared()->RealMem + BDA_KBD_TAIL) = 0xFFF1;
    EXPECT_FALSE(keypressed());
    EXPECT_TRUE(biosputkey(0x1E61));
    EXPECT_EQ(readkey(), 'a');
}

TEST(Selector, AccessIsBoundedByLimitAndBlock)
{
    uint16_t sel = allocselector();
    ASSERT_NE(sel, 0);
    ASSERT_TRUE(setselectorbase(sel, 0x400));
    ASSERT_TRUE(setselectorlimit(sel, 0xFF));
    EXPECT_TRUE(selpokeb(sel, 0xFF, 0x5A));
    EXPECT_EQ(pcshared()->RealMem[0x4FF], 0x5A);
    EXPECT_EQ(selpeekb(sel, 0xFF), 0x5A);
    EXPECT_FALSE(selpokeb(sel, 0x100, 1));    // one past the limit
    EXPECT_FALSE(selpokew(sel, 0xFF, 1));     // the word's second byte is past it
    EXPECT_TRUE(selpokew(sel, 0x11, 0xBEEF)); // odd addresses work bytewise
    EXPECT_EQ(selpeekw(sel, 0x11), 0xBEEF);
    EXPECT_EQ(selpeekw(sel, 0x100), 0);
    ASSERT_TRUE(setselectorbase(sel, 0xFF00));
    ASSERT_TRUE(setselectorlimit(sel, 0xFFFF));
    EXPECT_TRUE(selpokeb(sel, 0xFF, 1));       // last byte of the block
    EXPECT_FALSE(selpokeb(sel, 0x100, 1));     // beyond the 64 KB block
    EXPECT_FALSE(setselectorbase(sel, 0x10000));
    EXPECT_TRUE(freeselector(sel));
    EXPECT_FALSE(freeselector(sel));
    EXPECT_FALSE(selpokeb(sel, 0, 1));         // freed
    EXPECT_FALSE(setselectorlimit(0x1234, 10));
}

TEST(Selector, RunsOutAndComesBack)
{
    std::vector<uint16_t> got;
    for (uint16_t s; (s = allocselector()) != 0;) got.push_back(s);
    EXPECT_GE(got.size(), 4u);
    EXPECT_TRUE(freeselector(got[1]));
    EXPECT_EQ(allocselector(), got[1]);
    for (uint16_t s : got) freeselector(s);
}

} // namespace
