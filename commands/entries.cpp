// Clicks on tree rows and file entries: the directory moves, the right
// button's tag toggle, the sequential tags, and the hand-over to the click
// mode's action.
#include <algorithm>
#include <cstring>

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/click.h"
#include "commands/modes.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/draw.h"
#include "gui/mouse.h"
#include "gui/popup.h"
#include "windows/filelist.h"
#include "windows/geometry.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

void holdrow(int x1, int y1, int x2, int y2)
{
    showpointer();
    for (;;) {
        MouseState m = readmouse();
        if (m.Buttons == 0 || !inbox(m.X, m.Y, x1, y1, x2, y2))
            break;
    }
    hidepointer();
}

static void say2(const std::string &first, const std::string &second)
{
    Lines[0] = first;
    Lines[1] = second;
    message(1);
}

// The checks every click on a row starts with: the drive answers and the
// slot's directory is still there.  D is the slot's directory.
static bool slotready(int slot, std::string &d)
{
    d = Windows[filerec(slot)].Dir;
    char x = d.empty() ? 'C' : d[0];
    if (!drivecheck(x))
        return false;
    if (d.size() > 3 && !pathexists(d)) {
        say2("Directory " + d + " not found", "Use Drv - " + std::string(1, x) + ": to update the display");
        return false;
    }
    return true;
}

// ---- tree rows ----

// Row r of the tree window under the point.  Of two columns, the second
// begins right of x = ColumnWidth.
// The row under a point of a column: rows share their edges, and the last
// row's bottom edge (the hit area's) is still that row, never the hidden
// one below it.
static int columnrow(int y, int rowy, int slot)
{
    int r = (y - rowy - sloty(slot)) / ROW_HEIGHT;
    return std::clamp(r, 0, geometry().Rows - 1);
}

static int treerowat(int x, int y, int slot)
{
    const LayoutGeometry &g = geometry();
    int r = columnrow(y, g.Tree.RowY, slot);
    int left = g.Tree.RowX + slotx(slot);
    if (g.TreeColumns > 1 && x > left + g.ColumnWidth && x <= left + 2 * g.ColumnWidth)
        r += g.Rows;
    return r;
}

// Waits on row r of a column of a list window while the button stays down
// on it.
static void holdlistrow(const ListPlace &l, int slot, int r)
{
    int dx = slotx(slot);
    int y = l.RowY + sloty(slot) + ROW_HEIGHT * r;
    holdrow(l.BandX1 + dx, y, l.BandX2 + dx, y + ROW_HEIGHT);
}

// r counts from the window's first visible row.
static void holdtreerow(int slot, int r)
{
    const LayoutGeometry &g = geometry();
    holdlistrow(g.Tree, slot, g.TreeColumns > 1 ? r % g.Rows : r);
}

// Run on a tree row: the directory becomes the slot's, and the windows that
// show it follow.
void treerun(int slot, const std::string &p)
{
    // Every directory move waits for the release: the new rows lie under a
    // button still down, and the main loop would take it for a new click.
    setslotdir(slot, p);
    beginredraw();
    if (ViewLayout == LAYOUT_FOUR) {
        drawfilewin(slot);
        drawtreerows(slot);
    } else {
        readfiles(slot);
        drawstatus(slot);
        drawtreerows(slot);
        int other = otherslot(slot);
        if (ViewLayout == LAYOUT_TWO && DisplayKind[other] == SHOW_FILES) {
            setslotdir(other, p);
            drawfilewin(other);
        }
    }
    endredraw();
    waitrelease();
}

void treeclick(int x, int y, int slot, int button)
{
    WindowState &t = Windows[treerec(slot)];
    int i = t.Top + treerowat(x, y, slot) + 1;
    if (i > t.Count || i < 1)
        return;
    std::string d;
    if (!slotready(slot, d))
        return;
    std::string p = std::string(1, d[0]) + ":" + treepath(slottree(slot), i);
    if (p.size() > 3 && !pathexists(p)) {
        say2("Directory " + p + " not found", "Use Disk - Readtree to refresh the display");
        return;
    }
    if (button == MB_RIGHT) {
        TreeEntry &e = treeat(slottree(slot), i);
        e.Tagged = e.Tagged ? 0 : 1;
        drawtreerow(slot, i);
        tone(8000, 2);
        holdtreerow(slot, i - t.Top - 1);
        return;
    }
    if (ClickMode >= 1 && ClickMode <= MODE_COUNT && ClickModes[ClickMode].Tree)
        ClickModes[ClickMode].Tree(slot, p);
    // An action that asked nothing (Del on the root row) returns with the
    // button still down: the main loop would take the same press again and
    // run the action over and over until the release.
    waitrelease();
}

// ---- file entries ----

int fileat(int x, int y, int slot)
{
    const WindowState &w = Windows[filerec(slot)];
    const LayoutGeometry &g = geometry();
    if (ViewLayout == LAYOUT_TWO && DisplayKind[slot] != SHOW_FILES)
        return -1;
    bool names = w.FileDisplay == 2;
    int r = columnrow(y, g.Files.RowY, slot);
    int c = 0;
    if (names)
        c = (x - g.Files.RowX - slotx(slot)) / g.NameWidth;
    else if (g.InfoColumns > 1)
        c = (x - g.Files.RowX - slotx(slot)) / g.ColumnWidth;
    if (c < 0 || c >= filecolumns(slot))
        return -1;
    int i = w.Top + r + c * g.Rows;
    if (i < 0 || i >= w.Count)
        return -1;
    return i;
}

static void holdfilerow(int slot, int i)
{
    holdlistrow(geometry().Files, slot, (i - Windows[filerec(slot)].Top) % geometry().Rows);
}

// The directory a directory entry leads to: "\" the root, ".." one up.
static std::string entrydir(const std::string &d, const std::string &name, const std::string &n)
{
    if (name == "\\")
        return d.substr(0, 3);
    if (name == "..") {
        std::string up = d;
        while (!up.empty() && up.back() != '\\')
            up.pop_back();
        if (up.size() > 3)
            up.pop_back();
        return up;
    }
    return n;
}

static void leftonentry(int slot, int k, const std::string &d, const std::string &n)
{
    FileEntry &e = fileatk(slotfiles(slot), k);
    if (e.Attr & FA_DIRECTORY) {
        std::string dir = entrydir(d, namestr(e.Name), n);
        if (dir.size() > 3 && !pathexists(dir)) {
            say2("Directory " + dir + " not found", "Use Dir - Reread to update the display");
            return;
        }
        setslotdir(slot, dir);
        drawfilewin(slot);
        // In four windows the tree marks the file list's directory.
        if (ViewLayout == LAYOUT_FOUR)
            drawtreerows(slot);
        waitrelease();   // as the tree's moves do
        return;
    }
    if (!pathexists(n)) {
        say2("File " + n + " not found", "Use Dir - Reread to update the display");
        return;
    }
    if (e.Attr & FA_VOLUMEID)
        return;
    if (ClickMode >= 1 && ClickMode <= MODE_COUNT && ClickModes[ClickMode].File) {
        ClickModes[ClickMode].File(slot, k, n);
        // A mode that asks nothing must not take the button still held for
        // the next click, on whatever file slid under the pointer.
        waitrelease();
    }
}

static void tagentry(int slot, int i, const std::string &d)
{
    int k = i + 1;
    FileEntry &e = fileatk(slotfiles(slot), k);
    e.Tagged = e.Tagged ? 0 : 1;
    counttags(slot);
    tone(8000, 2);
    drawstatus(slot);
    drawfilerow(k, slot);
    int other = otherslot(slot);
    if (e.Tagged && ViewLayout == LAYOUT_TWO && DisplayKind[other] == SHOW_CONTENTS) {
        setslotdir(other, d);
        Windows[filerec(other)].ContentsFile = namestr(e.Name);
        drawcontentswin(other);
    }
    holdfilerow(slot, i);
}

static void seqtagentry(int slot, int k)
{
    WindowState &w = Windows[filerec(slot)];
    FileEntry &e = fileatk(slotfiles(slot), k);
    if (e.SeqNumber != 0) {
        e.SeqNumber = 0;
    } else if (w.SeqCounter >= 255) {
        // The number is one byte: a 256th one is refused, nothing changes.
        Lines[0] = "No more sequential tags";
        Lines[1] = "255 files are numbered in this directory already";
        message(1);
        return;
    } else {
        w.SeqCounter++;
        e.SeqNumber = (uint8_t)w.SeqCounter;
    }
    drawfilerow(k, slot);
    tone(8000, 2);
    waitrelease();
}

void fileclick(int x, int y, int slot, int button)
{
    std::string d;
    if (!slotready(slot, d))
        return;
    int i = fileat(x, y, slot);
    if (i < 0)
        return;
    int k = i + 1;
    const FileEntry &e = fileatk(slotfiles(slot), k);
    std::string n = addbackslash(d) + namestr(e.Name);
    if (button == MB_LEFT) {
        leftonentry(slot, k, d, n);
        return;
    }
    if (button != MB_RIGHT && button != (MB_LEFT | MB_RIGHT) && button != MB_MIDDLE)
        return;
    if (e.Attr & (FA_DIRECTORY | FA_VOLUMEID))
        return;
    if (!pathexists(n)) {
        say2("File " + n + " not found", "Use Dir - Reread to update the display");
        return;
    }
    if (button == MB_RIGHT)
        tagentry(slot, i, d);
    else
        seqtagentry(slot, k);
}
