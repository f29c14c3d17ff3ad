// Undelete: files brought back from the trash directory into the window's
// directory, chosen one at a time from a list of what the trash holds; with
// nothing in the trash, a real DOS's UNDELETE of the DOS directory runs on
// the window's directory.
#pragma once

#include <string>

// Moves one file of the trash (its 8.3 name) into dir.
// A name that is taken there is asked about first (the overwrite
// question): 1 when it was moved, 0 skipped, -1 stopped.
int undeleteone(const std::string &name, const std::string &dir);

void undeletehere(int slot);
