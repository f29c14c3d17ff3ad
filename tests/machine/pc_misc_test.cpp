// Clock, speaker queue, heap budget, zeroing the block and the idle wait.
#include <chrono>
#include <cstring>
#include <sys/mman.h>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include <unistd.h>

#include "pc.h"

namespace {

class Clock : public testing::Test {
  protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        pcshared()->ClockOffsetMs = 0;
    }
    void TearDown() override { pcshared()->ClockOffsetMs = 0; }
};

TEST_F(Clock, SplitsMillisecondsIntoDateTimeAndWeekday)
{
    struct Case {
        int64_t Ms;
        PcDate D;
        PcTime T;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 4}, {0, 0, 0, 0}},
        {951782399990, {2000, 2, 28, 1}, {23, 59, 59, 99}},
        {951782400000 + 86400000LL, {2000, 3, 1, 3}, {0, 0, 0, 0}},  // leap day between
        {1704067200123, {2024, 1, 1, 1}, {0, 0, 0, 12}},
        {-1, {1969, 12, 31, 3}, {23, 59, 59, 99}},
    };
    for (const Case &c : cases) {
        PcDate d;
        PcTime t;
        pcsplittime(c.Ms, d, t);
        EXPECT_EQ(d.Year, c.D.Year) << c.Ms;
        EXPECT_EQ(d.Month, c.D.Month) << c.Ms;
        EXPECT_EQ(d.Day, c.D.Day) << c.Ms;
        EXPECT_EQ(d.DayOfWeek, c.D.DayOfWeek) << c.Ms;
        EXPECT_EQ(t.Hour, c.T.Hour) << c.Ms;
        EXPECT_EQ(t.Minute, c.T.Minute) << c.Ms;
        EXPECT_EQ(t.Second, c.T.Second) << c.Ms;
        EXPECT_EQ(t.Hundredths, c.T.Hundredths) << c.Ms;
        EXPECT_EQ(pcjointime(d, t), c.Ms - (c.Ms % 10 + 10) % 10) << c.Ms;
    }
}

TEST_F(Clock, SettingDateAndTimeMovesOnlyTheOffset)
{
    ASSERT_TRUE(setdate(1994, 6, 15));
    ASSERT_TRUE(settime(13, 45, 30, 0));
    int64_t off = pcshared()->ClockOffsetMs;
    EXPECT_NE(off, 0);
    PcDate d = getdate();
    PcTime t = gettime();
    EXPECT_EQ(d.Year, 1994);
    EXPECT_EQ(d.Month, 6);
    EXPECT_EQ(d.Day, 15);
    EXPECT_EQ(d.DayOfWeek, 3);   // a Wednesday
    EXPECT_EQ(t.Hour, 13);
    EXPECT_EQ(t.Minute, 45);
    EXPECT_LE(t.Second, 31);     // at most a second has passed
}

TEST_F(Clock, RefusesInvalidDatesAndTimes)
{
    struct Date {
        int Y, M, D;
    };
    for (Date d : {Date{1979, 12, 31}, Date{2100, 1, 1}, Date{1999, 2, 29}, Date{2000, 13, 1},
                   Date{2000, 0, 1}, Date{2001, 4, 31}, Date{2001, 4, 0}})
        EXPECT_FALSE(setdate(d.Y, d.M, d.D)) << d.Y << "-" << d.M << "-" << d.D;
    EXPECT_TRUE(setdate(2000, 2, 29));
    for (PcTime t : {PcTime{24, 0, 0, 0}, PcTime{0, 60, 0, 0}, PcTime{0, 0, 60, 0},
                     PcTime{0, 0, 0, 100}, PcTime{-1, 0, 0, 0}})
        EXPECT_FALSE(settime(t.Hour, t.Minute, t.Second, t.Hundredths)) << t.Hour;
    EXPECT_TRUE(settime(23, 59, 59, 99));
}

TEST(Speaker, ToneQueuesAndHoldsOnlyForItsLength)
{
    ToneRecord t;
    while (pcnexttone(t)) {
    }
    auto start = std::chrono::steady_clock::now();
    tone(7000, 2);
    auto held = std::chrono::steady_clock::now() - start;
    EXPECT_GE(held, std::chrono::milliseconds(2));
    sound(440);
    nosound();
    ASSERT_TRUE(pcnexttone(t));
    EXPECT_EQ(t.Hz, 7000u);
    EXPECT_EQ(t.Ms, 2u);
    ASSERT_TRUE(pcnexttone(t));
    EXPECT_EQ(t.Hz, 440u);
    EXPECT_EQ(t.Ms, 0u);
    ASSERT_TRUE(pcnexttone(t));
    EXPECT_EQ(t.Hz, 0u);
    EXPECT_FALSE(pcnexttone(t));
}

TEST(Speaker, FullQueueDropsInsteadOfBlocking)
{
    ToneRecord t;
    while (pcnexttone(t)) {
    }
    for (int i = 0; i < TONE_QUEUE + 10; i++) sound(100 + i);
    int n = 0;
    while (pcnexttone(t)) n++;
    EXPECT_EQ(n, TONE_QUEUE);
}

TEST(Heap, BudgetIsCountedAndGivenBack)
{
    pcshared()->HeapBudget = 100000;
    EXPECT_EQ(maxavail(), 100000u);
    EXPECT_TRUE(heapalloc(64500));
    EXPECT_EQ(maxavail(), 35500u);
    EXPECT_FALSE(heapalloc(64500));
    EXPECT_EQ(maxavail(), 35500u);
    heapfree(64500);
    EXPECT_EQ(maxavail(), 100000u);
    heapfree(5);   // more back than taken is ignored
    EXPECT_EQ(maxavail(), 100000u);
    EXPECT_TRUE(heapalloc(100000));
    EXPECT_EQ(maxavail(), 0u);
    pcshared()->HeapBudget = 50000;   // budget lowered below what is taken
    EXPECT_EQ(maxavail(), 0u);
    heapfree(100000);
    pcshared()->HeapBudget = 600 * 1024;
}

// pczero drops the whole pages of a shared block and writes the rest: the
// range reads back as zeros, whatever its ends, and nothing beside it
// changes; in a private block (no file to punch) it writes everything.
TEST(Block, ZeroingClearsExactlyTheRange)
{
    const size_t size = 5 * 4096;
    struct Case {
        size_t From, Length;
    } cases[] = {
        {0, size},            // whole pages only
        {100, 3 * 4096},      // ragged at both ends
        {4096 + 7, 20},       // inside one page
        {4096, 4096 + 1},     // one page and a byte
        {300, 0},             // nothing
    };
    for (bool shared : {true, false}) {
        int fd = shared ? memfd_create("zero-test", 0) : -1;
        if (shared) {
            ASSERT_EQ(ftruncate(fd, size), 0);
        }
        void *m = shared ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                         : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(m, MAP_FAILED);
        auto *b = static_cast<uint8_t *>(m);
        for (const Case &c : cases) {
            std::memset(b, 0xA5, size);
            pczero(b + c.From, c.Length);
            for (size_t i = 0; i < size; i++) {
                bool inside = i >= c.From && i < c.From + c.Length;
                ASSERT_EQ(b[i], inside ? 0 : 0xA5)
                    << (shared ? "shared" : "private") << " block, range " << c.From << "+" << c.Length
                    << ", byte " << i;
            }
        }
        munmap(m, size);
        if (fd >= 0) close(fd);
    }
}

TEST(Idle, PollLoopRecordsTheSeenInputAndWakesOnEvents)
{
    SharedState *s = pcshared();
    pcinputevent();
    EXPECT_FALSE(keypressed());
    EXPECT_FALSE(keypressed());
    EXPECT_EQ(s->IdleSeq, s->InputSeq);
    EXPECT_EQ(s->IdleWaiting, 0u);   // only while it sleeps
    pcinputevent();
    EXPECT_NE(s->IdleSeq, s->InputSeq);
    pcbusy();
    EXPECT_EQ(s->IdleWaiting, 0u);
}

// A poll that looked at the state before an event and records the idleness
// afterwards must not claim to have seen the event.
TEST(Idle, EventBetweenLookAndWaitIsNotCountedAsSeen)
{
    SharedState *s = pcshared();
    pcpollbegin();
    uint32_t before = s->InputSeq;
    pcinputevent();
    pcidle();
    EXPECT_EQ(s->IdleSeq, before);
}

} // namespace

namespace {

MouseRegs mousepoll()
{
    MouseRegs r{3, 0, 0, 0};
    mouseint(r);
    return r;
}

void emptykeys()
{
    SharedState *s = pcshared();
    s->RealMem[BDA_KBD_HEAD] = s->RealMem[BDA_KBD_TAIL];
    s->RealMem[BDA_KBD_HEAD + 1] = s->RealMem[BDA_KBD_TAIL + 1];
}

// A mouse poll that finds nothing while a key waits has not seen the key:
// the program's keyboard poll is still to come.  A program that keeps
// polling only the mouse counts as waiting after a quarter second.
TEST(Idle, MousePollDoesNotClaimAWaitingKey)
{
    SharedState *s = pcshared();
    emptykeys();
    mousepoll();
    ASSERT_TRUE(biosputkey(0x1E61));
    mousepoll();
    mousepoll();
    EXPECT_NE(s->IdleSeq, s->InputSeq);
    auto start = std::chrono::steady_clock::now();
    while (s->IdleSeq != s->InputSeq &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
        mousepoll();
    EXPECT_EQ(s->IdleSeq, s->InputSeq);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(readkey(), 'a');
}

// A loop of a mouse poll and a keyboard poll: a key that arrives while the
// keyboard poll sleeps is in the buffer when the mouse poll comes next.  That
// poll must not sleep: the keyboard poll after it takes the key at once.  A
// loop that never reads the keys sleeps again after a few polls.
TEST(Idle, AKeyWaitingForTheNextPollIsNotSleptOver)
{
    emptykeys();
    pcshared()->MouseButtons = 0;
    for (int i = 0; i < 3; i++) {
        mousepoll();
        keypressed();
    }
    ASSERT_TRUE(biosputkey(0x1E61));
    uint32_t before = pcidlesleeps();
    mousepoll();
    EXPECT_EQ(pcidlesleeps(), before) << "the mouse poll slept with a key waiting";
    EXPECT_TRUE(keypressed());
    EXPECT_EQ(readkey(), 'a');

    ASSERT_TRUE(biosputkey(0x1E61));
    before = pcidlesleeps();
    for (int i = 0; i < 40; i++) mousepoll();
    EXPECT_GT(pcidlesleeps(), before) << "a mouse-only loop never slept";
    EXPECT_EQ(readkey(), 'a');
}

TEST(Idle, KeyPollDoesNotClaimAnUnreadPress)
{
    SharedState *s = pcshared();
    emptykeys();
    s->MouseButtons = 0;
    mousepoll();
    s->MouseButtons = 1;
    pcinputevent();
    EXPECT_FALSE(keypressed());
    EXPECT_NE(s->IdleSeq, s->InputSeq);
    EXPECT_EQ(mousepoll().bx, 1);
    EXPECT_FALSE(keypressed());
    EXPECT_FALSE(keypressed());
    EXPECT_EQ(s->IdleSeq, s->InputSeq);
    s->MouseButtons = 0;
    mousepoll();
}

TEST(Idle, CountsTheWaitsThatSawEverything)
{
    SharedState *s = pcshared();
    emptykeys();
    uint32_t before = s->IdleCount;
    for (int i = 0; i < 3; i++) keypressed();
    EXPECT_EQ(s->IdleCount - before, 3u);
}

} // namespace

namespace {

// A title screen's loop: poll the mouse and the keyboard, then delay 1 ms,
// up to a count.  Its polls must not sleep, or the loop would take many times
// the time it means to; the delay is where it waits.
TEST(Idle, DelayPacedPollLoopKeepsItsTime)
{
    SharedState *s = pcshared();
    s->RealMem[BDA_KBD_HEAD] = s->RealMem[BDA_KBD_TAIL];
    s->RealMem[BDA_KBD_HEAD + 1] = s->RealMem[BDA_KBD_TAIL + 1];
    s->MouseButtons = 0;
    uint32_t before = 0;
    for (int i = 0; i < 500; i++) {
        if (i == 1)
            before = pcidlesleeps();   // from the first delay on, the loop paces itself
        MouseRegs r{3, 0, 0, 0};
        mouseint(r);
        if (keypressed()) break;
        delay(1);
    }
    // With sleeping polls each pass took several times its millisecond.
    EXPECT_EQ(pcidlesleeps() - before, 0u) << "500 passes of 1 ms";
    // The same polls without the delay, once the last delay is long past, are
    // a program that only polls: it sleeps (so the count above means something).
    usleep(60000);
    for (int i = 0; i < 20; i++) {
        MouseRegs r{3, 0, 0, 0};
        mouseint(r);
    }
    EXPECT_GT(pcidlesleeps() - before, 0u);
}

} // namespace
