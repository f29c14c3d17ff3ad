// The mouse driver (int 33h) in virtual units, the waits and the hit tests.
#include "gui/mouse.h"

#include <algorithm>

#include "graphics.h"
#include "pc.h"

bool ClickPlayed;

// Wheel notches the driver reported and nobody has taken yet, with the
// pointer where the last of them was read.  The driver hands out notches
// with every position call, so each call must keep them here, whoever made
// it, or a scroll loop's look at the buttons would eat them.
static int WheelNotches;
static int WheelX, WheelY;

// A click the keyboard or the wheel made is acted on with the mouse at
// rest: its handler's looks at the buttons (a held scroll arrow, a held
// row, the wait for the release) are answered "released, where it was"
// without asking the driver, so no look counts as the program waiting and
// nothing the user does next is taken for part of that click.  The first
// wait for the user shows the pointer, and that ends it; so does the 64th
// answer, so a loop that waits for a press without showing the pointer
// still gets the real mouse.
static int MouseStill;   // answers left
static uint16_t LastX, LastY;

static MouseRegs mousecall(uint16_t function, uint16_t cx = 0, uint16_t dx = 0)
{
    if (function == 0x0001) MouseStill = 0;
    if (function == 0x0003 && MouseStill > 0) {
        MouseStill--;
        return {0, 0, LastX, LastY};
    }
    MouseRegs r = {function, 0, cx, dx};
    mouseint(r);
    if (function == 0x0003) {
        LastX = r.cx;
        LastY = r.dx;
        int n = mousewheel(r);
        if (n != 0) {
            WheelNotches = std::clamp(WheelNotches + n, -1000, 1000);
            WheelX = r.cx;
            WheelY = r.dx;
        }
        r.bx &= 0x00FF;   // the buttons; the high byte was the wheel
        if (r.bx != 0) ClickPlayed = false;
    }
    return r;
}

bool mousepresent() { return mousecall(0x0021).ax == 0xFFFF; }

void mousereset(bool setranges)
{
    mousecall(0x0000);
    // The wheel extension, where the driver has it: notches come in BH of
    // every position call from now on (a driver without it leaves BH 0).
    mousecall(0x0011);
    WheelNotches = 0;
    if (!setranges) return;
    mousecall(0x0007, 0, uint16_t(getmaxx() - 1));
    mousecall(0x0008, 0, uint16_t(getmaxy() - 1));
}

void showpointer() { mousecall(0x0001); }
void hidepointer() { mousecall(0x0002); }
int rawmousex() { return mousecall(0x0003).cx; }
int rawmousey() { return mousecall(0x0003).dx; }
int mousebuttons() { return mousecall(0x0003).bx; }
void setpointer(int px, int py) { mousecall(0x0004, uint16_t(px), uint16_t(py)); }

int mousex() { return unscalex(rawmousex()); }
int mousey() { return unscaley(rawmousey()); }

MouseState readmouse()
{
    MouseRegs r = mousecall(0x0003);
    return {unscalex(r.cx), unscaley(r.dx), r.bx};
}

// The driver call idles the program when nothing has changed, so these
// loops cost no processor time while the user does nothing.
void waitrelease()
{
    if (ClickPlayed) return;
    while (mousebuttons() != 0) {
    }
}

// The position is taken from the same driver call that found the button
// down, so it is where the click happened even if the pointer moves on.
VPoint waitclick(bool releasefirst)
{
    if (releasefirst) waitrelease();
    showpointer();
    MouseRegs r;
    do {
        r = mousecall(0x0003);
    } while (r.bx == 0);
    hidepointer();
    WheelNotches = 0;   // turned over a dialog that does not scroll
    return {unscalex(r.cx), unscaley(r.dx)};
}

bool waitclickorkey(VPoint *at, uint16_t *key)
{
    int notches;
    int got;
    do got = waitinput(at, key, &notches);
    while (got == INPUT_WHEEL);
    return got == INPUT_CLICK;
}

int waitinput(VPoint *at, uint16_t *key, int *notches)
{
    waitrelease();
    showpointer();
    for (;;) {
        MouseState m = readmouse();
        if (m.Buttons != 0) {
            hidepointer();
            WheelNotches = 0;
            *at = {m.X, m.Y};
            return INPUT_CLICK;
        }
        if (WheelNotches != 0) {
            hidepointer();
            *at = {unscalex(WheelX), unscaley(WheelY)};
            *notches = takewheel();
            return INPUT_WHEEL;
        }
        if (keypressed()) {
            hidepointer();
            *key = biosreadkey();
            return INPUT_KEY;
        }
    }
}

void mousestill(bool on) { MouseStill = on ? 64 : 0; }

int takewheel()
{
    int n = WheelNotches;
    WheelNotches = 0;
    return n;
}

VPoint wheelpoint() { return {unscalex(WheelX), unscaley(WheelY)}; }

// The look at the buffer (keyinbuffer) does not count as a poll: a flush
// must not mark the program as waiting, or a key that arrives just then (a
// fast typist, a script) would be thrown away with the stale ones.
// biosreadkey takes an extended key whole, so no half of one is left behind.
void flushkeys()
{
    while (keyinbuffer()) biosreadkey();
}

bool inbox(int x, int y, int x1, int y1, int x2, int y2)
{
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool hit150(int x, int y, int bx, int by) { return inbox(x, y, bx, by, bx + 150, by + 50); }
bool hit100(int x, int y, int bx, int by) { return inbox(x, y, bx, by, bx + 100, by + 50); }
bool hit50(int x, int y, int bx, int by) { return inbox(x, y, bx, by, bx + 50, by + 50); }
