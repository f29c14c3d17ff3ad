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
#include "windows/geometry.h"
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
    int top = scrollstep(w.Top, lines - Contents.Lines, step);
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
    int left = scrollstep(w.HScroll, longest - Contents.Columns, step);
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

// The 50 x 50 button whose corner is (bx, by).
static bool onbutton(int x, int y, int bx, int by) { return inbox(x, y, bx, by, bx + 50, by + 50); }

// The page regions of a scroll column at cx whose arrows lie at up and
// down: above the thumb, and from 40 below the thumb's place to the down
// arrow.  -1 when the point is on neither.
static int pagehit(int x, int y, int cx, int up, int down, int thumb)
{
    if (inbox(x, y, cx, up + 50, cx + 50, up + 50 + thumb))
        return SCROLL_PAGEUP;
    if (inbox(x, y, cx, up + 90 + thumb, cx + 50, down))
        return SCROLL_PAGEDOWN;
    return -1;
}

// The rows of a list window of slot s.
static bool onrows(int x, int y, const ListPlace &l, int s)
{
    int dx = slotx(s), dy = sloty(s);
    return inbox(x, y, l.HitX1 + dx, l.RowY + dy, l.HitX2 + dx, l.HitY2 + dy);
}

// The arrows and the page regions of a list window's scroll column.
static bool onuparrow(int x, int y, const ListPlace &l, int s)
{
    return onbutton(x, y, l.ScrollX + slotx(s), l.ScrollUp + sloty(s));
}
static bool ondownarrow(int x, int y, const ListPlace &l, int s)
{
    return onbutton(x, y, l.ScrollX + slotx(s), l.ScrollDown + sloty(s));
}
static int listpage(int x, int y, const ListPlace &l, int s, int thumb)
{
    return pagehit(x, y, l.ScrollX + slotx(s), l.ScrollUp + sloty(s), l.ScrollDown + sloty(s), thumb);
}

static bool onwinbar(int x, int y, int s, int b)
{
    const LayoutGeometry &g = geometry();
    return inwinbutton(x, y, g.WinbarX + slotx(s), g.WinbarY + sloty(s), b);
}

// ---- four windows ----

// The menubar buttons and the arrows of slot s.
static ClickHit fourbuttons(int x, int y, int s)
{
    const LayoutGeometry &g = geometry();
    for (int b = WB_DRV; b <= WB_VIEW; b++)
        if (onwinbar(x, y, s, b))
            return hit(HIT_MENU, s, b);
    if (onuparrow(x, y, g.Files, s))
        return hit(HIT_FILES, s, SCROLL_LINEUP);
    if (ondownarrow(x, y, g.Files, s))
        return hit(HIT_FILES, s, SCROLL_LINEDOWN);
    if (onuparrow(x, y, g.Tree, s))
        return hit(HIT_TREE, s, SCROLL_LINEUP);
    if (ondownarrow(x, y, g.Tree, s))
        return hit(HIT_TREE, s, SCROLL_LINEDOWN);
    return NOHIT;
}

static ClickHit fourareas(int x, int y, int s)
{
    if (onrows(x, y, geometry().Tree, s))
        return hit(HIT_TREEROW, s, 0);
    if (onrows(x, y, geometry().Files, s))
        return hit(HIT_FILEROW, s, 0);
    return NOHIT;
}

static ClickHit fourtracks(int x, int y, int s)
{
    int page = listpage(x, y, geometry().Tree, s, treethumb(s));
    if (page >= 0)
        return hit(HIT_TREE, s, page);
    page = listpage(x, y, geometry().Files, s, filethumb(s));
    if (page >= 0)
        return hit(HIT_FILES, s, page);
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

// The arrows, the rows and the page regions of the one list shown, in
// that order.
static ClickHit onelist(int x, int y, bool tree)
{
    const ListPlace &l = tree ? geometry().Tree : geometry().Files;
    int kind = tree ? HIT_TREE : HIT_FILES;
    if (onuparrow(x, y, l, 1))
        return hit(kind, 1, SCROLL_LINEUP);
    if (ondownarrow(x, y, l, 1))
        return hit(kind, 1, SCROLL_LINEDOWN);
    if (onrows(x, y, l, 1))
        return hit(tree ? HIT_TREEROW : HIT_FILEROW, 1, 0);
    int page = listpage(x, y, l, 1, tree ? treethumb(1) : filethumb(1));
    if (page >= 0)
        return hit(kind, 1, page);
    return NOHIT;
}

static ClickHit hitone(int x, int y)
{
    static const int first[4] = {WB_DRV, WB_DISK, WB_DIR, WB_VIEW};
    for (int b : first)
        if (onwinbar(x, y, 1, b))
            return hit(HIT_MENU, 1, b);
    if (DisplayKind[1] == SHOW_TREE)
        return onelist(x, y, true);
    // Files (a contents view is shown as files in this layout).
    if (onwinbar(x, y, 1, WB_FILE))
        return hit(HIT_MENU, 1, WB_FILE);
    if (onwinbar(x, y, 1, WB_TAG))
        return hit(HIT_MENU, 1, WB_TAG);
    return onelist(x, y, false);
}

// ---- two windows ----

static ClickHit twocontents(int x, int y, int s)
{
    const ContentsPlace &c = Contents;
    int e = slotx(s), v = contentsvthumb(s), h = contentshthumb(s);
    if (onbutton(x, y, e + c.ScrollX, c.ScrollUp))
        return hit(HIT_CONTENTS, s, SCROLL_LINEUP);
    if (onbutton(x, y, e + c.ScrollX, c.ScrollDown))
        return hit(HIT_CONTENTS, s, SCROLL_LINEDOWN);
    if (onbutton(x, y, e + c.LeftX, c.ButtonY))
        return hit(HIT_COLUMNS, s, SCROLL_LINEUP);
    if (onbutton(x, y, e + c.RightX, c.ButtonY))
        return hit(HIT_COLUMNS, s, SCROLL_LINEDOWN);
    int page = pagehit(x, y, e + c.ScrollX, c.ScrollUp, c.ScrollDown, v);
    if (page >= 0)
        return hit(HIT_CONTENTS, s, page);
    int left = e + c.LeftX + 50;   // the horizontal track's regions, left of the thumb and from it on
    if (inbox(x, y, left, c.ButtonY, left + h, c.ButtonY + 50))
        return hit(HIT_COLUMNS, s, SCROLL_PAGEUP);
    if (inbox(x, y, left + h, c.ButtonY, e + c.RightX, c.ButtonY + 50))
        return hit(HIT_COLUMNS, s, SCROLL_PAGEDOWN);
    return NOHIT;
}

static ClickHit twolist(int x, int y, int s)
{
    bool files = DisplayKind[s] != SHOW_TREE;
    for (int b = WB_DRV; b <= WB_TAG; b++) {
        if (!files && b > WB_DIR)
            break;
        if (onwinbar(x, y, s, b))
            return hit(HIT_MENU, s, b);
    }
    const ListPlace &l = files ? geometry().Files : geometry().Tree;
    int kind = files ? HIT_FILES : HIT_TREE;
    if (onuparrow(x, y, l, s))
        return hit(kind, s, SCROLL_LINEUP);
    if (ondownarrow(x, y, l, s))
        return hit(kind, s, SCROLL_LINEDOWN);
    if (onrows(x, y, l, s))
        return hit(files ? HIT_FILEROW : HIT_TREEROW, s, 0);
    int page = listpage(x, y, l, s, files ? filethumb(s) : treethumb(s));
    if (page >= 0)
        return hit(kind, s, page);
    return NOHIT;
}

static ClickHit hittwo(int x, int y)
{
    int s = x <= geometry().SlotDX ? 1 : 2;   // the slots meet at x = 500
    if (onwinbar(x, y, s, WB_VIEW))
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

// ---- the points the wheel and the keyboard click ----

bool listshown(int s, int list)
{
    if (s < 1 || s > 2)
        return false;
    switch (ViewLayout) {
    case LAYOUT_FOUR: return list == LIST_TREE || list == LIST_FILES;
    case LAYOUT_ONE:
        if (s != 1)
            return false;
        return DisplayKind[1] == SHOW_TREE ? list == LIST_TREE : list == LIST_FILES;
    case LAYOUT_TWO:
        if (DisplayKind[s] == SHOW_TREE) return list == LIST_TREE;
        if (DisplayKind[s] == SHOW_CONTENTS) return list == LIST_CONTENTS;
        return list == LIST_FILES;
    }
    return false;
}

// The window of a list: its frame and its scroll column, the arrows' full
// height.
static bool inlistwindow(int x, int y, int s, int list)
{
    int dx = slotx(s), dy = sloty(s);
    if (list == LIST_CONTENTS) {
        const ContentsPlace &c = Contents;
        return inbox(x, y, c.FrameX1 + dx, c.ScrollUp, c.ScrollX + 50 + dx, c.ButtonY + 50);
    }
    const ListPlace &l = list == LIST_TREE ? geometry().Tree : geometry().Files;
    return inbox(x, y, l.FrameX1 + dx, l.ScrollUp + dy, l.ScrollX + 50 + dx, l.ScrollDown + 50 + dy);
}

int listat(int x, int y, int *slot)
{
    for (int s = 1; s <= 2; s++)
        for (int list = LIST_TREE; list <= LIST_CONTENTS; list++)
            if (listshown(s, list) && inlistwindow(x, y, s, list)) {
                *slot = s;
                return list;
            }
    return LIST_NONE;
}

static ClickHit hitnow(int x, int y)
{
    switch (ViewLayout) {
    case LAYOUT_FOUR: return hitfour(x, y);
    case LAYOUT_ONE: return hitone(x, y);
    case LAYOUT_TWO: return hittwo(x, y);
    }
    return NOHIT;
}

bool scrollpoint(int s, int list, int step, bool columns, int *x, int *y)
{
    if (!listshown(s, list))
        return false;
    int kind, cx, up, down, thumb;
    int dx = slotx(s), dy = sloty(s);
    if (list == LIST_CONTENTS && columns) {
        const ContentsPlace &c = Contents;
        kind = HIT_COLUMNS;
        int left = dx + c.LeftX, right = dx + c.RightX, h = contentshthumb(s);
        switch (step) {
        case SCROLL_LINEUP: *x = left + 25; break;
        case SCROLL_LINEDOWN: *x = right + 25; break;
        case SCROLL_PAGEUP: *x = left + 50 + h / 2; break;
        default: *x = (left + 50 + h + right) / 2; break;
        }
        *y = c.ButtonY + 25;
    } else {
        if (list == LIST_CONTENTS) {
            kind = HIT_CONTENTS;
            cx = dx + Contents.ScrollX, up = Contents.ScrollUp, down = Contents.ScrollDown;
            thumb = contentsvthumb(s);
        } else {
            const ListPlace &l = list == LIST_TREE ? geometry().Tree : geometry().Files;
            kind = list == LIST_TREE ? HIT_TREE : HIT_FILES;
            cx = dx + l.ScrollX, up = dy + l.ScrollUp, down = dy + l.ScrollDown;
            thumb = list == LIST_TREE ? treethumb(s) : filethumb(s);
        }
        *x = cx + 25;
        switch (step) {
        case SCROLL_LINEUP: *y = up + 25; break;
        case SCROLL_LINEDOWN: *y = down + 25; break;
        case SCROLL_PAGEUP: *y = up + 50 + thumb / 2; break;
        default: *y = (up + 90 + thumb + down) / 2; break;
        }
    }
    ClickHit h = hitnow(*x, *y);
    return h.Kind == kind && h.Slot == s && h.Arg == step;
}

bool rowpoint(int s, int list, int k, int *x, int *y)
{
    if (!listshown(s, list) || (list != LIST_TREE && list != LIST_FILES))
        return false;
    const LayoutGeometry &g = geometry();
    bool tree = list == LIST_TREE;
    const WindowState &w = Windows[tree ? treerec(s) : filerec(s)];
    int n = k - w.Top - 1;
    int visible = tree ? treevisible() : filevisible(s);
    if (k < 1 || k > w.Count || n < 0 || n >= visible)
        return false;
    int width = tree ? g.ColumnWidth : w.FileDisplay == 2 ? g.NameWidth : g.ColumnWidth;
    const ListPlace &l = tree ? g.Tree : g.Files;
    int col = n / g.Rows, row = n % g.Rows;
    *x = l.RowX + slotx(s) + width * col + std::min(width / 2, 100);
    *y = l.RowY + sloty(s) + ROW_HEIGHT * row + ROW_HEIGHT / 2;
    ClickHit h = hitnow(*x, *y);
    if (h.Kind != (tree ? HIT_TREEROW : HIT_FILEROW) || h.Slot != s)
        return false;
    return tree || fileat(*x, *y, s) == k - 1;
}

bool winbarpoint(int s, int b, int *x, int *y)
{
    if (s < 1 || s > 2 || (ViewLayout != LAYOUT_FOUR && ViewLayout != LAYOUT_ONE && ViewLayout != LAYOUT_TWO))
        return false;
    if (ViewLayout == LAYOUT_ONE && s != 1)
        return false;
    const LayoutGeometry &g = geometry();
    *x = g.WinbarX + slotx(s) + 50 * b + 25;
    *y = g.WinbarY + sloty(s) + 25;
    ClickHit h = hitnow(*x, *y);
    return h.Kind == HIT_MENU && h.Slot == s && h.Arg == b;
}
