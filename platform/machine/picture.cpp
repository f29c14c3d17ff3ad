// The picture the machine shows and snapshots: the graphics VRAM as it is, or
// the text cells drawn with the 8 x 16 font; the pointer on top; PNG output.
#include <cstdio>
#include <cstring>
#include <png.h>

#include "fonts.h"
#include "machine.h"

// Draws the machine's screen into a Picture of one palette index per byte, with rows SCREEN_W
// bytes apart. The screen is rendered first from the shared state, since that sets the size and
// overwrites the pixels; the pointer and banner are then painted over it. The snapshot writer
// stores the same indices as a PNG, with this table as its palette.
const uint8_t VgaPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

enum { TEXT_H = TEXT_ROWS * 16 };

// Each cell holds the character in its low byte and the attribute in its high byte, and becomes a
// block of 8 x 16 pixels.
static void rendertext(const SharedState *s, bool blinkphase, bool cursorphase, Picture &p)
{
    p.Width = SCREEN_W;
    p.Height = TEXT_H;
    for (int row = 0; row < TEXT_ROWS; row++) {
        for (int col = 0; col < TEXT_COLS; col++) {
            uint16_t cell = s->TextCells[row * TEXT_COLS + col];
            uint8_t ch = uint8_t(cell & 0xFF), attr = uint8_t(cell >> 8);
            uint8_t fg = attr & 0x0F;
            // With blinking on, bit 7 of the attribute means blink and leaves three bits of
            // background: 0x9F is a blinking 15 on 1. With it off, the same value is a steady 15
            // on 9.
            uint8_t bg = s->BlinkOn ? (attr >> 4) & 0x07 : attr >> 4;
            // In the off phase the character is hidden by drawing it in its own background colour.
            if (s->BlinkOn && (attr & 0x80) && !blinkphase) fg = bg;
            bool cursor = s->CursorShown && cursorphase && s->CursorX == col && s->CursorY == row;
            for (int y = 0; y < 16; y++) {
                uint8_t bits = font8x16[ch][y];
                // The cursor fills whole scan lines with the cell's foreground; a start below the
                // end line draws nothing.
                if (cursor && y >= s->CursorStart && y <= s->CursorEnd) bits = 0xFF;
                uint8_t *out = p.Index + (row * 16 + y) * SCREEN_W + col * 8;
                for (int x = 0; x < 8; x++) out[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
    }
}

void renderscreen(const SharedState *s, bool blinkphase, bool cursorphase, Picture &p)
{
    if (s->VideoMode == MODE_TEXT) {
        rendertext(s, blinkphase, cursorphase, p);
        return;
    }
    p.Width = SCREEN_W;
    p.Height = SCREEN_H;
    // eight pixels a step: VRAM and the picture may alias as far as the
    // compiler knows, so a byte loop stays a byte loop (a third of a ms)
    for (int i = 0; i < SCREEN_W * SCREEN_H; i += 8) {
        uint64_t v;
        memcpy(&v, s->Vram + i, 8);
        // Keeps the low four bits of each pixel, so every index fits the 16 palette entries.
        v &= 0x0F0F0F0F0F0F0F0Full;
        memcpy(p.Index + i, &v, 8);
    }
}

// The pointer: an arrow of 10 x 16 pixels, '#' black edge, '.' white inside,
// its tip on the position.
static const char *const Arrow[16] = {
    "#         ", "##        ", "#.#       ", "#..#      ", "#...#     ", "#....#    ",
    "#.....#   ", "#......#  ", "#.......# ", "#........#", "#.....####", "#..#..#   ",
    "#.# #..#  ", "##  #..#  ", "     #..# ", "      ##  ",
};

// Works on a picture already rendered in the same video mode. With held set the pointer is drawn
// even at a negative PointerLevel, but never without an installed mouse.
void drawpointer(const SharedState *s, Picture &p, bool held)
{
    if (!s->MouseInstalled || (s->PointerLevel < 0 && !held)) return;
    int mx = s->MouseX, my = s->MouseY;
    if (s->VideoMode == MODE_TEXT) {
        // the text-mode pointer is the cell under it with its colours swapped
        int col = mx / 8, row = my * TEXT_ROWS / SCREEN_H;
        if (col < 0 || col >= TEXT_COLS || row < 0 || row >= TEXT_ROWS) return;
        for (int y = 0; y < 16; y++) {
            uint8_t *out = p.Index + (row * 16 + y) * SCREEN_W + col * 8;
            // Flips the three low colour bits and keeps the bright one: 7 on 0 becomes 0 on 7, but
            // 15 becomes 8.
            for (int x = 0; x < 8; x++) out[x] ^= 0x07;
        }
        return;
    }
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 10; x++) {
            int px = mx + x, py = my + y;
            // Cuts the arrow off at the right and bottom edges, where the tip can be inside while
            // the rest is not.
            if (px >= p.Width || py >= p.Height) continue;
            char c = Arrow[y][x];
            if (c == '#') p.Index[py * SCREEN_W + px] = 0;
            else if (c == '.') p.Index[py * SCREEN_W + px] = 15;
        }
}

// Blanks the top 20 lines and centres the 16-line text in them, two lines down. Text longer than
// TEXT_COLS characters is cut.
void drawbanner(Picture &p, const std::string &text)
{
    int n = int(text.size()) < TEXT_COLS ? int(text.size()) : TEXT_COLS;
    for (int y = 0; y < 20 && y < p.Height; y++) memset(p.Index + y * SCREEN_W, 0, SCREEN_W);
    for (int i = 0; i < n; i++)
        for (int y = 0; y < 16; y++) {
            uint8_t bits = font8x16[uint8_t(text[size_t(i)])][y];
            uint8_t *out = p.Index + (y + 2) * SCREEN_W + i * 8;
            for (int x = 0; x < 8; x++) out[x] = (bits & (0x80 >> x)) ? 15 : 0;
        }
}

bool writesnapshot(const std::string &path, const Picture &p, std::string &error)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write snapshot " + path + ": " + strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so any later failure also lands in
    // this branch, which frees the structures and closes the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        error = "cannot write snapshot " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(p.Width), png_uint_32(p.Height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color pal[16];
    for (int i = 0; i < 16; i++) pal[i] = {VgaPalette[i][0], VgaPalette[i][1], VgaPalette[i][2]};
    png_set_PLTE(png, info, pal, 16);
    png_write_info(png, info);
    for (int y = 0; y < p.Height; y++)
        png_write_row(png, const_cast<png_bytep>(p.Index + y * SCREEN_W));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only at the close, so a full disk can first show up here.
    if (fclose(f) != 0) {
        error = "cannot write snapshot " + path + ": " + strerror(errno);
        return false;
    }
    return true;
}
