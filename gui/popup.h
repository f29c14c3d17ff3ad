// The line buffer, popup menus and message boxes.  A caller writes a title
// into Lines[0] and up to 25 lines after it, then calls menu(n) or
// message(n) with the number of lines after the title.
#pragma once

#include <string>

enum { LINES = 26 };   // 0..25

typedef std::string LineBuffer[LINES];
extern LineBuffer Lines;

// Lines 1..n as entries under the title; x or y = -1 centres that axis.
// Waits for a click on an entry and returns its number 1..n.
int popup(int x, int y, int n, int textcolor, int face, bool sound);
// A popup that shows one page of a longer list, entry more moving on to the
// next page: each notch of the wheel turned towards the end while it is up
// is a click on that entry, one page a notch (the rest of a turn of several
// notches goes to the popups of the next pages).  more = 0 on the last page,
// where the wheel stops.  The pages go forwards only, so the wheel turned
// back does nothing.
int pagedpopup(int x, int y, int n, int textcolor, int face, bool sound, int more, int preset = 0);
// The centred popup in the menu colours, with macro recording and playback
// of the choice.  preset names the entry Enter chooses: it is framed from
// the start (the arrows move the frame on from it).  Without one, Enter
// chooses only an entry the arrows have framed, so a confirmation whose
// first entry destroys something is never taken by a stray Enter.
int menu(int n, int preset);
int menu(int n);

// Message box of lines 0..n.  wait adds the print prompt and waits for a
// click (P prints); toprinter sends the lines to "prn" and draws nothing.
void grfmsg(int x, int y, int n, int textcolor, int face, bool sound, bool wait, bool toprinter);
void showbox(int n);       // draws and returns at once; saves nothing
void message(int n);       // the usual message, removed after a click
void messageto(int n, bool toprinter, const std::string &device);
// messageto for a page typed for a fixed-width printer (a help screen): on
// the screen its columns and indented lines line up by their pixels
// (gui/pagetext.h); printed, the lines go out as they stand.
void pagemessageto(int n, bool toprinter, const std::string &device);
// Writes an empty line, lines 0..n and an empty line to a device (created)
// or a file (appended).
void printlines(int n, const std::string &device);
// PRN, LPT1..3, COM1..4 in any case.
bool isdevice(const std::string &name);

// The "Working..." box at (400,400)-(600,600) and its removal.
void showworking();
void hideworking();
