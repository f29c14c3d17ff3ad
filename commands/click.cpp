// Click dispatch: the rectangles of each layout in the order they are
// tested (the first that holds the point wins; every edge belongs to the
// rectangle) and the scrolling of lists and contents.
#include "commands/click.h"

#include <algorithm>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/winmenus.h"
#include "gui/draw.h"
#include "gui/mouse.h"
#include "pc.h"
#include "windows/layout.h"

// ---- scrolling ----

int scrollstep(int top, int limit, int step)
{
    switch (step) {
    case SCROLL_LINEUP: return top > 0 ? std::max(top - 5, 0) : top;
    case SCROLL_LINEDOWN: return top < limit ? std::min(top + 5, limit) : top;
    case SCROLL_PAGEUP: return std::max(top - 18, 0);
    case SCROLL_PAGEDOWN: return std::max(std::min(top + 18, limit), 0);
    }
    return top;
}

// The line steps redraw only when they move; the page steps always redraw.
static bool scrollmoves(int step, int top, int newtop)
{
    return step == SCROLL_PAGEUP || step == SCROLL_PAGEDOWN || newtop != top;
}

void scrolltree(int slot, int step)
{
    WindowState &w = Windows[treerec(slot)];
    int top = scrollstep(w.Top, w.Count - treevisible(), step);
    if (!scrollmoves(step, w.Top, top))
        return;
    w.Top = (int16_t)top;
    drawtreerows(slot);
}

void scrollfiles(int slot, int step)
{
    WindowState &w = Windows[filerec(slot)];
    int top = scrollstep(w.Top, w.Count - filevisible(slot), step);
    if (!scrollmoves(step, w.Top, top))
        return;
    w.Top = (int16_t)top;
    drawfilerows(slot);
}

void scrollcontents(int slot, int step)
{
    WindowState &w = Windows[filerec(slot)];
    int lines, longest;
    contentsmeasure(slot, &lines, &longest);
    int top = scrollstep(w.Top, lines - 36, step);
    if (!scrollmoves(step, w.Top, top))
        return;
    w.Top = (int16_t)top;
    drawcontentsrows(slot);
}

void scrollcolumns(int slot, int step)
{
    WindowState &w = Windows[filerec(slot)];
    int lines, longest;
    contentsmeasure(slot, &lines, &longest);
    int left = scrollstep(w.HScroll, longest - 45, step);
    if (!scrollmoves(step, w.HScroll, left))
        return;
    w.HScroll = (int16_t)left;
    drawcontentsrows(slot);
}

// ---- what a point hits ----

// The control under a point, found by the same tests in the same order for
// the first press and for every look while the button is held.
enum { HIT_NONE, HIT_MENU, HIT_TREEROW, HIT_FILEROW, HIT_TREE, HIT_FILES, HIT_CONTENTS, HIT_COLUMNS };
struct ClickHit {
    int Kind;
    int Slot;
    int Arg;   // the menubar button, or the scroll step
};
typedef ClickHit (*HitFinder)(int x, int y);

static ClickHit hit(int kind, int slot, int arg) { return {kind, slot, arg}; }
static const ClickHit NOHIT = {HIT_NONE, 0, 0};

// Button b of a menubar whose row starts at (x0, y0).
static bool inwinbutton(int x, int y, int x0, int y0, int b)
{
    return inbox(x, y, x0 + 50 * b, y0, x0 + 50 * b + 50, y0 + 50);
}

// ---- four windows ----

// The menubar buttons and the arrows of slot s.
static ClickHit fourbuttons(int x, int y, int s)
{
    int d = (s - 1) * 450;
    for (int b = WB_DRV; b <= WB_VIEW; b++)
        if (inwinbutton(x, y, 0, 50 + d, b))
            return hit(HIT_MENU, s, b);
    if (inbox(x, y, 950, 100 + d, 1000, 150 + d))
        return hit(HIT_FILES, s, SCROLL_LINEUP);
    if (inbox(x, y, 950, 450 + d, 1000, 500 + d))
        return hit(HIT_FILES, s, SCROLL_LINEDOWN);
    if (inbox(x, y, 450, 100 + d, 500, 150 + d))
        return hit(HIT_TREE, s, SCROLL_LINEUP);
    if (inbox(x, y, 450, 450 + d, 500, 500 + d))
        return hit(HIT_TREE, s, SCROLL_LINEDOWN);
    return NOHIT;
}

static ClickHit fourareas(int x, int y, int s)
{
    int d = (s - 1) * 450;
    if (inbox(x, y, 0, 110 + d, 450, 490 + d))
        return hit(HIT_TREEROW, s, 0);
    if (inbox(x, y, 500, 110 + d, 950, 490 + d))
        return hit(HIT_FILEROW, s, 0);
    return NOHIT;
}

static ClickHit fourtracks(int x, int y, int s)
{
    int d = (s - 1) * 450, t = treethumb(s), f = filethumb(s);
    if (inbox(x, y, 450, 150 + d, 500, 150 + d + t))
        return hit(HIT_TREE, s, SCROLL_PAGEUP);
    if (inbox(x, y, 450, 190 + d + t, 500, 450 + d))
        return hit(HIT_TREE, s, SCROLL_PAGEDOWN);
    if (inbox(x, y, 950, 150 + d, 1000, 150 + d + f))
        return hit(HIT_FILES, s, SCROLL_PAGEUP);
    if (inbox(x, y, 950, 190 + d + f, 1000, 450 + d))
        return hit(HIT_FILES, s, SCROLL_PAGEDOWN);
    return NOHIT;
}

static ClickHit hitfour(int x, int y)
{
    ClickHit (*const passes[3])(int, int, int) = {fourbuttons, fourareas, fourtracks};
    for (auto pass : passes)
        for (int s = 1; s <= 2; s++) {
            ClickHit h = pass(x, y, s);
            if (h.Kind != HIT_NONE)
                return h;
        }
    return NOHIT;
}

// ---- one window ----

static ClickHit hitone(int x, int y)
{
    static const int first[4] = {WB_DRV, WB_DISK, WB_DIR, WB_VIEW};
    for (int b : first)
        if (inwinbutton(x, y, 0, 50, b))
            return hit(HIT_MENU, 1, b);
    if (DisplayKind[1] == SHOW_TREE) {
        int t = treethumb(1);
        if (inbox(x, y, 950, 100, 1000, 150))
            return hit(HIT_TREE, 1, SCROLL_LINEUP);
        if (inbox(x, y, 950, 900, 1000, 950))
            return hit(HIT_TREE, 1, SCROLL_LINEDOWN);
        if (inbox(x, y, 5, 110, 950, 930))
            return hit(HIT_TREEROW, 1, 0);
        if (inbox(x, y, 950, 150, 1000, 150 + t))
            return hit(HIT_TREE, 1, SCROLL_PAGEUP);
        if (inbox(x, y, 950, 190 + t, 1000, 900))
            return hit(HIT_TREE, 1, SCROLL_PAGEDOWN);
        return NOHIT;
    }
    // Files (a contents view is shown as files in this layout).
    int f = filethumb(1);
    if (inwinbutton(x, y, 0, 50, WB_FILE))
        return hit(HIT_MENU, 1, WB_FILE);
    if (inwinbutton(x, y, 0, 50, WB_TAG))
        return hit(HIT_MENU, 1, WB_TAG);
    if (inbox(x, y, 950, 100, 1000, 150))
        return hit(HIT_FILES, 1, SCROLL_LINEUP);
    if (inbox(x, y, 950, 900, 1000, 950))
        return hit(HIT_FILES, 1, SCROLL_LINEDOWN);
    if (inbox(x, y, 5, 110, 950, 930))
        return hit(HIT_FILEROW, 1, 0);
    if (inbox(x, y, 950, 150, 1000, 150 + f))
        return hit(HIT_FILES, 1, SCROLL_PAGEUP);
    if (inbox(x, y, 950, 190 + f, 1000, 900))
        return hit(HIT_FILES, 1, SCROLL_PAGEDOWN);
    return NOHIT;
}

// ---- two windows ----

static ClickHit twocontents(int x, int y, int s)
{
    int e = (s - 1) * 500, v = contentsvthumb(s), h = contentshthumb(s);
    if (inbox(x, y, e + 450, 150, e + 500, 200))
        return hit(HIT_CONTENTS, s, SCROLL_LINEUP);
    if (inbox(x, y, e + 450, 850, e + 500, 900))
        return hit(HIT_CONTENTS, s, SCROLL_LINEDOWN);
    if (inbox(x, y, e, 900, e + 50, 950))
        return hit(HIT_COLUMNS, s, SCROLL_LINEUP);
    if (inbox(x, y, e + 400, 900, e + 450, 950))
        return hit(HIT_COLUMNS, s, SCROLL_LINEDOWN);
    if (inbox(x, y, e + 450, 200, e + 500, 200 + v))
        return hit(HIT_CONTENTS, s, SCROLL_PAGEUP);
    if (inbox(x, y, e + 450, 240 + v, e + 500, 850))
        return hit(HIT_CONTENTS, s, SCROLL_PAGEDOWN);
    if (inbox(x, y, e + 50, 900, e + 50 + h, 950))
        return hit(HIT_COLUMNS, s, SCROLL_PAGEUP);
    if (inbox(x, y, e + 50 + h, 900, e + 400, 950))
        return hit(HIT_COLUMNS, s, SCROLL_PAGEDOWN);
    return NOHIT;
}

static ClickHit twolist(int x, int y, int s)
{
    int e = (s - 1) * 500;
    bool files = DisplayKind[s] != SHOW_TREE;
    for (int b = WB_DRV; b <= WB_TAG; b++) {
        if (!files && b > WB_DIR)
            break;
        if (inwinbutton(x, y, e, 50, b))
            return hit(HIT_MENU, s, b);
    }
    int kind = files ? HIT_FILES : HIT_TREE;
    int thumb = files ? filethumb(s) : treethumb(s);
    if (inbox(x, y, e + 450, 150, e + 500, 200))
        return hit(kind, s, SCROLL_LINEUP);
    if (inbox(x, y, e + 450, 900, e + 500, 950))
        return hit(kind, s, SCROLL_LINEDOWN);
    if (inbox(x, y, e, 160, e + 450, 940))
        return hit(files ? HIT_FILEROW : HIT_TREEROW, s, 0);
    if (inbox(x, y, e + 450, 200, e + 500, 200 + thumb))
        return hit(kind, s, SCROLL_PAGEUP);
    if (inbox(x, y, e + 450, 240 + thumb, e + 500, 900))
        return hit(kind, s, SCROLL_PAGEDOWN);
    return NOHIT;
}

static ClickHit hittwo(int x, int y)
{
    int s = x <= 500 ? 1 : 2;
    if (inwinbutton(x, y, (s - 1) * 500, 50, WB_VIEW))
        return hit(HIT_MENU, s, WB_VIEW);
    if (DisplayKind[s] == SHOW_CONTENTS)
        return twocontents(x, y, s);
    return twolist(x, y, s);
}

// ---- acting on a hit ----

static bool scrollhit(const ClickHit &h)
{
    return h.Kind == HIT_TREE || h.Kind == HIT_FILES || h.Kind == HIT_CONTENTS || h.Kind == HIT_COLUMNS;
}

static void scrollby(const ClickHit &h)
{
    switch (h.Kind) {
    case HIT_TREE: scrolltree(h.Slot, h.Arg); break;
    case HIT_FILES: scrollfiles(h.Slot, h.Arg); break;
    case HIT_CONTENTS: scrollcontents(h.Slot, h.Arg); break;
    case HIT_COLUMNS: scrollcolumns(h.Slot, h.Arg); break;
    }
}

// One step per click; a held button repeats the step like a typematic key,
// but only while the pointer stays on the same control (a page region ends
// where the thumb reaches the pointer).  The wait lasts until the release
// either way, so a button still down is never taken for a new click.  Each
// look is a driver call that idles the program while nothing changes.
static void scrollheld(const ClickHit &first, HitFinder find)
{
    scrollby(first);
    int64_t due = pcclockms() + SCROLL_REPEATDELAY;
    for (;;) {
        MouseState m = readmouse();
        if (m.Buttons == 0)
            return;
        int64_t now = pcclockms();
        if (now < due - SCROLL_REPEATDELAY)   // the clock was set back
            due = now;
        if (now < due)
            continue;
        ClickHit h = find(m.X, m.Y);
        if (h.Kind == first.Kind && h.Slot == first.Slot && h.Arg == first.Arg)
            scrollby(h);
        due = now + SCROLL_REPEATRATE;
    }
}

static void act(const ClickHit &h, HitFinder find, int x, int y, int button)
{
    if (h.Kind == HIT_MENU) {
        presswinbar(h.Slot, h.Arg);
        if (WinMenus[h.Arg])
            WinMenus[h.Arg](h.Slot);
    } else if (h.Kind == HIT_TREEROW) {
        treeclick(x, y, h.Slot, button);
    } else if (h.Kind == HIT_FILEROW) {
        fileclick(x, y, h.Slot, button);
    } else if (scrollhit(h)) {
        scrollheld(h, find);
    }
}

void clickfour(int x, int y, int button) { act(hitfour(x, y), hitfour, x, y, button); }
void clickone(int x, int y, int button) { act(hitone(x, y), hitone, x, y, button); }
void clicktwo(int x, int y, int button) { act(hittwo(x, y), hittwo, x, y, button); }
