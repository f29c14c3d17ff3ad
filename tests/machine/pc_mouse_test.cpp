// The mouse driver functions, as the shell calls them through int 33h.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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

// The wheel extension: off until a program asks (function 0011h), then
// reported in BH of 0003h as a signed count that starts again after each
// read; a count beyond a byte is reported over several reads.
TEST_F(Mouse, WheelIsReportedWithTheButtonsOnceAskedFor)
{
    SharedState *s = pcshared();
    s->MouseButtons = 1;
    s->MouseWheel = 3;
    EXPECT_EQ(call(3).bx, 1) << "a program that never asked sees no wheel";
    MouseRegs r = call(0x0011);
    EXPECT_EQ(r.ax, 0x574D);
    EXPECT_EQ(r.cx & 1, 1);
    EXPECT_EQ(s->MouseWheel, 0) << "notches from before the program asked are not its";
    struct Step {
        int Turned;     // notches the machine adds before the read
        int Reported;   // BH of that read
    };
    const Step steps[] = {{2, 2}, {0, 0}, {-3, -3}, {200, 127}, {0, 73}, {-130, -128}, {0, -2}, {0, 0}};
    for (const Step &st : steps) {
        s->MouseWheel += st.Turned;
        r = call(3);
        EXPECT_EQ(mousewheel(r), st.Reported) << "after turning " << st.Turned;
        EXPECT_EQ(r.bx & 0xFF, 1) << "the buttons stay in BL";
    }
    s->MouseWheel = 4;
    call(0);
    EXPECT_EQ(s->MouseWheel, 0);
    s->MouseWheel = 4;
    EXPECT_EQ(call(3).bx, 1) << "a reset turns the wheel off";
    s->MouseButtons = 0;
    s->MouseWheel = 0;
}

// A poll that finds a turned wheel is a poll that found something: the
// program is busy, not waiting.
TEST_F(Mouse, ATurnedWheelIsNewInput)
{
    SharedState *s = pcshared();
    call(0x0011);
    call(3);
    call(3);
    EXPECT_FALSE(pcmouseunseen());
    s->MouseWheel = 1;
    EXPECT_TRUE(pcmouseunseen());
    call(3);
    EXPECT_FALSE(pcmouseunseen());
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

// "Press any key" waits for a key or a click.  A helper thread plays the
// user: each change of the buttons is an input event, and it waits until
// the wait has read the buttons since (MouseReadSeq reached the event)
// before the next, so the order is fixed whatever the timing.
namespace {

struct PauseCase {
    const char *Name;
    int HeldAtStart;          // buttons down when the wait begins
    std::vector<int> Steps;   // the buttons after each change
    int Expected;             // what the wait returns: -1 for a click, else the key
};

void awaitread(uint32_t seq)
{
    while (int32_t(std::atomic_ref<uint32_t>(pcshared()->MouseReadSeq).load() - seq) < 0) std::this_thread::yield();
}

void setbuttons(int b)
{
    std::atomic_ref<int32_t>(pcshared()->MouseButtons).store(b);
    pcinputevent();
    awaitread(std::atomic_ref<uint32_t>(pcshared()->InputSeq).load());
}

}  // namespace

TEST_F(Mouse, APauseEndsWithAClickOrAKeyButNotWithAHeldButtonLetGo)
{
    const PauseCase cases[] = {
        {"a click", 0, {1, 0}, -1},
        {"the right button's click", 0, {2, 0}, -1},
        {"a held button let go, then a key", 1, {0}, 'x'},
        {"a held button let go and clicked again", 1, {0, 1, 0}, -1},
        {"a press not yet let go, then a key", 0, {1}, 'x'},
    };
    for (const PauseCase &c : cases) {
        pcshared()->MouseButtons = c.HeldAtStart;
        std::thread user([&] {
            pcinputevent();
            awaitread(std::atomic_ref<uint32_t>(pcshared()->InputSeq).load());   // the wait has begun
            for (int b : c.Steps) setbuttons(b);
            if (c.Expected != -1) biosputkey(uint16_t(0x2D00 | c.Expected));
        });
        int got = biosreadkeyorclick();
        user.join();
        EXPECT_EQ(got == -1 ? -1 : got & 0xFF, c.Expected) << c.Name;
        pcshared()->MouseButtons = 0;
        call(3);   // read as let go: no unread change left for the tests after this one
        while (keyinbuffer()) biosreadkey();
    }
}
