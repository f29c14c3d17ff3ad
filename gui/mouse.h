// The mouse in virtual units, the waits every dialog uses and the rectangle
// tests with which callers decide what was clicked.  The pointer is shown
// only while a routine here waits for a click; every wait hides it again
// before it returns, so drawing code never has to.
#pragma once

#include "gui/draw.h"

// Button state: bit 0 left, bit 1 right, bit 2 middle.
enum { MB_LEFT = 1, MB_RIGHT = 2, MB_MIDDLE = 4 };

// Driver calls (int 33h).
bool mousepresent();             // software reset found a driver
void mousereset(bool setranges); // reset; limit to 0..638 x 0..478 when asked
void showpointer();
void hidepointer();
int rawmousex();                 // pixels
int rawmousey();
int mousebuttons();
void setpointer(int px, int py); // pixels

// Position in virtual units.
int mousex();
int mousey();

// Position and buttons from one driver call: a press is held for the
// program only until its next read, so a separate read of the buttons
// could miss the press the position read already saw, and a pointer that
// moves on between two reads could mix two places.
struct MouseState {
    int X, Y;        // virtual units
    int Buttons;
};
MouseState readmouse();

// Polls until no button is down.
void waitrelease();
// The click being acted on came from a macro, not the mouse: no button is
// held, so waitrelease has nothing to wait for, and it must not look at the
// mouse, which would tell the machine the shell is idle in the middle of a
// played click.  The next real button press clears it.
extern bool ClickPlayed;
// Waits for a button to go down (after the buttons were released, when
// releasefirst is true), with the pointer shown while waiting.  The buttons
// are still down on return.
VPoint waitclick(bool releasefirst);
// The wait of the dialogs that take keys beside the mouse: after the
// buttons were released, waits for a button to go down (true, its point in
// *at, the buttons still down) or a key (false, the key in *key), with the
// pointer shown while waiting.
bool waitclickorkey(VPoint *at, uint16_t *key);
// The same wait that also returns when the wheel turns: INPUT_CLICK (the
// point in *at), INPUT_KEY (*key) or INPUT_WHEEL (the notches in *notches,
// positive towards the end of a list, and the pointer's point in *at).
enum { INPUT_CLICK, INPUT_KEY, INPUT_WHEEL };
int waitinput(VPoint *at, uint16_t *key, int *notches);
// The wheel: every position call keeps the notches the driver reports;
// takewheel hands them out once (0 when none) and wheelpoint is where the
// pointer was when the last of them came.  The waits for a click alone
// (waitclick, waitclickorkey) drop notches turned over their dialog.
int takewheel();
VPoint wheelpoint();
// While a click made by the keyboard or the wheel is acted on: the position
// calls answer "no button, where the pointer was" without asking the
// driver, until the next wait for the user shows the pointer.
void mousestill(bool on);
// Discards every key waiting in the keyboard buffer.
void flushkeys();
// Rectangle tests, all bounds inclusive.  (bx, by) is the top-left corner the
// matching button drawing takes.
bool inbox(int x, int y, int x1, int y1, int x2, int y2);
bool hit150(int x, int y, int bx, int by);
bool hit100(int x, int y, int bx, int by);
bool hit50(int x, int y, int bx, int by);
