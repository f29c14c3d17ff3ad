// The file viewer: a text file in a framed window over the main screen,
// with scroll buttons, two scroll bars with draggable thumbs, PAN (both
// ways at once by moving the mouse) and a close button.  When editing is
// allowed a click in the text opens the editor on the file in the window.
//
// The file is never held in memory: one pass at opening counts its lines,
// finds its longest line and marks every 1024th line, and each redraw
// reopens it, seeks to the mark before the top line and reads the rows.
#pragma once

#include <cstdint>
#include <string>

#include "viewer/textfile.h"

// One open viewer.  Counts are 64-bit: a file of any number of lines is
// shown whole.
struct ViewerState {
    int X1, Y1, X2, Y2;
    int Text, Back;          // colours
    std::string Path;
    bool CanEdit;
    TextIndex Index;
    int64_t Lines;           // N, at least 1
    int Longest;             // W, at least 1
    int64_t Top;             // T: lines scrolled off the top
    int Left;                // L: characters cut off the left
    int Rows, Cols;          // R, C
    int64_t TopMax;          // TMAX, at least 1
    int LeftMax;             // LMAX, at least 1
    int TrackV, TrackH;      // HV, HH: travel of the thumbs
};
// The viewer open now, or the last one (tests look at it).
extern ViewerState Viewer;

// Rows, columns, the largest offsets and the tracks from the rectangle and
// the measure of the file; T and L are kept inside the new limits.
void viewergeometry(ViewerState &v);
int viewerthumbv(const ViewerState &v);   // tv
int viewerthumbh(const ViewerState &v);   // th
// T from the pointer's y and L from its x.
int64_t viewertopat(const ViewerState &v, int y);
int viewerleftat(const ViewerState &v, int x);

// Shows path in the rectangle and returns when the user closes it; a file
// that cannot be read opens nothing and draws nothing.
void shofil(int x1, int y1, int x2, int y2, int textcolor, int backcolor, const std::string &path,
            bool canedit);
// The usual entry: the file's directory made current, the window
// (100,100)-(900,900) in the menu colours.
void viewfile(const std::string &path, bool canedit);
// viewfile with line (1 for the first) as the window's top row, or the
// last page when the file ends before a page from it.
void viewfileat(const std::string &path, bool canedit, int64_t line);
// The same window with the editor started at once; it closes when the
// editor ends.
void editfile(const std::string &path);
