// Fill patterns and bar.  A pattern is 8 x 8 bits aligned to the screen
// (row y & 7, bit 7 the pixel at x & 7 == 0); set bits take the fill
// colour, clear bits the background colour.
#include <cstring>

#include "bgi.h"

static const uint8_t patterns[USER_FILL][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},   // EMPTY_FILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},   // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},   // LINE_FILL: bands across
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},   // LTSLASH_FILL: thin /
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},   // SLASH_FILL: thick /
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},   // BKSLASH_FILL: thick back-slash
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},   // LTBKSLASH_FILL: thin back-slash
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},   // HATCH_FILL: square grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},   // XHATCH_FILL: diagonal grid
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},   // INTERLEAVE_FILL: every other pixel
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},   // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},   // CLOSE_DOT_FILL
};

const uint8_t *fillpatternbits(int pattern) {
    if (pattern == USER_FILL)
        return Graph.UserPattern;
    return patterns[pattern];
}

// Expands the pattern into whole screen rows once, so that every fill is a
// row copy.
void ensurefillrows() {
    if (Graph.FillRowsValid || Graph.FillPattern == SOLID_FILL)
        return;
    // Switching between a few styles, as drawing a screen does, finds the
    // rows often already built.
    const uint8_t *bits = fillpatternbits(Graph.FillPattern);
    if (memcmp(bits, Graph.FillRowsBits, 8) == 0 && Graph.FillRowsColor == Graph.FillColor &&
        Graph.FillRowsBk == Graph.BkColor) {
        Graph.FillRowsValid = true;
        return;
    }
    memcpy(Graph.FillRowsBits, bits, 8);
    Graph.FillRowsColor = Graph.FillColor;
    Graph.FillRowsBk = Graph.BkColor;
    for (int r = 0; r < 8; r++) {
        uint8_t eight[8];
        for (int i = 0; i < 8; i++)
            eight[i] = (bits[r] & (0x80 >> i)) ? Graph.FillColor : Graph.BkColor;
        for (int x = 0; x < SCREEN_W; x += 8)
            memcpy(&Graph.FillRows[r][x], eight, 8);
    }
    Graph.FillRowsValid = true;
}

void fillspan(int y, int x1, int x2) {
    uint8_t *row = grafvram() + y * SCREEN_W;
    if (Graph.FillPattern == SOLID_FILL) {
        memset(row + x1, Graph.FillColor, x2 - x1 + 1);
        return;
    }
    ensurefillrows();
    memcpy(row + x1, &Graph.FillRows[y & 7][x1], x2 - x1 + 1);
}

void bar(int left, int top, int right, int bottom) {
    if (!grafready())
        return;
    if (left > right) {
        int t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        int t = top;
        top = bottom;
        bottom = t;
    }
    const ClipRect &c = Graph.Clip;
    // Widen to 64 bits before adding the origin: callers may pass anything.
    long long l = (long long)left + Graph.View.left, r = (long long)right + Graph.View.left;
    long long t = (long long)top + Graph.View.top, b = (long long)bottom + Graph.View.top;
    if (l < c.Left) l = c.Left;
    if (t < c.Top) t = c.Top;
    if (r > c.Right) r = c.Right;
    if (b > c.Bottom) b = c.Bottom;
    if (l > r || t > b)
        return;
    if (Graph.FillPattern == SOLID_FILL) {
        // Whole rows are one block; a narrow bar (a bevel's edge, a line's
        // thickness) is stored byte by byte rather than a call a row.
        uint8_t *at = grafvram() + t * SCREEN_W + l, color = (uint8_t)Graph.FillColor;
        long long w = r - l + 1;
        if (w == SCREEN_W)
            memset(at, color, (size_t)(w * (b - t + 1)));
        else if (w <= 8)
            for (long long y = t; y <= b; y++, at += SCREEN_W)
                for (long long i = 0; i < w; i++)
                    at[i] = color;
        else
            for (long long y = t; y <= b; y++, at += SCREEN_W)
                memset(at, color, (size_t)w);
    } else {
        for (int y = (int)t; y <= (int)b; y++)
            fillspan(y, (int)l, (int)r);
    }
    videochanged();
}
