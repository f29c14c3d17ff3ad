// The graphics library's own state and the helpers its files share.  Not for
// programs: they use graphics.h.
#pragma once

#include <cstdint>

#include "graphics.h"
#include "pc.h"

// A clip rectangle in absolute screen pixels, edges included; empty when
// Right < Left or Bottom < Top.
struct ClipRect {
    int Left, Top, Right, Bottom;
};

struct GraphState {
    bool Initialised;     // between initgraph and closegraph
    bool InGraphMode;     // and not sent back to text by restorecrtmode
    int Result;           // the error graphresult reports next

    int Color;            // drawing colour 0..15
    int BkColor;          // the value cleared areas and pattern gaps take
    int FillPattern;      // EMPTY_FILL .. USER_FILL
    int FillColor;
    uint8_t UserPattern[8];
    int LineStyle;
    unsigned LinePattern; // 16 bits, bit 15 the first pixel
    int Thickness;        // 1 or 3
    int CurX, CurY;       // current position, viewport-relative

    viewporttype View;    // absolute screen coordinates
    ClipRect Clip;        // where drawing may land

    int Font, Direction, CharSize, HorizJust, VertJust;
    bool UserSize;        // setusercharsize in force (stroked font)
    int MultX, DivX, MultY, DivY;

    // Pattern rows expanded to whole screen rows: FillRows[y & 7][x] is the
    // value a pattern fill gives pixel x on row y.  Rebuilt when the fill
    // style has changed since (solid fills do without).
    bool FillRowsValid;
    uint8_t FillRowsBits[8];
    int FillRowsColor, FillRowsBk;
    uint8_t FillRows[8][SCREEN_W];
};

extern GraphState Graph;

// True when drawing may happen now; otherwise records grNoInitGraph.
bool grafready();
// The screen memory.
inline uint8_t *grafvram() { return pcshared()->Vram; }

// The pattern fill of one horizontal run, absolute coordinates, already clipped.
void fillspan(int y, int x1, int x2);
// Makes Graph.FillRows match the fill style; then fillvalue gives the value
// the fill puts at one pixel.
void ensurefillrows();
inline uint8_t fillvalue(long long x, long long y) {
    return Graph.FillPattern == SOLID_FILL ? (uint8_t)Graph.FillColor : Graph.FillRows[y & 7][x];
}
// A line in the current colour and line style, absolute coordinates, clipped.
void drawline(long long x1, long long y1, long long x2, long long y2);
// Calls f(x, y) for every pixel of the line from (x1, y1) to (x2, y2), the
// same pixels drawline sets for a solid thin line.  Unclipped: for short
// lines such as the strokes of a character.
template <class F> void linewalk(int x1, int y1, int x2, int y2, F f) {
    int dx = x2 - x1, dy = y2 - y1;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    if (adx >= ady) {
        int rem = adx, y = y1;   // error term of the minor axis, see drawline
        for (int i = 0; i <= adx; i++) {
            f(x1 + sx * i, y);
            rem += 2 * ady;
            if (rem >= 2 * adx) {
                rem -= 2 * adx;
                y += sy;
            }
        }
    } else {
        int rem = ady, x = x1;
        for (int i = 0; i <= ady; i++) {
            f(x, y1 + sy * i);
            rem += 2 * adx;
            if (rem >= 2 * ady) {
                rem -= 2 * ady;
                x += sx;
            }
        }
    }
}
// The 8 x 8 pattern of a fill style.
const uint8_t *fillpatternbits(int pattern);

// Calls f(i, x, y) for the pixels of the line from (x1, y1) to (x2, y2)
// that fall inside the clip, i being the step along the major axis (for the
// line pattern).  Only the steps whose major coordinate lies inside the clip
// are walked, so a line reaching far off the screen costs no more than its
// visible part.  The minor offset at step i is floor((2 i m + n) / 2n) for
// n steps and m minor moves.
template <class F>
void clippedwalk(long long x1, long long y1, long long x2, long long y2, F f) {
    const ClipRect &c = Graph.Clip;
    long long dx = x2 - x1, dy = y2 - y1;
    long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    bool xmajor = adx >= ady;
    long long n = xmajor ? adx : ady, m = xmajor ? ady : adx;
    long long start = xmajor ? x1 : y1, other = xmajor ? y1 : x1;
    int s1 = xmajor ? sx : sy, s2 = xmajor ? sy : sx;
    long long lo = xmajor ? c.Left : c.Top, hi = xmajor ? c.Right : c.Bottom;
    long long lo2 = xmajor ? c.Top : c.Left, hi2 = xmajor ? c.Bottom : c.Right;

    long long i0 = s1 > 0 ? lo - start : start - hi;
    long long i1 = s1 > 0 ? hi - start : start - lo;
    if (i0 < 0) i0 = 0;
    if (i1 > n) i1 = n;
    if (i0 > i1)
        return;
    long long twon = 2 * (n ? n : 1);
    long long num = 2 * i0 * m + n;
    long long q = num / twon, rem = num % twon;
    for (long long i = i0; i <= i1; i++) {
        long long a = start + s1 * i, b = other + s2 * q;
        if (b >= lo2 && b <= hi2) {
            if (xmajor)
                f(i, a, b);
            else
                f(i, b, a);
        }
        rem += 2 * m;
        if (rem >= twon) {
            rem -= twon;
            q++;
        }
    }
}

// Forgets the cached stroked glyphs (the text style changed).
void textstylechanged();
