// Starting and stopping graphics, the error code, and the drawing state:
// colours, fill and line styles, the viewport.
#include <cstdio>
#include <cstring>

#include "bgi.h"

GraphState Graph;

// Indexed by line style, so the order must follow the enum from SOLID_LINE to DASHED_LINE.
// USERBIT_LINE has no entry; setlinestyle takes the caller's bits for it.
static const unsigned linepatterns[] = {
    0xFFFF,   // SOLID_LINE
    0xCCCC,   // DOTTED_LINE: two on, two off
    0xFF18,   // CENTER_LINE: long dash, short dash
    0xFFC0,   // DASHED_LINE: ten on, six off
};

// Tests InGraphMode rather than Initialised: after restorecrtmode the library is still
// initialised, but the screen shows text and drawing must be refused.
bool grafready() {
    if (Graph.InGraphMode)
        return true;
    Graph.Result = grNoInitGraph;
    return false;
}

// Derives Graph.Clip from Graph.View, so it must run after each change of the viewport. A viewport
// 100..199 across gives Left 100 and Right 199 with clipping on; with it off the limits are 0 and
// 639, so drawing may leave the viewport but not the screen.
static void setclip() {
    ClipRect r = {0, 0, SCREEN_W - 1, SCREEN_H - 1};
    if (Graph.View.clip) {
        if (Graph.View.left > r.Left) r.Left = Graph.View.left;
        if (Graph.View.top > r.Top) r.Top = Graph.View.top;
        if (Graph.View.right < r.Right) r.Right = Graph.View.right;
        if (Graph.View.bottom < r.Bottom) r.Bottom = Graph.View.bottom;
    }
    Graph.Clip = r;
}

// Resets the drawing state only: the mode flags, the pending error and the pixels on the screen
// stay as they are.
void graphdefaults() {
    Graph.Color = WHITE;
    Graph.BkColor = BLACK;
    Graph.FillPattern = SOLID_FILL;
    Graph.FillColor = WHITE;
    memset(Graph.UserPattern, 0xFF, sizeof Graph.UserPattern);
    Graph.FillRowsValid = false;
    Graph.LineStyle = SOLID_LINE;
    Graph.LinePattern = 0xFFFF;
    Graph.Thickness = NORM_WIDTH;
    Graph.CurX = Graph.CurY = 0;
    Graph.View = {0, 0, SCREEN_W - 1, SCREEN_H - 1, 1};
    setclip();
    Graph.Font = DEFAULT_FONT;
    Graph.Direction = HORIZ_DIR;
    Graph.CharSize = 1;
    Graph.HorizJust = LEFT_TEXT;
    Graph.VertJust = TOP_TEXT;
    Graph.UserSize = false;
    Graph.MultX = Graph.DivX = Graph.MultY = Graph.DivY = 1;
    textstylechanged();
}

// Graphics mode on, defaults set, screen cleared (the mode switch clears it).
static void entergraphics() {
    setvideomode(MODE_VGAHI);
    Graph.InGraphMode = true;
    graphdefaults();
    // Must come after graphdefaults, which sets the BkColor used here.
    memset(grafvram(), Graph.BkColor, SCREEN_W * SCREEN_H);
    videochanged();
}

void initgraph(int *graphdriver, int *graphmode, const char *pathtodriver) {
    // Drivers are linked in, so the path is not needed.  The hardware is a
    // VGA: asking for another adapter finds none.
    int driver = graphdriver ? *graphdriver : DETECT;
    int mode = graphmode ? *graphmode : VGAHI;
    int err = grOk;
    // Detection overrides whatever mode was asked for. Otherwise 1..10 count as known adapters
    // that are absent, so 3 gives grNotDetected, while 11 or -1 gives grInvalidDriver.
    if (driver == DETECT) {
        driver = VGA;
        mode = VGAHI;
    } else if (driver >= 1 && driver <= 10 && driver != VGA) {
        err = grNotDetected;
    } else if (driver != VGA) {
        err = grInvalidDriver;
    } else if (mode != VGAHI) {
        err = grInvalidMode;
    }
    if (err != grOk) {
        // A failed start leaves the mode and drawing state untouched; the caller finds the error
        // both in graphresult and in its own driver variable.
        Graph.Result = err;
        if (graphdriver)
            *graphdriver = err;
        return;
    }
    if (graphdriver)
        *graphdriver = driver;
    if (graphmode)
        *graphmode = mode;
    Graph.Initialised = true;
    entergraphics();
    Graph.Result = grOk;
}

// After restorecrtmode the screen is already in text mode, so the switch is skipped and only the
// flags are cleared.
void closegraph() {
    if (Graph.InGraphMode)
        setvideomode(MODE_TEXT);
    Graph.Initialised = false;
    Graph.InGraphMode = false;
}

// Initialised stays true, which is what lets setgraphmode return to graphics without another
// initgraph.
void restorecrtmode() {
    if (!Graph.Initialised) {
        Graph.Result = grNoInitGraph;
        return;
    }
    if (Graph.InGraphMode)
        setvideomode(MODE_TEXT);
    Graph.InGraphMode = false;
}

// Goes through entergraphics even when graphics is already on, so colours, styles and viewport
// fall back to their defaults and the picture is lost.
void setgraphmode(int mode) {
    if (!Graph.Initialised) {
        Graph.Result = grNoInitGraph;
        return;
    }
    if (mode != VGAHI) {
        Graph.Result = grInvalidMode;
        return;
    }
    entergraphics();
}

// Tests Initialised, so it still answers VGAHI while restorecrtmode has the screen in text.
int getgraphmode() {
    if (!Graph.Initialised) {
        Graph.Result = grNoInitGraph;
        return -1;
    }
    return VGAHI;
}

bool graphactive() { return Graph.InGraphMode; }
int registerbgidriver(void *driver) { return VGA; }
int registerbgifont(void *font) { return SMALL_FONT; }

// Reading clears the code, so a caller that needs it twice must keep it. Successful drawing calls
// here do not reset it: an error waits until it is read, replaced by a later one or cleared by a
// successful initgraph.
int graphresult() {
    int r = Graph.Result;
    Graph.Result = grOk;
    return r;
}

const char *grapherrormsg(int errorcode) {
    switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialised (initgraph has not been called)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Graphics driver file not found";
    case grInvalidDriver: return "Invalid graphics driver";
    case grNoLoadMem: return "Not enough memory to load the graphics driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load the font";
    case grInvalidMode: return "Invalid graphics mode for the selected driver";
    case grError: return "Graphics error: invalid argument";
    case grIOerror: return "Graphics input/output error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid version of a driver or font file";
    }
    // One static buffer serves the unlisted codes, so the text returned for one is overwritten by
    // the next.
    static char other[40];
    snprintf(other, sizeof other, "Graphics error (%d)", errorcode);
    return other;
}

int getmaxx() { return SCREEN_W - 1; }
int getmaxy() { return SCREEN_H - 1; }
int getmaxcolor() { return 15; }

// Colours are masked to the four planes of the 16-colour screen.
void setcolor(int color) { Graph.Color = color & 15; }
int getcolor() { return Graph.Color; }

void setbkcolor(int color) {
    Graph.BkColor = color & 15;
    // The expanded rows hold the background colour in the pattern's clear bits, so they must be
    // checked again before the next pattern fill.
    Graph.FillRowsValid = false;
}

// A rejected pattern keeps the previous style. USER_FILL is accepted and takes the bits last given
// to setfillpattern, or the all-set pattern from graphdefaults.
void setfillstyle(int pattern, int color) {
    if (pattern < EMPTY_FILL || pattern > USER_FILL) {
        Graph.Result = grError;
        return;
    }
    Graph.FillPattern = pattern;
    Graph.FillColor = color & 15;
    Graph.FillRowsValid = false;
}

void setfillpattern(const uint8_t *pattern8, int color) {
    if (!pattern8) {
        Graph.Result = grError;
        return;
    }
    // The eight rows are copied, so the caller's array need not outlive the call.
    memcpy(Graph.UserPattern, pattern8, 8);
    Graph.FillPattern = USER_FILL;
    Graph.FillColor = color & 15;
    Graph.FillRowsValid = false;
}

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
    // The range check also guards the table lookup below.
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        Graph.Result = grError;
        return;
    }
    Graph.LineStyle = linestyle;
    // The caller's bits count only for USERBIT_LINE and are cut to 16: 0x1F0F0 becomes 0xF0F0.
    Graph.LinePattern = linestyle == USERBIT_LINE ? (upattern & 0xFFFF) : linepatterns[linestyle];
    Graph.Thickness = thickness;
}

// Takes absolute screen coordinates, not ones relative to the present viewport. A rectangle that
// is reversed or reaches off the screen is refused and the old viewport kept; clearviewport relies
// on this, as it writes without clipping.
void setviewport(int left, int top, int right, int bottom, int clip) {
    if (left < 0 || top < 0 || right > SCREEN_W - 1 || bottom > SCREEN_H - 1 || left > right ||
        top > bottom) {
        Graph.Result = grError;
        return;
    }
    Graph.View = {left, top, right, bottom, clip ? 1 : 0};
    setclip();
    // The position is relative to the viewport, so the old one would now mean another place.
    Graph.CurX = Graph.CurY = 0;
}

void getviewsettings(viewporttype *vp) {
    if (vp)
        *vp = Graph.View;
}

// Clears the whole viewport whether or not clipping is on, one byte a pixel: left 10 and right 19
// set 10 bytes on each row.
void clearviewport() {
    if (!grafready())
        return;
    uint8_t *vram = grafvram();
    const viewporttype &v = Graph.View;
    for (int y = v.top; y <= v.bottom; y++)
        memset(vram + y * SCREEN_W + v.left, Graph.BkColor, v.right - v.left + 1);
    Graph.CurX = Graph.CurY = 0;
    videochanged();
}

// Clears beyond the viewport but leaves it in force, so the position 0, 0 is the viewport's
// corner, not the screen's.
void cleardevice() {
    if (!grafready())
        return;
    memset(grafvram(), Graph.BkColor, SCREEN_W * SCREEN_H);
    Graph.CurX = Graph.CurY = 0;
    videochanged();
}
