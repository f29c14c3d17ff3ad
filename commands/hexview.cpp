// The hex viewer: its screen, its page and its buttons.
#include "commands/hexview.h"

#include <cstdlib>

#include <cstdio>

#include "base/settings.h"
#include "commands/click.h"
#include "dos.h"
#include "graphics.h"   // the names of fills, fonts and justifications
#include "gui/draw.h"
#include "gui/mouse.h"
#include "gui/popup.h"
#include "gui/screensave.h"
#include "pc.h"

// Pages through a file as rows of hexadecimal and characters, steered by buttons, wheel and keys.
// hexvu draws the frame once, then turns each input into a new offset, with hexstep keeping page
// steps within the file, and drawhexpage repaints just the page box. The offset is what carries
// over from one input to the next; holdpage moves it in place while a button is held. The file is
// opened and closed again for each page and each size query, so a step goes by the size the file
// has at that moment.
uint64_t hexstep(uint64_t offset, uint64_t size, int direction)
{
    // The offset is unsigned, so it is compared before the subtraction: from 300 a step up gives 0
    // instead of wrapping round.
    if (direction < 0) return offset > HEX_PAGE ? offset - HEX_PAGE : 0;
    if (size <= HEX_PAGE) return offset;
    uint64_t last = size - HEX_PAGE;
    if (offset >= last) return offset;
    // The last step is cut short to end on a full page: with 1300 bytes, last is 788 and the
    // offsets run 0, 512, 788. Going up from there gives 276, not 512.
    return offset + HEX_PAGE < last ? offset + HEX_PAGE : last;
}

std::string hexoffset(uint64_t offset)
{
    char text[24];
    std::snprintf(text, sizeof text, "%06llX", static_cast<unsigned long long>(offset));
    return text;
}

static std::string hexbyte(uint8_t b)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[b >> 4], digits[b & 15]};
}

static void say(int x, int y, int font, int size, const std::string &text)
{
    saygraf(x, y, Colors[CS_MENUTEXT], font, size, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, 1, 1, 1, 1, text);
}

// The page at offset: read afresh, so nothing stays open while the user
// looks at it.
void drawhexpage(const std::string &path, uint64_t offset)
{
    fillgraf(50, 125, 875, 950, Colors[CS_MENUS], SOLID_FILL);
    uint8_t buf[HEX_READ];
    uint32_t n = 0;
    DosFile f;
    if (dosopen(f, path.c_str(), OPEN_READ) == DOSE_OK) {
        // A failed seek or read leaves n at 0, and the page box then shows no rows.
        if (dosseek64(f, offset) != DOSE_OK || dosread(f, buf, HEX_READ, &n) != DOSE_OK) n = 0;
        dosclose(f);
    }
    say(75, 150, TEXTFONT, TEXTSIZE, "Offset:");
    // 33 rows hold 528 bytes but a step is 512, so the bottom row of a full page returns as the
    // top row after a whole step down.
    for (uint32_t r = 0; r < HEX_ROWS && 16 * r < n; r++) {
        int y = 200 + 20 * int(r);
        say(75, y, TEXTFONT, TEXTSIZE, hexoffset(offset + 16 * r));
        for (uint32_t c = 0; c < 16 && 16 * r + c < n; c++) {
            uint8_t b = buf[16 * r + c];
            say(175 + 25 * int(c), y, TEXTFONT, TEXTSIZE, hexbyte(b));
            // Byte 0 is a blank glyph, and the library's text ends at it.
            if (b != 0) say(600 + 15 * int(c), y, DEFAULT_FONT, 1, std::string(1, char(b)));
        }
    }
}

enum { HB_NONE, HB_UP, HB_DN, HB_EXIT };

// These boxes must stay in step with the button50 corners in hexvu, or clicks miss the drawn
// buttons.
static int hexbuttonat(VPoint p)
{
    if (inbox(p.X, p.Y, 900, 125, 950, 175)) return HB_UP;
    if (inbox(p.X, p.Y, 900, 175, 950, 225)) return HB_DN;
    if (inbox(p.X, p.Y, 900, 225, 950, 275)) return HB_EXIT;
    return HB_NONE;
}

// A page step, and again while the button stays down on it (after the
// delay and at the rate of the windows' scroll controls), so one click is
// one page.
static void holdpage(const std::string &path, uint64_t &offset, uint64_t size, int button)
{
    int direction = button == HB_UP ? -1 : 1;
    int64_t due = pcclockms() + SCROLL_REPEATDELAY;
    // At either end of the file the offset stays the same and nothing is redrawn, but the loop
    // still waits until the button is released or the pointer leaves it.
    for (;;) {
        uint64_t next = hexstep(offset, size, direction);
        if (next != offset) {
            offset = next;
            drawhexpage(path, offset);
        }
        for (;;) {
            MouseState m = readmouse();
            if (m.Buttons == 0 || hexbuttonat({m.X, m.Y}) != button) return;
            int64_t now = pcclockms();
            if (now < due - SCROLL_REPEATDELAY) due = now;   // the clock was set back
            if (now >= due) break;
        }
        // Counted from after the drawing, so a slow page does not make steps pile up.
        due = pcclockms() + SCROLL_REPEATRATE;
    }
}

static uint64_t filesize(const std::string &path)
{
    DosFile f;
    uint64_t size = 0;
    if (dosopen(f, path.c_str(), OPEN_READ) == DOSE_OK) {
        dosfilesize64(f, &size);
        dosclose(f);
    }
    return size;
}

void hexvu(const std::string &path)
{
    DosFile f;
    int rc = dosopen(f, path.c_str(), OPEN_READ);
    if (rc != DOSE_OK) {
        Lines[0] = "Cannot open " + path + " (error " + std::to_string(rc) + ")";
        message(0);
        return;
    }
    dosclose(f);
    AreaSave save;
    areasave(save, 0, 0, 1000, 1000, HomeDir + "hexvu");
    int text = Colors[CS_MENUTEXT], face = Colors[CS_MENUS];
    box3d(25, 25, 975, 975, 2, face, false);
    box3d(50, 50, 950, 100, 2, face, true);
    saygraf(500, 75, text, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, 1, 1, 1, 1, path);
    button50(900, 125, text, face, "Up", false);
    button50(900, 175, text, face, "Dn", false);
    button50(900, 225, text, face, "Exit", false);
    uint64_t offset = 0;
    drawhexpage(path, offset);
    for (;;) {
        VPoint p;
        uint16_t key;
        int notches;
        int got = waitinput(&p, &key, &notches);
        if (got == INPUT_WHEEL) {
            // A notch is a page, the step of the Up and Dn buttons.
            uint64_t size = filesize(path), next = offset;
            // Each notch is limited by hexstep in turn, and the page is drawn once after the last.
            for (int i = 0; i < std::abs(notches); i++) next = hexstep(next, size, notches < 0 ? -1 : 1);
            if (next != offset) drawhexpage(path, offset = next);
            continue;
        }
        if (got == INPUT_CLICK) {
            int b = hexbuttonat(p);
            if (b == HB_EXIT) {
                press50(900, 225, text, face, "Exit", true);
                break;
            }
            if (b != HB_NONE) holdpage(path, offset, filesize(path), b);
            continue;
        }
        uint8_t c = uint8_t(key & 0xFF), scan = uint8_t(key >> 8);
        if (c == 27) break;
        uint64_t size = filesize(path), next = offset;
        // The scan code counts only when there is no character, since keypad digits share scan
        // codes with the arrow and paging keys.
        if (c == 0 || c == 0xE0) {
            if (scan == SC_PGUP || scan == SC_UP) next = hexstep(offset, size, -1);
            if (scan == SC_PGDN || scan == SC_DOWN) next = hexstep(offset, size, 1);
            if (scan == SC_HOME) next = 0;
            if (scan == SC_END) next = size > HEX_PAGE ? size - HEX_PAGE : 0;
        }
        if (next != offset) drawhexpage(path, offset = next);
    }
    arearestore(save);
}
