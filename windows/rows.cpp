// The rows inside the windows: tree rows with their connecting lines, file
// rows in both displays with the colours of types and tags, and the text
// lines of a contents view.
#include <algorithm>

#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "gui/draw.h"
#include "windows/filelist.h"
#include "windows/geometry.h"
#include "windows/layout.h"
#include "windows/mainbar.h"
#include "windows/tree.h"

// Draws list entries from their place in the window records. drawtreerows and drawfilerows go from
// entry Top + 1 to the last visible row or the end of the list, then draw the thumb. Entry numbers
// k count from 1; treerowat and filecell turn a row counted from 0 into coordinates taken from
// geometry(). A row drawer fills its own background first, so it can also be called alone to
// refresh one visible row. A contents view holds no list: its lines are read from the file again
// at each redraw.
static void say(int x, int y, int color, const std::string &text)
{
    saygraf3d(x, y, color, TEXTFONT, TEXTSIZE, 0, 0, 1, 1, 1, 1, 1, text);
}

// Here x is the middle of the text, not its left edge.
static void saycentred(int x, int y, int color, const std::string &text)
{
    saygraf3d(x, y, color, TEXTFONT, TEXTSIZE, 0, 1, 1, 1, 1, 1, 1, text);
}

// ---- column texts ----

std::string sizetext(int32_t size) { return std::to_string(size); }

// A file's date and time read as the clock boxes show theirs.
std::string datetext(uint32_t packed)
{
    // The high word is a DOS date: years since 1980 from bit 9, the month in bits 5 to 8, the day
    // in the low five. 6757 gives 13, 3 and 5, shown as 3/05/93.
    int date = (int)(packed >> 16);
    return datebox({1980 + (date >> 9), (date >> 5) & 15, date & 31, 0});
}

std::string timetext(uint32_t packed)
{
    // The low word is a DOS time with seconds stored in steps of two. 18596 gives 9, 5 and 4 * 2,
    // shown as 9:05:08 AM.
    int time = (int)(packed & 0xFFFF);
    return clocktext({time >> 11, (time >> 5) & 63, (time & 31) * 2, 0});
}

std::string attrtext(uint8_t attr)
{
    // The order of this table is the order of the letters: a read-only file with the archive bit
    // gives "RA".
    static const struct {
        uint8_t Bit;
        char Letter;
    } order[6] = {{FA_READONLY, 'R'}, {FA_HIDDEN, 'H'},   {FA_SYSFILE, 'S'},
                  {FA_ARCHIVE, 'A'},  {FA_VOLUMEID, 'V'}, {FA_DIRECTORY, 'D'}};
    std::string t;
    for (const auto &o : order)
        if (attr & o.Bit)
            t += o.Letter;
    return t;
}

// ---- tree rows ----

// Origin of tree row n of slot s: X and the row's y.  A tree row draws from
// three units above the band a click on it lands in.
static void treerowat(int s, int n, int *x, int *y)
{
    const LayoutGeometry &g = geometry();
    int col = 0;
    // n counts from 0. With 20 rows and several columns, n = 23 lands in column 1, row 3; a single
    // column needs no split.
    if (g.TreeColumns > 1) {
        col = n / g.Rows;
        n %= g.Rows;
    }
    *x = g.Tree.RowX + slotx(s) + g.ColumnWidth * col;
    *y = g.Tree.RowY - 3 + sloty(s) + ROW_HEIGHT * n;
}

// The path a tree marks as current: the file list's in four windows, the
// tree record's own otherwise.
static const std::string &currentdir(int s)
{
    return ViewLayout == LAYOUT_FOUR ? Windows[filerec(s)].Dir : Windows[treerec(s)].Dir;
}

void drawtreerow(int s, int k)
{
    const WindowState &w = Windows[treerec(s)];
    TreeArray *t = slottree(s);
    const TreeEntry &e = treeat(t, k);
    int x, y;
    // Top is the number of entries scrolled off above, so with Top 10 entry 11 is row 0. An entry
    // outside the visible range would be drawn outside the window.
    treerowat(s, k - w.Top - 1, &x, &y);
    // Name[0] is the name's length; the cap limits how wide the bar can get.
    int d = e.Depth, c = std::min<int>(e.Name[0], NAME_MAX12);

    fillgraf(x + 10, y + 3, x + 440, y + 21, Colors[CS_DIRECTORYWINDOWS], 1);
    int color;
    // The bar allows 10 units a character after the indent: depth 2 and five characters end it at
    // x + 125.
    int barright = x + 15 + 30 * d + 10 * c;
    if (e.Tagged) {
        color = Colors[CS_TAGGEDDIRTEXT];
        fillgraf(x + 10, y + 3, barright, y + 21, Colors[CS_TAGGEDDIRBACK], 1);
    } else {
        color = Colors[CS_DIRECTORYTEXT];
        // treepath gives no drive, so one is put in front before comparing; an empty Dir counts as
        // drive C. A tagged entry never gets here, so its tag colours win over the current
        // directory's bar.
        std::string drive = w.Dir.empty() ? std::string("C") : w.Dir.substr(0, 1);
        if (drive + ":" + treepath(t, k) == currentdir(s))
            fillgraf(x + 10, y + 3, barright, y + 21, Colors[CS_CURRENTDIRBACK], 1);
    }
    say(x + 15 + 30 * d, y + 10, color, namestr(e.Name));
    if (d == 0)
        return;

    int stem = x + 30 * d - 12;
    // The stem of a last sibling stops at the row's middle; otherwise it runs to the bottom edge
    // to meet the row below.
    bool last = lastsibling(t, w.Count, k, d);
    linegraf(stem, y + 3, stem, last ? y + 10 : y + 21, color, 0, 1);
    linegraf(stem, y + 10, x + 30 * d + 10, y + 10, color, 0, 1);
    // Passes on the stems of the outer levels. A row of depth 3 checks levels 1 and 2, at x + 18
    // and x + 48.
    for (int i = 1; i <= d - 1; i++)
        if (!lastsibling(t, w.Count, k, i))
            linegraf(x + 30 * i - 12, y + 3, x + 30 * i - 12, y + 21, color, 0, 1);
}

static void frame(int x1, int y1, int x2, int y2, int color)
{
    linegraf(x1, y1, x2, y1, color, 0, 1);
    linegraf(x1, y2, x2, y2, color, 0, 1);
    linegraf(x1, y1, x1, y2, color, 0, 1);
    linegraf(x2, y1, x2, y2, color, 0, 1);
}

void drawtreemark(int s, int k)
{
    int x, y;
    treerowat(s, k - Windows[treerec(s)].Top - 1, &x, &y);
    // One unit inside the band that drawtreerow fills, so redrawing the row removes all of the
    // frame.
    frame(x + 11, y + 4, x + 439, y + 20, Colors[CS_DIRECTORYTEXT]);
}

void drawtreerows(int s)
{
    const WindowState &w = Windows[treerec(s)];
    // The inside of the frame, from the first row's top.
    const ListPlace &l = geometry().Tree;
    int dx = slotx(s), dy = sloty(s);
    // Rows fill only their own band, so without this a list that became shorter would leave old
    // rows below its end.
    fillgraf(l.FrameX1 + 5 + dx, l.RowY - 3 + dy, l.FrameX2 - 5 + dx, l.FrameY2 - 5 + dy,
             Colors[CS_DIRECTORYWINDOWS], 1);
    int rows = treevisible();
    for (int n = 0; n < rows && w.Top + 1 + n <= w.Count; n++)
        drawtreerow(s, w.Top + 1 + n);
    drawlistthumb(s, true);
}

// ---- file rows ----

// Where one file row lies: the cell it clears, where its texts go and its
// sequential tag box.
struct FileCell {
    int X1, Y1, X2, Y2;      // the cell
    int TextY;
    int Col[5];              // name, size, date, time, attributes
    int BoxX1, BoxY1, BoxX2, BoxY2;
    int NumX, NumY;
    bool AllInfo;
};

// Cell n of slot's list: columns filled top to bottom, then left to right.
static void filecell(int s, int n, FileCell &c)
{
    const LayoutGeometry &g = geometry();
    // Every value but 2 means all information, the same test as in filecolumns; the two must agree
    // or rows and columns would not match.
    c.AllInfo = Windows[filerec(s)].FileDisplay != 2;
    const FileCellShape &k = c.AllInfo ? g.Info : g.Name;
    int width = c.AllInfo ? g.ColumnWidth : g.NameWidth;
    int col = 0;
    if ((c.AllInfo ? g.InfoColumns : g.NameColumns) > 1) {
        col = n / g.Rows;
        n %= g.Rows;
    }
    int x = g.Files.RowX + slotx(s) + width * col;
    int y = g.Files.RowY + sloty(s) + ROW_HEIGHT * n;
    c.X1 = x + k.X1; c.Y1 = y + k.Y1; c.X2 = x + k.X2; c.Y2 = y + k.Y2;
    c.TextY = y + k.TextY;
    for (int i = 0; i < 5; i++)
        c.Col[i] = x + k.Col[i];
    c.BoxX1 = x + k.BoxX1; c.BoxY1 = c.Y1; c.BoxX2 = x + k.BoxX2; c.BoxY2 = c.Y2;
    c.NumX = x + k.NumX; c.NumY = c.TextY;
}

void drawfilerow(int k, int s)
{
    const WindowState &w = Windows[filerec(s)];
    const FileEntry &e = fileatk(slotfiles(s), k);
    FileCell c;
    filecell(s, k - w.Top - 1, c);

    // Clears old texts, tag colour, number box and highlight before anything new is drawn.
    fillgraf(c.X1, c.Y1, c.X2, c.Y2, Colors[CS_FILEWINDOWS], 1);
    int text, back;
    // Directories are tested first, so one keeps its directory colours whatever isprogram would
    // say of its name.
    if (e.Attr & FA_DIRECTORY) {
        text = e.Tagged ? CS_TAGGEDDIRTEXT : CS_DIRECTORYTEXT;
        back = CS_TAGGEDDIRBACK;
    } else if (isprogram(e)) {
        text = e.Tagged ? CS_TAGGEDPROGTEXT : CS_PROGRAMTEXT;
        back = CS_TAGGEDPROGBACK;
    } else {
        text = e.Tagged ? CS_TAGGEDDATATEXT : CS_DATAFILETEXT;
        back = CS_TAGGEDDATABACK;
    }
    if (e.Tagged)
        fillgraf(c.X1, c.Y1, c.X2, c.Y2, Colors[back], 1);
    int color = Colors[text];
    say(c.Col[0], c.TextY, color, namestr(e.Name));
    if (c.AllInfo) {
        say(c.Col[1], c.TextY, color, sizetext(e.Size));
        say(c.Col[2], c.TextY, color, datetext(e.Time));
        say(c.Col[3], c.TextY, color, timetext(e.Time));
        say(c.Col[4], c.TextY, color, attrtext(e.Attr));
    }
    // 0 means the entry has no number. The box comes last so that it lies over the tag colour and
    // the texts.
    if (e.SeqNumber != 0) {
        fillgraf(c.BoxX1, c.BoxY1, c.BoxX2, c.BoxY2, Colors[CS_TAGGEDDATABACK], 1);
        saycentred(c.NumX, c.NumY, Colors[CS_TAGGEDDATATEXT], std::to_string(e.SeqNumber));
    }
}

void drawfilemark(int k, int s)
{
    FileCell c;
    filecell(s, k - Windows[filerec(s)].Top - 1, c);
    frame(c.X1 + 1, c.Y1 + 1, c.X2 - 1, c.Y2 - 1, Colors[CS_DATAFILETEXT]);
}

void drawfilerows(int s)
{
    const WindowState &w = Windows[filerec(s)];
    int rows = filevisible(s);
    for (int n = 0; n < rows && w.Top + 1 + n <= w.Count; n++)
        drawfilerow(w.Top + 1 + n, s);
    drawlistthumb(s, false);
}

// ---- contents rows ----

void drawcontentsrows(int s)
{
    const WindowState &w = Windows[filerec(s)];
    std::string path;
    SearchRec found;
    if (!contentspath(s, path, found))
        return;
    ContentsReader f;
    if (!contentsopen(f, path))
        return;
    std::string line;
    // Lines are only read forwards, so the ones scrolled off must be read and dropped first; the
    // further down the view, the longer this takes.
    for (int i = 0; i < w.Top; i++)
        if (!contentsline(f, line)) {
            contentsclose(f);
            return;
        }
    const ContentsPlace &cp = Contents;
    int x = slotx(s) + cp.TextX;
    for (int i = 0; i < cp.Lines; i++) {
        if (!contentsline(f, line)) {
            contentsclose(f);
            return;
        }
        // substr throws when it starts past the end of the string, hence the test: scrolled 10 to
        // the right, a line of 8 characters shows as a blank row.
        int from = std::max<int>(w.HScroll, 0);
        std::string shown = from < (int)line.size() ? line.substr(from, cp.Shown) : std::string();
        int y = cp.TextY + ROW_HEIGHT * i;
        fillgraf(x, y - 5, x + 430, y + 15, Colors[CS_DIRECTORYWINDOWS], 1);
        say(x, y, Colors[CS_DATAFILETEXT], shown);
    }
    contentsclose(f);
    int x0 = slotx(s);
    drawvthumb(x0 + cp.ScrollX + 5, cp.ScrollUp + 55, x0 + cp.ScrollX + 45, cp.ScrollDown - 5, contentsvthumb(s));
    drawhthumb(x0 + cp.TrackX1, cp.ButtonY + 5, x0 + cp.TrackX2, cp.ButtonY + 45, contentshthumb(s));
}
