// Polygons.  fillpoly fills by scan lines with the even-odd rule and then
// draws the outline in the current colour and line style.  The fill itself
// takes in the boundary pixels too (each edge is walked as a line in the
// fill pattern), so a filled shape covers the same pixels with or without
// its outline and neighbouring shapes meet without gaps.
#include <algorithm>
#include <vector>

#include "bgi.h"

void drawpoly(int numpoints, const int *polypoints) {
    if (!grafready())
        return;
    if (numpoints < 1 || !polypoints) {
        Graph.Result = grError;
        return;
    }
    long long ox = Graph.View.left, oy = Graph.View.top;
    if (numpoints == 1)
        drawline(polypoints[0] + ox, polypoints[1] + oy, polypoints[0] + ox, polypoints[1] + oy);
    for (int i = 0; i + 1 < numpoints; i++)
        drawline(polypoints[2 * i] + ox, polypoints[2 * i + 1] + oy, polypoints[2 * i + 2] + ox,
                 polypoints[2 * i + 3] + oy);
    videochanged();
}

struct Edge {
    long long X1, Y1, X2, Y2;   // Y1 < Y2
};

// Where an edge crosses a row: the exact x as Num / Den, Den > 0 (wide
// enough for any int coordinates).
struct Crossing {
    __int128 Num, Den;
};

static long long floordiv(__int128 a, __int128 b) { return (long long)(a >= 0 ? a / b : -((-a + b - 1) / b)); }
static long long ceildiv(__int128 a, __int128 b) { return -floordiv(-a, b); }

// The interior runs of row y: the crossings of the edges with the row, in
// order, paired up; each run is rounded inwards (the boundary pixels come
// from the edges themselves).  An edge counts for Y1 <= y < Y2, so a vertex
// shared by two edges is counted once.
static void fillrow(const std::vector<Edge> &edges, long long y, std::vector<Crossing> &xs) {
    xs.clear();
    for (const Edge &e : edges)
        if (y >= e.Y1 && y < e.Y2) {
            __int128 den = e.Y2 - e.Y1;
            xs.push_back({e.X1 * den + (__int128)(y - e.Y1) * (e.X2 - e.X1), den});
        }
    std::sort(xs.begin(), xs.end(), [](const Crossing &a, const Crossing &b) {
        return a.Num * b.Den < b.Num * a.Den;
    });
    const ClipRect &c = Graph.Clip;
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        // Clamp before narrowing: the runs of a huge polygon reach far off.
        __int128 l = xs[i].Num, r = xs[i + 1].Num;
        l = l < (__int128)c.Left * xs[i].Den ? c.Left : ceildiv(l, xs[i].Den);
        r = r > (__int128)c.Right * xs[i + 1].Den ? c.Right : floordiv(r, xs[i + 1].Den);
        if (l <= r && l <= c.Right && r >= c.Left)
            fillspan((int)y, (int)l, (int)r);
    }
}

void fillpoly(int numpoints, const int *polypoints) {
    if (!grafready())
        return;
    if (numpoints < 2 || !polypoints) {
        Graph.Result = grError;
        return;
    }
    int ox = Graph.View.left, oy = Graph.View.top;
    ensurefillrows();
    uint8_t *vram = grafvram();
    static std::vector<Edge> edges;   // kept to reuse their memory
    edges.clear();
    long long ymin = 0, ymax = 0;
    for (int i = 0; i < numpoints; i++) {
        int j = (i + 1) % numpoints;
        long long x1 = (long long)polypoints[2 * i] + ox, y1 = (long long)polypoints[2 * i + 1] + oy;
        long long x2 = (long long)polypoints[2 * j] + ox, y2 = (long long)polypoints[2 * j + 1] + oy;
        if (i == 0 || y1 < ymin) ymin = y1;
        if (i == 0 || y1 > ymax) ymax = y1;
        // The edge's own pixels in the fill pattern.
        clippedwalk(x1, y1, x2, y2, [vram](long long, long long x, long long y) {
            vram[y * SCREEN_W + x] = fillvalue(x, y);
        });
        if (y1 < y2)
            edges.push_back({x1, y1, x2, y2});
        else if (y1 > y2)
            edges.push_back({x2, y2, x1, y1});
    }
    const ClipRect &c = Graph.Clip;
    if (ymin < c.Top) ymin = c.Top;
    if (ymax > c.Bottom) ymax = c.Bottom;
    static std::vector<Crossing> xs;
    for (long long y = ymin; y <= ymax; y++)
        fillrow(edges, y, xs);
    // The outline in the drawing colour and line style, closed.
    drawpoly(numpoints, polypoints);
    int closing[4] = {polypoints[2 * numpoints - 2], polypoints[2 * numpoints - 1], polypoints[0],
                      polypoints[1]};
    drawpoly(2, closing);
    videochanged();
}
