// What a click in the display area does: the window menubars, the scroll
// controls, tree rows and file entries of each layout.  The mode-button row
// is commands/modes.h.
#pragma once

#include <string>

// Every other click below the main menubar, by ViewLayout.  button is the
// state read right after the press: 1 left, 2 right, 3 both, 4 middle.
void clickfour(int x, int y, int button);
void clickone(int x, int y, int button);
void clicktwo(int x, int y, int button);

// A click on a tree row or a file entry of slot's window.  A left click
// hands the directory or file to the current ClickMode's action
// (commands/modes.h).
void treeclick(int x, int y, int slot, int button);
void fileclick(int x, int y, int slot, int button);
// Run on a tree row: dir becomes the slot's directory and the windows that
// show it follow.
void treerun(int slot, const std::string &dir);
// The 0-based FileArray position under a point of slot's file window; -1
// when the point selects nothing.
int fileat(int x, int y, int slot);
// Shows the pointer and waits while a button is down and the pointer stays
// inside the rectangle; hides the pointer again.
void holdrow(int x1, int y1, int x2, int y2);

// Scrolling of a list: the limit L is Count less the visible rows.
enum { SCROLL_LINEUP, SCROLL_LINEDOWN, SCROLL_PAGEUP, SCROLL_PAGEDOWN };
// A held scroll control steps again after the first delay, then at the rate
// (milliseconds), as a held key repeats.
enum { SCROLL_REPEATDELAY = 400, SCROLL_REPEATRATE = 80 };
// Returns the new Top for a scroll step; equal to top when nothing moves.
int scrollstep(int top, int limit, int step);
void scrolltree(int slot, int step);
void scrollfiles(int slot, int step);
void scrollcontents(int slot, int step);    // vertical
void scrollcolumns(int slot, int step);     // horizontal: LINEUP = left

// ---- what the wheel and the keyboard click ----

// The lists a window shows, for the wheel and the keyboard: they find the
// window under a point and the point of its controls and rows, so what they
// do is an ordinary click that macros record and replay.
enum { LIST_NONE, LIST_TREE, LIST_FILES, LIST_CONTENTS };
// The list window under a point of the current layout (its frame with the
// scroll column), LIST_NONE when there is none; *slot is its slot.
int listat(int x, int y, int *slot);
// Whether slot s shows a list of that kind in the current layout.
bool listshown(int s, int list);
// The point of a scroll control of slot s's list (step SCROLL_...; for a
// contents view SCROLL_LINEUP and SCROLL_LINEDOWN are its vertical arrows,
// and columns true takes the horizontal ones).  False when the control is
// not there to click (a page region the thumb covers): the click the point
// makes is checked against the layout's own hit test.
bool scrollpoint(int s, int list, int step, bool columns, int *x, int *y);
// The point of entry k (1-based, visible) of slot s's tree or file list.
bool rowpoint(int s, int list, int k, int *x, int *y);
// The point of window menubar button b of slot s; false when not shown.
bool winbarpoint(int s, int b, int *x, int *y);
