// Waiting for input.  Programs poll, as DOS programs do; a poll that finds
// nothing new lands here and sleeps on a futex on InputSeq until the machine
// delivers the next event or a few milliseconds pass.  The script player
// reads IdleSeq and IdleWaiting to know that a program has seen every event
// and is waiting again.
//
// A program that has polled in vain for a quarter second sleeps until the
// next event or the next second of the machine's clock, whichever comes
// first: what an idle program does by itself (a clock face, a blanker, a
// scheduler) changes only from one second to the next, so it wakes about
// once a second instead of fifty times.  While a mouse button is held the
// sleep stays short, since a held button repeats (a scroll arrow) on its
// own timing, and a loop that also waits on something the futex cannot
// see (a host program's output) asks for the short sleep itself.
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "pc.h"

enum {
    IDLE_SLEEP_US = 5000,       // longest wait for an event
    IDLE_LONG_SLEEP_US = 20000, // the same once a program has polled in vain a while
    IDLE_LONG_AFTER_US = 250000,
    IDLE_LOOP_GAP_US = 1000,    // polls closer than this are a polling loop
    IDLE_SECOND_MARGIN_US = 1000,   // wake this much past the second, never just before it
};

enum { WATCH_EVERY = 256 };   // idle waits between looks at the machine

static uint32_t PollSeq;
static unsigned IdleCount;
static bool PollSeqValid;
static int64_t LastIdleEndUs = INT64_MIN / 2;
static int64_t StreakStartUs = -1;   // when this run of vain polls began
static int64_t UnseenSinceUs = -1;   // when input this poll did not look at was first found
static int64_t LastDelayEndUs = INT64_MIN / 2;
static bool LastPollVain;            // the latest poll found nothing
// Polls after a sleep to the next second that do not sleep again: a loop
// that polls the keys and the mouse and then looks at the clock must get
// round to the clock before it sleeps through the next second.
static int AfterSecondPolls;
enum { AFTER_SECOND_POLLS = 3 };

enum { DELAY_PACED_US = 50000 };   // a program that delayed this recently paces itself

enum { UNSEEN_GRACE_US = 250000 };

// Polls that do not sleep while input waits that they did not look at: the
// next poll of the program's loop (the keyboard after the mouse) takes it
// at once.  A poll that slept here would hold a key typed during the
// keyboard poll's sleep for a whole sleep; a loop that never reads that
// device sleeps again after these few polls.
enum { UNSEEN_QUICK_POLLS = 8 };
static unsigned UnseenPolls;
static uint32_t UnseenSeq;

// Keys in the buffer, or buttons the program has not read: input that a poll
// of the other device did not look at.
static bool inputunseen()
{
    return keyinbuffer() || pcmouseunseen();
}

static int64_t nowus()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

static uint32_t IdleSleeps;   // sleeps entered, for pcidlesleeps

static std::atomic_ref<uint32_t> word(uint32_t &w) { return sharedword(w); }

void pcpollbegin()
{
    PollSeq = word(pcshared()->InputSeq).load(std::memory_order_acquire);
    PollSeqValid = true;
}

// A program whose machine has gone (killed, crashed) would poll for ever:
// it ends instead.
static void watchmachine(SharedState *s, bool now)
{
    if ((++IdleCount % WATCH_EVERY != 0 && !now) || pcstandalone() || s->MachinePid == 0) return;
    if (kill(pid_t(s->MachinePid), 0) != 0 && errno == ESRCH) _exit(1);
}

// Microseconds to the next second of the machine's clock, a little past it.
static long untilnextsecond()
{
    int64_t ms = pcclockms() % 1000;
    if (ms < 0) ms += 1000;
    return long((1000 - ms) * 1000 + IDLE_SECOND_MARGIN_US);
}

// A program that polls once after real work (a copy loop that looks for Esc
// between files) is not held up; only a poll that follows the last one
// closely, i.e. a program that has nothing to do but poll, sleeps.
static void idlewait(bool brief)
{
    SharedState *s = pcshared();
    uint32_t seq = PollSeqValid ? PollSeq : word(s->InputSeq).load(std::memory_order_acquire);
    PollSeqValid = false;
    int64_t now = nowus();
    bool held = std::atomic_ref<int32_t>(s->MouseButtons).load(std::memory_order_acquire) != 0;
    bool longwait = !brief && !held && StreakStartUs >= 0 && now - StreakStartUs > IDLE_LONG_AFTER_US;
    bool roundtoclock = longwait && AfterSecondPolls > 0;
    if (roundtoclock) AfterSecondPolls--;
    if (!longwait) AfterSecondPolls = 0;
    // a long sleep looks at the machine each time: a gone machine is noticed within a second
    watchmachine(s, longwait);
    // A mouse poll does not see a waiting key (nor a key poll a pressed
    // button): the program is not yet waiting while the other poll of its
    // loop has that to find.  A program that keeps polling without taking it
    // (a dialog that only wants the mouse) is waiting after a quarter second.
    bool unseen = inputunseen();
    if (!unseen) {
        UnseenSinceUs = -1;
    } else if (UnseenSinceUs < 0) {
        UnseenSinceUs = now;
    }
    if (!unseen || seq != UnseenSeq) UnseenPolls = 0;
    UnseenSeq = seq;
    bool quick = unseen && UnseenPolls < UNSEEN_QUICK_POLLS;
    if (quick) UnseenPolls++;
    bool seen = UnseenSinceUs < 0 || now - UnseenSinceUs > UNSEEN_GRACE_US;
    word(s->IdleSeq).store(seen ? seq : seq - 1, std::memory_order_release);
    if (seen) word(s->IdleCount).fetch_add(1, std::memory_order_acq_rel);
    bool paced = now - LastDelayEndUs < DELAY_PACED_US;
    if (now - LastIdleEndUs < IDLE_LOOP_GAP_US && !paced) {
        // An event ends the sleep at once, so a longer sleep costs nothing but
        // the program's own clock work (a clock face, a blanker): after a
        // quarter second of vain polls it sleeps longer and wakes less often.
        if (StreakStartUs < 0) StreakStartUs = now;
        long sleepus = now - StreakStartUs > IDLE_LONG_AFTER_US ? IDLE_LONG_SLEEP_US : IDLE_SLEEP_US;
        if (longwait) sleepus = untilnextsecond();
        if (!roundtoclock && !quick) {
            IdleSleeps++;
            word(s->IdleWaiting).store(1, std::memory_order_release);
            if (word(s->InputSeq).load(std::memory_order_acquire) == seq) {
                timespec ts = {sleepus / 1000000, (sleepus % 1000000) * 1000L};
                syscall(SYS_futex, &s->InputSeq, FUTEX_WAIT, seq, &ts, nullptr, 0);
            }
            word(s->IdleWaiting).store(0, std::memory_order_release);
        }
        if (word(s->InputSeq).load(std::memory_order_acquire) != seq) {
            StreakStartUs = -1;
            AfterSecondPolls = 0;
        } else if (longwait && !roundtoclock) {
            AfterSecondPolls = AFTER_SECOND_POLLS;
        }
    }
    // A poll after real work does not sleep; the streak of vain polls goes
    // on, so a loop that redraws its clock between polls still sleeps long.
    LastIdleEndUs = nowus();
    LastPollVain = true;
}

void pcidle() { idlewait(false); }
uint32_t pcidlesleeps() { return IdleSleeps; }
void pcidlebrief() { idlewait(true); }

void pcbusy()
{
    PollSeqValid = false;
    StreakStartUs = -1;
    AfterSecondPolls = 0;
    LastPollVain = false;
    if (!pcshared()) return;
    word(pcshared()->IdleWaiting).store(0, std::memory_order_release);
}

// A loop that polls and then delays (a title screen waiting ten seconds for
// a key or a click) paces itself: its polls do not sleep, so it keeps the
// time it means to, and the delay itself is its idle wait, during which the
// script player may play the next step.
void delay(int ms)
{
    if (ms <= 0) return;
    SharedState *s = pcshared();
    bool polling = LastPollVain && nowus() - LastIdleEndUs < IDLE_LOOP_GAP_US;
    if (polling) word(s->IdleWaiting).store(1, std::memory_order_release);
    timespec ts = {ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
    if (polling) word(s->IdleWaiting).store(0, std::memory_order_release);
    LastDelayEndUs = nowus();
}

void pcinputevent()
{
    SharedState *s = pcshared();
    word(s->InputSeq).fetch_add(1, std::memory_order_acq_rel);
    syscall(SYS_futex, &s->InputSeq, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// The machine wakes on SIGCHLD to look at its programs and the block; one
// sent by a program is the same "look now" (its default is to be ignored).
void pcwakemachine()
{
    SharedState *s = pcshared();
    if (!pcstandalone() && s->MachinePid != 0) kill(pid_t(s->MachinePid), SIGCHLD);
}
