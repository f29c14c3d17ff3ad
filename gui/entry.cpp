// The one-line editor, the number keypad and the colour picker.
#include "gui/entry.h"

#include <algorithm>
#include <vector>

#include "base/settings.h"
#include "graphics.h"
#include "gui/draw.h"
#include "gui/mouse.h"
#include "gui/popup.h"
#include "gui/screensave.h"
#include "pc.h"

// ---- the line editor ----

enum {
    EDIT_MAXLEN = 255,
    EDIT_LASTCELL = 93,   // the last cell inside the box the cursor may reach
};

struct LineEditor {
    std::string Text;
    int Pos;              // 1-based; Text.size() + 1 is just after the text
    bool Insert;
    bool Masked;          // a password: every character shows as "*"
    int TextColor, Face, CursorFg, CursorBg;
};

static int cellx(int i) { return 10 * i + 20; }

// What cell i shows: the character, "*" for a password, a blank past the end.
static std::string cellchar(const LineEditor &e, int i)
{
    if (i < 1 || i > int(e.Text.size())) return " ";
    return e.Masked ? "*" : std::string(1, e.Text[size_t(i - 1)]);
}

static void drawcell(const LineEditor &e, int i, int back, int fore)
{
    fillgraf(cellx(i), 400, cellx(i) + 10, 450, back, SOLID_FILL);
    saygraf3d(cellx(i) + 5, 400, fore, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT, TOP_TEXT, 1, 1,
              1, 1, cellchar(e, i));
}

static void drawcursor(const LineEditor &e)
{
    if (e.Insert)
        drawcell(e, e.Pos, e.CursorBg, e.CursorFg);
    else
        drawcell(e, e.Pos, e.CursorFg, e.CursorBg);
}

static void removecursor(const LineEditor &e) { drawcell(e, e.Pos, e.Face, e.TextColor); }

// Characters past the last cell of the box are kept but not shown: drawn,
// they would land outside the saved area.
static void drawtext(const LineEditor &e)
{
    fillgraf(25, 400, 965, 450, e.Face, SOLID_FILL);
    int shown = std::min(int(e.Text.size()), int(EDIT_LASTCELL));
    for (int i = 1; i <= shown; i++)
        saygraf3d(cellx(i) + 5, 400, e.TextColor, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT,
                  TOP_TEXT, 1, 1, 1, 1, cellchar(e, i));
}

// A position past the end of the text is filled with blanks first, so a
// character lands where the cursor showed it.
static void padto(LineEditor &e, int pos)
{
    if (int(e.Text.size()) < pos - 1) e.Text.resize(size_t(pos - 1), ' ');
}

static void inserttext(LineEditor &e, const std::string &s)
{
    padto(e, e.Pos);
    e.Text.insert(size_t(e.Pos - 1), s);
    if (e.Text.size() > EDIT_MAXLEN) e.Text.resize(EDIT_MAXLEN);
}

static void typechar(LineEditor &e, char c)
{
    if (10 * e.Pos + 35 >= 965) return;
    if (e.Insert) {
        inserttext(e, std::string(1, c));
        e.Pos++;
        drawtext(e);
        return;
    }
    padto(e, e.Pos + 1);
    e.Text[size_t(e.Pos - 1)] = c;
    drawcell(e, e.Pos, e.Face, e.TextColor);
    e.Pos++;
}

static void extendedkey(LineEditor &e, int scan)
{
    int len = int(e.Text.size());
    switch (scan) {
    case SC_HOME:
        e.Pos = 1;
        break;
    case SC_LEFT:
        if (e.Pos >= 2) e.Pos--;
        break;
    case SC_RIGHT:
        if (10 * e.Pos + 35 < 965) e.Pos++;
        break;
    case SC_END:
        if (e.Pos != len + 1) e.Pos = len + 1 < 76 ? len + 1 : 75;
        break;
    case SC_INS:
        e.Insert = !e.Insert;
        break;
    case SC_DEL:
        if (e.Pos <= len) {
            e.Text.erase(size_t(e.Pos - 1), 1);
            drawtext(e);
        }
        break;
    }
}

static void editkey(LineEditor &e, int c)
{
    int len = int(e.Text.size());
    switch (c) {
    case 8:   // Backspace
        if (e.Pos < 2) break;
        if (e.Pos > len + 1) {
            e.Pos--;
            break;
        }
        e.Text.erase(size_t(e.Pos - 2), 1);
        e.Pos--;
        drawtext(e);
        break;
    case 9:   // Tab
        if (e.Pos > 71) break;
        if (e.Insert) {
            inserttext(e, "    ");
            e.Pos += 4;
            drawtext(e);
        } else {
            e.Pos += 4;
        }
        break;
    default:
        typechar(e, char(c));
        break;
    }
}

// The start position: just after the text, or where End would put it when
// the text runs past the cells the cursor can reach.
static int startpos(const std::string &text)
{
    int after = int(text.size()) + 1;
    return after <= EDIT_LASTCELL ? after : 75;
}

// Up and Down through earlier lines, as the DOS prompt does: Up the one
// before, Down the one after, and past the newest the line being typed.
struct LineHistory {
    const std::vector<std::string> *Lines;
    size_t At;           // Lines->size() is the line being typed
    std::string Typed;   // kept while an earlier line shows
};

static bool historykey(LineEditor &e, LineHistory &h, int scan)
{
    if (!h.Lines || (scan != SC_UP && scan != SC_DOWN)) return false;
    size_t n = h.Lines->size();
    if (scan == SC_UP && h.At == 0) return true;
    if (scan == SC_DOWN && h.At >= n) return true;
    if (h.At == n) h.Typed = e.Text;
    h.At += scan == SC_UP ? -1 : 1;
    e.Text = (h.At == n ? h.Typed : (*h.Lines)[h.At]).substr(0, EDIT_MAXLEN);
    e.Pos = startpos(e.Text);
    drawtext(e);
    return true;
}

static std::string editfield(const std::string &initial, const std::string &prompt, int textcolor,
                             int face, int cursorfg, int cursorbg, bool masked,
                             const std::vector<std::string> *history = nullptr)
{
    StripTable save = {};
    stripsave(15, 335, 985, 465, save);
    box3d(20, 340, 980, 460, 2, face, false);
    // A prompt wider than the box is cut at its edge: beyond it the strip
    // saved above would not take it away again.
    saygraf3din(22, 342, 970, 395, 30, 350, textcolor, TEXTFONT, TEXTSIZE, TOP_TEXT, prompt);

    LineEditor e = {initial.substr(0, EDIT_MAXLEN), 0, true, masked, textcolor, face, cursorfg, cursorbg};
    e.Pos = startpos(e.Text);
    drawtext(e);
    drawcursor(e);
    flushkeys();
    LineHistory h = {history, history ? history->size() : 0, ""};

    std::string result;
    for (;;) {
        int c = readkey();
        int scan = c == 0 ? readkey() : 0;
        if (c == 13) {
            result = e.Text;
            break;
        }
        if (c == 27) break;
        removecursor(e);
        if (c == 0 && historykey(e, h, scan)) {
        } else if (c == 0)
            extendedkey(e, scan);
        else
            editkey(e, c);
        drawcursor(e);
    }
    striprestore(15, 335, 985, 465, save);
    return result;
}

std::string editline(const std::string &initial, const std::string &prompt, int textcolor,
                     int face, int cursorfg, int cursorbg)
{
    return editfield(initial, prompt, textcolor, face, cursorfg, cursorbg, false);
}

std::string editcommand(const std::string &initial, const std::string &prompt, int textcolor, int face,
                        int cursorfg, int cursorbg, const std::vector<std::string> &history)
{
    return editfield(initial, prompt, textcolor, face, cursorfg, cursorbg, false, &history);
}

std::string askline(const std::string &prompt)
{
    return editfield("", prompt, Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 4, false);
}

std::string askpassword(const std::string &prompt)
{
    return editfield("", prompt, Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 4, true);
}

// ---- the number keypad ----

struct PadKey {
    int X, Y;          // top-left corner of its 50 x 50 cell
    const char *Label;
};

static const PadKey PadKeys[12] = {
    {425, 425, "1"}, {475, 425, "2"}, {525, 425, "3"},
    {425, 475, "4"}, {475, 475, "5"}, {525, 475, "6"},
    {425, 525, "7"}, {475, 525, "8"}, {525, 525, "9"},
    {425, 575, "C"}, {475, 575, "0"}, {525, 575, "OK"},
};

static void drawpadkey(const PadKey &k, int textcolor, int face, bool pressed)
{
    box3d(k.X + 10, k.Y + 10, k.X + 40, k.Y + 40, 2, face, pressed);
    saygraf3d(k.X + 25, k.Y + 25, textcolor, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT,
              CENTER_TEXT, 1, 1, 1, 1, k.Label);
}

static void drawpadvalue(int value)
{
    fillgraf(430, 380, 570, 420, BLACK, SOLID_FILL);
    saygraf3d(500, 400, YELLOW, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, 1, 1, 1,
              1, std::to_string(value));
}

static const PadKey *padkeyat(VPoint p)
{
    for (const PadKey &k : PadKeys)
        if (inbox(p.X, p.Y, k.X, k.Y, k.X + 50, k.Y + 50)) return &k;
    return nullptr;
}

// The pad key a key of the keyboard presses: the digits, C (also
// Backspace, Del and Esc) and OK (Enter).
static const PadKey *padkeyfor(uint16_t key)
{
    uint8_t c = uint8_t(key & 0xFF);
    int scan = key >> 8;
    const char *label = nullptr;
    static const char *const Digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (c >= '0' && c <= '9') label = Digits[c - '0'];
    else if (c == 'c' || c == 'C' || c == 8 || c == 27 || (c == 0 && scan == SC_DEL)) label = "C";
    else if (c == 13) label = "OK";
    if (!label) return nullptr;
    for (const PadKey &k : PadKeys)
        if (std::string(k.Label) == label) return &k;
    return nullptr;
}

// A digit that would take the value past the largest 16-bit number is
// ignored, so the value never turns negative.
static int padapply(int value, const char *label)
{
    if (label[0] == 'C') return 0;
    int next = value * 10 + (label[0] - '0');
    return next <= 32767 ? next : value;
}

int numberpad(const std::string &prompt, int textcolor, int face, bool sound)
{
    int w = graftextwidth(prompt, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, 1, 1, 1, 1);
    int left = std::min(485 - w / 2, 420), right = std::max(w / 2 + 515, 580);
    StripTable save = {};
    stripsave(left, 315, right, 630, save);

    box3d(490 - w / 2, 320, w / 2 + 510, 370, 2, face, false);
    saygraf3d(500, 345, textcolor, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, 1, 1,
              1, 1, prompt);
    box3d(425, 375, 575, 625, 2, face, false);
    for (const PadKey &k : PadKeys) drawpadkey(k, textcolor, face, false);
    int value = 0;
    drawpadvalue(value);

    for (;;) {
        VPoint p;
        uint16_t key;
        bool clicked = waitclickorkey(&p, &key);
        const PadKey *k = clicked ? padkeyat(p) : padkeyfor(key);
        if (!k) continue;
        if (!clicked) mousestill(true);   // a key: no button to wait for
        bool ok = k->Label[0] == 'O';
        drawpadkey(*k, textcolor, face, true);
        if (!ok) {
            value = padapply(value, k->Label);
            drawpadvalue(value);
        }
        if (sound) clicksound();
        waitrelease();
        drawpadkey(*k, textcolor, face, false);
        if (sound) releasesound();
        if (ok) break;
    }
    striprestore(left, 315, right, 630, save);
    return value;
}

int asknumber(const std::string &prompt) { return numberpad(prompt, Colors[CS_MENUTEXT], Colors[CS_MENUS], true); }

// ---- the colour picker ----

enum { PICKROWS = 17 };

static int pickrowat(VPoint p, int x, int y, int w)
{
    for (int i = 1; i <= PICKROWS; i++)
        if (inbox(p.X, p.Y, x, y + 40 * i, x + w, y + 40 * i + 40)) return i;
    return 0;
}

static void pickswatch(int x, int y, int w, int i)
{
    fillgraf(x + 5, y + 40 * i, x + w - 5, y + 40 * i + 35, i - 1, SOLID_FILL);
}

static void pickcancel(int x, int y, int w, int textcolor, int face, bool pressed)
{
    int top = y + 40 * PICKROWS;
    if (pressed)
        box3d(x + 5, top + 5, x + w - 5, top + 35, 2, face, true);
    else
        fillgraf(x + 2, top, x + w - 2, top + 40, face, SOLID_FILL);
    saygraf3d(x + 10, top + 14, textcolor, TEXTFONT, TEXTSIZE, HORIZ_DIR,
              LEFT_TEXT, CENTER_TEXT, 1, 1, 1, 1, Lines[PICKROWS]);
}

int colorpick(int x, int y, int textcolor, int face, const std::string &prompt, bool sound)
{
    Lines[0] = prompt;
    for (int i = 1; i < PICKROWS; i++) Lines[i] = "";
    Lines[PICKROWS] = "Cancel";
    int w = 0;
    for (int i = 0; i <= PICKROWS; i++)
        w = std::max(w, graftextwidth(Lines[i], TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT,
                                      CENTER_TEXT, 1, 1, 1, 1));
    w += 10;
    const int n = PICKROWS;
    if (x == -1) x = 500 - w / 2;
    if (y == -1) y = 500 - (40 * n + 40) / 2;

    StripTable save = {};
    stripsave(x - 15, y - 15, x + w + 15, y + 40 * n + 55, save);
    box3d(x - 10, y - 10, x + w + 10, y + 40 * n + 50, 2, face, false);
    box3d(x, y, x + w, y + 40 * n + 40, 2, face, true);
    saygraf3d(x + 5, y + 3, textcolor, TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, 1, 1, 1,
              1, prompt);
    for (int i = 1; i < PICKROWS; i++) pickswatch(x, y, w, i);
    saygraf3d(x + 10, y + 40 * PICKROWS + 15, textcolor, TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT,
              CENTER_TEXT, 1, 1, 1, 1, Lines[PICKROWS]);

    // Esc is Cancel, as in the popups.
    int row = 0;
    while (row == 0) {
        VPoint p;
        uint16_t key;
        if (waitclickorkey(&p, &key)) {
            row = pickrowat(p, x, y, w);
        } else if ((key & 0xFF) == 27) {
            row = PICKROWS;
            mousestill(true);   // no button to wait for
        }
    }

    int result;
    if (row < PICKROWS) {
        int top = y + 40 * row;
        fillgraf(x + 5, top, x + w - 5, top + 35, face, SOLID_FILL);
        box3d(x + 5, top + 4, x + w - 5, top + 35, 2, face, true);
        fillgraf(x + 10, top + 10, x + w - 10, top + 30, row - 1, SOLID_FILL);
        if (sound) clicksound();
        waitrelease();
        pickswatch(x, y, w, row);
        if (sound) releasesound();
        result = row - 1;
    } else {
        pickcancel(x, y, w, textcolor, face, true);
        if (sound) clicksound();
        waitrelease();
        pickcancel(x, y, w, textcolor, face, false);
        if (sound) releasesound();
        result = -1;
    }
    striprestore(x - 15, y - 15, x + w + 15, y + 40 * n + 55, save);
    return result;
}

int askcolor(const std::string &prompt)
{
    return colorpick(-1, -1, Colors[CS_MENUTEXT], Colors[CS_MENUS], prompt, true);
}
