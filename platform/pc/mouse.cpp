// The mouse driver (int 33h) as the Microsoft driver behaves: the pointer
// starts hidden (show counter -1), show counts up to 0 (visible), hide counts
// down without limit; positions are pixels kept inside the ranges.  The
// machine moves MouseX/MouseY and MouseButtons; the pointer itself is drawn
// by the machine while the counter is 0.
//
// The wheel follows the wheel extension of the DOS mouse drivers of the
// time: function 0011h answers AX = 574Dh ("WM") with CX bit 0 set and from
// then on function 0003h reports in BH the notches turned since the last
// call (signed, positive towards the user: down a list), taking away what it
// reported.  A program that never asks sees BH = 0, as with any old driver,
// and a reset clears the count and turns the reporting off again.
#include <algorithm>
#include <atomic>

#include "pc.h"


static void clampposition(SharedState *s)
{
    sharedword(s->MouseX).store(std::clamp(s->MouseX, s->MouseMinX, s->MouseMaxX));
    sharedword(s->MouseY).store(std::clamp(s->MouseY, s->MouseMinY, s->MouseMaxY));
}

static void resetdriver(SharedState *s)
{
    s->MouseMinX = 0;
    s->MouseMaxX = SCREEN_W - 1;
    s->MouseMinY = 0;
    s->MouseMaxY = SCREEN_H - 1;
    sharedword(s->MouseX).store(SCREEN_W / 2);
    sharedword(s->MouseY).store(SCREEN_H / 2);
    sharedword(s->PointerLevel).store(-1);
    sharedword(s->MouseWheel).store(0);
}

static bool WheelOn;   // this program has asked for the wheel (function 0011h)

// The notches to report now, at most what BH holds; the rest stays counted.
static int takewheel(SharedState *s)
{
    if (!WheelOn) return 0;
    int32_t have = sharedword(s->MouseWheel).load(std::memory_order_acquire);
    for (;;) {
        int32_t take = std::clamp(have, -128, 127);
        if (take == 0) return 0;
        if (sharedword(s->MouseWheel).compare_exchange_weak(have, have - take, std::memory_order_acq_rel))
            return take;
    }
}

// What the last position call of this program returned, to tell a poll that
// found something new from one that found nothing.
static int32_t LastX = -1, LastY = -1, LastButtons = -1;

static void readposition(SharedState *s, MouseRegs &r)
{
    pcpollbegin();
    uint32_t seen = std::atomic_ref<uint32_t>(s->InputSeq).load(std::memory_order_acquire);
    int32_t x = sharedword(s->MouseX).load(std::memory_order_acquire);
    int32_t y = sharedword(s->MouseY).load(std::memory_order_acquire);
    int32_t b = sharedword(s->MouseButtons).load(std::memory_order_acquire);
    std::atomic_ref<uint32_t>(s->MouseReadSeq).store(seen, std::memory_order_release);
    int wheel = takewheel(s);
    r.bx = uint16_t((b & 7) | (uint8_t(int8_t(wheel)) << 8));
    r.cx = uint16_t(x);
    r.dx = uint16_t(y);
    if (x == LastX && y == LastY && b == LastButtons && wheel == 0) {
        pcidle();
    } else {
        LastX = x, LastY = y, LastButtons = b;
        pcbusy();
    }
}

bool pcmouseunseen()
{
    const SharedState *s = pcshared();
    if (!s->MouseInstalled) return false;
    if (WheelOn && std::atomic_ref<const int32_t>(s->MouseWheel).load(std::memory_order_acquire) != 0)
        return true;
    return LastButtons >= 0 &&
           std::atomic_ref<const int32_t>(s->MouseButtons).load(std::memory_order_acquire) != LastButtons;
}

// A range call with the ends swapped is taken the right way round, as the
// driver does.
static void setrange(int32_t &lo, int32_t &hi, int a, int b, int size)
{
    if (a > b) std::swap(a, b);
    lo = std::clamp(a, 0, size - 1);
    hi = std::clamp(b, 0, size - 1);
}

void mouseint(MouseRegs &r)
{
    SharedState *s = pcshared();
    bool installed = s->MouseInstalled != 0;
    switch (r.ax) {
    case 0x0000:
        if (!installed) {
            r.ax = 0;
            return;
        }
        resetdriver(s);
        WheelOn = false;
        videochanged();
        r.ax = 0xFFFF;
        r.bx = 3;
        return;
    case 0x0021:
        if (!installed) return;   // no driver: ax stays 0021h
        resetdriver(s);
        WheelOn = false;
        videochanged();
        r.ax = 0xFFFF;
        r.bx = 3;
        return;
    }
    if (!installed) return;
    switch (r.ax) {
    case 0x0001:
        if (s->PointerLevel < 0) sharedword(s->PointerLevel).fetch_add(1);
        videochanged();
        break;
    case 0x0002:
        sharedword(s->PointerLevel).fetch_sub(1);
        videochanged();
        break;
    case 0x0003:
        readposition(s, r);
        break;
    case 0x0004:
        sharedword(s->MouseX).store(int16_t(r.cx));
        sharedword(s->MouseY).store(int16_t(r.dx));
        clampposition(s);
        videochanged();
        break;
    case 0x0007:
        setrange(s->MouseMinX, s->MouseMaxX, int16_t(r.cx), int16_t(r.dx), SCREEN_W);
        clampposition(s);
        break;
    case 0x0008:
        setrange(s->MouseMinY, s->MouseMaxY, int16_t(r.cx), int16_t(r.dx), SCREEN_H);
        clampposition(s);
        break;
    case 0x0011:
        WheelOn = true;
        sharedword(s->MouseWheel).store(0);   // notches from before the program asked are not its
        r.ax = 0x574D;
        r.cx = 1;
        break;
    }
}
