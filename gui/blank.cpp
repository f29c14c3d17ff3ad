// The screen blanker.  The saved screen comes back exactly as it was: the
// blanker draws nothing of the main screen itself, so it needs no layer
// above the toolkit; only the scheduler's poll is reached through a hook.
#include "gui/blank.h"

#include <cstdlib>

#include "base/settings.h"
#include "gui/draw.h"
#include "gui/hooks.h"
#include "gui/mouse.h"
#include "gui/passgate.h"
#include "gui/screensave.h"
#include "pc.h"

enum { JUMP_MS = 3000 };   // the name button moves on this often

static void drawsky()
{
    starfield();
    int bx = 1 + std::rand() % 830, by = 1 + std::rand() % 930;
    button150(bx + 10, by + 10, Colors[CS_MENUTEXT], Colors[CS_MENUS], "Ventrix v1.0", false);
}

// At the start and after a wrong password: nothing typed, nothing held,
// and the pointer's place as the one to compare with.  The keys go first:
// a poll that finds nothing lets the machine take the program for waiting,
// and a key that comes during it is the user's next wake-up, not a stale
// one.  For the same reason the screen is complete before the first poll.
static MouseState settle()
{
    flushkeys();
    MouseState m = readmouse();
    if (m.Buttons != 0) {
        waitrelease();
        m = readmouse();
    }
    return m;
}

// The user has come back: true once the password (if any) is given.
static bool letin(int buttons)
{
    if (BlankPassword.empty()) return true;
    flushkeys();   // the key that woke the screen is no part of the password
    if (buttons != 0) waitrelease();
    return passwordgate(BlankPassword);
}

// The wait polls the mouse driver, which sleeps while nothing happens
// (until the next event or the next second of the clock), so a blanked
// screen costs next to nothing; the button moves by the machine's clock, so
// the picture changes every three seconds however often the loop wakes.
void blankscreen()
{
    AreaSave save;
    areasave(save, 0, 0, 1000, 1000, HomeDir + "blank");
    drawsky();
    int64_t drawn = pcclockms();
    MouseState at = settle();
    int woke = 0;   // the buttons that woke it
    for (;;) {
        if (GuiHooks.SchedPoll) GuiHooks.SchedPoll();   // a due job runs now
        MouseState m = readmouse();
        if (m.Buttons != 0 || keyinbuffer() || m.X != at.X || m.Y != at.Y) {
            woke = m.Buttons;
            if (letin(m.Buttons)) break;
            at = settle();   // the password box put back the sky it covered
            continue;
        }
        int64_t now = pcclockms();
        if (now - drawn >= JUMP_MS || now < drawn) {
            drawsky();
            drawn = now;
        }
    }
    arearestore(save);
    flushkeys();
    // Woken by a move or a key, no button is down: no poll comes between the
    // screen put back and what the caller draws next (a menu shown again),
    // so nothing takes the half-done screen for one waiting for input.
    if (woke != 0 || !BlankPassword.empty()) waitrelease();
}
