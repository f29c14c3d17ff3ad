// The keyboard and the wheel on the main screen.  Neither acts by itself:
// each key or notch becomes the click it stands for (a row, a scroll
// arrow, a menubar or mode button), which the main loop records and
// dispatches like a click of the mouse, so a macro made from keys replays
// as the same clicks.  Only the highlight, a frame on the row the keys
// stand on, is the keyboard's own.
//
// Keys: an arrow, PgUp/PgDn or Home/End shows the highlight in the window
// under the pointer and then moves it (the list scrolls by clicks on its
// arrows and page regions to keep it in view; in a contents view they
// scroll the text); while it shows, Enter is a left click on its row,
// Insert a right click (the tag), Tab and Shift+Tab move it to the next
// window, Esc hides it.  F1 Help, F2 Apps, F9 Setup, F10 Quit; Alt and the
// first letter of a main menubar button (A U M S H Q); Alt+D Drv, Alt+I
// Disk, Alt+R Dir, Alt+F File, Alt+T Tag, Alt+V View of the window with
// the highlight, else the one under the pointer; Shift+F1..F10 the modes
// 1..10, Ctrl+F1..F10 the modes 11..20.
#pragma once

#include <cstdint>

struct KeyClick {
    int X, Y;
    int Button;
};

enum { KEYS_NOTOURS, KEYS_DONE, KEYS_CLICK };
// Whether a key is one of the map's (it is then read with keyaction).
bool keyisours(uint16_t key, bool highlight);
bool highlightshown();
// Acts on a key of the map with the pointer at (px, py): KEYS_CLICK with
// the click to dispatch, KEYS_DONE when only the highlight moved.
int keyaction(uint16_t key, int px, int py, KeyClick &c);
// Wheel notches turned at (x, y): kept, and clicked one by one.
void keywheel(int notches, int x, int y);
// The next click the keys or the wheel still owe (a scroll that brings
// the highlight into view, the next notch); false when none.
bool keypending(KeyClick &c);
// After every dispatched click: the highlight follows what the click did
// to its list (kept inside the visible rows) and is drawn again.
void keysafterclick();
// Forgets the highlight and the notches without drawing (a new screen).
void keysreset();
