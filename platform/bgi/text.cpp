// Text: font 0, the 8 x 8 CP437 bitmap font scaled by whole pixels, and
// font 2, the stroked font drawn as one-pixel lines and scaled freely.
//
// Sizes of the stroked font: size s puts s / 12 pixels on a font unit down
// the letters and three quarters of that along the line, so at size 4, the
// shell's size, the capitals (21 font units) are 7 pixels tall, 8 rows
// counting both ends, and a digit takes 5 pixels.  The face is drawn
// condensed because the shell's file rows are laid out for a narrow font.
// setusercharsize replaces the size by multx / divx and multy / divy of
// size 4.
//
// Characters sit where their widths, added up in font units, round to;
// a character whose ink would touch or overlap its neighbour's is pushed
// along so that one clear pixel column stays between them: at small sizes
// rounding alone would run letters together ("rn" reading as "m").
//
// The text box is textwidth x textheight; justification places it around
// (x, y) in screen terms: left, centre or right of x; above (bottom), around
// or below (top) y.  A bottom-justified stroked text has its baseline on y;
// descenders hang below the box.  Vertical text reads upwards, the tops of
// the letters to the left.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bgi.h"
#include "fonts.h"
#include "strokefont.h"

// ---- the stroked font at the current scale ----

struct Scale {
    int NumX, DenX, NumY, DenY;   // pixels per font unit along and across the text
    int Direction;
};

struct GlyphPoint {
    int16_t X, Y;   // offset from the character's origin on the screen
};

// Each glyph rasterised once for the scale in use: drawing a character is
// then a run over its pixels.  Filled on first use of each character.
static Scale CachedScale;
static bool CacheValid[STROKE_COUNT];
static std::vector<GlyphPoint> CachedPixels[STROKE_COUNT];
// The box of each cached glyph's pixels, from its origin: a character
// inside the clip is drawn without a test of each pixel.
struct GlyphBox {
    int Left, Top, Right, Bottom;
};
static GlyphBox CachedBoxes[STROKE_COUNT];

// How a glyph maps onto pixels at the scale in use (see fitglyph).
// Measuring a text needs it, so it is kept apart from the pixels.
struct AxisFit {
    int Low, High;          // the ink's extent in font units; High < Low: none
    long long First, Last;  // the pixels it is fitted to, from the origin
};

struct GlyphFit {
    AxisFit X, Y;   // along the line and across it
};
static bool FitValid[STROKE_COUNT];
static GlyphFit CachedFits[STROKE_COUNT];

void textstylechanged() { CachedScale = {0, 0, 0, 0, -1}; }

static Scale currentscale() {
    Scale s;
    if (Graph.UserSize) {
        s.NumX = 3 * Graph.MultX;
        s.DenX = 12 * Graph.DivX;
        s.NumY = 4 * Graph.MultY;
        s.DenY = 12 * Graph.DivY;
    } else {
        s.NumX = 3 * Graph.CharSize;
        s.DenX = 48;
        s.NumY = Graph.CharSize;
        s.DenY = 12;
    }
    s.Direction = Graph.Direction;
    return s;
}

// v font units in pixels, rounded to the nearest: floor(v * num / den + 1/2).
static long long scaleunits(long long v, long long num, long long den) {
    long long a = 2 * v * num + den, b = 2 * den;
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Printable ASCII has glyphs; accented CP437 letters show their base
// letter; anything else shows a question mark.
static int strokeindex(uint8_t c) {
    static const char folds[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao";   // 80h..A7h
    if (c >= STROKE_FIRST && c <= STROKE_LAST)
        return c - STROKE_FIRST;
    if (c >= 0x80 && c < 0x80 + sizeof folds - 1)
        return folds[c - 0x80] - STROKE_FIRST;
    if (c == 0xAD)
        return '!' - STROKE_FIRST;
    if (c == 0xA8)
        return '?' - STROKE_FIRST;
    if (c == 0xFF)
        return ' ' - STROKE_FIRST;
    return '?' - STROKE_FIRST;
}

// Whether a segment is drawn at this scale: a dot shows as its loop from
// one pixel per font unit on (three times size 4; the loop is then 3 pixels
// across), below that as its centre point: smaller loops round to blobs.
static bool segmentshown(const StrokeSegment &seg, const Scale &s) {
    if (seg.Kind == STROKE_LINE)
        return true;
    bool bigdots = s.NumY >= s.DenY;
    return (seg.Kind == STROKE_DOTLOOP) == bigdots;
}

// Glyphs up to this many pixels per font unit are cached as pixel runs; a
// larger zoom (beyond any screen) draws the strokes as clipped lines.
static bool cacheable(const Scale &s) { return s.NumX <= 8 * s.DenX && s.NumY <= 8 * s.DenY; }

// A glyph is fitted to whole pixels: the ends of its ink are rounded and
// the points between spread evenly over them, a tie going towards the
// middle.  Scaling each point alone would round the two sides of a curve
// differently at small sizes: an O with one flat side, a 0 reading as D,
// the top of every small round letter two rows thick, a glyph widened
// into its neighbour.  At large sizes the fit is within half a pixel of
// the plain scale.
//
// Across the line both ends round to the nearest, so that baselines and
// the tops of letters line up.  Along it the width is what rounds, a tie
// down, and the ink stays inside the character's own cell, so that it
// needs pushing only beside a glyph that starts on its origin.
static GlyphFit fitglyph(int g, const Scale &s) {
    GlyphFit fit = {{0, -1, 0, -1}, {0, -1, 0, -1}};
    bool any = false;
    const StrokeGlyph &glyph = strokeglyphs[g];
    for (int i = 0; i < glyph.Count; i++) {
        const StrokeSegment &seg = strokesegments[glyph.First + i];
        if (!segmentshown(seg, s))
            continue;
        int x1 = std::min(seg.X1, seg.X2), x2 = std::max(seg.X1, seg.X2);
        int y1 = std::min(seg.Y1, seg.Y2), y2 = std::max(seg.Y1, seg.Y2);
        fit.X.Low = any ? std::min(fit.X.Low, x1) : x1;
        fit.X.High = any ? std::max(fit.X.High, x2) : x2;
        fit.Y.Low = any ? std::min(fit.Y.Low, y1) : y1;
        fit.Y.High = any ? std::max(fit.Y.High, y2) : y2;
        any = true;
    }
    if (!any)
        return fit;
    long long width = fit.X.High - fit.X.Low;
    fit.X.First = scaleunits(fit.X.Low, s.NumX, s.DenX);
    fit.X.Last = fit.X.First + (2 * width * s.NumX + s.DenX - 1) / (2 * s.DenX);
    long long cell = scaleunits(glyph.Advance, s.NumX, s.DenX);
    fit.X.Last = std::max(fit.X.First, std::min(fit.X.Last, cell - 1));
    fit.Y.First = scaleunits(fit.Y.Low, s.NumY, s.DenY);
    fit.Y.Last = scaleunits(fit.Y.High, s.NumY, s.DenY);
    return fit;
}

static GlyphFit glyphfit(int g, const Scale &s) {
    if (!cacheable(s))
        return fitglyph(g, s);
    if (!FitValid[g]) {
        CachedFits[g] = fitglyph(g, s);
        FitValid[g] = true;
    }
    return CachedFits[g];
}

// A glyph's coordinate v, in font units, in pixels from its origin.
static long long fitpoint(int v, const AxisFit &a) {
    long long span = a.High - a.Low, d = v - a.Low;
    if (span == 0)
        return a.First;
    long long twice = 2 * d * (a.Last - a.First);
    return a.First + (2 * d < span ? twice + span : twice + span - 1) / (2 * span);
}

// Calls stroke(x1, y1, x2, y2) for each stroke of glyph g shown at scale s,
// its ends fitted to pixels from the glyph's origin.
template <typename Stroke>
static void fittedstrokes(int g, const Scale &s, Stroke stroke) {
    const StrokeGlyph &glyph = strokeglyphs[g];
    GlyphFit fit = glyphfit(g, s);
    for (int i = 0; i < glyph.Count; i++) {
        const StrokeSegment &seg = strokesegments[glyph.First + i];
        if (!segmentshown(seg, s))
            continue;
        stroke(fitpoint(seg.X1, fit.X), fitpoint(seg.Y1, fit.Y), fitpoint(seg.X2, fit.X),
               fitpoint(seg.Y2, fit.Y));
    }
}

// Strokes meet at their ends: each pixel is kept once, the ones already
// kept marked in a bitmap of the glyph's box.  (Sorting the points to find
// the doubles cost more than drawing them where every use has a scale of its
// own, as in a zoom.)
static const std::vector<GlyphPoint> &glyphpixels(int g, const Scale &s) {
    if (CacheValid[g])
        return CachedPixels[g];
    std::vector<GlyphPoint> &pts = CachedPixels[g];
    pts.clear();
    GlyphFit fit = glyphfit(g, s);
    long long w = fit.X.Last - fit.X.First + 1, h = fit.Y.Last - fit.Y.First + 1;
    static std::vector<uint64_t> seen;
    seen.assign(w > 0 && h > 0 ? size_t((w * h + 63) / 64) : 0, 0);
    fittedstrokes(g, s, [&](long long x1, long long y1, long long x2, long long y2) {
        linewalk((int)x1, (int)y1, (int)x2, (int)y2, [&](int x, int y) {
            long long bx = x - fit.X.First, by = y - fit.Y.First;
            if (bx >= 0 && bx < w && by >= 0 && by < h) {   // always, as the fit is the ink's box
                size_t bit = size_t(by * w + bx);
                uint64_t mask = uint64_t(1) << (bit & 63);
                if (seen[bit >> 6] & mask)
                    return;
                seen[bit >> 6] |= mask;
            }
            if (s.Direction == VERT_DIR)
                pts.push_back({(int16_t)y, (int16_t)-x});
            else
                pts.push_back({(int16_t)x, (int16_t)y});
        });
    });
    GlyphBox box = {0, 0, -1, -1};   // no pixels: never inside
    for (size_t i = 0; i < pts.size(); i++) {
        const GlyphPoint &pt = pts[i];
        if (i == 0) box = {pt.X, pt.Y, pt.X, pt.Y};
        box = {std::min<int>(box.Left, pt.X), std::min<int>(box.Top, pt.Y), std::max<int>(box.Right, pt.X),
               std::max<int>(box.Bottom, pt.Y)};
    }
    CachedBoxes[g] = box;
    CacheValid[g] = true;
    return pts;
}

static void usescale(const Scale &s) {
    if (memcmp(&s, &CachedScale, sizeof s) != 0) {
        CachedScale = s;
        memset(CacheValid, 0, sizeof CacheValid);
        memset(FitValid, 0, sizeof FitValid);
    }
}

// Lays the text out along the line: calls place(glyph, offset) for each
// character, the offset in pixels from the text's origin, and returns the
// text's width.  Both measuring and drawing go through here, so the box
// always holds what is drawn.
template <typename Place>
static long long layoutstroked(const char *text, const Scale &s, Place place) {
    if (cacheable(s))
        usescale(s);
    // Below a sixth of a pixel a unit (size 3) no text can be read, and
    // pushing would only smear a zoom's first frames wider.
    bool spaced = 6 * s.NumX >= s.DenX;
    long long units = 0;
    long long lastink = -2;   // the last inked column so far
    long long gap = 0;        // blank columns the spaces since that ink ask for
    for (const uint8_t *p = (const uint8_t *)text; *p; p++) {
        int g = strokeindex(*p);
        long long along = scaleunits(units, s.NumX, s.DenX);
        units += strokeglyphs[g].Advance;
        GlyphFit fit = glyphfit(g, s);
        bool ink = fit.X.Last >= fit.X.First;
        if (spaced && !ink && lastink >= 0)
            gap += scaleunits(strokeglyphs[g].Advance, s.NumX, s.DenX);
        if (spaced && ink) {
            // Letters keep one clear column between them; a word gap is
            // at least a space's own width of blank columns, or condensed
            // letters run words together ("A.TXTnotfound").
            long long first = lastink + 1 + std::max(1LL, gap);
            if (along + fit.X.First < first)
                along = first - fit.X.First;
            lastink = along + fit.X.Last;
            gap = 0;
        }
        place(g, along);
    }
    // The box ends where the characters' widths add up to, or with the ink
    // when that was pushed further.
    return std::max(scaleunits(units, s.NumX, s.DenX), lastink + 1);
}

static void drawstrokesdirect(int g, long long cx, long long cy, const Scale &s) {
    uint8_t *vram = grafvram();
    uint8_t color = (uint8_t)Graph.Color;
    fittedstrokes(g, s, [&](long long x1, long long y1, long long x2, long long y2) {
        if (s.Direction == VERT_DIR)
            clippedwalk(cx + y1, cy - x1, cx + y2, cy - x2, [&](long long, long long x, long long y) {
                vram[y * SCREEN_W + x] = color;
            });
        else
            clippedwalk(cx + x1, cy + y1, cx + x2, cy + y2, [&](long long, long long x, long long y) {
                vram[y * SCREEN_W + x] = color;
            });
    });
}

// Draws the stroked text with its first character's origin at (ox, oy):
// the left end of the baseline (horizontal) or its bottom end (vertical).
static void drawstroked(const char *text, long long ox, long long oy) {
    Scale s = currentscale();
    bool cached = cacheable(s);
    // the clip in locals: the pixel stores below may alias anything, and
    // the library's state would be read again for every pixel
    const long long left = Graph.Clip.Left, right = Graph.Clip.Right;
    const long long top = Graph.Clip.Top, bottom = Graph.Clip.Bottom;
    uint8_t *vram = grafvram();
    uint8_t color = (uint8_t)Graph.Color;
    layoutstroked(text, s, [&](int g, long long along) {
        long long cx = ox, cy = oy;
        if (s.Direction == VERT_DIR)
            cy -= along;
        else
            cx += along;
        if (!cached) {
            drawstrokesdirect(g, cx, cy, s);
            return;
        }
        const std::vector<GlyphPoint> &pts = glyphpixels(g, s);
        const GlyphBox &box = CachedBoxes[g];
        if (cx + box.Left >= left && cx + box.Right <= right && cy + box.Top >= top && cy + box.Bottom <= bottom) {
            // wholly inside the clip, as nearly every character is
            uint8_t *origin = vram + cy * SCREEN_W + cx;
            for (const GlyphPoint &pt : pts)
                origin[pt.Y * SCREEN_W + pt.X] = color;
            return;
        }
        for (const GlyphPoint &pt : pts) {
            long long x = cx + pt.X, y = cy + pt.Y;
            if (x >= left && x <= right && y >= top && y <= bottom)
                vram[y * SCREEN_W + x] = color;
        }
    });
}

// ---- the bitmap font ----

static void block(long long x, long long y, int n, uint8_t color) {
    const ClipRect &c = Graph.Clip;
    long long x2 = x + n - 1, y2 = y + n - 1;
    if (x < c.Left) x = c.Left;
    if (y < c.Top) y = c.Top;
    if (x2 > c.Right) x2 = c.Right;
    if (y2 > c.Bottom) y2 = c.Bottom;
    uint8_t *vram = grafvram();
    for (long long yy = y; yy <= y2; yy++)
        for (long long xx = x; xx <= x2; xx++)
            vram[yy * SCREEN_W + xx] = color;
}

// Draws the bitmap text in the box whose top-left corner is (left, top).
static void drawbitmap(const char *text, long long left, long long top, long long width) {
    int s = Graph.CharSize;
    uint8_t color = (uint8_t)Graph.Color;
    int i = 0;
    for (const uint8_t *p = (const uint8_t *)text; *p; p++, i++)
        for (int r = 0; r < 8; r++) {
            uint8_t bits = font8x8[*p][r];
            for (int k = 0; bits && k < 8; k++)
                if (bits & (0x80 >> k)) {
                    long long along = (long long)(i * 8 + k) * s, across = r * s;
                    if (Graph.Direction == VERT_DIR)
                        block(left + across, top + width - along - s, s, color);
                    else
                        block(left + along, top + across, s, color);
                }
        }
}

// ---- the interface ----

void settextstyle(int font, int direction, int charsize) {
    if (font < DEFAULT_FONT || font > GOTHIC_FONT) {
        Graph.Result = grInvalidFontNum;
        return;
    }
    if ((direction != HORIZ_DIR && direction != VERT_DIR) || charsize < 0) {
        Graph.Result = grError;
        return;
    }
    // Only the small font is linked in: the other stroked fonts take its
    // shapes, which reads better than no text at all.
    Graph.Font = font;
    Graph.Direction = direction;
    if (charsize > 10)
        charsize = 10;
    Graph.CharSize = charsize;
    if (charsize == 0 && font != DEFAULT_FONT) {
        Graph.UserSize = true;   // size from setusercharsize
    } else {
        Graph.UserSize = false;
        if (charsize == 0)
            Graph.CharSize = 1;
    }
}

void settextjustify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        Graph.Result = grError;
        return;
    }
    Graph.HorizJust = horiz;
    Graph.VertJust = vert;
}

void setusercharsize(int multx, int divx, int multy, int divy) {
    // 16-bit factors, as BGI programs pass them; more would only overflow.
    if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0 || multx > 32767 || divx > 32767 ||
        multy > 32767 || divy > 32767) {
        Graph.Result = grError;
        return;
    }
    Graph.MultX = multx;
    Graph.DivX = divx;
    Graph.MultY = multy;
    Graph.DivY = divy;
    if (Graph.Font != DEFAULT_FONT)
        Graph.UserSize = true;
}

void gettextsettings(textsettingstype *ts) {
    if (ts)
        *ts = {Graph.Font, Graph.Direction, Graph.CharSize, Graph.HorizJust, Graph.VertJust};
}

int textwidth(const char *text) {
    if (!text)
        return 0;
    if (Graph.Font == DEFAULT_FONT)
        return (int)strlen(text) * 8 * Graph.CharSize;
    if (!*text)
        return 0;
    long long w = layoutstroked(text, currentscale(), [](int, long long) {});
    return w > 0x7FFFFFFF ? 0x7FFFFFFF : (int)w;
}

int textheight(const char *text) {
    if (Graph.Font == DEFAULT_FONT)
        return 8 * Graph.CharSize;
    Scale s = currentscale();
    return (int)scaleunits(strokecapheight, s.NumY, s.DenY) + 1;
}

void outtextxy(int x, int y, const char *text) {
    if (!grafready() || !text || !*text)
        return;
    long long w = textwidth(text), h = textheight(text);
    bool vertical = Graph.Direction == VERT_DIR;
    long long boxw = vertical ? h : w, boxh = vertical ? w : h;
    long long ax = (long long)x + Graph.View.left, ay = (long long)y + Graph.View.top;
    // Centred: an odd extent sits evenly around the point, an even one has
    // its extra pixel after it (so 8-row capitals centred on a row of the
    // shell's 20-unit rows stay inside the row's band).
    long long left = Graph.HorizJust == LEFT_TEXT     ? ax
                     : Graph.HorizJust == CENTER_TEXT ? ax - (boxw - 1) / 2
                                                      : ax - boxw + 1;
    long long top = Graph.VertJust == TOP_TEXT      ? ay
                    : Graph.VertJust == CENTER_TEXT ? ay - (boxh - 1) / 2
                                                    : ay - boxh + 1;
    // Nothing to do when the box, with room for descenders and overhangs,
    // misses the clip.
    const ClipRect &c = Graph.Clip;
    long long margin = h;
    if (left + boxw + margin < c.Left || left - margin > c.Right || top + boxh + margin < c.Top ||
        top - margin > c.Bottom)
        return;
    if (Graph.Font == DEFAULT_FONT)
        drawbitmap(text, left, top, w);
    else if (vertical)
        drawstroked(text, left + h - 1, top + w - 1);
    else
        drawstroked(text, left, top + h - 1);
    videochanged();
}
