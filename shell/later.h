// Operations whose Parts come with later work.  later.cpp keeps them
// running meanwhile: the menubar buttons run their press animation and
// nothing more, the scheduler does nothing, and the macro
// steps end at once.  Each moves to its own folder when it is built.
#pragma once

// Menus of the main menubar.
void utilsmenu();
void macrosmenu();
void helpmenu();

// The job scheduler's poll: runs a due job (and then does not return).
void schedpoll();

// Macro steps.  readclick gives the next recorded click, or true for "the
// macro has ended"; writeclick appends one click; macroeditor gives a click
// to execute, or true for "skip: it handled the event itself".
bool readclick(int &x, int &y, int &button);
void writeclick(int x, int y, int button);
bool macroeditor(int &x, int &y, int &button);
