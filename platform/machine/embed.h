// A window inside the machine's X11 window for DOSBox to draw in while it
// runs a DOS program (embed.cpp).  libX11 is the one SDL loaded for the
// window; nothing here runs without it.
#pragma once

// A child of parent (an X11 window of display) at x, y, w x h, mapped and
// given the keyboard; its id, or 0 when it cannot be made.
unsigned long embedopen(void *display, unsigned long parent, int x, int y, int w, int h);
bool embedded();          // a child is open
void embedfocus();        // the keyboard back to the child (the machine's window got it)
void embedcentre();       // the child centred again (the machine's window changed size)
void embedclose();        // the child gone, the keyboard to the machine's window
