// The Help button of the main menubar: the menus of help pages and the
// manual.
#pragma once

#include <string>

// Called by the main loop for a click on the Help button.
void helpmenu();

// One page (HelpPageId) to its destination: empty for the screen (each
// screen a message box, P prints it), else a device or file name that every
// screen is written to (a device from the start, a file appended to).
void helppage(int page, const std::string &dest);
// The "Print manual to..." menu and the printing.
void printmanual();

// How a screen reaches its destination (pagemessageto; tests capture it).
extern void (*HelpMessageTo)(int n, bool toprinter, const std::string &device);
