#include "fakeuser.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "gui/mouse.h"
#include "pc.h"

static std::atomic_ref<uint32_t> word(uint32_t &w) { return std::atomic_ref<uint32_t>(w); }

static int topixel(int v, int max, int limit)
{
    int p = 0;
    while (p < limit && p * 1000 / max < v) p++;
    return p;
}

int fakepixelx(int vx) { return topixel(vx, 639, 638); }
int fakepixely(int vy) { return topixel(vy, 479, 478); }

void FakeUser::type(const std::string &text)
{
    for (char c : text) key(uint16_t(uint8_t(c)));
}

// The program is waiting when it has seen the latest event and sits in the
// idle wait.
// A press must also have been read by the mouse driver: a program may poll
// the keyboard while a button is down, and that poll alone does not see it.
static uint32_t PressSeq;

// Likewise a key must have been taken: a program that polls the mouse and
// the keyboard in turn may have looked at the mouse last.
static bool programwaits(SharedState *s)
{
    uint32_t in = word(s->InputSeq).load();
    if (int32_t(word(s->MouseReadSeq).load() - PressSeq) < 0) return false;
    if (keyinbuffer()) return false;
    return word(s->IdleSeq).load() == in && word(s->IdleWaiting).load() == 1;
}

static bool waitidle(FakeUser &u, SharedState *s)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int calm = 0;
    while (!u.Stop) {
        // Two looks in a row, so a poll between two pieces of work is not
        // taken for the wait.
        calm = programwaits(s) ? calm + 1 : 0;
        if (calm >= 3) return true;
        if (std::chrono::steady_clock::now() > limit) {
            std::fprintf(stderr, "fake user: the program did not wait for step %zu\n", u.Played.load());
            _exit(3);
        }
        usleep(500);
    }
    return false;
}

static void setmouse(SharedState *s, int px, int py, int buttons)
{
    std::atomic_ref<int32_t>(s->MouseX).store(px);
    std::atomic_ref<int32_t>(s->MouseY).store(py);
    std::atomic_ref<int32_t>(s->MouseButtons).store(buttons);
    pcinputevent();
}

static void play(FakeUser *u)
{
    SharedState *s = pcshared();
    PressSeq = word(s->MouseReadSeq).load();
    for (const FakeStep &step : u->Steps) {
        if (!waitidle(*u, s)) return;
        switch (step.Kind) {
        case FakeStep::MOVE:
            setmouse(s, fakepixelx(step.X), fakepixely(step.Y), s->MouseButtons);
            break;
        case FakeStep::PRESS:
            setmouse(s, fakepixelx(step.X), fakepixely(step.Y), step.Buttons);
            PressSeq = word(s->InputSeq).load();
            break;
        case FakeStep::RELEASE:
            setmouse(s, s->MouseX, s->MouseY, 0);
            break;
        case FakeStep::KEY:
            biosputkey(step.Key);
            break;
        case FakeStep::CHECK:
            step.Check();
            break;
        }
        u->Played++;
    }
    // Every step is played: a program that still waits now waits for ever.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!u->Stop) {
        if (std::chrono::steady_clock::now() > limit) {
            std::fprintf(stderr, "fake user: still waiting after the last step\n");
            _exit(4);
        }
        usleep(1000);
    }
}

void FakeUser::start()
{
    Stop = false;
    Played = 0;
    Player = std::thread(play, this);
}

size_t FakeUser::finish()
{
    Stop = true;
    if (Player.joinable()) Player.join();
    SharedState *s = pcshared();
    setmouse(s, s->MouseX, s->MouseY, 0);
    return Steps.size() - Played;
}

FakeUser::~FakeUser() { finish(); }
