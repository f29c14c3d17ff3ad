// The viewer window: its drawing, its controls and its loop.
#include "viewer/shofil.h"

#include <algorithm>

#include "base/paths.h"
#include "base/settings.h"
#include "graphics.h"   // the names of fills, lines and justifications
#include "gui/draw.h"
#include "gui/mouse.h"
#include "gui/screensave.h"
#include "pc.h"
#include "viewer/editor.h"

// Shows a text file in a window that scrolls by mouse, wheel and keys, and can hand the file to
// the editor. runviewer fills the one global Viewer, scans the file into its line index, derives
// the scroll ranges from that, draws, and loops on input until a click or key handler returns
// false. Movement goes through scrollto, which clamps the position and repaints what changed. The
// geometry must be worked out after each scan and before drawing, because the thumbs divide by its
// ranges. Rows are read from the file again at each repaint, so no text is held between them.
ViewerState Viewer;

// Lines and characters moved per step. The arrow buttons and the wheel use SCROLLSTEP, while the
// up and down keys move a single line.
enum { SCROLLSTEP = 2, PANSTEP = 4 };

// ---- geometry ----

static int spacewidth() { return std::max(1, graftextwidth(" ", TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, 1, 1, 1, 1)); }

// Needs the window corners and a fresh Index, and must run again when either changes. In an 800 x
// 800 window Rows is 750 / 50 - 1 = 14, and a text of 100 lines gets TopMax 100 - 14 = 86, so the
// furthest scroll still fills the window.
void viewergeometry(ViewerState &v)
{
    int w = v.X2 - v.X1, h = v.Y2 - v.Y1;
    v.Lines = std::max<int64_t>(v.Index.Lines, 1);
    v.Longest = std::max(v.Index.Longest, 1);
    v.Rows = (h - 50) / 50 - 1;
    v.Cols = (w - 55) / spacewidth();
    // At least 1 even when the text fits, since viewerthumbv divides by it; a short text can
    // therefore still scroll by one line. LeftMax is kept above zero for the same reason.
    v.TopMax = std::max<int64_t>(1, v.Lines - (h - 100) / 50);
    v.LeftMax = std::max(1, v.Longest - v.Cols);
    v.TrackV = h - 160;
    v.TrackH = w - 160;
    // A Top asked for by the caller, or left from before an edit that shortened the text, is
    // pulled back into range here.
    v.Top = std::clamp<int64_t>(v.Top, 0, v.TopMax);
    v.Left = std::clamp(v.Left, 0, v.LeftMax);
}

// Offset of the thumb along its track, 0 to TrackV. With TrackV 640, TopMax 86 and Top 43 it is
// 640 * 43 / 86 = 320. The product is taken in 64 bits because a long text would overflow an int.
int viewerthumbv(const ViewerState &v)
{
    return int(std::clamp<int64_t>(int64_t(v.TrackV) * v.Top / v.TopMax, 0, v.TrackV));
}

int viewerthumbh(const ViewerState &v)
{
    return int(std::clamp<int64_t>(int64_t(v.TrackH) * v.Left / v.LeftMax, 0, v.TrackH));
}

// The inverse of viewerthumbv: a mouse height becomes a top line. With Y1 = 100, TrackV 640 and
// TopMax 86, y = 465 gives 320 * 86 / 640 = 43. Heights beyond the track count as its ends, so a
// drag may leave the trough.
int64_t viewertopat(const ViewerState &v, int y)
{
    y = std::clamp(y, v.Y1 + 45, v.Y2 - 115);
    return std::clamp<int64_t>(int64_t(y - v.Y1 - 45) * v.TopMax / std::max(v.TrackV, 1), 0, v.TopMax);
}

int viewerleftat(const ViewerState &v, int x)
{
    x = std::clamp(x, v.X1 + 45, v.X2 - 115);
    return int(std::clamp<int64_t>(int64_t(x - v.X1 - 45) * v.LeftMax / std::max(v.TrackH, 1), 0, v.LeftMax));
}

// ---- the controls ----

enum { B_CLOSE, B_UP, B_DOWN, B_LEFT, B_RIGHT, B_PAN, B_COUNT };

// The face's top-left corner of button b (a 30 x 30 raised box).
static VPoint buttonat(const ViewerState &v, int b)
{
    switch (b) {
    case B_CLOSE: return {v.X1 + 5, v.Y1 + 5};
    case B_UP: return {v.X2 - 35, v.Y1 + 5};
    case B_DOWN: return {v.X2 - 35, v.Y2 - 75};
    case B_LEFT: return {v.X1 + 5, v.Y2 - 35};
    case B_RIGHT: return {v.X2 - 75, v.Y2 - 35};
    default: return {v.X2 - 35, v.Y2 - 35};
    }
}

// Its click cell: the 40 x 40 square around it.
static bool onbutton(const ViewerState &v, int b, VPoint p)
{
    VPoint c = buttonat(v, b);
    return inbox(p.X, p.Y, c.X - 5, c.Y - 5, c.X + 35, c.Y + 35);
}

// The arrows are characters of the PC set in the bitmap font; the other
// labels are in the shell's text font.
static void drawbutton(const ViewerState &v, int b, bool pressed)
{
    // In the order of the B_ enum, which indexes this table; the two must be changed together.
    static const char *const labels[B_COUNT] = {"X", "\x18", "\x19", "\x1B", "\x1A", "PAN"};
    VPoint c = buttonat(v, b);
    box3d(c.X, c.Y, c.X + 30, c.Y + 30, 2, pressed ? v.Text : v.Back, pressed);
    bool arrow = b >= B_UP && b <= B_RIGHT;
    saygraf(c.X + 15, c.Y + 15, pressed ? v.Back : v.Text, arrow ? int(DEFAULT_FONT) : int(TEXTFONT), arrow ? 1 : TEXTSIZE,
            HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, 1, 1, 1, 1, labels[b]);
}

// Repainting the whole trough is what erases the thumb at its old place, so the fill has to come
// before the box.
static void drawvthumb(const ViewerState &v, bool pressed)
{
    fillgraf(v.X2 - 35, v.Y1 + 45, v.X2 - 5, v.Y2 - 85, v.Back, INTERLEAVE_FILL);
    int tv = viewerthumbv(v);
    box3d(v.X2 - 30, v.Y1 + 50 + tv, v.X2 - 10, v.Y1 + 70 + tv, 2, pressed ? v.Text : v.Back, pressed);
}

static void drawhthumb(const ViewerState &v, bool pressed)
{
    fillgraf(v.X1 + 45, v.Y2 - 35, v.X2 - 85, v.Y2 - 5, v.Back, INTERLEAVE_FILL);
    int th = viewerthumbh(v);
    box3d(v.X1 + 50 + th, v.Y2 - 30, v.X1 + 70 + th, v.Y2 - 10, 2, pressed ? v.Text : v.Back, pressed);
}

// ---- rows ----

static void drawrows(const ViewerState &v)
{
    TextReader r;
    bool open = textopen(r, v.Path) == DOSE_OK;
    // Top counts from 0: it is the number of lines above the first row.
    bool more = open && textgotoline(r, v.Index, v.Top);
    // Rows are clipped to the text area; the viewport's origin lies on its
    // left edge, so a row starts at its x = 0.
    setview(v.X1 + 5, 0, v.X2 - 50, 1000, true);
    std::string line;
    for (int i = 1; i <= v.Rows; i++) {
        int y = v.Y1 + 50 * i;
        fillgraf(0, y, 1000, y + 50, v.Back, SOLID_FILL);
        // Once a read fails, more stays false and the remaining rows are only blanked, as they are
        // when the file cannot be opened. The length test also keeps substr within the line.
        if (more && (more = textline(r, line, TEXT_LINEMAX)) && int(line.size()) > v.Left)
            saygraf(0, y, v.Text, TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, 1, 1, 1, 1,
                    line.substr(size_t(v.Left)));
    }
    resetview();
    if (open) textclose(r);
}

static void drawviewer(const ViewerState &v)
{
    box3d(v.X1, v.Y1, v.X2, v.Y2, 2, v.Back, false);
    setview(v.X1 + 40, v.Y1, v.X2 - 40, v.Y1 + 45, true);
    // The x is relative to the viewport, which starts 40 inside the window, so taking 40 off half
    // the width centres the path in the window.
    saygraf((v.X2 - v.X1) / 2 - 40, 20, v.Text, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, 1, 1, 1,
            1, v.Path);
    resetview();
    for (int b = 0; b < B_COUNT; b++) drawbutton(v, b, false);
    drawvthumb(v, false);
    drawhthumb(v, false);
    drawrows(v);
}

// ---- moving ----

// Takes a new top line and left offset, redrawing what they change.
static void scrollto(ViewerState &v, int64_t top, int left, bool pressed)
{
    // Callers pass positions past either end freely; the clamp comes before the comparison, so a
    // step against the end draws nothing.
    top = std::clamp<int64_t>(top, 0, v.TopMax);
    left = std::clamp(left, 0, v.LeftMax);
    if (top == v.Top && left == v.Left) return;
    bool vchanged = top != v.Top, hchanged = left != v.Left;
    v.Top = top;
    v.Left = left;
    drawrows(v);
    if (vchanged) drawvthumb(v, pressed);
    if (hchanged) drawhthumb(v, pressed);
}

// An arrow held: one step at the click, then one per redraw while a
// button stays down.
static void holdarrow(ViewerState &v, int b, int dt, int dl)
{
    // Tested before the button is drawn pressed, so an arrow with nowhere to go does not react.
    // One of dt and dl is zero in each call. From Top 85 with TopMax 86, a step of 2 is clamped to
    // 86 and the loop ends.
    bool can = (dt < 0 && v.Top > 0) || (dt > 0 && v.Top < v.TopMax) || (dl < 0 && v.Left > 0) ||
               (dl > 0 && v.Left < v.LeftMax);
    if (!can) return;
    drawbutton(v, b, true);
    do {
        scrollto(v, v.Top + dt, v.Left + dl, false);
    } while (mousebuttons() != 0 && ((dt < 0 && v.Top > 0) || (dt > 0 && v.Top < v.TopMax) ||
                                      (dl < 0 && v.Left > 0) || (dl > 0 && v.Left < v.LeftMax)));
    drawbutton(v, b, false);
}

// The click may fall anywhere in the trough: the first pass brings the thumb to the mouse at once.
// Only the mouse coordinate along the track counts.
static void dragthumb(ViewerState &v, bool vertical)
{
    if (vertical)
        drawvthumb(v, true);
    else
        drawhthumb(v, true);
    for (;;) {
        MouseState m = readmouse();
        if (vertical)
            scrollto(v, viewertopat(v, m.Y), v.Left, true);
        else
            scrollto(v, v.Top, viewerleftat(v, m.X), true);
        // Tested after the scroll, so the position read together with the release still takes
        // effect.
        if (m.Buttons == 0) break;
    }
    if (vertical)
        drawvthumb(v, false);
    else
        drawhthumb(v, false);
}

static void pan(ViewerState &v)
{
    drawvthumb(v, true);
    drawhthumb(v, true);
    drawbutton(v, B_PAN, true);
    // Moves the pointer to where the thumbs stand. Left on the PAN button, it would lie past the
    // end of both tracks and the first reading would jump to the end of the text.
    setpointer(scalex(v.X1 + 50 + viewerthumbh(v)), scaley(v.Y1 + 50 + viewerthumbv(v)));
    for (;;) {
        MouseState m = readmouse();
        scrollto(v, viewertopat(v, m.Y), viewerleftat(v, m.X), true);
        if (m.Buttons == 0) break;
    }
    drawvthumb(v, false);
    drawhthumb(v, false);
    drawbutton(v, B_PAN, false);
    // Back to the middle of the PAN button, where the drag began.
    setpointer(scalex(v.X2 - 20), scaley(v.Y2 - 20));
}

static void closebutton(ViewerState &v)
{
    drawbutton(v, B_CLOSE, true);
    waitrelease();
    drawbutton(v, B_CLOSE, false);
}

// The editor works on the file itself: afterwards the file is measured
// again, so the rows and thumbs show the text as it now is.
static void edit(ViewerState &v)
{
    editor(v.X1, v.Y1, v.X2, v.Y2, v.Text, v.Back, v.Path);
    // When the file cannot be scanned, the index is emptied and viewergeometry treats it as a text
    // of one line.
    if (textscan(v.Path, v.Index) != DOSE_OK) v.Index = {0, 0, {0}};
    viewergeometry(v);
    drawviewer(v);
}

// A key beside the mouse: Esc closes, the arrows and pages scroll.
static bool viewerkey(ViewerState &v, uint16_t key)
{
    uint8_t c = uint8_t(key & 0xFF), scan = uint8_t(key >> 8);
    if (c == 27) return false;
    // Only keys without a character of their own scroll; other characters are ignored and the
    // window stays open.
    if (c != 0 && c != 0xE0) return true;
    switch (scan) {
    case SC_UP: scrollto(v, v.Top - 1, v.Left, false); break;
    case SC_DOWN: scrollto(v, v.Top + 1, v.Left, false); break;
    // A page is exactly Rows lines with no overlap: with 14 rows, Top 0 goes to 14. Near the ends
    // scrollto shortens the step.
    case SC_PGUP: scrollto(v, v.Top - v.Rows, v.Left, false); break;
    case SC_PGDN: scrollto(v, v.Top + v.Rows, v.Left, false); break;
    case SC_LEFT: scrollto(v, v.Top, v.Left - PANSTEP, false); break;
    case SC_RIGHT: scrollto(v, v.Top, v.Left + PANSTEP, false); break;
    case SC_HOME: scrollto(v, 0, 0, false); break;
    case SC_END: scrollto(v, v.TopMax, v.Left, false); break;
    }
    return true;
}

// The loop until Close (or Esc); false when the window is to close.
static bool viewerclick(ViewerState &v, VPoint p)
{
    // The click cells, the troughs and the text area lie apart, so the order of the tests decides
    // nothing between them. A click elsewhere, such as on the title, is ignored.
    if (onbutton(v, B_UP, p)) {
        holdarrow(v, B_UP, -SCROLLSTEP, 0);
    } else if (onbutton(v, B_DOWN, p)) {
        holdarrow(v, B_DOWN, SCROLLSTEP, 0);
    } else if (onbutton(v, B_LEFT, p)) {
        holdarrow(v, B_LEFT, 0, -PANSTEP);
    } else if (onbutton(v, B_RIGHT, p)) {
        holdarrow(v, B_RIGHT, 0, PANSTEP);
    } else if (onbutton(v, B_CLOSE, p)) {
        closebutton(v);
        return false;
    } else if (inbox(p.X, p.Y, v.X2 - 35, v.Y1 + 45, v.X2 - 5, v.Y2 - 85)) {
        dragthumb(v, true);
    } else if (inbox(p.X, p.Y, v.X1 + 45, v.Y2 - 35, v.X2 - 85, v.Y2 - 5)) {
        dragthumb(v, false);
    } else if (onbutton(v, B_PAN, p)) {
        pan(v);
    } else if (v.CanEdit && inbox(p.X, p.Y, v.X1, v.Y1 + 50, v.X2 - 50, v.Y2 - 50)) {
        edit(v);
    }
    return true;
}

static void runviewer(int x1, int y1, int x2, int y2, int textcolor, int backcolor, const std::string &path,
                      bool canedit, bool editnow, int64_t top = 0)
{
    ViewerState &v = Viewer;
    v.X1 = x1, v.Y1 = y1, v.X2 = x2, v.Y2 = y2;
    v.Text = textcolor, v.Back = backcolor;
    v.Path = path;
    v.CanEdit = canedit;
    v.Top = top, v.Left = 0;
    // A file that cannot be scanned ends the call before the screen is saved or drawn on.
    if (textscan(path, v.Index) != DOSE_OK) return;
    viewergeometry(v);   // a top past the end comes back to the last page
    AreaSave save;
    // Saved 5 beyond the window on each side and before the first drawing, so that arearestore can
    // put back what was there.
    areasave(save, x1 - 5, y1 - 5, x2 + 5, y2 + 5, "shofil");
    drawviewer(v);
    // With editnow the editor runs once and the window closes after it, without entering the
    // viewer's loop.
    if (editnow) {
        edit(v);
    } else {
        for (;;) {
            VPoint p;
            uint16_t key;
            int notches;
            int got = waitinput(&p, &key, &notches);
            // The wheel over the window moves the text as its arrows do.
            if (got == INPUT_WHEEL) {
                if (inbox(p.X, p.Y, x1, y1, x2, y2)) scrollto(v, v.Top + int64_t(SCROLLSTEP) * notches, v.Left, false);
                continue;
            }
            // Input that is neither wheel nor click is handled as a key; either handler returns
            // false to close.
            if (got == INPUT_CLICK ? !viewerclick(v, p) : !viewerkey(v, key)) break;
        }
    }
    arearestore(save);
}

void shofil(int x1, int y1, int x2, int y2, int textcolor, int backcolor, const std::string &path,
            bool canedit)
{
    runviewer(x1, y1, x2, y2, textcolor, backcolor, path, canedit, false);
}

static void gotofiledir(const std::string &path)
{
    size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos) gotodir(path.substr(0, slash + 1));
}

void viewfile(const std::string &path, bool canedit)
{
    gotofiledir(path);
    shofil(100, 100, 900, 900, Colors[CS_MENUTEXT], Colors[CS_MENUS], path, canedit);
}

void viewfileat(const std::string &path, bool canedit, int64_t line)
{
    gotofiledir(path);
    runviewer(100, 100, 900, 900, Colors[CS_MENUTEXT], Colors[CS_MENUS], path, canedit, false,
              std::max<int64_t>(0, line - 1));
}

void editfile(const std::string &path)
{
    gotofiledir(path);
    runviewer(100, 100, 900, 900, Colors[CS_MENUTEXT], Colors[CS_MENUS], path, true, true);
}
