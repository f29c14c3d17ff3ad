// The virtual screen and the drawing primitives over the graphics library.
#include "gui/draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics.h"
#include "gui/mouse.h"
#include "gui/textexit.h"

int scalex(int vx) { return int(int32_t(vx) * getmaxx() / 1000); }
int scaley(int vy) { return int(int32_t(vy) * getmaxy() / 1000); }
int unscalex(int px) { return int(int32_t(px) * 1000 / getmaxx()); }
int unscaley(int py) { return int(int32_t(py) * 1000 / getmaxy()); }

// ---- colour tables ----

struct EdgeColors {
    int Face, Highlight, Shadow;
};

static const EdgeColors Edges[] = {
    {0, 7, 8},   {1, 9, 0},   {2, 10, 8},  {3, 11, 8},  {4, 12, 8},  {5, 13, 8},
    {6, 12, 4},  {7, 15, 8},  {8, 7, 0},   {9, 3, 8},   {10, 15, 7}, {11, 15, 7},
    {12, 7, 4},  {13, 15, 7}, {14, 15, 7}, {15, 7, 8},  {40, 12, 4},
};

static EdgeColors edgesof(int face)
{
    for (const EdgeColors &e : Edges)
        if (e.Face == face) return e;
    return {face, 7, 8};
}

int highlightcolor(int face) { return edgesof(face).Highlight; }
int shadowcolor(int face) { return edgesof(face).Shadow; }

static const int TextShadows[16] = {15, 0, 7, 1, 8, 8, 8, 8, 7, 0, 0, 0, 0, 8, 0, 8};

// Text colours outside the palette get the most common shadow.
int textshadowcolor(int color) { return color >= 0 && color < 16 ? TextShadows[color] : 8; }

// ---- boxes and lines ----

static void grapherror(const char *step, int code)
{
    closegraph();
    textline(std::string("Graphics error in ") + step);
    textline(grapherrormsg(code));
}

void fillgraf(int x1, int y1, int x2, int y2, int color, int pattern)
{
    setcolor(color);
    setfillstyle(pattern, color);
    int code = graphresult();
    if (code != grOk) {
        grapherror("fillgraf setfillstyle:", code);
        textline("color=" + std::to_string(color) + "      fill=" + std::to_string(pattern));
        pcexit(0);
    }
    bar(scalex(x1), scaley(y1), scalex(x2), scaley(y2));
    code = graphresult();
    if (code != grOk) {
        grapherror("fillgraf bar:", code);
        pcexit(0);
    }
}

void linegraf(int x1, int y1, int x2, int y2, int color, int style, int thickness)
{
    setlinestyle(style, 0, thickness);
    setcolor(color);
    line(scalex(x1), scaley(y1), scalex(x2), scaley(y2));
}

void polygraf(VPoint p1, VPoint p2, VPoint p3, VPoint p4, int linecolor, int fillcolor,
              int linestyle, int thickness, int pattern, bool outline)
{
    const VPoint p[5] = {p1, p2, p3, p4, p1};
    int pixels[10];
    for (int i = 0; i < 5; i++) {
        pixels[2 * i] = scalex(p[i].X);
        pixels[2 * i + 1] = scaley(p[i].Y);
    }
    setfillstyle(pattern, fillcolor);
    setlinestyle(linestyle, 0, thickness);
    setcolor(linecolor);
    fillpoly(5, pixels);
    if (outline) drawpoly(5, pixels);
}

// A bevel is a quadrilateral of one colour.  Drawn as a polygon it costs a
// general scan-line fill and its outline; here the runs of its rows are
// worked out by the rules the library's fillpoly and drawpoly follow (each
// edge's Bresenham pixels, ties towards its start, walked from corner to
// corner in order; the even-odd runs between the edges' crossings, rounded
// inwards) and drawn as bars.  Only the rows a slanted edge or a corner
// touches are worked out one by one: between them only upright edges cross
// the rows, so a whole band of rows is one bar.  The pixels are the
// polygon's exactly (tests/gui/draw_test.cpp compares them with the
// polygon's drawing).
enum { BEVEL_RUNS = 6 };   // four edges and two interior runs at most a row

struct BevelRow {
    int N;
    long long Lo[BEVEL_RUNS], Hi[BEVEL_RUNS];
};

struct BevelEdge {
    long long X1, Y1, X2, Y2;
};

static long long floordiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
static long long ceildiv(long long a, long long b) { return -floordiv(-a, b); }

static void addrun(BevelRow &r, long long lo, long long hi)
{
    if (r.N < BEVEL_RUNS) {
        r.Lo[r.N] = std::min(lo, hi);
        r.Hi[r.N] = std::max(lo, hi);
        r.N++;
    }
}

// The pixels of an edge on row y, as the library's line walk sets them:
// at step i of the major axis the minor one has moved (2im + n) / 2n.
static void edgerun(const BevelEdge &e, long long y, BevelRow &r)
{
    long long dx = e.X2 - e.X1, dy = e.Y2 - e.Y1;
    long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    long long k = (y - e.Y1) * sy;   // steps along y
    if (adx < ady) {
        if (k < 0 || k > ady) return;
        addrun(r, e.X1 + sx * ((2 * k * adx + ady) / (2 * ady)), e.X1 + sx * ((2 * k * adx + ady) / (2 * ady)));
        return;
    }
    long long n = adx, m = ady;
    if (k < 0 || k > m) return;
    long long lo = 0, hi = n;
    if (m > 0) {
        lo = std::max(0LL, ceildiv(2 * n * k - n, 2 * m));
        hi = std::min(n, ceildiv(2 * n * (k + 1) - n, 2 * m) - 1);
    }
    if (lo <= hi) addrun(r, e.X1 + sx * lo, e.X1 + sx * hi);
}

// Row y of the bevel: the edges' pixels and the interior runs, in order and
// joined where they touch.
static void bevelrow(const BevelEdge *edges, long long y, BevelRow &r)
{
    r.N = 0;
    long long num[4], den[4];
    int k = 0;
    for (int i = 0; i < 4; i++) {
        const BevelEdge &e = edges[i];
        edgerun(e, y, r);
        long long x1 = e.X1, y1 = e.Y1, x2 = e.X2, y2 = e.Y2;
        if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
        if (y < y1 || y >= y2) continue;   // a shared corner counts once
        den[k] = y2 - y1;
        num[k] = x1 * den[k] + (y - y1) * (x2 - x1);
        k++;
    }
    for (int i = 1; i < k; i++)
        for (int j = i; j > 0 && num[j] * den[j - 1] < num[j - 1] * den[j]; j--)
            std::swap(num[j], num[j - 1]), std::swap(den[j], den[j - 1]);
    for (int i = 0; i + 1 < k; i += 2) {
        long long lo = ceildiv(num[i], den[i]), hi = floordiv(num[i + 1], den[i + 1]);
        if (lo <= hi) addrun(r, lo, hi);
    }
    for (int i = 1; i < r.N; i++)
        for (int j = i; j > 0 && r.Lo[j] < r.Lo[j - 1]; j--)
            std::swap(r.Lo[j], r.Lo[j - 1]), std::swap(r.Hi[j], r.Hi[j - 1]);
    int n = 0;
    for (int i = 0; i < r.N; i++) {
        if (n > 0 && r.Lo[i] <= r.Hi[n - 1] + 1) {
            r.Hi[n - 1] = std::max(r.Hi[n - 1], r.Hi[i]);
        } else {
            r.Lo[n] = r.Lo[i];
            r.Hi[n] = r.Hi[i];
            n++;
        }
    }
    r.N = n;
}

static bool samerow(const BevelRow &a, const BevelRow &b)
{
    if (a.N != b.N) return false;
    for (int i = 0; i < a.N; i++)
        if (a.Lo[i] != b.Lo[i] || a.Hi[i] != b.Hi[i]) return false;
    return true;
}

// The bands of a bevel over rows ymin..ymax (fewer than SCREEN_H): calls
// band(row, from, to) for each run of rows whose runs are the same.
template <typename Band>
static void bevelbands(const BevelEdge *edges, long long ymin, long long ymax, Band band)
{
    // The rows worked out one by one: those of slanted edges and corners.
    bool single[SCREEN_H] = {};
    for (int i = 0; i < 4; i++) {
        const BevelEdge &e = edges[i];
        long long lo = std::min(e.Y1, e.Y2), hi = std::max(e.Y1, e.Y2);
        if (e.X1 == e.X2) {
            for (long long y : {lo, hi})
                if (y >= ymin && y <= ymax) single[y - ymin] = true;
            continue;
        }
        for (long long y = std::max(lo, ymin); y <= std::min(hi, ymax); y++) single[y - ymin] = true;
    }
    // Rows of equal runs go out as one bar each run.
    BevelRow held, row;
    long long heldfrom = ymin;
    bevelrow(edges, ymin, held);
    for (long long y = ymin + 1; y <= ymax + 1; y++) {
        long long to = y;   // the last row this step covers
        if (y <= ymax) {
            if (!single[y - ymin])
                while (to + 1 <= ymax && !single[to + 1 - ymin]) to++;
            bevelrow(edges, y, row);
        }
        if (y > ymax || !samerow(row, held)) {
            band(held, heldfrom, y - 1);
            held = row;
            heldfrom = y;
        }
        y = to;
    }
}

// A bevel's bands depend only on where its corners lie from its first one
// (the line walks and the fill's rounding move with the shape), and a
// screen repeats its shapes (every button of a bar, at every redraw), so
// the bands of shapes seen are kept relative to the first corner, in a
// table by a hash of the shape.
enum { BEVEL_SHAPES = 256, BEVEL_BANDS = 12 };

struct BevelBand {
    long long From, To;
    BevelRow Runs;
};

struct BevelShape {
    bool Known;
    long long Corner[6];   // corners 2 to 4 from the first
    int Count;             // bands; -1: too many to keep
    BevelBand Bands[BEVEL_BANDS];
};

static BevelShape Shapes[BEVEL_SHAPES];

static const BevelShape *bevelshape(const long long *px, const long long *py)
{
    long long corner[6];
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < 3; i++) {
        corner[2 * i] = px[i + 1] - px[0], corner[2 * i + 1] = py[i + 1] - py[0];
        hash = (hash ^ uint64_t(corner[2 * i])) * 1099511628211ull;
        hash = (hash ^ uint64_t(corner[2 * i + 1])) * 1099511628211ull;
    }
    BevelShape &sh = Shapes[(hash ^ hash >> 29) % BEVEL_SHAPES];
    if (sh.Known && !memcmp(sh.Corner, corner, sizeof corner)) return &sh;
    long long ymin = std::min({0LL, corner[1], corner[3], corner[5]});
    long long ymax = std::max({0LL, corner[1], corner[3], corner[5]});
    if (ymax - ymin >= SCREEN_H) return nullptr;
    sh.Known = true;
    memcpy(sh.Corner, corner, sizeof corner);
    long long x[4] = {0, corner[0], corner[2], corner[4]}, y[4] = {0, corner[1], corner[3], corner[5]};
    BevelEdge edges[4];
    for (int i = 0; i < 4; i++) edges[i] = {x[i], y[i], x[(i + 1) % 4], y[(i + 1) % 4]};
    sh.Count = 0;
    bevelbands(edges, ymin, ymax, [&](const BevelRow &r, long long from, long long to) {
        if (sh.Count < 0) return;
        if (sh.Count == BEVEL_BANDS) {
            sh.Count = -1;
            return;
        }
        sh.Bands[sh.Count++] = {from, to, r};
    });
    return &sh;
}

static void bevel(VPoint a, VPoint b, VPoint c, VPoint d, int color)
{
    const VPoint v[4] = {a, b, c, d};
    long long px[4], py[4];
    for (int i = 0; i < 4; i++) {
        px[i] = scalex(v[i].X);
        py[i] = scaley(v[i].Y);
    }
    setfillstyle(SOLID_FILL, color);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(color);
    auto bars = [](const BevelRow &r, long long dx, long long from, long long to) {
        for (int i = 0; i < r.N; i++) bar((int)(r.Lo[i] + dx), (int)from, (int)(r.Hi[i] + dx), (int)to);
    };
    if (const BevelShape *sh = bevelshape(px, py); sh && sh->Count >= 0) {
        for (int i = 0; i < sh->Count; i++)
            bars(sh->Bands[i].Runs, px[0], sh->Bands[i].From + py[0], sh->Bands[i].To + py[0]);
        return;
    }
    BevelEdge edges[4];
    for (int i = 0; i < 4; i++) edges[i] = {px[i], py[i], px[(i + 1) % 4], py[(i + 1) % 4]};
    // Only rows on the screen can show.
    viewporttype view;
    getviewsettings(&view);
    long long ymin = std::max<long long>(std::min({py[0], py[1], py[2], py[3]}), -view.top);
    long long ymax = std::min<long long>(std::max({py[0], py[1], py[2], py[3]}), SCREEN_H - 1 - view.top);
    if (ymin > ymax) return;
    bevelbands(edges, ymin, ymax, [&](const BevelRow &r, long long from, long long to) { bars(r, 0, from, to); });
}

void box3d(int x1, int y1, int x2, int y2, int b, int face, bool pressed)
{
    fillgraf(x1, y1, x2, y2, face, SOLID_FILL);
    int light = highlightcolor(face), dark = shadowcolor(face);
    if (pressed) std::swap(light, dark);
    bevel({x1 - b, y1 - b}, {x2 + b, y1 - b}, {x2, y1}, {x1, y1}, light);
    bevel({x1 - b, y1 - b}, {x1, y1}, {x1, y2}, {x1 - b, y2 + b}, light);
    bevel({x2, y1}, {x2 + b, y1 - b}, {x2 + b, y2 + b}, {x2, y2}, dark);
    bevel({x1, y2}, {x2, y2}, {x2 + b, y2 + b}, {x1 - b, y2 + b}, dark);
}

// ---- text ----

static bool usersized(int multx, int divx, int multy, int divy)
{
    return !(multx == 1 && divx == 1 && multy == 1 && divy == 1);
}

// The small font has no double quote of its own shape; an apostrophe reads
// better than what it would draw.
static std::string fonttext(int font, const std::string &text)
{
    if (font != SMALL_FONT) return text;
    std::string t = text;
    std::replace(t.begin(), t.end(), '"', '\'');
    return t;
}

// saygraf3d at a pixel of the current viewport.
static void say3d(int px, int py, int color, int font, int size, int direction, int hjust,
                  int vjust, int multx, int divx, int multy, int divy, const std::string &text)
{
    settextstyle(font, direction, size);
    int code = graphresult();
    if (code != grOk) {
        grapherror("saygraf3d settextstyle:", code);
        pcexit(0);
    }
    settextjustify(hjust, vjust);
    code = graphresult();
    if (code != grOk) {
        grapherror("saygraf3d settextjustify:", code);
        pcexit(0);
    }
    if (font > 0 && usersized(multx, divx, multy, divy)) setusercharsize(multx, divx, multy, divy);
    std::string t = fonttext(font, text);
    setcolor(textshadowcolor(color));
    outtextxy(px + 1, py + 1, t.c_str());
    setcolor(color);
    outtextxy(px, py, t.c_str());
}

void saygraf3d(int x, int y, int color, int font, int size, int direction, int hjust,
               int vjust, int multx, int divx, int multy, int divy, const std::string &text)
{
    say3d(scalex(x), scaley(y), color, font, size, direction, hjust, vjust, multx, divx, multy, divy, text);
}

std::string cuttext(const std::string &text, int width, int font, int size)
{
    auto wide = [&](size_t n) {
        return graftextwidth(text.substr(0, n), font, size, HORIZ_DIR, LEFT_TEXT, TOP_TEXT, 1, 1, 1, 1);
    };
    if (wide(text.size()) <= width) return text;
    // A longer start is never narrower, so the longest start that fits is
    // found by halving.
    size_t lo = 0, hi = text.size();   // wide(lo) fits, wide(hi) does not
    while (hi - lo > 1) {
        size_t mid = lo + (hi - lo) / 2;
        if (wide(mid) <= width)
            lo = mid;
        else
            hi = mid;
    }
    return text.substr(0, lo);
}

void saygraf3din(int x1, int y1, int x2, int y2, int x, int y, int color, int font, int size,
                 int vjust, const std::string &text)
{
    std::string shown = cuttext(text, x2 - x, font, size);
    if (shown.empty()) return;
    int left = scalex(x1), top = scaley(y1);
    setviewport(left, top, scalex(x2), scaley(y2), 1);
    say3d(scalex(x) - left, scaley(y) - top, color, font, size, HORIZ_DIR, LEFT_TEXT, vjust, 1, 1, 1, 1, shown);
    resetview();
}

void saygraf(int x, int y, int color, int font, int size, int direction, int hjust,
             int vjust, int multx, int divx, int multy, int divy, const std::string &text)
{
    settextstyle(font, direction, size);
    settextjustify(hjust, vjust);
    if (font > 0 && usersized(multx, divx, multy, divy)) setusercharsize(multx, divx, multy, divy);
    setcolor(color);
    std::string t = fonttext(font, text);
    outtextxy(scalex(x), scaley(y), t.c_str());
}

int graftextwidth(const std::string &text, int font, int size, int direction, int hjust,
                  int vjust, int multx, int divx, int multy, int divy)
{
    settextstyle(font, direction, size);
    settextjustify(hjust, vjust);
    if (font > 0 && usersized(multx, divx, multy, divy)) setusercharsize(multx, divx, multy, divy);
    return unscalex(textwidth(text.c_str()));
}

// ---- buttons ----

static void button(int w, int x, int y, int textcolor, int face, const std::string &text,
                   bool pressed)
{
    box3d(x + 5, y + 5, x + w - 5, y + 45, 2, face, pressed);
    saygraf3d(x + w / 2, y + 25, textcolor, TEXTFONT, TEXTSIZE, HORIZ_DIR, CENTER_TEXT,
              CENTER_TEXT, 1, 1, 1, 1, text);
}

static void press(int w, int x, int y, int textcolor, int face, const std::string &text,
                  bool sound)
{
    button(w, x, y, textcolor, face, text, true);
    if (sound) clicksound();
    waitrelease();
    button(w, x, y, textcolor, face, text, false);
    if (sound) releasesound();
}

void button150(int x, int y, int tc, int face, const std::string &t, bool p) { button(150, x, y, tc, face, t, p); }
void button100(int x, int y, int tc, int face, const std::string &t, bool p) { button(100, x, y, tc, face, t, p); }
void button50(int x, int y, int tc, int face, const std::string &t, bool p) { button(50, x, y, tc, face, t, p); }
void press150(int x, int y, int tc, int face, const std::string &t, bool s) { press(150, x, y, tc, face, t, s); }
void press100(int x, int y, int tc, int face, const std::string &t, bool s) { press(100, x, y, tc, face, t, s); }
void press50(int x, int y, int tc, int face, const std::string &t, bool s) { press(50, x, y, tc, face, t, s); }

// ---- screen, viewports, stars ----

void fillscreen(int color, int pattern) { fillgraf(0, 0, 1000, 1000, color, pattern); }

void setview(int x1, int y1, int x2, int y2, bool clip)
{
    setviewport(scalex(x1), scaley(y1), scalex(x2), scaley(y2), clip ? 1 : 0);
}

void resetview() { setviewport(0, 0, getmaxx(), getmaxy(), 1); }

// The stars come from a generator of our own with a fixed start, so the
// same run draws the same sky (pictures of the screen can be compared).
static uint32_t StarSeed = 0x2545F491u;

static int starrandom(int range)
{
    StarSeed = StarSeed * 134775813u + 1u;
    return int((uint64_t(StarSeed) * uint32_t(range)) >> 32);
}

// A star is the one pixel of a line from its point to itself; set as a
// pixel, with the line style and colour left as those lines would leave
// them.
static void stars()
{
    fillscreen(BLACK, SOLID_FILL);
    int c = BLACK;
    for (int i = 0; i < 500; i++) {
        int x = starrandom(1000), y = starrandom(1000);
        c = std::min(starrandom(50), 15);
        putpixel(scalex(x), scaley(y), c);
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(c);
}

void starfield() { stars(); }

void starbox(int x1, int y1, int x2, int y2)
{
    setview(x1, y1, x2, y2, true);
    stars();
    resetview();
}

void clearback(int x1, int y1, int x2, int y2) { starbox(x1, y1, x2, y2); }

// ---- sound ----

void clicksound() { tone(7000, 2); }
void releasesound() { tone(8000, 2); }

// ---- colour names ----

static const char *const ColorNames[16] = {
    "Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "White",
    "Grey", "Bright blue", "Bright green", "Bright cyan", "Bright red", "Bright magenta",
    "Yellow", "Bright white",
};

std::string colorname(int n)
{
    if (n >= 0 && n < 16) return ColorNames[n];
    if (n >= 16 && n <= 255) return "Color " + std::to_string(n);
    return "";
}
