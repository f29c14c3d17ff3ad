// The virtual screen and the drawing primitives.  Every picture of the shell
// is given in virtual units, 0..1000 on both axes, and drawn through these
// procedures; only they (with start-up, the fatal-error screen and the screen
// save) call the graphics library.
#pragma once

#include <string>

#include "pc.h"   // tone(hz, ms)

// The toolkit's text: the small stroked font at size 4.  Every text call
// takes font and size explicitly; callers pass these.
enum { TEXTFONT = 2, TEXTSIZE = 4 };

// A point in virtual units.
struct VPoint {
    int X, Y;
};

// Virtual units <-> pixels (32-bit integer arithmetic, truncating toward 0).
int scalex(int vx);
int scaley(int vy);
int unscalex(int px);
int unscaley(int py);

// Edge colours of a 3-D face and the drop-shadow colour of a text colour.
int highlightcolor(int face);
int shadowcolor(int face);
int textshadowcolor(int color);

// Filled rectangle without outline; a library error ends the shell.
void fillgraf(int x1, int y1, int x2, int y2, int color, int pattern);
// A line; from a point to itself it draws one dot.
void linegraf(int x1, int y1, int x2, int y2, int color, int style, int thickness);
// A filled four-sided polygon p1 p2 p3 p4, outlined when outline is true.
void polygraf(VPoint p1, VPoint p2, VPoint p3, VPoint p4, int linecolor, int fillcolor,
              int linestyle, int thickness, int pattern, bool outline);
// A raised (or pressed) box: the face (x1,y1)-(x2,y2) and four bevels of
// width bevel outside it, so it covers (x1-bevel, y1-bevel)-(x2+bevel, y2+bevel).
void box3d(int x1, int y1, int x2, int y2, int bevel, int face, bool pressed);

// Text with a one-pixel drop shadow.  direction 0 horizontal; hjust 0 left,
// 1 centre, 2 right; vjust 0 bottom, 1 centre, 2 top; the four scale factors
// are ignored when all are 1.  In font 2 a double quote prints as an
// apostrophe.  A library error ends the shell.
void saygraf3d(int x, int y, int color, int font, int size, int direction, int hjust,
               int vjust, int multx, int divx, int multy, int divy, const std::string &text);
// The same without the shadow.
void saygraf(int x, int y, int color, int font, int size, int direction, int hjust,
             int vjust, int multx, int divx, int multy, int divy, const std::string &text);
// The longest start of text (whole characters) at most width units wide.
std::string cuttext(const std::string &text, int width, int font, int size);
// Left-justified saygraf3d at (x, y) kept inside the box (x1,y1)-(x2,y2):
// cut to the whole characters that end by x2, and clipped to the box so no
// descender or shadow falls on its edge.  The whole screen is the viewport
// again afterwards.
void saygraf3din(int x1, int y1, int x2, int y2, int x, int y, int color, int font, int size,
                 int vjust, const std::string &text);
// Width of text in virtual units.
int graftextwidth(const std::string &text, int font, int size, int direction, int hjust,
                  int vjust, int multx, int divx, int multy, int divy);

// Labelled buttons 150, 100 or 50 wide and 50 high, top-left corner (x, y).
void button150(int x, int y, int textcolor, int face, const std::string &text, bool pressed);
void button100(int x, int y, int textcolor, int face, const std::string &text, bool pressed);
void button50(int x, int y, int textcolor, int face, const std::string &text, bool pressed);
// The press animation: pressed look, click, wait for release, raised look,
// release click (the clicks only when sound is true).
void press150(int x, int y, int textcolor, int face, const std::string &text, bool sound);
void press100(int x, int y, int textcolor, int face, const std::string &text, bool sound);
void press50(int x, int y, int textcolor, int face, const std::string &text, bool sound);

void fillscreen(int color, int pattern);
// Library viewport over a virtual rectangle; resetview gives back the whole
// screen with clipping on.
void setview(int x1, int y1, int x2, int y2, bool clip);
void resetview();

// Black with 500 random dots: the whole screen, or only inside a box.
void starfield();
void starbox(int x1, int y1, int x2, int y2);
// Clears a rectangle to the screen background (black with scattered dots),
// as the windows and the menubar do before they draw into a place.
void clearback(int x1, int y1, int x2, int y2);

void clicksound();     // 7000 Hz, 2 ms
void releasesound();   // 8000 Hz, 2 ms

// The name of a colour as the setup menus show it: "Black" .. "Bright white"
// for 0..15, "Color N" for 16..255, empty otherwise.
std::string colorname(int n);
