// The mouse driver (int 33h) as the Microsoft driver behaves: the pointer
// starts hidden (show counter -1), show counts up to 0 (visible), hide counts
// down without limit; positions are pixels kept inside the ranges.  The
// machine moves MouseX/MouseY and MouseButtons; the pointer itself is drawn
// by the machine while the counter is 0.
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
    r.bx = uint16_t(b & 7);
    r.cx = uint16_t(x);
    r.dx = uint16_t(y);
    if (x == LastX && y == LastY && b == LastButtons) {
        pcidle();
    } else {
        LastX = x, LastY = y, LastButtons = b;
        pcbusy();
    }
}

bool pcmouseunseen()
{
    const SharedState *s = pcshared();
    return LastButtons >= 0 && s->MouseInstalled &&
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
        videochanged();
        r.ax = 0xFFFF;
        r.bx = 3;
        return;
    case 0x0021:
        if (!installed) return;   // no driver: ax stays 0021h
        resetdriver(s);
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
    }
}
