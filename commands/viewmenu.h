// The View button: the layout of the whole screen (one, two or four
// windows), what a slot shows (its files with all information or names
// only, its tree, or in two windows a file's contents) and the filespec of
// its list.  Every change is saved at once, so the next start shows it.
#pragma once

#include <string>

void viewmenu(int slot);
// True when a filespec names files of the list's own directory only: no
// drive, no directory, no path separator.
bool filespecok(const std::string &spec);
