// The keyboard and the wheel on the main screen, turned into clicks.
#include "commands/keyboard.h"

#include <algorithm>
#include <string>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/click.h"
#include "commands/winmenus.h"
#include "gui/mouse.h"
#include "pc.h"
#include "windows/geometry.h"
#include "windows/layout.h"

// The highlight: entry Entry of slot Slot's tree or file list.  Dir and
// Layout are what the list showed when it was placed, so a list that now
// shows another directory starts again at its first visible row.
struct Highlight {
    bool Shown;
    int Slot, List, Entry;
    std::string Dir;
    int Layout;
    bool Scrolling;   // scroll clicks are owed until Entry is visible
    int TopBefore;    // the list's Top before the last of them
};
static Highlight Mark;

// A scroll repeated until the list ends that way (Home and End in a
// contents view); Step 0 when none.
struct Repeat {
    int Slot, Step;
    bool Columns;
    int TopBefore;
};
static Repeat Again;

// Notches still to click and where they were turned.
static int WheelLeft, WheelX, WheelY;

static WindowState &listrec(int s, int list) { return Windows[list == LIST_TREE ? treerec(s) : filerec(s)]; }

static int visiblerows(int s, int list) { return list == LIST_TREE ? treevisible() : filevisible(s); }

// What the list's identity is for the highlight: a tree stays the same tree
// while its directory moves inside the drive.
static std::string listkey(int s, int list)
{
    const std::string &d = listrec(s, list).Dir;
    return list == LIST_TREE ? d.substr(0, 1) : d;
}

static bool entryvisible(int s, int list, int k)
{
    const WindowState &w = listrec(s, list);
    return k >= w.Top + 1 && k <= std::min<int>(w.Top + visiblerows(s, list), w.Count);
}

static void drawmark()
{
    if (!Mark.Shown || !entryvisible(Mark.Slot, Mark.List, Mark.Entry)) return;
    if (Mark.List == LIST_TREE)
        drawtreemark(Mark.Slot, Mark.Entry);
    else
        drawfilemark(Mark.Entry, Mark.Slot);
}

// The rows drawn again without the frame.  A file row's cell reaches a
// pixel into the next one's, so no single row can be drawn back as the
// whole list draws it: the list's rows are drawn again, as a scroll does.
static void erasemark()
{
    if (!Mark.Shown || !entryvisible(Mark.Slot, Mark.List, Mark.Entry)) return;
    if (Mark.List == LIST_TREE)
        drawtreerows(Mark.Slot);
    else
        drawfilerows(Mark.Slot);
}

bool highlightshown() { return Mark.Shown; }

void keysreset()
{
    Mark.Shown = false;
    Mark.Scrolling = false;
    Again.Step = 0;
    WheelLeft = 0;
}

// Places the highlight on the first visible entry of a list; false when the
// list is empty.
static bool placemark(int s, int list)
{
    const WindowState &w = listrec(s, list);
    if (w.Count < 1) return false;
    Mark = {true, s, list, std::clamp<int>(w.Top + 1, 1, w.Count), listkey(s, list), int(ViewLayout), false, 0};
    drawmark();
    return true;
}

// The lists the highlight can stand in, in Tab's order.
static const struct {
    int Slot, List;
} Order[] = {{1, LIST_TREE}, {1, LIST_FILES}, {2, LIST_TREE}, {2, LIST_FILES}};

static bool markable(int s, int list) { return listshown(s, list) && listrec(s, list).Count >= 1; }

// The list under the pointer, else the first one shown.
static int pointedlist(int px, int py, int *slot)
{
    int list = listat(px, py, slot);
    if (list != LIST_NONE) return list;
    for (int s = 1; s <= 2; s++)
        for (int l = LIST_TREE; l <= LIST_CONTENTS; l++)
            if (listshown(s, l)) {
                *slot = s;
                return l;
            }
    return LIST_NONE;
}

static void tabmark(int dir)
{
    int n = int(sizeof Order / sizeof Order[0]), at = 0;
    for (int i = 0; i < n; i++)
        if (Order[i].Slot == Mark.Slot && Order[i].List == Mark.List) at = i;
    for (int i = 1; i < n; i++) {
        int j = ((at + dir * i) % n + n) % n;
        if (markable(Order[j].Slot, Order[j].List)) {
            erasemark();
            placemark(Order[j].Slot, Order[j].List);
            return;
        }
    }
}

// Moves the highlight to entry k; when k lies outside the visible rows the
// scroll clicks that bring it in are owed (keypending).
static void movemark(int k)
{
    const WindowState &w = listrec(Mark.Slot, Mark.List);
    k = std::clamp<int>(k, 1, std::max<int>(w.Count, 1));
    if (k == Mark.Entry) return;
    erasemark();
    Mark.Entry = k;
    if (entryvisible(Mark.Slot, Mark.List, k)) {
        drawmark();
        Mark.Scrolling = false;
    } else {
        Mark.Scrolling = true;
        Mark.TopBefore = -1;
    }
}

static int rowspercolumn() { return geometry().Rows; }

static bool multicolumn(int s, int list)
{
    return list == LIST_TREE ? geometry().TreeColumns > 1 : filecolumns(s) > 1;
}

// A movement key on the highlight.
static void movekey(int scan)
{
    const WindowState &w = listrec(Mark.Slot, Mark.List);
    int k = Mark.Entry, page = visiblerows(Mark.Slot, Mark.List);
    bool columns = multicolumn(Mark.Slot, Mark.List);
    switch (scan) {
    case SC_UP: k--; break;
    case SC_DOWN: k++; break;
    case SC_LEFT: if (columns) k -= rowspercolumn(); break;
    case SC_RIGHT: if (columns) k += rowspercolumn(); break;
    case SC_PGUP: k -= page; break;
    case SC_PGDN: k += page; break;
    case SC_HOME: k = 1; break;
    case SC_END: k = w.Count; break;
    }
    movemark(k);
}

// ---- a contents view scrolled by keys ----

static void contentslimits(int s, int *vlimit, int *hlimit)
{
    int lines, longest;
    contentsmeasure(s, &lines, &longest);
    *vlimit = lines - Contents.Lines;
    *hlimit = longest - Contents.Columns;
}

// Whether the view can still move that way.
static bool contentscanmove(int s, int step, bool columns)
{
    const WindowState &w = Windows[filerec(s)];
    int vlimit, hlimit;
    contentslimits(s, &vlimit, &hlimit);
    int at = columns ? w.HScroll : w.Top, limit = columns ? hlimit : vlimit;
    bool up = step == SCROLL_LINEUP || step == SCROLL_PAGEUP;
    return up ? at > 0 : at < limit;
}

static bool contentsclick(int s, int step, bool columns, KeyClick &c)
{
    if (!contentscanmove(s, step, columns)) return false;
    if (!scrollpoint(s, LIST_CONTENTS, step, columns, &c.X, &c.Y)) {
        int line = step == SCROLL_PAGEUP ? SCROLL_LINEUP : step == SCROLL_PAGEDOWN ? SCROLL_LINEDOWN : -1;
        if (line < 0 || !scrollpoint(s, LIST_CONTENTS, line, columns, &c.X, &c.Y)) return false;
    }
    c.Button = MB_LEFT;
    return true;
}

static int contentskey(int s, int scan, KeyClick &c)
{
    int step = -1;
    bool columns = false;
    switch (scan) {
    case SC_UP: step = SCROLL_LINEUP; break;
    case SC_DOWN: step = SCROLL_LINEDOWN; break;
    case SC_PGUP: step = SCROLL_PAGEUP; break;
    case SC_PGDN: step = SCROLL_PAGEDOWN; break;
    case SC_LEFT: step = SCROLL_LINEUP, columns = true; break;
    case SC_RIGHT: step = SCROLL_LINEDOWN, columns = true; break;
    case SC_HOME:
    case SC_END:
        Again = {s, scan == SC_HOME ? SCROLL_PAGEUP : SCROLL_PAGEDOWN, false, -1};
        return keypending(c) ? KEYS_CLICK : KEYS_DONE;
    }
    if (step < 0) return KEYS_DONE;
    return contentsclick(s, step, columns, c) ? KEYS_CLICK : KEYS_DONE;
}

// ---- the key map ----

static void mainbarclick(int x, KeyClick &c) { c = {x, 25, MB_LEFT}; }

// The main menubar's Alt letters, by scan code: Apps, Utils, Macros,
// Setup, Help, Quit.
static int altmainbar(int scan)
{
    switch (scan) {
    case 0x1E: return 50;    // A
    case 0x16: return 150;   // U
    case 0x32: return 250;   // M
    case 0x1F: return 350;   // S
    case 0x23: return 450;   // H
    case 0x10: return 550;   // Q
    }
    return -1;
}

// The window menubar's: Drv, Disk, Dir share their first letter, so Disk
// takes its second and Dir its third.
static int altwinbar(int scan)
{
    switch (scan) {
    case 0x20: return WB_DRV;    // D
    case 0x17: return WB_DISK;   // I
    case 0x13: return WB_DIR;    // R
    case 0x21: return WB_FILE;   // F
    case 0x14: return WB_TAG;    // T
    case 0x2F: return WB_VIEW;   // V
    }
    return -1;
}

static bool movementscan(int scan)
{
    return scan == SC_UP || scan == SC_DOWN || scan == SC_LEFT || scan == SC_RIGHT || scan == SC_PGUP ||
           scan == SC_PGDN || scan == SC_HOME || scan == SC_END;
}

// Shift+F1..F10 (0x54..) are the modes 1..10, Ctrl+F1..F10 (0x5E..) 11..20.
static int modekey(int scan) { return scan >= 0x54 && scan <= 0x67 ? scan - 0x54 + 1 : 0; }

static bool extended(uint16_t key)
{
    uint8_t c = uint8_t(key & 0xFF);
    return c == 0 || c == 0xE0;
}

bool keyisours(uint16_t key, bool highlight)
{
    uint8_t c = uint8_t(key & 0xFF);
    int scan = key >> 8;
    if (extended(key)) {
        if (c == 0 && (altmainbar(scan) >= 0 || altwinbar(scan) >= 0)) return true;
        return movementscan(scan) || modekey(scan) || scan == SC_F1 || scan == SC_F2 || scan == SC_F9 ||
               scan == SC_F10 || scan == 0x0F || (scan == SC_INS && highlight);
    }
    return c == 9 || c == 27 || (c == 13 && highlight);
}

// The slot the window keys mean: the highlight's, else the one under the
// pointer.
static int keyslot(int px, int py)
{
    if (Mark.Shown) return Mark.Slot;
    int s = 1;
    if (listat(px, py, &s) != LIST_NONE) return s;
    if (ViewLayout == LAYOUT_TWO) return px <= geometry().SlotDX ? 1 : 2;
    if (ViewLayout == LAYOUT_FOUR) return py > 50 + geometry().SlotDY ? 2 : 1;
    return 1;
}

static int rowclick(int button, KeyClick &c)
{
    if (!rowpoint(Mark.Slot, Mark.List, Mark.Entry, &c.X, &c.Y)) return KEYS_DONE;
    c.Button = button;
    return KEYS_CLICK;
}

int keyaction(uint16_t key, int px, int py, KeyClick &c)
{
    uint8_t ch = uint8_t(key & 0xFF);
    int scan = key >> 8;
    if (!extended(key)) {
        if (ch == 13) return Mark.Shown ? rowclick(MB_LEFT, c) : KEYS_NOTOURS;
        if (ch == 27) {
            erasemark();
            Mark.Shown = false;
            Mark.Scrolling = false;
            return KEYS_DONE;
        }
        if (ch != 9) return KEYS_NOTOURS;
        scan = 0x0F00 >> 8;   // Tab
    }
    int x = altmainbar(scan);
    if (ch == 0 && x >= 0) {
        mainbarclick(x, c);
        return KEYS_CLICK;
    }
    int b = altwinbar(scan);
    if (ch == 0 && b >= 0) {
        if (!winbarpoint(keyslot(px, py), b, &c.X, &c.Y)) return KEYS_DONE;
        c.Button = MB_LEFT;
        return KEYS_CLICK;
    }
    switch (scan) {
    case SC_F1: mainbarclick(450, c); return KEYS_CLICK;
    case SC_F2: mainbarclick(50, c); return KEYS_CLICK;
    case SC_F9: mainbarclick(350, c); return KEYS_CLICK;
    case SC_F10: mainbarclick(550, c); return KEYS_CLICK;
    case SC_INS: return Mark.Shown ? rowclick(MB_RIGHT, c) : KEYS_DONE;
    }
    if (int mode = modekey(scan)) {
        c = {50 * (mode - 1) + 25, 975, MB_LEFT};
        return KEYS_CLICK;
    }
    bool tab = scan == 0x0F;
    if (!tab && !movementscan(scan)) return KEYS_NOTOURS;
    if (Mark.Shown) {
        if (tab)
            tabmark(ch == 9 ? 1 : -1);
        else
            movekey(scan);
        return keypending(c) ? KEYS_CLICK : KEYS_DONE;
    }
    // No highlight yet: the key shows it in the window under the pointer
    // (a contents view has no rows: there the keys scroll its text).
    int s = 1;
    int list = pointedlist(px, py, &s);
    if (list == LIST_CONTENTS) return tab ? KEYS_DONE : contentskey(s, scan, c);
    if (list != LIST_NONE && !placemark(s, list) && tab) tabmark(1);
    return KEYS_DONE;
}

// ---- what is still owed ----

void keywheel(int notches, int x, int y)
{
    // A turn the other way, or over another place, starts afresh.
    if ((WheelLeft > 0) != (notches > 0) || x != WheelX || y != WheelY) WheelLeft = 0;
    WheelLeft = std::clamp(WheelLeft + notches, -1000, 1000);
    WheelX = x;
    WheelY = y;
}

// Whether a tree or file list can still scroll that way.
static bool listcanmove(int s, int list, bool down)
{
    const WindowState &w = listrec(s, list);
    return down ? w.Top < w.Count - visiblerows(s, list) : w.Top > 0;
}

static bool wheelclick(KeyClick &c)
{
    int s = 1;
    int list = listat(WheelX, WheelY, &s);
    bool down = WheelLeft > 0;
    int step = down ? SCROLL_LINEDOWN : SCROLL_LINEUP;
    bool can = list == LIST_CONTENTS ? contentscanmove(s, step, false)
                                     : list != LIST_NONE && listcanmove(s, list, down);
    if (!can || !scrollpoint(s, list, step, false, &c.X, &c.Y)) {
        WheelLeft = 0;   // the list ends there: the rest of the turn is spent
        return false;
    }
    c.Button = MB_LEFT;
    WheelLeft += down ? -1 : 1;
    return true;
}

// The scroll click that brings the highlight nearer: a page when it is a
// page or more away and the page region is there, else a line.
static bool markscrollclick(KeyClick &c)
{
    const WindowState &w = listrec(Mark.Slot, Mark.List);
    int visible = visiblerows(Mark.Slot, Mark.List);
    bool up = Mark.Entry <= w.Top;
    int distance = up ? w.Top + 1 - Mark.Entry : Mark.Entry - (w.Top + visible);
    int page = up ? SCROLL_PAGEUP : SCROLL_PAGEDOWN, line = up ? SCROLL_LINEUP : SCROLL_LINEDOWN;
    Mark.TopBefore = w.Top;
    c.Button = MB_LEFT;
    if (distance >= 18 && scrollpoint(Mark.Slot, Mark.List, page, false, &c.X, &c.Y)) return true;
    return scrollpoint(Mark.Slot, Mark.List, line, false, &c.X, &c.Y);
}

// Keeps the highlight on a row that shows, drawn.
static void settlemark()
{
    const WindowState &w = listrec(Mark.Slot, Mark.List);
    Mark.Scrolling = false;
    int last = std::min<int>(w.Top + visiblerows(Mark.Slot, Mark.List), w.Count);
    Mark.Entry = std::clamp<int>(Mark.Entry, std::min<int>(w.Top + 1, last), last);
    drawmark();
}

bool keypending(KeyClick &c)
{
    if (Mark.Shown && Mark.Scrolling) {
        if (entryvisible(Mark.Slot, Mark.List, Mark.Entry)) {
            settlemark();
        } else {
            if (markscrollclick(c)) return true;
            settlemark();
        }
    }
    if (Again.Step != 0) {
        const WindowState &w = Windows[filerec(Again.Slot)];
        int at = Again.Columns ? w.HScroll : w.Top;
        // A click that moved nothing ends the repeat, whatever the reason.
        if (at != Again.TopBefore && listshown(Again.Slot, LIST_CONTENTS)) {
            Again.TopBefore = at;
            if (contentsclick(Again.Slot, Again.Step, Again.Columns, c)) return true;
        }
        Again.Step = 0;
    }
    if (WheelLeft != 0) return wheelclick(c);
    return false;
}

void keysafterclick()
{
    if (!Mark.Shown) return;
    if (!markable(Mark.Slot, Mark.List)) {
        Mark.Shown = false;
        return;
    }
    const WindowState &w = listrec(Mark.Slot, Mark.List);
    if (listkey(Mark.Slot, Mark.List) != Mark.Dir || Mark.Layout != ViewLayout) {
        placemark(Mark.Slot, Mark.List);
        return;
    }
    Mark.Entry = std::clamp<int>(Mark.Entry, 1, w.Count);
    // Owed scrolls go on while each click moves the list; one that moved
    // nothing ends them where the list stands.
    if (Mark.Scrolling && w.Top != Mark.TopBefore && !entryvisible(Mark.Slot, Mark.List, Mark.Entry)) return;
    settlemark();
}
