// The picture scaled to the window.  The screen keeps its 4:3 shape and fills
// as much of the window as it can.  At a whole scale every screen pixel is a
// square of window pixels; between whole scales each window pixel takes the
// colour of the screen pixel it lies on, and only a window pixel that lies
// across the edge of two screen pixels mixes them, by how much of it each
// covers (a sharp-bilinear scale: edges stay one window pixel wide however
// large the picture, so text never blurs).  Tables made once per size say,
// for every window column and row, which screen pixel it takes and how much
// of it, so presenting needs no division: a screen row is widened through
// the column table into a row of window pixels, and window rows are copies
// of those (memcpy) or, on an edge, a mix of two of them.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Mixes two colours of 8-bit channels (any order): w/256 of a.
static inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w)
{
    uint32_t v = 256 - w;
    uint32_t lo = ((a & 0x00FF00FFu) * w + (b & 0x00FF00FFu) * v) >> 8;
    uint32_t hi = ((a >> 8) & 0x00FF00FFu) * w + ((b >> 8) & 0x00FF00FFu) * v;
    return (lo & 0x00FF00FFu) | (hi & 0xFF00FF00u);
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
    if (sc.Whole) sc.Wide.clear();
    else sc.Wide.assign(2 * size_t(sc.OutW + SCALER_PAD), 0);
    // the columns as runs: each screen pixel's whole window pixels and the
    // mixed one on its right edge, with a table of mixed colours per share
    int shares[257];
    for (int &i : shares) i = -1;
    sc.MixCount = 1;   // Mixed[0]: what a pixel without an edge writes and is overwritten
    for (ScalerStep &st : sc.Steps) st = {0, 0, 0};
    for (int i = 0; i < sc.OutW; i++) {
        int a = sc.ColFirst[i], w = sc.ColShare[i];
        if (w == 256) {
            sc.Steps[a].Run++;
            continue;
        }
        if (shares[w] < 0) {
            shares[w] = sc.MixCount++;
            for (int p = 0; p < 256; p++) sc.Mixed[shares[w]][p] = mix(colour[p >> 4], colour[p & 15], uint32_t(w));
        }
        sc.Steps[a].Mix = uint16_t(shares[w]);
        sc.Steps[a].Edge = 1;
    }
    sc.MaxRun = 0;
    for (const ScalerStep &st : sc.Steps)
        if (st.Run > sc.MaxRun) sc.MaxRun = st.Run;
}

// Widens one screen row at a whole scale k: k copies of each pixel.
template <int K> static void widenwhole(const uint32_t *c, const uint8_t *in, uint32_t *out)
{
    for (int x = 0; x < SCREEN_W; x++, out += K) {
        uint32_t v = c[in[x] & 15];
        for (int r = 0; r < K; r++) out[r] = v;
    }
}

static void widenwhole(const Scaler &sc, const uint8_t *in, uint32_t *out)
{
    const uint32_t *c = sc.Colour;
    switch (sc.OutW / SCREEN_W) {
    case 1: widenwhole<1>(c, in, out); return;
    case 2: widenwhole<2>(c, in, out); return;
    case 3: widenwhole<3>(c, in, out); return;
    case 4: widenwhole<4>(c, in, out); return;
    }
    int k = sc.OutW / SCREEN_W;
    for (int x = 0; x < SCREEN_W; x++)
        for (int r = 0; r < k; r++) *out++ = c[in[x] & 15];
}

// Widens one screen row between whole scales: per screen pixel its run of
// whole window pixels, then the window pixel on its edge with the next one
// from the table of mixed colours.  Without branches: four copies are always
// written and the next pixel's overwrite what lay beyond the run, and a
// pixel without an edge writes a throwaway one there (a row has room for
// SCALER_PAD pixels after its end).
static void widen(const Scaler &sc, const uint8_t *in, uint32_t *out)
{
    const uint32_t *c = sc.Colour;
    if (sc.MaxRun > 4) {
        for (int x = 0; x < SCREEN_W; x++) {
            uint32_t v = c[in[x] & 15];
            for (int r = sc.Steps[x].Run; r > 0; r--) *out++ = v;
            if (sc.Steps[x].Edge) *out++ = sc.Mixed[sc.Steps[x].Mix][(in[x] & 15) << 4 | (in[x + 1] & 15)];
        }
        return;
    }
    uint32_t here = in[0] & 15;
    for (int x = 0; x < SCREEN_W - 1; x++) {
        uint32_t next = in[x + 1] & 15, v = c[here];
        ScalerStep st = sc.Steps[x];
        out[0] = v, out[1] = v, out[2] = v, out[3] = v;
        out += st.Run;
        *out = sc.Mixed[st.Mix][here << 4 | next];
        out += st.Edge;
        here = next;
    }
    for (int r = sc.Steps[SCREEN_W - 1].Run; r > 0; r--) *out++ = c[here];
}

// Mixes two rows of window pixels: w/256 of a.
static void mixrows(const uint32_t *a, const uint32_t *b, uint32_t *out, size_t n, uint32_t w)
{
    size_t x = 0;
#ifdef __SSE2__
    __m128i wa = _mm_set1_epi16(short(w)), wb = _mm_set1_epi16(short(256 - w)), zero = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
        __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb));
        __m128i r = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), r);
    }
#endif
    for (; x < n; x++) out[x] = mix(a[x], b[x], w);
}

bool scalerdraw(Scaler &sc, const uint8_t *index, int y0, int y1, uint8_t *pixels, int pitch,
                int &oy0, int &oy1)
{
    if (y0 < 0) y0 = 0;
    if (y1 >= sc.SrcH) y1 = sc.SrcH - 1;
    if (y0 > y1) return false;
    size_t w = size_t(sc.OutW);
    oy0 = -1, oy1 = -1;
    if (sc.Whole) {
        // no edges: each screen row is widened straight into its first
        // window row and copied into the others
        int k = sc.OutH / sc.SrcH;
        oy0 = y0 * k, oy1 = (y1 + 1) * k - 1;
        for (int y = y0; y <= y1; y++) {
            uint8_t *first = pixels + size_t(y * k) * size_t(pitch);
            widenwhole(sc, index + y * SCREEN_W, reinterpret_cast<uint32_t *>(first));
            for (int r = 1; r < k; r++) memcpy(first + size_t(r) * size_t(pitch), first, w * 4);
        }
        return true;
    }
    // Each window row is written once, from screen rows widened on the way
    // into two scratch rows that stay in the cache (row y in slot y & 1, so
    // the two rows an edge mixes are at hand together); a row next to the
    // changed ones that an edge needs is widened again rather than kept.
    size_t stride = w + SCALER_PAD;
    int held[2] = {-1, -1};
    auto widened = [&](int y) {
        uint32_t *row = &sc.Wide[size_t(y & 1) * stride];
        if (held[y & 1] == y) return row;
        // a row like the one above (most rows of a drawn screen) is a copy
        const uint32_t *other = &sc.Wide[size_t((y & 1) ^ 1) * stride];
        if (y > 0 && held[(y & 1) ^ 1] == y - 1 && !memcmp(index + (y - 1) * SCREEN_W, index + y * SCREEN_W, SCREEN_W))
            memcpy(row, other, w * 4);
        else
            widen(sc, index + y * SCREEN_W, row);
        held[y & 1] = y;
        return row;
    };
    for (int j = 0; j < sc.OutH; j++) {
        int a = sc.RowFirst[j];
        uint32_t share = sc.RowShare[j];
        int last = share == 256 ? a : a + 1;   // the screen rows this window row takes
        if (last < y0) continue;
        if (a > y1) break;
        if (oy0 < 0) oy0 = j;
        oy1 = j;
        uint32_t *out = reinterpret_cast<uint32_t *>(pixels + size_t(j) * size_t(pitch));
        // an edge between two equal rows mixes a colour with itself
        if (share == 256 || !memcmp(index + a * SCREEN_W, index + (a + 1) * SCREEN_W, SCREEN_W))
            memcpy(out, widened(a), w * 4);
        else
            mixrows(widened(a), widened(a + 1), out, w, share);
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
