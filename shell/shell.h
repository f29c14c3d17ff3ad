// The shell's top level: start-up, the main loop and its idle wait, the
// title screen and the orderly end.
#pragma once

#include <cstdint>

#include "gui/draw.h"

// The display mode number the viewer and editor consult: 2, VGA high.
extern int DisplayMode;
// The Utilities menu to open again once the screen is drawn (1, 2; 0 none):
// a program run from it through the chain has ended.
extern int ReopenMenu;

// Hands the lower layers what they call above themselves (gui/hooks.h).
void connectlayers();
// Returns when the shell is ready and the main screen is drawn; every other
// kind of start ends the process.
void startup();
// Returns when the user has chosen a way out in the Quit menu.
void mainloop();
// Waits until a mouse button is down (serving keys, the blanker, the clock
// and the scheduler meanwhile) and returns the pointer position, hidden.
VPoint idlewait();
// The button state read together with the position idlewait returned (bit 0
// left, bit 1 right, bit 2 middle).
extern int IdleButtons;
// Seconds from since to now (times of day in seconds), across midnight.
int32_t idleseconds(int32_t since, int32_t now);
// The title screen of a fresh start: starfield, the zooming name, the
// version box; it waits for a key, a button or ten seconds.
void titlescreen();
// After the main loop: back to text mode, the heap blocks freed, exit 0.
[[noreturn]] void shutdown();

// What a click hits, in the dispatch's order of tests.
enum {
    AREA_APPS = 1, AREA_UTILS, AREA_MACROS, AREA_SETUP, AREA_HELP, AREA_QUIT, AREA_MODES,
    AREA_WINDOWS,
};
int clickarea(int x, int y);
// Hands one click to its area; true when the user chose a way out.
bool dispatchclick(int x, int y, int button);
// While recording: appends the click, and stops the recording when it hit
// the macro button (600,0)-(650,50).
void recordclick(int x, int y, int button);

// The four heap blocks of the whole run, in allocation order.
void allocblocks();
