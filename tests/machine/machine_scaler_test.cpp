// The picture scaled to the window: the 4:3 box in any window, whole pixels
// at whole scales, and between them sharp edges (a window pixel mixes only
// the two screen pixels it lies across, by their shares), never cut.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

#include "machine.h"

namespace {

TEST(Scaler, TheBoxKeepsTheShapeAndFitsTheWindow)
{
    struct Case {
        int WinW, WinH, SrcH;
        int OutW, OutH, OffX, OffY;
    };
    const Case cases[] = {
        {640, 480, 480, 640, 480, 0, 0},       {1280, 960, 480, 1280, 960, 0, 0},
        {1920, 1080, 480, 1440, 1080, 240, 0}, {1366, 768, 480, 1024, 768, 171, 0},
        {500, 400, 480, 496, 372, 2, 14},      {800, 700, 480, 800, 600, 0, 50},
        {1280, 960, 400, 1280, 800, 0, 80},    {10, 10, 480, 8, 6, 1, 2},
    };
    for (const Case &c : cases) {
        int w, h, x, y;
        picturebox(c.WinW, c.WinH, c.SrcH, w, h, x, y);
        EXPECT_EQ(w, c.OutW) << c.WinW << "x" << c.WinH;
        EXPECT_EQ(h, c.OutH) << c.WinW << "x" << c.WinH;
        EXPECT_EQ(x, c.OffX) << c.WinW << "x" << c.WinH;
        EXPECT_EQ(y, c.OffY) << c.WinW << "x" << c.WinH;
        EXPECT_LE(x + w, c.WinW);
        EXPECT_LE(y + h, c.WinH);
    }
}

// Colours whose channels tell every mix apart: colour i has channels i*16.
uint32_t grey(int i) { return uint32_t(i * 16) * 0x010101u; }

struct Drawn {
    int W, H;
    std::vector<uint32_t> Px;
};

Drawn scale(const std::vector<uint8_t> &index, int srch, int outw, int outh)
{
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) colour[i] = grey(i);
    auto sc = std::make_unique<Scaler>();
    scalerset(*sc, srch, outw, outh, colour);
    Drawn d{sc->OutW, sc->OutH, std::vector<uint32_t>(size_t(sc->OutW) * size_t(sc->OutH), 0xDEADBEEF)};
    int oy0, oy1;
    EXPECT_TRUE(scalerdraw(*sc, index.data(), 0, srch - 1, reinterpret_cast<uint8_t *>(d.Px.data()),
                           sc->OutW * 4, oy0, oy1));
    EXPECT_EQ(oy0, 0);
    EXPECT_EQ(oy1, sc->OutH - 1);
    return d;
}

// A screen of vertical bars 1..4 pixels wide in alternating colours, and
// the same turned: every kind of edge.
std::vector<uint8_t> bars(int srch, bool across)
{
    std::vector<uint8_t> v(size_t(SCREEN_W) * size_t(srch));
    for (int y = 0; y < srch; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            int t = across ? y : x;
            v[size_t(y) * SCREEN_W + size_t(x)] = uint8_t((t % 10 < 1 ? 15 : t % 10 < 3 ? 3 : t % 10 < 6 ? 12 : 0));
        }
    return v;
}

TEST(Scaler, WholeScalesGiveSquaresOfTheScreenPixels)
{
    for (int k : {1, 2, 3}) {
        std::vector<uint8_t> in = bars(SCREEN_H, false);
        for (size_t i = 0; i < in.size(); i++) in[i] = uint8_t((in[i] + i / 7) & 15);
        Drawn d = scale(in, SCREEN_H, SCREEN_W * k, SCREEN_H * k);
        int wrong = 0;
        for (int y = 0; y < d.H; y++)
            for (int x = 0; x < d.W; x++)
                wrong += d.Px[size_t(y) * size_t(d.W) + size_t(x)] != grey(in[size_t(y / k) * SCREEN_W + size_t(x / k)]);
        EXPECT_EQ(wrong, 0) << "scale " << k;
    }
}

// Between whole scales: every window pixel is the colour of the screen pixel
// under its centre, or lies across an edge and mixes the two screen pixels
// there by how much of it each covers; nothing else is blurred.
TEST(Scaler, BetweenWholeScalesOnlyEdgePixelsMix)
{
    struct Case {
        int OutW, OutH;
    };
    const Case cases[] = {{960, 720}, {1440, 1080}, {896, 672}, {1000, 750}, {496, 372}};
    for (const Case &c : cases)
        for (bool across : {false, true}) {
            std::vector<uint8_t> in = bars(SCREEN_H, across);
            Drawn d = scale(in, SCREEN_H, c.OutW, c.OutH);
            int along = across ? d.H : d.W, src = across ? SCREEN_H : SCREEN_W;
            int bad = 0, mixed = 0;
            for (int i = 0; i < along; i++) {
                uint32_t p = across ? d.Px[size_t(i) * size_t(d.W) + 5] : d.Px[size_t(i)];
                // the window pixel covers [i, i+1) * src / along of the screen
                double left = double(i) * src / along, right = double(i + 1) * src / along;
                int a = int(left);
                int b = int(right - 1e-9);
                uint8_t ca = in[across ? size_t(a) * SCREEN_W : size_t(a)];
                if (a == b || b >= src) {
                    bad += p != grey(ca);
                    continue;
                }
                uint8_t cb = in[across ? size_t(b) * SCREEN_W : size_t(b)];
                if (b > a + 1) {
                    // smaller than the screen: a window pixel may cover three
                    // screen pixels; it shows a mix of what it covers
                    int lo = 255, hi = 0;
                    for (int k = a; k <= b; k++) {
                        int v = in[across ? size_t(k) * SCREEN_W : size_t(k)] * 16;
                        lo = std::min(lo, v), hi = std::max(hi, v);
                    }
                    bad += int(p & 0xFF) < lo - 2 || int(p & 0xFF) > hi + 2;
                    continue;
                }
                double share = (double(a + 1) - left) / (right - left);
                double want = share * ca * 16 + (1 - share) * cb * 16;
                int got = int(p & 0xFF);
                if (ca != cb) mixed++;
                bad += got < want - 2 || got > want + 2;
                // a mix of two neighbours only, never a third colour
                bad += (p & 0xFF) != ((p >> 8) & 0xFF) || (p & 0xFF) != ((p >> 16) & 0xFF);
            }
            EXPECT_EQ(bad, 0) << c.OutW << "x" << c.OutH << (across ? " rows" : " columns");
            // edges stay one window pixel wide: at most one mixed pixel per screen edge
            EXPECT_LE(mixed, src * 4 / 10 + 1) << c.OutW << "x" << c.OutH;
            EXPECT_GT(mixed, 0) << c.OutW << "x" << c.OutH;
        }
}

TEST(Scaler, OnlyTheWindowRowsOfChangedScreenRowsAreWritten)
{
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) colour[i] = grey(i);
    for (int outh : {960, 1080}) {
        int outw = outh * 4 / 3;
        auto sc = std::make_unique<Scaler>();
        scalerset(*sc, SCREEN_H, outw, outh, colour);
        std::vector<uint8_t> in(SCREEN_W * SCREEN_H, 1);
        std::vector<uint32_t> px(size_t(outw) * size_t(outh), 0);
        int oy0, oy1;
        scalerdraw(*sc, in.data(), 0, SCREEN_H - 1, reinterpret_cast<uint8_t *>(px.data()), outw * 4, oy0, oy1);
        for (int x = 0; x < SCREEN_W; x++) in[100 * SCREEN_W + x] = 14;
        std::vector<uint32_t> before = px;
        ASSERT_TRUE(scalerdraw(*sc, in.data(), 100, 100, reinterpret_cast<uint8_t *>(px.data()), outw * 4, oy0, oy1));
        // the rows written are exactly those that cover screen row 100
        EXPECT_LE(double(oy0), 100.0 * outh / SCREEN_H);
        EXPECT_GE(double(oy1) + 1, 101.0 * outh / SCREEN_H);
        EXPECT_LE(oy1 - oy0 + 1, outh / SCREEN_H + 2);
        for (int j = 0; j < outh; j++) {
            bool same = std::equal(px.begin() + j * outw, px.begin() + (j + 1) * outw, before.begin() + j * outw);
            if (j < oy0 || j > oy1) EXPECT_TRUE(same) << "row " << j;
        }
        EXPECT_FALSE(scalerdraw(*sc, in.data(), 5, 4, reinterpret_cast<uint8_t *>(px.data()), outw * 4, oy0, oy1));
    }
}

TEST(Scaler, TextModeKeepsSquarePixels)
{
    std::vector<uint8_t> in = bars(400, true);
    Drawn d = scale(in, 400, 1280, 800);
    for (int y = 0; y < 800; y += 7) EXPECT_EQ(d.Px[size_t(y) * 1280], grey(in[size_t(y / 2) * SCREEN_W]));
}

// The scale worked out pixel by pixel from the tables' meaning: a window
// column takes its screen pixel, or mixes it with the next by its share, and
// a window row does the same with the rows so widened.  Whatever shortcuts
// scalerdraw takes (rows widened once and copied, only changed rows drawn),
// every window pixel must be this one, bit for bit.
uint32_t mixed(uint32_t a, uint32_t b, uint32_t w)
{
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8)
        out |= ((((a >> sh) & 0xFF) * w + ((b >> sh) & 0xFF) * (256 - w)) >> 8) << sh;
    return out;
}

std::vector<uint32_t> reference(const Scaler &sc, const uint32_t *colour, const std::vector<uint8_t> &in)
{
    auto widened = [&](int y, int i) {
        const uint8_t *row = &in[size_t(y) * SCREEN_W];
        int a = sc.ColFirst[i];
        uint32_t here = colour[row[a] & 15];
        return sc.ColShare[i] == 256 ? here : mixed(here, colour[row[a + 1] & 15], sc.ColShare[i]);
    };
    std::vector<uint32_t> out(size_t(sc.OutW) * size_t(sc.OutH));
    for (int j = 0; j < sc.OutH; j++)
        for (int i = 0; i < sc.OutW; i++) {
            int a = sc.RowFirst[j];
            uint32_t top = widened(a, i);
            out[size_t(j) * size_t(sc.OutW) + size_t(i)] =
                sc.RowShare[j] == 256 ? top : mixed(top, widened(a + 1, i), sc.RowShare[j]);
        }
    return out;
}

// Whole and in-between scales, larger and smaller than the screen, the
// text screen; drawn whole, then again after a band, one row, the first and
// the last row changed (drawing only those), in a canvas wider than the box
// whose margins must stay as they were.
TEST(Scaler, EveryPixelIsTheReferenceScalesAtAnySizeAndAfterPartialDraws)
{
    struct Case {
        int SrcH, OutW, OutH;
    };
    const Case cases[] = {{480, 640, 480},  {480, 1280, 960},  {480, 1920, 1440}, {480, 1440, 1080},
                          {480, 960, 720},  {480, 896, 672},   {480, 1024, 768},  {480, 1000, 750},
                          {480, 496, 372},  {480, 2560, 1920}, {480, 3000, 2250}, {400, 1440, 900},
                          {400, 960, 600},  {480, 648, 486},   {480, 1288, 966}};
    const int margin = 13;
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) colour[i] = uint32_t(i * 0x10305 + (i & 3) * 0x470000 + (i >> 2) * 0x2A);
    unsigned seed = 5;
    auto next = [&seed](int range) { return seed = seed * 1103515245u + 12345u, int((seed >> 16) % unsigned(range)); };
    for (const Case &c : cases) {
        auto sc = std::make_unique<Scaler>();
        scalerset(*sc, c.SrcH, c.OutW, c.OutH, colour);
        ASSERT_EQ(sc->OutW, c.OutW);
        // blocks of colour with every kind of edge, and some noise
        std::vector<uint8_t> in(size_t(SCREEN_W) * size_t(c.SrcH));
        for (int y = 0; y < c.SrcH; y++)
            for (int x = 0; x < SCREEN_W; x++)
                in[size_t(y) * SCREEN_W + size_t(x)] = uint8_t(((x / 7 + y / 5) % 3 == 0 ? x % 16 : (x / 11 + y / 3) & 15) | 0x30);
        size_t pitch = size_t(c.OutW + 2 * margin);
        std::vector<uint32_t> canvas(pitch * size_t(c.OutH + 2), 0x5A5A5A5Au);
        uint8_t *box = reinterpret_cast<uint8_t *>(&canvas[pitch + margin]);
        struct Band {
            int Y0, Y1;
        };
        const Band bands[] = {{0, c.SrcH - 1}, {100, 180}, {241, 241}, {0, 0}, {c.SrcH - 1, c.SrcH - 1}, {37, 38}};
        for (const Band &b : bands) {
            for (int y = b.Y0; y <= b.Y1; y++)
                for (int x = 0; x < SCREEN_W; x++)
                    if (next(3) == 0) in[size_t(y) * SCREEN_W + size_t(x)] = uint8_t(next(256));
            int oy0, oy1;
            ASSERT_TRUE(scalerdraw(*sc, in.data(), b.Y0, b.Y1, box, int(pitch * 4), oy0, oy1));
            std::vector<uint32_t> want = reference(*sc, colour, in);
            int wrong = 0, firstx = -1, firsty = -1, margins = 0;
            for (int j = 0; j < c.OutH; j++)
                for (int i = 0; i < c.OutW; i++)
                    if (canvas[size_t(j + 1) * pitch + size_t(margin + i)] != want[size_t(j) * size_t(c.OutW) + size_t(i)]) {
                        if (!wrong++) firstx = i, firsty = j;
                    }
            for (size_t k = 0; k < canvas.size(); k++) {
                size_t row = k / pitch, col = k % pitch;
                bool inbox = row >= 1 && row <= size_t(c.OutH) && col >= size_t(margin) && col < size_t(margin + c.OutW);
                margins += !inbox && canvas[k] != 0x5A5A5A5Au;
            }
            EXPECT_EQ(wrong, 0) << c.OutW << "x" << c.OutH << " of " << c.SrcH << " rows, rows " << b.Y0 << ".."
                                << b.Y1 << " drawn: first at (" << firstx << "," << firsty << ")";
            EXPECT_EQ(margins, 0) << c.OutW << "x" << c.OutH << ": pixels written outside the box";
        }
    }
}

} // namespace
