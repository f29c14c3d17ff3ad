// Window layout: where each window, title box, menubar and scroll bar of the
// three layouts lies, and the redraws of whole windows and of the screen.
#include "windows/layout.h"

#include <algorithm>

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "gui/draw.h"
#include "windows/filelist.h"
#include "windows/geometry.h"
#include "windows/notice.h"
#include "windows/tree.h"

// ---- geometry ----

int treevisible() { return geometry().Rows * geometry().TreeColumns; }

int filerowspercol() { return geometry().Rows; }

int filecolumns(int slot)
{
    bool names = Windows[filerec(slot)].FileDisplay == 2;
    return names ? geometry().NameColumns : geometry().InfoColumns;
}

int filevisible(int slot) { return filerowspercol() * filecolumns(slot); }

int scrolltravel() { return columntravel(geometry().Tree.ScrollUp, geometry().Tree.ScrollDown); }

int thumboffset(int travel, int top, int count, int visible)
{
    if (count <= visible)
        return 0;
    int32_t off = (int32_t)travel * top / (count - visible);
    return std::clamp<int32_t>(off, 0, travel);
}

int treethumb(int slot)
{
    const WindowState &w = Windows[treerec(slot)];
    return thumboffset(scrolltravel(), w.Top, w.Count, treevisible());
}

int filethumb(int slot)
{
    const WindowState &w = Windows[filerec(slot)];
    return thumboffset(scrolltravel(), w.Top, w.Count, filevisible(slot));
}

int contentsvthumb(int slot)
{
    int lines, longest;
    contentsmeasure(slot, &lines, &longest);
    return thumboffset(columntravel(Contents.ScrollUp, Contents.ScrollDown), Windows[filerec(slot)].Top, lines,
                       Contents.ThumbLines);
}

int contentshthumb(int slot)
{
    int lines, longest;
    contentsmeasure(slot, &lines, &longest);
    return thumboffset(Contents.TrackX2 - Contents.TrackX1 - 40, Windows[filerec(slot)].HScroll, longest,
                       Contents.Columns);
}

// ---- scroll bars ----

enum { ARROWFONT = 0 };   // the 8 x 8 bitmap font: its arrows are characters 24..27

static void scrollbutton(int x, int y, int arrow)
{
    button50(x, y, Colors[CS_SCROLLBUTTONTEXT], Colors[CS_SCROLLBUTTONS], "", false);
    saygraf3d(x + 25, y + 25, Colors[CS_SCROLLBUTTONTEXT], ARROWFONT, 1, 0, 1, 1, 1, 1, 1, 1,
              std::string(1, (char)arrow));
}

static void sunkenbox(int x1, int y1, int x2, int y2, int face) { box3d(x1, y1, x2, y2, 2, face, true); }

// A vertical scroll column: buttons at (x, up) and (x, down), the track below
// the up button and above the down button.
static void vscrollbar(int x, int up, int down)
{
    scrollbutton(x, up, 24);
    scrollbutton(x, down, 25);
    sunkenbox(x + 5, up + 55, x + 45, down - 5, Colors[CS_SCROLLBUTTONS]);
}

void drawvthumb(int x1, int y1, int x2, int y2, int offset)
{
    fillgraf(x1 + 3, y1 + 3, x2 - 3, y2 - 3, Colors[CS_SCROLLBUTTONS], 1);
    box3d(x1 + 5, y1 + 5 + offset, x2 - 5, y1 + 35 + offset, 2, Colors[CS_SCROLLBUTTONS], false);
}

void drawhthumb(int x1, int y1, int x2, int y2, int offset)
{
    fillgraf(x1 + 3, y1 + 3, x2 - 3, y2 - 3, Colors[CS_SCROLLBUTTONS], 1);
    box3d(x1 + 5 + offset, y1 + 5, x1 + 35 + offset, y2 - 5, 2, Colors[CS_SCROLLBUTTONS], false);
}

// The list's scroll column (tree or files) of slot s in the current layout:
// x of its buttons and the y of the up and down buttons.
static void listscroll(int s, bool tree, int *x, int *up, int *down)
{
    const ListPlace &l = tree ? geometry().Tree : geometry().Files;
    *x = l.ScrollX + slotx(s);
    *up = l.ScrollUp + sloty(s);
    *down = l.ScrollDown + sloty(s);
}

void drawlistthumb(int s, bool tree)
{
    int x, up, down;
    listscroll(s, tree, &x, &up, &down);
    drawvthumb(x + 5, up + 55, x + 45, down - 5, tree ? treethumb(s) : filethumb(s));
}

// ---- window menubar ----

struct WinButton {
    const char *Label;
    int TextSlot, FaceSlot;
};
static const WinButton WinButtons[6] = {
    {"Drv", CS_DRVBUTTONTEXT, CS_DRVBUTTONS},   {"Disk", CS_DOSBUTTONTEXT, CS_DOSBUTTONS},
    {"Dir", CS_DOSBUTTONTEXT, CS_DOSBUTTONS},   {"File", CS_DOSBUTTONTEXT, CS_DOSBUTTONS},
    {"Tag", CS_TAGBUTTONTEXT, CS_TAGBUTTONS},   {"View", CS_VIEWBUTTONTEXT, CS_VIEWBUTTONS},
};

// Which of the six buttons slot s shows: a tree has no File and Tag, a
// contents view only View.
bool winbarshows(int s, int button)
{
    if (ViewLayout != LAYOUT_ONE && ViewLayout != LAYOUT_TWO)
        return true;
    int kind = ViewLayout == LAYOUT_ONE ? DisplayKind[1] : DisplayKind[s];
    if (ViewLayout == LAYOUT_ONE && kind == SHOW_CONTENTS)
        kind = SHOW_FILES;
    if (kind == SHOW_TREE)
        return button != 3 && button != 4;
    if (kind == SHOW_CONTENTS)
        return button == 5;
    return true;
}

static void winbarorigin(int s, int *x0, int *y0)
{
    *x0 = geometry().WinbarX + slotx(s);
    *y0 = geometry().WinbarY + sloty(s);
}

void drawwinbar(int s)
{
    int x0, y0;
    winbarorigin(s, &x0, &y0);
    clearback(x0, y0, x0 + 300, y0 + 50);
    for (int b = 0; b < 6; b++)
        if (winbarshows(s, b))
            button50(x0 + 50 * b, y0, Colors[WinButtons[b].TextSlot], Colors[WinButtons[b].FaceSlot],
                     WinButtons[b].Label, false);
}

void presswinbar(int s, int b)
{
    int x0, y0;
    winbarorigin(s, &x0, &y0);
    const WinButton &w = WinButtons[b];
    press50(x0 + 50 * b, y0, Colors[w.TextSlot], Colors[w.FaceSlot], w.Label, true);
}

// ---- title and status ----

std::string statustext(int s, int64_t freebytes)
{
    const WindowState &w = Windows[filerec(s)];
    if (freebytes < 0)
        freebytes = 0;
    return "Files:" + std::to_string(w.Count) + " Tagged:" + std::to_string(w.TagCount) +
           " Bytes:" + std::to_string(w.TotalBytes / 1024) + "K Tagged:" +
           std::to_string(w.TagBytes / 1024) + "K Free:" + std::to_string(freebytes / 1024) + "K";
}

std::string shownlabel(char drive)
{
    SearchRec r;
    std::string label;
    // Asked for the label alone, a search of the root looks at no other
    // entry (with every attribute it would stat each one to find none).
    int rc = dosfindfirst((std::string(1, drive) + ":\\*.*").c_str(), FA_VOLUMEID, r);
    while (rc == DOSE_OK) {
        if (r.Attr & FA_VOLUMEID) {
            for (const char *p = r.Name; *p; p++)
                if (*p != '.')
                    label += *p;
            break;
        }
        rc = dosfindnext(r);
    }
    dosfindclose(r);
    return label;
}

// Title texts stay inside the title box's face, left of right: a long
// path ends short of the label, and no descender reaches the bevel.
static void saytitle(int s, int x, int y, int right, const std::string &text)
{
    const LayoutGeometry &g = geometry();
    int bx = g.TitleX + slotx(s), by = g.TitleY + sloty(s);
    saygraf3din(bx + 5, by + 5, right, by + 45, x, y, Colors[CS_WINDOWTITLETEXT], TEXTFONT, TEXTSIZE, 1, text);
}

enum { LABELGAP = 10 };   // between the end of a path and the volume label

void drawstatus(int s)
{
    const WindowState &w = Windows[filerec(s)];
    const LayoutGeometry &g = geometry();
    int bx = g.TitleX + slotx(s), by = g.TitleY + sloty(s);   // the title box's corner, less its margin
    int boxright = g.TitleRight + slotx(s);
    sunkenbox(bx + 5, by + 5, boxright, by + 45, Colors[CS_WINDOWTITLEBACK]);

    if (ViewLayout == LAYOUT_TWO && DisplayKind[s] == SHOW_CONTENTS) {
        if (!w.ContentsFile.empty())
            saytitle(s, bx + 15, by + 25, boxright - 5, addbackslash(w.Dir) + w.ContentsFile);
        return;
    }
    char drive = w.Dir.empty() ? 'C' : w.Dir[0];
    int labelx = g.LabelX + slotx(s);
    std::string label = shownlabel(drive);
    saytitle(s, bx + 15, by + 13, label.empty() ? boxright - 5 : labelx - LABELGAP, addbackslash(w.Dir) + w.Filespec);
    if (!label.empty())
        saytitle(s, labelx, by + 13, boxright - 5, label);
    int drivenum = (drive >= 'a' ? drive - 'a' : drive - 'A') + 1;
    saytitle(s, bx + 15, by + 32, boxright - 5, fitfields(statustext(s, dosdiskfree(drivenum)), boxright - 5 - (bx + 15)));
}

// Whole space-separated fields only: on a narrow title box a figure that
// does not fit is left out rather than shown in part.
std::string fitfields(const std::string &text, int width)
{
    auto wide = [](const std::string &t) { return graftextwidth(t, TEXTFONT, TEXTSIZE, 0, 0, 1, 1, 1, 1, 1); };
    if (wide(text) <= width)
        return text;
    std::string fits;
    for (size_t end = text.find(' '); end != std::string::npos; end = text.find(' ', end + 1)) {
        std::string part = text.substr(0, end);
        if (wide(part) > width)
            break;
        fits = part;
    }
    return fits;
}

// ---- whole windows ----

// The frame of a tree or file window of slot s.
static void listframe(int s, bool tree)
{
    int face = Colors[tree ? CS_DIRECTORYWINDOWS : CS_FILEWINDOWS];
    const ListPlace &l = tree ? geometry().Tree : geometry().Files;
    int dx = slotx(s), dy = sloty(s);
    sunkenbox(l.FrameX1 + dx, l.FrameY1 + dy, l.FrameX2 + dx, l.FrameY2 + dy, face);
}

static void listscrollbar(int s, bool tree)
{
    int x, up, down;
    listscroll(s, tree, &x, &up, &down);
    vscrollbar(x, up, down);
}

// The window redraws tell what their reading found once they are done, and
// the screen's redraw only once it is whole.
void drawtreewin(int s)
{
    beginredraw();
    listframe(s, true);
    if (ViewLayout == LAYOUT_ONE || ViewLayout == LAYOUT_TWO)
        drawstatus(s);
    listscrollbar(s, true);
    drawtreerows(s);
    endredraw();
}

void drawfilewin(int s)
{
    beginredraw();
    readfiles(s);
    sortfiles(s);
    drawstatus(s);
    listframe(s, false);
    listscrollbar(s, false);
    drawfilerows(s);
    endredraw();
}

void drawcontentswin(int s)
{
    const ContentsPlace &c = Contents;
    int x0 = slotx(s);
    clearback(x0, 800, x0 + 500, 950);
    sunkenbox(x0 + c.FrameX1, c.FrameY1, x0 + c.FrameX2, c.FrameY2, Colors[CS_DIRECTORYWINDOWS]);
    vscrollbar(x0 + c.ScrollX, c.ScrollUp, c.ScrollDown);
    scrollbutton(x0 + c.LeftX, c.ButtonY, 27);
    scrollbutton(x0 + c.RightX, c.ButtonY, 26);
    sunkenbox(x0 + c.TrackX1, c.ButtonY + 5, x0 + c.TrackX2, c.ButtonY + 45, Colors[CS_SCROLLBUTTONS]);
    drawstatus(s);
    drawcontentsrows(s);
}

// What slot s shows in the one- and two-window layouts.
static void drawslotview(int s)
{
    int kind = DisplayKind[s];
    if (kind == SHOW_TREE)
        drawtreewin(s);
    else if (kind == SHOW_CONTENTS && ViewLayout == LAYOUT_TWO)
        drawcontentswin(s);
    else
        drawfilewin(s);
}

void drawwindows()
{
    beginredraw();
    switch (ViewLayout) {
    case LAYOUT_FOUR:
        for (int s = 1; s <= 2; s++) {
            drawwinbar(s);
            drawtreewin(s);
            drawfilewin(s);
        }
        break;
    case LAYOUT_ONE:
        drawwinbar(1);
        drawslotview(1);
        break;
    case LAYOUT_TWO:
        for (int s = 1; s <= 2; s++) {
            drawwinbar(s);
            drawslotview(s);
        }
        break;
    }
    endredraw();
}
