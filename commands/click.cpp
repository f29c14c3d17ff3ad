// Click dispatch: the rectangles of each layout in the order they are
// tested (the first that holds the point wins; every edge belongs to the
// rectangle), the mode buttons, and the scrolling of lists and contents.
#include "commands/click.h"

#include <algorithm>

#include "commands/actions.h"
#include "gui/draw.h"
#include "gui/mouse.h"
#include "shell/settings.h"
#include "windows/layout.h"
#include "windows/mainbar.h"
#include "windows/winstate.h"

// ---- mode buttons ----

void modeselect(int x, int y)
{
    for (int i = 1; i <= 20; i++)
        if (inbox(x, y, 50 * (i - 1), 950, 50 * i, 1000)) {
            tone(7000, 2);
            ClickMode = (int16_t)i;
            drawmodebar();
            waitrelease();
            tone(8000, 2);
            savesettings();
            return;
        }
}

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

// ---- window menubars ----

static void winbutton(int s, int b)
{
    presswinbar(s, b);
    if (WinMenus[b])
        WinMenus[b](s);
}

// Button b of a menubar whose row starts at (x0, y0).
static bool inwinbutton(int x, int y, int x0, int y0, int b)
{
    return inbox(x, y, x0 + 50 * b, y0, x0 + 50 * b + 50, y0 + 50);
}

// ---- four windows ----

// The menubar buttons and the arrows of slot s; true when one was hit.
static bool fourbuttons(int x, int y, int s)
{
    int d = (s - 1) * 450;
    for (int b = WB_DRV; b <= WB_VIEW; b++)
        if (inwinbutton(x, y, 0, 50 + d, b)) {
            winbutton(s, b);
            return true;
        }
    if (inbox(x, y, 950, 100 + d, 1000, 150 + d)) {
        scrollfiles(s, SCROLL_LINEUP);
    } else if (inbox(x, y, 950, 450 + d, 1000, 500 + d)) {
        scrollfiles(s, SCROLL_LINEDOWN);
    } else if (inbox(x, y, 450, 100 + d, 500, 150 + d)) {
        scrolltree(s, SCROLL_LINEUP);
    } else if (inbox(x, y, 450, 450 + d, 500, 500 + d)) {
        scrolltree(s, SCROLL_LINEDOWN);
    } else {
        return false;
    }
    return true;
}

static bool fourareas(int x, int y, int s, int button)
{
    int d = (s - 1) * 450;
    if (inbox(x, y, 0, 110 + d, 450, 490 + d))
        treeclick(x, y, s, button);
    else if (inbox(x, y, 500, 110 + d, 950, 490 + d))
        fileclick(x, y, s, button);
    else
        return false;
    return true;
}

static bool fourtracks(int x, int y, int s)
{
    int d = (s - 1) * 450, t = treethumb(s), f = filethumb(s);
    if (inbox(x, y, 450, 150 + d, 500, 150 + d + t))
        scrolltree(s, SCROLL_PAGEUP);
    else if (inbox(x, y, 450, 190 + d + t, 500, 450 + d))
        scrolltree(s, SCROLL_PAGEDOWN);
    else if (inbox(x, y, 950, 150 + d, 1000, 150 + d + f))
        scrollfiles(s, SCROLL_PAGEUP);
    else if (inbox(x, y, 950, 190 + d + f, 1000, 450 + d))
        scrollfiles(s, SCROLL_PAGEDOWN);
    else
        return false;
    return true;
}

void clickfour(int x, int y, int button)
{
    for (int s = 1; s <= 2; s++)
        if (fourbuttons(x, y, s))
            return;
    for (int s = 1; s <= 2; s++)
        if (fourareas(x, y, s, button))
            return;
    for (int s = 1; s <= 2; s++)
        if (fourtracks(x, y, s))
            return;
}

// ---- one window ----

void clickone(int x, int y, int button)
{
    static const int first[4] = {WB_DRV, WB_DISK, WB_DIR, WB_VIEW};
    for (int b : first)
        if (inwinbutton(x, y, 0, 50, b)) {
            winbutton(1, b);
            return;
        }
    if (DisplayKind[1] == SHOW_TREE) {
        int t = treethumb(1);
        if (inbox(x, y, 950, 100, 1000, 150))
            scrolltree(1, SCROLL_LINEUP);
        else if (inbox(x, y, 950, 900, 1000, 950))
            scrolltree(1, SCROLL_LINEDOWN);
        else if (inbox(x, y, 5, 110, 950, 930))
            treeclick(x, y, 1, button);
        else if (inbox(x, y, 950, 150, 1000, 150 + t))
            scrolltree(1, SCROLL_PAGEUP);
        else if (inbox(x, y, 950, 190 + t, 1000, 900))
            scrolltree(1, SCROLL_PAGEDOWN);
        return;
    }
    // Files (a contents view is shown as files in this layout).
    int f = filethumb(1);
    if (inwinbutton(x, y, 0, 50, WB_FILE))
        winbutton(1, WB_FILE);
    else if (inwinbutton(x, y, 0, 50, WB_TAG))
        winbutton(1, WB_TAG);
    else if (inbox(x, y, 950, 100, 1000, 150))
        scrollfiles(1, SCROLL_LINEUP);
    else if (inbox(x, y, 950, 900, 1000, 950))
        scrollfiles(1, SCROLL_LINEDOWN);
    else if (inbox(x, y, 5, 110, 950, 930))
        fileclick(x, y, 1, button);
    else if (inbox(x, y, 950, 150, 1000, 150 + f))
        scrollfiles(1, SCROLL_PAGEUP);
    else if (inbox(x, y, 950, 190 + f, 1000, 900))
        scrollfiles(1, SCROLL_PAGEDOWN);
}

// ---- two windows ----

static void twocontents(int x, int y, int s)
{
    int e = (s - 1) * 500, v = contentsvthumb(s), h = contentshthumb(s);
    if (inbox(x, y, e + 450, 150, e + 500, 200))
        scrollcontents(s, SCROLL_LINEUP);
    else if (inbox(x, y, e + 450, 850, e + 500, 900))
        scrollcontents(s, SCROLL_LINEDOWN);
    else if (inbox(x, y, e, 900, e + 50, 950))
        scrollcolumns(s, SCROLL_LINEUP);
    else if (inbox(x, y, e + 400, 900, e + 450, 950))
        scrollcolumns(s, SCROLL_LINEDOWN);
    else if (inbox(x, y, e + 450, 200, e + 500, 200 + v))
        scrollcontents(s, SCROLL_PAGEUP);
    else if (inbox(x, y, e + 450, 240 + v, e + 500, 850))
        scrollcontents(s, SCROLL_PAGEDOWN);
    else if (inbox(x, y, e + 50, 900, e + 50 + h, 950))
        scrollcolumns(s, SCROLL_PAGEUP);
    else if (inbox(x, y, e + 50 + h, 900, e + 400, 950))
        scrollcolumns(s, SCROLL_PAGEDOWN);
}

static void twolist(int x, int y, int s, int button)
{
    int e = (s - 1) * 500;
    bool files = DisplayKind[s] != SHOW_TREE;
    for (int b = WB_DRV; b <= WB_TAG; b++) {
        if (!files && b > WB_DIR)
            break;
        if (inwinbutton(x, y, e, 50, b)) {
            winbutton(s, b);
            return;
        }
    }
    int thumb = files ? filethumb(s) : treethumb(s);
    int step = -1;
    if (inbox(x, y, e + 450, 150, e + 500, 200))
        step = SCROLL_LINEUP;
    else if (inbox(x, y, e + 450, 900, e + 500, 950))
        step = SCROLL_LINEDOWN;
    else if (inbox(x, y, e, 160, e + 450, 940)) {
        if (files)
            fileclick(x, y, s, button);
        else
            treeclick(x, y, s, button);
        return;
    } else if (inbox(x, y, e + 450, 200, e + 500, 200 + thumb))
        step = SCROLL_PAGEUP;
    else if (inbox(x, y, e + 450, 240 + thumb, e + 500, 900))
        step = SCROLL_PAGEDOWN;
    if (step < 0)
        return;
    if (files)
        scrollfiles(s, step);
    else
        scrolltree(s, step);
}

void clicktwo(int x, int y, int button)
{
    int s = x <= 500 ? 1 : 2;
    int e = (s - 1) * 500;
    if (inwinbutton(x, y, e, 50, WB_VIEW)) {
        winbutton(s, WB_VIEW);
        return;
    }
    if (DisplayKind[s] == SHOW_CONTENTS)
        twocontents(x, y, s);
    else
        twolist(x, y, s, button);
}
