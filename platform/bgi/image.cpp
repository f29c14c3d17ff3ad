// Images: a rectangle of pixels copied to memory and back.  The format is
// that of a 16-colour planar screen: two 16-bit little-endian words, width - 1
// and height - 1, then for each row the four colour planes (bit 0 of the
// colour first), each (width + 7) / 8 bytes, bit 7 the leftmost pixel.
#include <cstring>
#include <utility>

#include "bgi.h"

static long long imagebytes(long long w, long long h) { return 4 + 4 * ((w + 7) / 8) * h; }

unsigned imagesize(int left, int top, int right, int bottom) {
    long long w = (long long)right - left, h = (long long)bottom - top;
    w = (w < 0 ? -w : w) + 1;
    h = (h < 0 ? -h : h) + 1;
    long long size = imagebytes(w, h);
    return size >= 65536 ? 0 : (unsigned)size;
}

// Eight pixels (one byte each, the first in the lowest byte) to the byte
// of one plane, the first pixel in bit 7: the multiplication gathers bit p
// of every byte into the top byte without carries.
static inline uint8_t planebyte(uint64_t eight, int plane) {
    return (uint8_t)((((eight >> plane) & 0x0101010101010101ULL) * 0x8040201008040201ULL) >> 56);
}

// The reverse: a plane byte spread to bit 0 of eight pixel bytes.
static uint64_t Spread[256];

static void makespread() {
    for (int b = 0; b < 256; b++) {
        uint64_t q = 0;
        for (int k = 0; k < 8; k++)
            if (b & (0x80 >> k))
                q |= 1ULL << (8 * k);
        Spread[b] = q;
    }
}

void getimage(int left, int top, int right, int bottom, void *bitmap) {
    if (!grafready())
        return;
    if (!bitmap || imagesize(left, top, right, bottom) == 0) {
        Graph.Result = grError;
        return;
    }
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int w = right - left + 1, h = bottom - top + 1, rowbytes = (w + 7) / 8;
    uint8_t *out = (uint8_t *)bitmap;
    out[0] = (uint8_t)(w - 1);
    out[1] = (uint8_t)((w - 1) >> 8);
    out[2] = (uint8_t)(h - 1);
    out[3] = (uint8_t)((h - 1) >> 8);
    out += 4;
    memset(out, 0, (size_t)4 * rowbytes * h);
    const uint8_t *vram = grafvram();
    long long ax = (long long)left + Graph.View.left, ay = (long long)top + Graph.View.top;
    for (int r = 0; r < h; r++, out += 4 * rowbytes) {
        long long y = ay + r;
        if (y < 0 || y >= SCREEN_H)
            continue;   // off the screen reads as colour 0
        const uint8_t *row = vram + y * SCREEN_W;
        for (int j = 0; j < rowbytes; j++) {
            long long x = ax + 8 * j;
            int n = w - 8 * j < 8 ? w - 8 * j : 8;
            uint64_t eight = 0;
            if (x >= 0 && x + 8 <= SCREEN_W && n == 8) {
                memcpy(&eight, row + x, 8);
            } else {
                for (int k = 0; k < n; k++)
                    if (x + k >= 0 && x + k < SCREEN_W)
                        eight |= (uint64_t)row[x + k] << (8 * k);
            }
            for (int plane = 0; plane < 4; plane++)
                out[plane * rowbytes + j] = planebyte(eight, plane);
        }
    }
}

static uint64_t combine(uint64_t old, uint64_t v, int op) {
    switch (op) {
    case XOR_PUT: return old ^ v;
    case OR_PUT: return old | v;
    case AND_PUT: return old & v;
    case NOT_PUT: return ~v & 0x0F0F0F0F0F0F0F0FULL;
    default: return v;
    }
}

void putimage(int left, int top, const void *bitmap, int op) {
    if (!grafready())
        return;
    if (!bitmap || op < COPY_PUT || op > NOT_PUT) {
        Graph.Result = grError;
        return;
    }
    if (!Spread[0x80])
        makespread();
    const uint8_t *in = (const uint8_t *)bitmap;
    int w = (in[0] | in[1] << 8) + 1, h = (in[2] | in[3] << 8) + 1, rowbytes = (w + 7) / 8;
    in += 4;
    const ClipRect &c = Graph.Clip;
    uint8_t *vram = grafvram();
    long long ax = (long long)left + Graph.View.left, ay = (long long)top + Graph.View.top;
    for (int r = 0; r < h; r++, in += 4 * rowbytes) {
        long long y = ay + r;
        if (y < c.Top || y > c.Bottom)
            continue;
        uint8_t *row = vram + y * SCREEN_W;
        for (int j = 0; j < rowbytes; j++) {
            long long x = ax + 8 * j;
            int n = w - 8 * j < 8 ? w - 8 * j : 8;
            if (x > c.Right || x + n - 1 < c.Left)
                continue;
            uint64_t v = Spread[in[j]] | Spread[in[rowbytes + j]] << 1 |
                         Spread[in[2 * rowbytes + j]] << 2 | Spread[in[3 * rowbytes + j]] << 3;
            if (n == 8 && x >= c.Left && x + 7 <= c.Right) {
                uint64_t old;
                memcpy(&old, row + x, 8);
                v = combine(old, v, op);
                memcpy(row + x, &v, 8);
                continue;
            }
            for (int k = 0; k < n; k++)
                if (x + k >= c.Left && x + k <= c.Right) {
                    uint8_t p = (uint8_t)(v >> (8 * k)) & 15;
                    row[x + k] = (uint8_t)combine(row[x + k], p, op);
                }
        }
    }
    videochanged();
}
