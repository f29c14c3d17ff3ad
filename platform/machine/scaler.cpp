// The picture scaled to the window.  The screen keeps its 4:3 shape and fills
// as much of the window as it can.  At a whole scale every screen pixel is a
// square of window pixels; between whole scales each window pixel takes the
// colour of the screen pixel it lies on, and only a window pixel that lies
// across the edge of two screen pixels mixes them, by how much of it each
// covers (a sharp-bilinear scale: edges stay one window pixel wide however
// large the picture, so text never blurs).  Tables made once per size say,
// for every window column and row, which screen pixel it takes and how much
// of it, so presenting needs no division: each screen row is widened once
// through the column table into a row of window pixels, and window rows are
// copies of those (memcpy) or, on an edge, a mix of two of them.
#include <cstring>

#include "machine.h"

// Where window pixel i of n lies over src screen pixels: the screen pixel it
// starts on and its share of it in 1/256 (the rest is the next pixel's).
static void axis(int src, int n, uint16_t *first, uint16_t *share)
{
    for (int i = 0; i < n; i++) {
        // in units of 1/n screen pixel: the window pixel covers [left, left + src)
        int64_t left = int64_t(i) * src;
        int a = int(left / n);
        int64_t edge = int64_t(a + 1) * n;
        int w = 256;
        if (left + src > edge && a + 1 < src) w = int(((edge - left) * 256 + src / 2) / src);
        if (w <= 0) a++, w = 256;
        first[i] = uint16_t(a);
        share[i] = uint16_t(w);
    }
}

void scalerset(Scaler &sc, int srch, int outw, int outh, const uint32_t colour[16])
{
    sc.SrcH = srch;
    sc.OutW = outw < 1 ? 1 : outw > SCALER_MAX_W ? SCALER_MAX_W : outw;
    sc.OutH = outh < 1 ? 1 : outh > SCALER_MAX_H ? SCALER_MAX_H : outh;
    memcpy(sc.Colour, colour, sizeof sc.Colour);
    axis(SCREEN_W, sc.OutW, sc.ColFirst, sc.ColShare);
    axis(srch, sc.OutH, sc.RowFirst, sc.RowShare);
    sc.Whole = sc.OutW % SCREEN_W == 0 && sc.OutH % srch == 0 && sc.OutW / SCREEN_W == sc.OutH / srch;
    sc.Wide.assign(size_t(srch) * size_t(sc.OutW), 0);
}

// Mixes two colours of 8-bit channels (any order): w/256 of a.
static inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w)
{
    uint32_t v = 256 - w;
    uint32_t lo = ((a & 0x00FF00FFu) * w + (b & 0x00FF00FFu) * v) >> 8;
    uint32_t hi = ((a >> 8) & 0x00FF00FFu) * w + ((b >> 8) & 0x00FF00FFu) * v;
    return (lo & 0x00FF00FFu) | (hi & 0xFF00FF00u);
}

static void widen(Scaler &sc, const uint8_t *in, uint32_t *out)
{
    const uint32_t *c = sc.Colour;
    if (sc.Whole) {
        int k = sc.OutW / SCREEN_W;
        for (int x = 0; x < SCREEN_W; x++) {
            uint32_t v = c[in[x] & 15];
            for (int r = 0; r < k; r++) *out++ = v;
        }
        return;
    }
    for (int x = 0; x < sc.OutW; x++) {
        int a = sc.ColFirst[x];
        uint32_t w = sc.ColShare[x];
        uint32_t p = c[in[a] & 15];
        out[x] = w == 256 ? p : mix(p, c[in[a + 1] & 15], w);
    }
}

bool scalerdraw(Scaler &sc, const uint8_t *index, int y0, int y1, uint8_t *pixels, int pitch,
                int &oy0, int &oy1)
{
    if (y0 < 0) y0 = 0;
    if (y1 >= sc.SrcH) y1 = sc.SrcH - 1;
    if (y0 > y1) return false;
    size_t w = size_t(sc.OutW);
    for (int y = y0; y <= y1; y++) widen(sc, index + y * SCREEN_W, &sc.Wide[size_t(y) * w]);
    oy0 = -1, oy1 = -1;
    for (int j = 0; j < sc.OutH; j++) {
        int a = sc.RowFirst[j];
        uint32_t share = sc.RowShare[j];
        int last = share == 256 ? a : a + 1;   // the screen rows this window row takes
        if (last < y0) continue;
        if (a > y1) break;
        if (oy0 < 0) oy0 = j;
        oy1 = j;
        uint32_t *out = reinterpret_cast<uint32_t *>(pixels + size_t(j) * size_t(pitch));
        const uint32_t *top = &sc.Wide[size_t(a) * w];
        if (share == 256) {
            memcpy(out, top, w * 4);
        } else {
            const uint32_t *bottom = top + w;
            for (size_t x = 0; x < w; x++) out[x] = top[x] == bottom[x] ? top[x] : mix(top[x], bottom[x], share);
        }
    }
    return oy0 >= 0;
}

void picturebox(int winw, int winh, int srch, int &outw, int &outh, int &offx, int &offy)
{
    // the 4:3 box of the graphics screen; text (640 x 400) keeps its square
    // pixels at the same width
    int w = winw, h = winh;
    if (int64_t(w) * 3 > int64_t(h) * 4) w = h * 4 / 3;
    w -= w % 8;   // so that 3/4 and 5/8 of it are whole
    if (w < 8) w = 8;
    outw = w;
    outh = int(int64_t(w) * srch / SCREEN_W);
    offx = (winw - outw) / 2;
    offy = (winh - outh) / 2;
    if (offx < 0) offx = 0;
    if (offy < 0) offy = 0;
}
