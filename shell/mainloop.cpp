// The main loop: one click at a time, from the mouse or a macro, handed to
// the part of the screen it hit; and the idle wait that keeps the keyboard,
// the blanker, the clock and the scheduler served between clicks.
#include <algorithm>

#include "apps/appsmenu.h"
#include "base/chain.h"
#include "base/sched.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/click.h"
#include "commands/follow.h"
#include "commands/keyboard.h"
#include "commands/modes.h"
#include "commands/utilsmenu.h"
#include "gui/blank.h"
#include "gui/mouse.h"
#include "help/helpmenu.h"
#include "macros/editor.h"
#include "macros/macromenu.h"
#include "macros/records.h"
#include "pc.h"
#include "setup/setupmenu.h"
#include "shell/quit.h"
#include "shell/shell.h"
#include "shell/typecommand.h"
#include "windows/mainbar.h"

// ---- the idle wait ----

static int32_t secondsnow()
{
    PcTime t = gettime();
    return int32_t(t.Hour) * 3600 + t.Minute * 60 + t.Second;
}

int IdleButtons;

struct IdleTimer {
    int32_t Since;   // seconds since midnight of the last movement or blanking
    int X, Y;        // the pointer then
};

static void restarttimer(IdleTimer &t, const MouseState &m)
{
    t.Since = secondsnow();
    t.X = m.X;
    t.Y = m.Y;
}

// Seconds since the timer started; a time of day below the start means
// midnight has passed, so the delay runs on across it instead of waiting
// for the next pointer movement.
int32_t idleseconds(int32_t since, int32_t now)
{
    int32_t elapsed = now - since;
    return elapsed < 0 ? elapsed + 86400 : elapsed;
}

static int32_t idleseconds(const IdleTimer &t) { return idleseconds(t.Since, secondsnow()); }

static void updateclock()
{
    PcTime t = gettime();
    if (t.Second == ClockTime.Second) return;
    PcDate d = getdate();
    hidepointer();
    if (d.Day == ClockDate.Day) drawclock();
    else drawdate();
    showpointer();
}

// A key of the keyboard's map, read and acted on: true with the click it
// stands for.  Any other key opens the command line with what was typed.
static bool servekey(const MouseState &m, KeyClick &c)
{
    uint16_t key = biospeekkey();
    if (key == 0 || !keyisours(key, highlightshown())) {
        typecommand();
        return false;
    }
    biosreadkey();
    return keyaction(key, m.X, m.Y, c) == KEYS_CLICK || keypending(c);
}

// A click of the keys or the wheel is acted on with the mouse at rest
// (gui/mouse.h: mousestill).
static bool ClickOwed;

static VPoint owedclick(const KeyClick &c)
{
    IdleButtons = c.Button;
    ClickOwed = true;
    return {c.X, c.Y};
}

VPoint idlewait()
{
    // A scroll the keys or the wheel still owe comes first, as the clicks
    // of a macro do: nothing the user does comes in between.
    KeyClick owed;
    if (keypending(owed)) return owedclick(owed);
    IdleTimer timer;
    // The wait starts now: the first look at the mouse may already sleep
    // (a still pointer idles the program), and time passing in that sleep
    // counts towards the blanker's delay.
    int32_t started = secondsnow();
    MouseState m = readmouse();
    restarttimer(timer, m);
    timer.Since = started;
    showpointer();
    while (m.Buttons == 0) {
        if (keypressed()) {
            hidepointer();
            bool click = servekey(m, owed);
            restarttimer(timer, m);
            if (click) return owedclick(owed);
            showpointer();
        }
        // A delay of 0 would blank again the moment the user came back,
        // for ever: the shortest delay is one second.
        if (AutoBlank && idleseconds(timer) >= std::max<int32_t>(BlankDelay, 1)) {
            hidepointer();
            blankscreen();
            waitrelease();
            takewheel();   // turned to wake the screen, not to scroll
            showpointer();
            restarttimer(timer, readmouse());
        }
        updateclock();
        schedpoll();
        if (changeswaiting()) {
            hidepointer();
            followchanges(false);
            showpointer();
        }
        m = readmouse();
        if (m.X != timer.X || m.Y != timer.Y) restarttimer(timer, m);
        if (int notches = takewheel()) {
            VPoint at = wheelpoint();
            keywheel(notches, at.X, at.Y);
            restarttimer(timer, m);
            if (m.Buttons == 0 && keypending(owed)) {
                hidepointer();
                return owedclick(owed);
            }
        }
    }
    hidepointer();
    IdleButtons = m.Buttons;
    return {m.X, m.Y};
}

// ---- the dispatch ----

struct ClickArea {
    int X1, Y1, X2, Y2;
    int Area;
};

// In test order: the main menubar left to right (a point on a shared edge
// goes to the left button), then the mode row; the rest is the windows'.
static const ClickArea Areas[] = {
    {0, 0, 100, 50, AREA_APPS},     {100, 0, 200, 50, AREA_UTILS}, {200, 0, 300, 50, AREA_MACROS},
    {300, 0, 400, 50, AREA_SETUP},  {400, 0, 500, 50, AREA_HELP},  {500, 0, 600, 50, AREA_QUIT},
    {0, 950, 1000, 1000, AREA_MODES},
};

int clickarea(int x, int y)
{
    for (const ClickArea &a : Areas)
        if (inbox(x, y, a.X1, a.Y1, a.X2, a.Y2)) return a.Area;
    return AREA_WINDOWS;
}

bool dispatchclick(int x, int y, int button)
{
    switch (clickarea(x, y)) {
    case AREA_APPS: appsmenu(); break;
    case AREA_UTILS: utilsmenu(); break;
    case AREA_MACROS: macrosmenu(); break;
    case AREA_SETUP: setupmenu(); break;
    case AREA_HELP: helpmenu(); break;
    case AREA_QUIT: return quitmenu();
    case AREA_MODES: modeselect(x, y); break;
    default:
        if (ViewLayout == LAYOUT_FOUR) clickfour(x, y, button);
        else if (ViewLayout == LAYOUT_ONE) clickone(x, y, button);
        else if (ViewLayout == LAYOUT_TWO) clicktwo(x, y, button);
        break;   // any other layout ignores the click
    }
    return false;
}

// The click is recorded before the test of the macro button, and is then
// dispatched like any other (a click at x = 600 also reaches Quit).
void recordclick(int x, int y, int button)
{
    writeclick(x, y, button);
    if (!MacroRecording || !inbox(x, y, 600, 0, 650, 50)) return;
    MacroRecording = false;
    drawmainbar();
    savesettings();
}

// The next click: from the macro editor, the macro being played back, or
// the mouse.  False when there is none to act on in this pass.  Played
// clicks come as fast as the shell takes them: no clock, blanker or keys
// in between.
static bool nextclick(int &x, int &y, int &button)
{
    if (MacroEditing) {
        // the editor's own popup takes real clicks; the click it hands on is played
        bool act = !macroeditor(x, y, button);
        ClickPlayed = true;
        return act;
    }
    if (MacroPlaying) {
        ClickPlayed = true;
        if (!readclick(x, y, button)) {
            ClickOwed = true;   // a played click is made without the mouse, as the keys' are
            return true;
        }
        if (MacroPlaying) {
            MacroPlaying = false;
            drawmainbar();
            savesettings();
        }
        ClickPlayed = false;
        return false;
    }
    ClickPlayed = false;
    VPoint p = idlewait();
    x = p.X;
    y = p.Y;
    button = IdleButtons;
    return true;
}

void mainloop()
{
    flushkeys();
    utilsreopen(ReopenMenu);
    ReopenMenu = 0;
    for (;;) {
        int x, y, button;
        if (!nextclick(x, y, button)) continue;
        if (MacroRecording) recordclick(x, y, button);
        mousestill(ClickOwed);
        ClickOwed = false;
        bool quit = dispatchclick(x, y, button);
        mousestill(false);
        if (quit) return;
        keysafterclick();
    }
}
