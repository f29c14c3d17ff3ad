// The stroked font of the graphics library (font 2), generated at build time
// from a Hershey font of hershey-fonts-data.  Each printable ASCII character
// 32..126 is a list of line segments in font units, relative to the
// character's origin: x from its left edge, y from the baseline, growing
// downwards as on the screen.  A segment whose two ends are equal is a point.
//
// The font draws its dots (of i, j, the full stop, the colon...) as tiny
// closed loops, which at small sizes smudge into blobs.  Their segments are
// marked, and each dot also has its centre as a point: a renderer draws the
// loop when the dot is large enough to show its shape, else the point.
#pragma once

#include <cstdint>

enum { STROKE_FIRST = 32, STROKE_LAST = 126, STROKE_COUNT = STROKE_LAST - STROKE_FIRST + 1 };

enum { STROKE_LINE = 0, STROKE_DOTLOOP = 1, STROKE_DOTCENTRE = 2 };

struct StrokeSegment {
    int8_t X1, Y1, X2, Y2;
    uint8_t Kind;   // STROKE_LINE, or part of a dot
};

struct StrokeGlyph {
    uint8_t Advance;     // width of the character cell in font units
    uint16_t First;      // first of its segments in strokesegments
    uint16_t Count;      // number of segments
};

extern const StrokeGlyph strokeglyphs[STROKE_COUNT];
extern const StrokeSegment strokesegments[];
extern const int strokecapheight;   // top of the capitals above the baseline
extern const int strokedescent;     // lowest point below the baseline
