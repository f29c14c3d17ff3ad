// The terminal behind a host program: libvterm keeps an 80 x 25 screen that
// the program's output changes, and what changed is copied into the machine's
// text cells as CP437 characters with VGA attributes.  The terminal starts
// from the text screen as it is, so a program's output follows the prompt it
// was started from, and it is left there when the program ends, as on DOS.
#include <cstdio>
#include <string>
#include <vterm.h>

#include "fonts.h"
#include "hostrun.h"
#include "pc.h"

static VTerm *Term;
static VTermScreen *Screen;
static uint8_t DefaultAttr = 0x07;
static bool CursorVisible = true;
static bool Damaged;
static VTermRect Damage;

// ---- colours ----

struct Rgb {
    int R, G, B;
};

static const Rgb VgaColors[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// ANSI numbers its eight colours red-green-blue upwards, VGA blue-green-red.
static const int AnsiToVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
static const int VgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int vganearest(int r, int g, int b)
{
    int best = 0;
    long bestdist = -1;
    for (int i = 0; i < 16; i++) {
        long dr = r - VgaColors[i].R, dg = g - VgaColors[i].G, db = b - VgaColors[i].B;
        long dist = dr * dr + dg * dg + db * db;
        if (bestdist < 0 || dist < bestdist) {
            best = i;
            bestdist = dist;
        }
    }
    return best;
}

int vgafromxterm(int index)
{
    if (index < 0 || index > 255) return 7;
    if (index < 16) return AnsiToVga[index & 7] | (index & 8);
    if (index >= 232) {
        int level = 8 + 10 * (index - 232);
        return vganearest(level, level, level);
    }
    static const int Levels[6] = {0, 95, 135, 175, 215, 255};
    int cube = index - 16;
    return vganearest(Levels[cube / 36], Levels[cube / 6 % 6], Levels[cube % 6]);
}

// The VGA colour of a cell's colour; -1 for the terminal's default.
static int vgaofcolor(const VTermColor &c, bool isdefault)
{
    if (isdefault) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return vgafromxterm(c.indexed.idx);
    return vganearest(c.rgb.red, c.rgb.green, c.rgb.blue);
}

// Bold shows as the bright form of the colour, as the PC's text mode does;
// reverse swaps after that.  With blinking on, attribute bit 7 is blink and
// a background can only be one of the eight dark colours.
static uint8_t attrofcell(const VTermScreenCell &cell)
{
    int fg = vgaofcolor(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    int bg = vgaofcolor(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    if (fg < 0) fg = DefaultAttr & 0x0F;
    if (bg < 0) bg = DefaultAttr >> 4 & 0x07;
    if (cell.attrs.bold && fg < 8) fg += 8;
    if (cell.attrs.reverse) {
        int t = fg;
        fg = bg;
        bg = t;
    }
    bool blinkon = pcshared()->BlinkOn != 0;
    if (blinkon) return uint8_t(fg | (bg & 7) << 4 | (cell.attrs.blink ? 0x80 : 0));
    return uint8_t(fg | (bg & 15) << 4);
}

// ---- characters ----

uint8_t vtglyph(uint32_t cp)
{
    if (cp == 0 || cp == 0xFFFFFFFFu) return ' ';
    int c = cp437fromunicode(cp);
    if (c > 0) return uint8_t(c);
    switch (cp) {
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
    case 0x2212: return '-';
    case 0x2501: return 0xC4;
    case 0x2503: return 0xB3;
    case 0x2026: return 0xFA;
    case 0x00A0: return ' ';
    case 0x256D: case 0x250F: return 0xDA;
    case 0x256E: case 0x2513: return 0xBF;
    case 0x2570: case 0x2517: return 0xC0;
    case 0x256F: case 0x251B: return 0xD9;
    case 0x2039: return '<';
    case 0x203A: return '>';
    }
    return VT_STANDIN;
}

// ---- libvterm's callbacks ----

static int ondamage(VTermRect rect, void *)
{
    if (!Damaged) {
        Damage = rect;
        Damaged = true;
        return 1;
    }
    if (rect.start_row < Damage.start_row) Damage.start_row = rect.start_row;
    if (rect.end_row > Damage.end_row) Damage.end_row = rect.end_row;
    if (rect.start_col < Damage.start_col) Damage.start_col = rect.start_col;
    if (rect.end_col > Damage.end_col) Damage.end_col = rect.end_col;
    return 1;
}

static int onmovecursor(VTermPos, VTermPos, int visible, void *)
{
    CursorVisible = visible != 0;
    return 1;
}

static int onsettermprop(VTermProp prop, VTermValue *val, void *)
{
    if (prop == VTERM_PROP_CURSORVISIBLE) CursorVisible = val->boolean != 0;
    return 1;
}

static int onbell(void *)
{
    pcbell();
    return 1;
}

static const VTermScreenCallbacks Callbacks = {
    ondamage, nullptr, onmovecursor, onsettermprop, onbell, nullptr, nullptr, nullptr,
};

// ---- opening: the text screen as the terminal's first contents ----

// The escape sequence that sets the pen to a VGA attribute; it goes through
// xterm's indices 0..15, which vgafromxterm maps back exactly.
static std::string penofattr(uint8_t attr, bool blinkon)
{
    int fg = attr & 15;
    int bg = blinkon ? attr >> 4 & 7 : attr >> 4 & 15;
    char seq[48];
    std::snprintf(seq, sizeof seq, "\x1b[0;38;5;%d;48;5;%d%sm", VgaToAnsi[fg & 7] | (fg & 8),
                  VgaToAnsi[bg & 7] | (bg & 8), blinkon && (attr & 0x80) ? ";5" : "");
    return seq;
}

static std::string screenasansi()
{
    SharedState *s = pcshared();
    bool blinkon = s->BlinkOn != 0;
    std::string out;
    int lastattr = -1;
    for (int row = 0; row < TEXT_ROWS; row++) {
        char pos[16];
        std::snprintf(pos, sizeof pos, "\x1b[%d;1H", row + 1);
        out += pos;
        for (int col = 0; col < TEXT_COLS; col++) {
            uint16_t cell = s->TextCells[row * TEXT_COLS + col];
            uint8_t attr = uint8_t(cell >> 8);
            if (attr != lastattr) {
                out += penofattr(attr, blinkon);
                lastattr = attr;
            }
            uint8_t ch = uint8_t(cell & 0xFF);
            utf8append(out, ch == 0 ? ' ' : cp437tounicode(ch));
        }
    }
    char pos[32];
    int x = s->CursorX < TEXT_COLS ? s->CursorX : TEXT_COLS - 1;
    int y = s->CursorY < TEXT_ROWS ? s->CursorY : TEXT_ROWS - 1;
    std::snprintf(pos, sizeof pos, "\x1b[0m\x1b[%d;%dH", y + 1, x + 1);
    out += pos;
    if (!s->CursorShown) out += "\x1b[?25l";
    return out;
}

void vtopen(uint8_t defaultattr)
{
    vtclose();
    DefaultAttr = defaultattr;
    CursorVisible = true;
    Damaged = false;
    Term = vterm_new(TEXT_ROWS, TEXT_COLS);
    vterm_set_utf8(Term, 1);
    Screen = vterm_obtain_screen(Term);
    vterm_screen_set_callbacks(Screen, &Callbacks, nullptr);
    vterm_screen_enable_altscreen(Screen, 1);
    vterm_screen_reset(Screen, 1);
    VTermColor fg, bg;
    const Rgb &f = VgaColors[defaultattr & 15], &b = VgaColors[defaultattr >> 4 & 7];
    vterm_color_rgb(&fg, uint8_t(f.R), uint8_t(f.G), uint8_t(f.B));
    vterm_color_rgb(&bg, uint8_t(b.R), uint8_t(b.G), uint8_t(b.B));
    vterm_state_set_default_colors(vterm_obtain_state(Term), &fg, &bg);
    std::string start = screenasansi();
    vterm_input_write(Term, start.data(), start.size());
    Damaged = false;   // the cells already show all of it
}

void vtclose()
{
    if (Term) vterm_free(Term);
    Term = nullptr;
    Screen = nullptr;
}

void vtfeed(const char *bytes, size_t n)
{
    if (Term) vterm_input_write(Term, bytes, n);
}

void vtflush()
{
    if (!Term) return;
    SharedState *s = pcshared();
    if (Damaged) {
        for (int row = Damage.start_row; row < Damage.end_row && row < TEXT_ROWS; row++) {
            for (int col = Damage.start_col; col < Damage.end_col && col < TEXT_COLS; col++) {
                VTermScreenCell cell;
                VTermPos pos = {row, col};
                if (!vterm_screen_get_cell(Screen, pos, &cell)) continue;
                s->TextCells[row * TEXT_COLS + col] =
                    uint16_t(vtglyph(cell.chars[0]) | attrofcell(cell) << 8);
            }
        }
        Damaged = false;
    }
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(Term), &cursor);
    s->CursorX = uint8_t(cursor.col < 0 ? 0 : cursor.col >= TEXT_COLS ? TEXT_COLS - 1 : cursor.col);
    s->CursorY = uint8_t(cursor.row < 0 ? 0 : cursor.row >= TEXT_ROWS ? TEXT_ROWS - 1 : cursor.row);
    s->CursorShown = CursorVisible ? 1 : 0;
    videochanged();
}

std::string vtoutput()
{
    std::string out;
    if (!Term) return out;
    char buf[256];
    size_t n;
    while ((n = vterm_output_read(Term, buf, sizeof buf)) > 0) out.append(buf, n);
    return out;
}

// The keyboard half needs the terminal itself (its cursor-key mode decides
// what an arrow sends); vtkeys.cpp reaches it through this.
VTerm *vtterm() { return Term; }
