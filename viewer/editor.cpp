// The editor on the screen: its rows, cursor and status in the viewer's
// window, the keys handed to the page buffer, and the question at the end.
#include "viewer/editor.h"

#include <cstdlib>

#include "dos.h"
#include "graphics.h"   // the names of fills, lines and justifications
#include "gui/draw.h"
#include "gui/popup.h"
#include "pc.h"
#include "viewer/editbuf.h"

namespace {

struct EditWindow {
    int X1, Y1, X2, Y2, Text, Back;
    int Space;   // s: the width of a blank in the text font
};

}   // namespace

static int textwidthof(const std::string &s)
{
    return graftextwidth(s, TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, 1, 1, 1, 1);
}

// Screen row k (1..R) shows buffer line t + k, its first h characters cut,
// drawn only in x1+5..x2-50.
static void drawrow(const EditWindow &w, const EditState &e, int k)
{
    if (k < 1 || k > e.Rows) return;
    int y = w.Y1 + 50 * k;
    setview(w.X1 + 5, 0, w.X2 - 50, 1000, true);
    fillgraf(0, y, 1000, y + 50, w.Back, SOLID_FILL);
    std::string line = editline(e, e.Top + k);
    if (int(line.size()) > e.Left)
        saygraf(0, y, w.Text, TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, 1, 1, 1, 1,
                line.substr(size_t(e.Left)));
    resetview();
}

static void drawrows(const EditWindow &w, const EditState &e)
{
    for (int k = 1; k <= e.Rows; k++) drawrow(w, e, k);
}

// A line 40 high before column c: solid when inserting, dotted when
// writing over.  It is removed by drawing its row again.
static void drawcursor(const EditWindow &w, const EditState &e)
{
    int k = e.Row - e.Top;
    if (k < 1 || k > e.Rows) return;
    std::string line = editline(e, e.Row);
    int from = e.Left, upto = e.Col - 1;   // the visible characters before the cursor
    int x = w.X1 + 5;
    if (upto > from) {
        int shown = std::min(upto, int(line.size()));
        if (shown > from) x += textwidthof(line.substr(size_t(from), size_t(shown - from)));
        x += w.Space * (upto - std::max(shown, from));
    }
    int y = w.Y1 + 50 * k;
    setview(w.X1 + 5, 0, w.X2 - 50, 1000, true);
    x -= w.X1 + 5;
    linegraf(x, y, x, y + 40, w.Text, e.Insert ? SOLID_LINE : DOTTED_LINE, NORM_WIDTH);
    resetview();
}

static void drawstatus(const EditWindow &w, const EditState &e)
{
    fillgraf(w.X2 - 150, w.Y1 + 10, w.X2 - 50, w.Y1 + 50, w.Back, SOLID_FILL);
    std::string s = std::to_string(EDIT_PAGE * e.Page + e.Row) + ":" + std::to_string(e.Col);
    saygraf(w.X2 - 100, w.Y1 + 20, w.Text, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, 1, 1, 1, 1, s);
}

static std::string failure(int rc)
{
    switch (rc) {
    case DOSE_DISKFULL: return "The disk is full";
    case DOSE_WRITEPROTECT: return "The disk is write-protected";
    case DOSE_ACCESSDENIED: return "A work file cannot be written";
    case DOSE_NOTREADY: return "The drive is not ready";
    default: return "Error " + std::to_string(rc);
    }
}

// Nothing was lost: the file as it was, the text still in the editor.
static void reportfailure(const EditState &e, int rc, bool saving)
{
    Lines[0] = failure(rc) + (saving ? ": " + e.Path + " was not saved" : ": the page was not written back");
    Lines[1] = "The file is unchanged and the text stays in the editor";
    message(1);
}

// Esc: "Save ?".  True when the editor ends.
static bool asksave(EditState &e, const EditWindow &w)
{
    Lines[0] = "Save ?";
    Lines[1] = "Yes";
    Lines[2] = "No";
    if (popup(w.X1 + 75, w.Y1 + 75, 2, w.Text, w.Back, true) != 1) {
        editdiscard(e);
        return true;
    }
    int rc = editsave(e);
    if (rc == DOSE_OK) return true;
    int attr = 0;
    if (rc == DOSE_ACCESSDENIED && dosgetattr(e.Path.c_str(), &attr) == DOSE_OK && (attr & FA_READONLY)) {
        Lines[0] = e.Path + " is read-only: it was not saved";
        message(0);
        return false;
    }
    reportfailure(e, rc, true);
    return false;
}

void editor(int x1, int y1, int x2, int y2, int textcolor, int backcolor, const std::string &path)
{
    if (maxavail() < sizeof(EditBuffer) || !heapalloc(sizeof(EditBuffer))) {
        Lines[0] = "Not enough free memory to run editor";
        grfmsg(-1, -1, 0, 0, 7, true, true, false);
        return;
    }
    EditBuffer *buf = static_cast<EditBuffer *>(std::malloc(sizeof(EditBuffer)));
    if (!buf) {
        heapfree(sizeof(EditBuffer));
        return;
    }
    EditWindow w = {x1, y1, x2, y2, textcolor, backcolor, 0};
    w.Space = std::max(1, textwidthof(" "));
    EditState e;
    int rows = (y2 - y1 - 100) / 50, cols = (x2 - x1 - 60) / w.Space;
    int rc = editstart(e, buf, path, rows, cols);
    if (rc != DOSE_OK) {
        Lines[0] = failure(rc) + ": " + path + " cannot be read";
        message(0);
    } else {
        drawrows(w, e);
        drawcursor(w, e);
        drawstatus(w, e);
        for (;;) {
            int row = e.Row;
            EditRedraw redraw = editkey(e, biosreadkey());
            if (e.Error) {
                reportfailure(e, e.Error, false);
                redraw = REDRAW_ALL;
            }
            if (e.Refused) tone(440, 30);
            if (e.Done) {
                if (asksave(e, w)) break;
                e.Done = false;
                redraw = REDRAW_ALL;
            }
            if (redraw == REDRAW_ALL) {
                drawrows(w, e);
            } else {
                drawrow(w, e, row - e.Top);
            }
            drawcursor(w, e);
            drawstatus(w, e);
        }
    }
    std::free(buf);
    heapfree(sizeof(EditBuffer));
}
