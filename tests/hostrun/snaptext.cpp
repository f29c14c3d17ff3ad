/*
 * Recognises text in a screen picture by comparing the pixels of each cell with the 8 x 16 font.
 * One cell is tried against the glyphs in turn, rows are built from cells, and a search reads rows
 * from the top until one fits. Nothing is kept between calls.
 */
#include "snaptext.h"

#include "fonts.h"

// A cell matches a glyph when every set pixel has one colour and every clear
// pixel another (or all one colour for a blank).
static bool cellis(const E2eImage &img, int col, int row, int ch, int &fg, int &bg)
{
    // -1 stands for a colour not met yet; it stays in fg for a blank glyph and in bg for a full
    // block.
    fg = bg = -1;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 8; x++) {
            int p = e2epixel(img, col * 8 + x, row * 16 + y);
            int &want = (font8x16[ch][y] & (0x80 >> x)) ? fg : bg;
            if (want < 0) want = p;
            else if (want != p) return false;
        }
    }
    return true;
}

int snapchar(const E2eImage &img, int col, int row, int *attr)
{
    int fg, bg;
    // The two colours may be equal, so a cell of one colour fits every glyph and the first one
    // tried, 32, wins.
    for (int ch = 32; ch < 256; ch++) {   // blanks first: 0 and 255 look alike
        if (cellis(img, col, row, ch, fg, bg)) {
            // A colour that never appeared is taken from the other: a blank cell of colour 1 gives
            // 0x11.
            if (attr) *attr = (fg < 0 ? bg : fg) | (bg < 0 ? fg : bg) << 4;
            return ch;
        }
    }
    for (int ch = 1; ch < 32; ch++) {
        if (cellis(img, col, row, ch, fg, bg)) {
            if (attr) *attr = (fg < 0 ? bg : fg) | (bg < 0 ? fg : bg) << 4;
            return ch;
        }
    }
    return -1;
}

std::string snaprow(const E2eImage &img, int row)
{
    std::string text;
    for (int col = 0; col < 80; col++) {
        int c = snapchar(img, col, row);
        text += c < 0 ? '?' : char(c);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Blank rows are skipped, so even an empty text does not match them.
int snapfind(const E2eImage &img, const std::string &text)
{
    for (int row = 0; row < 25; row++) {
        std::string r = snaprow(img, row);
        size_t start = r.find_first_not_of(' ');
        if (start != std::string::npos && r.compare(start, text.size(), text) == 0) return row;
    }
    return -1;
}
