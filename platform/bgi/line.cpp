// Pixels, lines and rectangles.  Lines follow Bresenham's rule: the pixel
// on the minor axis at step i of the major axis is the nearest to the ideal
// line, ties going towards the start.  The line style's 16-bit pattern runs
// along the major axis from the first point, bit 15 first; a thick line is
// three parallel lines, side by side across the major axis.
#include <cstring>

#include "bgi.h"

void putpixel(int x, int y, int color) {
    if (!grafready())
        return;
    long long ax = (long long)x + Graph.View.left, ay = (long long)y + Graph.View.top;
    const ClipRect &c = Graph.Clip;
    if (ax < c.Left || ax > c.Right || ay < c.Top || ay > c.Bottom)
        return;
    grafvram()[ay * SCREEN_W + ax] = (uint8_t)(color & 15);
    videochanged();
}

int getpixel(int x, int y) {
    if (!grafready())
        return 0;
    long long ax = (long long)x + Graph.View.left, ay = (long long)y + Graph.View.top;
    if (ax < 0 || ax >= SCREEN_W || ay < 0 || ay >= SCREEN_H)
        return 0;
    return grafvram()[ay * SCREEN_W + ax];
}

// One thin line with a pattern, absolute coordinates, clipped.
static void thinline(long long x1, long long y1, long long x2, long long y2, unsigned pattern,
                     uint8_t color) {
    uint8_t *vram = grafvram();
    if ((pattern & 0xFFFF) == 0xFFFF)
        clippedwalk(x1, y1, x2, y2, [&](long long, long long x, long long y) {
            vram[y * SCREEN_W + x] = color;
        });
    else
        clippedwalk(x1, y1, x2, y2, [&](long long i, long long x, long long y) {
            if ((pattern >> (15 - (i & 15))) & 1)
                vram[y * SCREEN_W + x] = color;
        });
}

// A solid horizontal run: the common case of boxes and frames.
static void hrun(long long y, long long x1, long long x2, uint8_t color) {
    const ClipRect &c = Graph.Clip;
    if (y < c.Top || y > c.Bottom)
        return;
    if (x1 > x2) {
        long long t = x1;
        x1 = x2;
        x2 = t;
    }
    if (x1 < c.Left) x1 = c.Left;
    if (x2 > c.Right) x2 = c.Right;
    if (x1 <= x2)
        memset(grafvram() + y * SCREEN_W + x1, color, x2 - x1 + 1);
}

void drawline(long long x1, long long y1, long long x2, long long y2) {
    uint8_t color = (uint8_t)Graph.Color;
    unsigned pattern = Graph.LinePattern;
    bool xmajor = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
    int from = Graph.Thickness == THICK_WIDTH ? -1 : 0, to = -from;
    for (int k = from; k <= to; k++) {
        long long ax1 = x1, ay1 = y1, ax2 = x2, ay2 = y2;
        if (xmajor)
            ay1 += k, ay2 += k;
        else
            ax1 += k, ax2 += k;
        if (ay1 == ay2 && (pattern & 0xFFFF) == 0xFFFF)
            hrun(ay1, ax1, ax2, color);
        else
            thinline(ax1, ay1, ax2, ay2, pattern, color);
    }
}

void line(int x1, int y1, int x2, int y2) {
    if (!grafready())
        return;
    long long ox = Graph.View.left, oy = Graph.View.top;
    drawline(x1 + ox, y1 + oy, x2 + ox, y2 + oy);
    videochanged();
}

void moveto(int x, int y) {
    Graph.CurX = x;
    Graph.CurY = y;
}

void lineto(int x, int y) {
    line(Graph.CurX, Graph.CurY, x, y);
    Graph.CurX = x;
    Graph.CurY = y;
}

void rectangle(int left, int top, int right, int bottom) {
    if (!grafready())
        return;
    int pts[10] = {left, top, right, top, right, bottom, left, bottom, left, top};
    drawpoly(5, pts);
}
