// The graphics library: BGI-style drawing on the machine's 640 x 480,
// 16-colour screen.  Programs draw into the shared VRAM; the machine shows it.
// Coordinates are pixels relative to the current viewport.
#pragma once

#include <cstdint>

// Drivers and modes
enum { DETECT = 0, VGA = 9 };
enum { VGALO = 0, VGAMED = 1, VGAHI = 2 };

// Error codes (graphresult)
enum {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidVersion = -18,
};

// Colours
enum {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

// Fill patterns
enum {
    EMPTY_FILL, SOLID_FILL, LINE_FILL, LTSLASH_FILL, SLASH_FILL, BKSLASH_FILL,
    LTBKSLASH_FILL, HATCH_FILL, XHATCH_FILL, INTERLEAVE_FILL, WIDE_DOT_FILL,
    CLOSE_DOT_FILL, USER_FILL
};

// Line styles and thickness
enum { SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE, USERBIT_LINE };
enum { NORM_WIDTH = 1, THICK_WIDTH = 3 };

// Fonts, directions, justification
enum { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2, SANS_SERIF_FONT = 3, GOTHIC_FONT = 4 };
enum { HORIZ_DIR = 0, VERT_DIR = 1 };
enum { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2 };
enum { BOTTOM_TEXT = 0, TOP_TEXT = 2 };

// putimage operations
enum { COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT };

struct viewporttype {
    int left, top, right, bottom;
    int clip;
};

struct textsettingstype {
    int font, direction, charsize, horiz, vert;
};

// Start and stop
void initgraph(int *graphdriver, int *graphmode, const char *pathtodriver);
void closegraph();
int graphresult();                 // the last error, then grOk again
const char *grapherrormsg(int errorcode);
int getgraphmode();
void setgraphmode(int mode);
void restorecrtmode();
bool graphactive();                // graphics on: after initgraph or setgraphmode,
                                   // until closegraph or restorecrtmode
int registerbgidriver(void *driver);   // linked drivers: always accepted
int registerbgifont(void *font);       // linked fonts: always accepted

int getmaxx();                     // 639
int getmaxy();                     // 479
int getmaxcolor();                 // 15

// State
void setcolor(int color);
int getcolor();
void setbkcolor(int color);
void setfillstyle(int pattern, int color);
void setfillpattern(const uint8_t *pattern8, int color);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype *vp);
void clearviewport();
void cleardevice();
void graphdefaults();

// Drawing
void putpixel(int x, int y, int color);
int getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void lineto(int x, int y);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);   // filled, no outline
void drawpoly(int numpoints, const int *polypoints);  // x, y pairs
void fillpoly(int numpoints, const int *polypoints);  // filled and outlined

// Text
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void setusercharsize(int multx, int divx, int multy, int divy);
void gettextsettings(textsettingstype *ts);
void outtextxy(int x, int y, const char *text);
int textwidth(const char *text);
int textheight(const char *text);

// Images: a 2-word header (width - 1, height - 1) then the pixels as four
// planes of whole bytes per row, the size BGI gives a 16-colour image.
unsigned imagesize(int left, int top, int right, int bottom);  // 0 when >= 64 KB
void getimage(int left, int top, int right, int bottom, void *bitmap);
void putimage(int left, int top, const void *bitmap, int op);
