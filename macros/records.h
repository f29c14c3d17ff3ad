// The two kinds of macro record: clicks, which the main loop writes and
// reads, and popup choices, which menu writes and reads (through the
// toolkit's hooks), so every menu of the shell is part of a macro.
#pragma once

// Appends a click record (x, y, button) to MacroName, creating the file;
// when it cannot be written the recording stops and the user is told.
void writeclick(int x, int y, int button);

enum {
    CLICK_NEXT,   // a click to act on
    CLICK_LAST,   // the file's last record (the Stop click): the macro ends
    CLICK_NONE,   // no whole record: the file ended inside one, or was bad
};
// The click record at MacroStep, MacroStep moved past its lines.
int nextmacroclick(int &x, int &y, int &button);
// True when the macro has ended (CLICK_LAST or CLICK_NONE); x, y and
// button then hold the last whole record, if there was one.
bool readclick(int &x, int &y, int &button);

// The choice at MacroStep for a menu of n entries; false when the file
// has none there (its end: playback stops quietly), or the line is no
// choice of 1..n (playback stops and the user is told which line).
bool readchoice(int n, int &choice);
// Appends the choice; when it cannot be written the recording stops and
// the user is told.  True when it was written.
bool writechoice(int choice);
