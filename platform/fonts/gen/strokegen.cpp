// Build-time generator of the stroked font: reads a Hershey font in the
// .jhf format of hershey-fonts-data and writes the segment tables of
// strokefont.h for the printable ASCII characters.
//
//   strokegen OUT.cpp FONT.jhf
//
// A .jhf glyph is: a 5-column number, a 3-column count of coordinate pairs,
// then the pairs as letters ('R' is 0): first the left and right edges, then
// the points of the strokes, " R" lifting the pen.  A long glyph continues
// on the following lines.  The glyphs are in ASCII order from the space.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../strokefont.h"

struct Glyph {
    int Left, Right;
    std::vector<StrokeSegment> Segments;   // still in raw font coordinates
};

struct Point {
    int X, Y;
};

static void addsegment(Glyph &g, Point a, Point b, int kind) {
    g.Segments.push_back({(int8_t)a.X, (int8_t)a.Y, (int8_t)b.X, (int8_t)b.Y, (uint8_t)kind});
}

// The end of the dot loop starting at point i of the stroke: a later point
// equal to it, with everything between inside a 3 x 3 box.  -1 when none.
static int dotloopend(const std::vector<Point> &st, size_t i) {
    int minx = st[i].X, maxx = st[i].X, miny = st[i].Y, maxy = st[i].Y;
    for (size_t j = i + 1; j < st.size(); j++) {
        minx = std::min(minx, st[j].X), maxx = std::max(maxx, st[j].X);
        miny = std::min(miny, st[j].Y), maxy = std::max(maxy, st[j].Y);
        if (maxx - minx > 2 || maxy - miny > 2)
            return -1;
        if (j >= i + 3 && st[j].X == st[i].X && st[j].Y == st[i].Y)
            return (int)j;
    }
    return -1;
}

// One pen-down stroke: its segments, with dot loops marked and their
// centres added.
static void addstroke(Glyph &g, const std::vector<Point> &st) {
    if (st.size() == 1) {
        addsegment(g, st[0], st[0], STROKE_LINE);
        return;
    }
    size_t i = 0;
    while (i + 1 < st.size()) {
        int end = dotloopend(st, i);
        if (end < 0) {
            addsegment(g, st[i], st[i + 1], STROKE_LINE);
            i++;
            continue;
        }
        int minx = st[i].X, maxx = st[i].X, miny = st[i].Y, maxy = st[i].Y;
        for (int j = (int)i; j < end; j++) {
            addsegment(g, st[j], st[j + 1], STROKE_DOTLOOP);
            minx = std::min(minx, st[j].X), maxx = std::max(maxx, st[j].X);
            miny = std::min(miny, st[j].Y), maxy = std::max(maxy, st[j].Y);
        }
        Point centre = {(minx + maxx) / 2, (miny + maxy) / 2};
        addsegment(g, centre, centre, STROKE_DOTCENTRE);
        i = (size_t)end;
    }
}

static bool readglyphs(const char *path, std::vector<Glyph> &glyphs) {
    FILE *f = fopen(path, "r");
    if (!f) {
        fprintf(stderr, "strokegen: cannot read %s\n", path);
        return false;
    }
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, f))
        text += buf;
    fclose(f);

    size_t p = 0;
    while (p < text.size()) {
        while (p < text.size() && (text[p] == '\n' || text[p] == '\r'))
            p++;
        if (p + 8 > text.size())
            break;
        int pairs = atoi(text.substr(p + 5, 3).c_str());
        p += 8;
        std::string coords;   // the pairs, with line breaks taken out
        while (p < text.size() && (int)coords.size() < 2 * pairs) {
            if (text[p] != '\n' && text[p] != '\r')
                coords += text[p];
            p++;
        }
        if (pairs < 1 || (int)coords.size() < 2 * pairs) {
            fprintf(stderr, "strokegen: %s: glyph %zu is cut short\n", path, glyphs.size());
            return false;
        }
        Glyph g;
        g.Left = coords[0] - 'R';
        g.Right = coords[1] - 'R';
        std::vector<std::vector<Point>> strokes(1);
        for (int i = 1; i < pairs; i++) {
            char cx = coords[2 * i], cy = coords[2 * i + 1];
            if (cx == ' ' && cy == 'R')
                strokes.emplace_back();
            else
                strokes.back().push_back({cx - 'R', cy - 'R'});
        }
        for (const std::vector<Point> &st : strokes)
            addstroke(g, st);
        glyphs.push_back(g);
    }
    return true;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: strokegen OUT.cpp FONT.jhf\n");
        return 2;
    }
    std::vector<Glyph> glyphs;
    if (!readglyphs(argv[2], glyphs))
        return 1;
    if (glyphs.size() < STROKE_COUNT) {
        fprintf(stderr, "strokegen: %s has %zu glyphs, %d needed\n", argv[2], glyphs.size(),
                (int)STROKE_COUNT);
        return 1;
    }
    // The capital H gives the baseline (its lowest point) and the cap height.
    const Glyph &h = glyphs['H' - STROKE_FIRST];
    int top = 127, base = -128, low = -128;
    for (const StrokeSegment &s : h.Segments) {
        top = std::min(top, (int)std::min(s.Y1, s.Y2));
        base = std::max(base, (int)std::max(s.Y1, s.Y2));
    }
    for (int c = 0; c < STROKE_COUNT; c++)
        for (const StrokeSegment &s : glyphs[c].Segments)
            low = std::max(low, (int)std::max(s.Y1, s.Y2));

    std::string tmp = std::string(argv[1]) + ".tmp";
    FILE *o = fopen(tmp.c_str(), "w");
    if (!o) {
        fprintf(stderr, "strokegen: cannot write %s\n", tmp.c_str());
        return 1;
    }
    fprintf(o, "// Generated by strokegen from %s; do not edit.\n", argv[2]);
    fprintf(o, "#include \"strokefont.h\"\n\n");
    fprintf(o, "const int strokecapheight = %d;\nconst int strokedescent = %d;\n\n", base - top,
            low - base);
    fprintf(o, "const StrokeSegment strokesegments[] = {\n");
    int first = 0;
    std::vector<int> firsts;
    for (int c = 0; c < STROKE_COUNT; c++) {
        const Glyph &g = glyphs[c];
        firsts.push_back(first);
        fprintf(o, "    // '%c'\n", c + STROKE_FIRST);
        for (const StrokeSegment &s : g.Segments)
            fprintf(o, "    {%d, %d, %d, %d, %d},\n", s.X1 - g.Left, s.Y1 - base, s.X2 - g.Left,
                    s.Y2 - base, s.Kind);
        first += (int)g.Segments.size();
    }
    fprintf(o, "    {0, 0, 0, 0, 0},\n};\n\n");
    fprintf(o, "const StrokeGlyph strokeglyphs[STROKE_COUNT] = {\n");
    for (int c = 0; c < STROKE_COUNT; c++)
        fprintf(o, "    {%d, %d, %d},\n", glyphs[c].Right - glyphs[c].Left, firsts[c],
                (int)glyphs[c].Segments.size());
    fprintf(o, "};\n");
    bool ok = fclose(o) == 0;
    if (!ok || rename(tmp.c_str(), argv[1]) != 0) {
        fprintf(stderr, "strokegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
