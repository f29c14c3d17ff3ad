// The click modes' actions that show a file: Run on a data file, View and
// Edit.  A file holding any byte of 128 or more goes to the hex viewer,
// any other to the text viewer with editing allowed.
#pragma once

#include <string>

// True when some byte of the file is 128 or more (read in blocks of 50000
// bytes, stopping at the first one found).
bool hashighbyte(const std::string &path);
// A program (.COM, .EXE, .BAT, or a name ending in BAT): the run dialog's
// business, not a viewer's.
bool isprogramname(const std::string &path);

void runfile(int slot, int k, const std::string &path);    // Run
void viewmode(int slot, int k, const std::string &path);   // View: "view/edit file"
void editmode(int slot, int k, const std::string &path);   // Edit: "edits the file"
