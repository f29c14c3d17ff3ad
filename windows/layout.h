// The main screen's windows: geometry of the three layouts, frames, title
// and status lines, window menubars, scroll bars and the rows inside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos.h"

// ---- geometry shared by drawing and click handling ----

// Rows a window shows in the current ViewLayout: tree rows, file rows (for
// the slot's FileDisplay), and the lines per column of a file list.
int treevisible();
int filevisible(int slot);
int filerowspercol();
// Number of columns the slot's file list is drawn in.
int filecolumns(int slot);
// Length of the thumb's path along the track of a tree or file list.
int scrolltravel();
// Offset of a thumb from the start of its track's inside.
int thumboffset(int travel, int top, int count, int visible);
// Current thumb offsets of the slot's tree and file list.
int treethumb(int slot);
int filethumb(int slot);
// The contents view's vertical and horizontal thumbs, from the file.
int contentsvthumb(int slot);
int contentshthumb(int slot);
// Lines and longest line (at most 255) of the slot's contents file; 0 and 0
// when there is none.  Counted over what a contents view reads of a file.
void contentsmeasure(int slot, int *lines, int *longest);

// ---- the text of a contents view ----

// A contents view reads at most the first CONTENTS_MAXBYTES bytes of its
// file and counts at most CONTENTS_MAXLINES lines; a line shows at most its
// first CONTENTS_LINEMAX characters.
enum { CONTENTS_MAXLINES = 32000, CONTENTS_MAXBYTES = 4 * 1024 * 1024, CONTENTS_LINEMAX = 255 };
struct ContentsReader {
    DosFile File;
    std::vector<uint8_t> Buf;
    uint32_t Len, Pos;   // the block in Buf, and the next byte of it
    uint32_t Total;      // bytes read from the file so far
    bool End;
};
bool contentsopen(ContentsReader &r, const std::string &path);
// The next line, cut to CONTENTS_LINEMAX; false at the end.
bool contentsline(ContentsReader &r, std::string &line);
void contentsclose(ContentsReader &r);
// Slot s's contents file and its directory entry; false when there is none
// to show (no name, not found, a directory or a volume label).
bool contentspath(int s, std::string &path, SearchRec &found);

// Thumbs: the track's inside is filled, then the raised thumb is drawn at
// offset along it.  (x1,y1)-(x2,y2) is the track.
void drawvthumb(int x1, int y1, int x2, int y2, int offset);
void drawhthumb(int x1, int y1, int x2, int y2, int offset);
// The thumb of the slot's tree (tree true) or file list.
void drawlistthumb(int s, bool tree);
// True when window menubar button b (0 Drv .. 5 View) of slot s is shown.
bool winbarshows(int s, int b);
// The press animation of window menubar button b of slot s.
void presswinbar(int s, int b);

// ---- redraws ----

// The windows of the current ViewLayout with their menubars (the whole
// screen is commands/screen.h: drawscreen).
void drawwindows();
void drawwinbar(int s);
void drawtreewin(int s);
void drawtreerows(int s);
void drawtreerow(int s, int k);
void drawfilewin(int s);
void drawfilerows(int s);
void drawfilerow(int k, int s);
void drawcontentswin(int s);
// The keyboard's highlight: a frame just inside the band of tree row k or
// the cell of file entry k of slot s.  The row's own redraw takes it away.
void drawtreemark(int s, int k);
void drawfilemark(int k, int s);
// Only the text lines and the two thumbs of a contents view.
void drawcontentsrows(int s);
void drawstatus(int s);

// ---- text of the columns ----

std::string sizetext(int32_t size);
std::string datetext(uint32_t packed);   // 3/05/93
std::string timetext(uint32_t packed);   // 9:05:08 AM
std::string attrtext(uint8_t attr);      // RHSAVD order
// The status line of a file list: Files:12 Tagged:2 Bytes:345K ...
std::string statustext(int s, int64_t freebytes);
// The longest run of text's space-separated fields, from the first, that is
// at most width virtual units wide in the title font; text itself when it fits.
std::string fitfields(const std::string &text, int width);

// The volume label of a drive as the title box shows it: the label entry
// of the root with every dot removed; empty when there is none.
std::string shownlabel(char drive);

