// The mouse driver functions, as the shell calls them through int 33h.
#include <gtest/gtest.h>

#include "pc.h"

namespace {

MouseRegs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    MouseRegs r{ax, bx, cx, dx};
    mouseint(r);
    return r;
}

class Mouse : public testing::Test {
  protected:
    void SetUp() override
    {
        pcshared()->MouseInstalled = 1;
        call(0);
    }
};

TEST_F(Mouse, ResetAnswersPresenceAndHidesThePointer)
{
    pcshared()->PointerLevel = 0;
    MouseRegs r = call(0x0000);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 3);
    EXPECT_EQ(pcshared()->PointerLevel, -1);
    r = call(0x0021);
    EXPECT_EQ(r.ax, 0xFFFF);
}

TEST_F(Mouse, ShowCounterStopsAtZeroHideGoesBelow)
{
    struct Step {
        uint16_t Fn;
        int Level;
    };
    const Step steps[] = {{1, 0}, {1, 0}, {2, -1}, {2, -2}, {1, -1}, {1, 0}, {2, -1}};
    for (const Step &s : steps) {
        call(s.Fn);
        EXPECT_EQ(pcshared()->PointerLevel, s.Level) << "after function " << s.Fn;
    }
}

TEST_F(Mouse, PositionAndButtons)
{
    pcshared()->MouseButtons = 5;
    call(4, 0, 100, 200);
    MouseRegs r = call(3);
    EXPECT_EQ(r.bx, 5);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 200);
    pcshared()->MouseButtons = 0;
}

TEST_F(Mouse, RangesClampPositionAndSetPosition)
{
    struct Case {
        int MinX, MaxX, MinY, MaxY;   // as passed in cx, dx
        int SetX, SetY;
        int X, Y;                     // where the pointer ends up
    };
    const Case cases[] = {
        {0, 638, 0, 478, 639, 479, 638, 478},   // the shell's ranges
        {0, 638, 0, 478, -5, -7, 0, 0},
        {100, 200, 50, 60, 10, 300, 100, 60},
        {200, 100, 60, 50, 150, 55, 150, 55},   // ends swapped
        {0, 5000, 0, 5000, 700, 600, 639, 479}, // beyond the screen
    };
    for (const Case &c : cases) {
        call(7, 0, uint16_t(c.MinX), uint16_t(c.MaxX));
        call(8, 0, uint16_t(c.MinY), uint16_t(c.MaxY));
        call(4, 0, uint16_t(c.SetX), uint16_t(c.SetY));
        MouseRegs r = call(3);
        EXPECT_EQ(r.cx, c.X) << c.MinX << ".." << c.MaxX;
        EXPECT_EQ(r.dx, c.Y) << c.MinY << ".." << c.MaxY;
    }
}

TEST_F(Mouse, NarrowingTheRangeMovesThePointerInside)
{
    call(4, 0, 600, 400);
    call(7, 0, 0, 100);
    call(8, 0, 0, 100);
    MouseRegs r = call(3);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 100);
}

TEST_F(Mouse, ReadingTheButtonsRecordsTheInputSeenAsOf)
{
    SharedState *s = pcshared();
    pcinputevent();
    uint32_t seq = s->InputSeq;
    call(3);
    EXPECT_EQ(s->MouseReadSeq, seq);
}

TEST_F(Mouse, AbsentDriver)
{
    pcshared()->MouseInstalled = 0;
    EXPECT_EQ(call(0x0000).ax, 0);
    EXPECT_EQ(call(0x0021).ax, 0x0021);
    int level = pcshared()->PointerLevel;
    call(1);
    EXPECT_EQ(pcshared()->PointerLevel, level);
    pcshared()->MouseInstalled = 1;
}

} // namespace
