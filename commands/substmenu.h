// The Dir menu's Subst and Append: small menus over DOS's SUBST and APPEND
// for the window's directory and drive.
#pragma once

#include <string>

// Make a drive for the window's directory, delete the window's drive when
// it is a substitute, show the substituted drives.
void substmenu(int slot);
// Add the window's directory to the appended ones (the list the DOS layer
// keeps, dosgetappend), set them to it alone,
// clear them, show them.
void appendmenu(int slot);
// The directory a substitute drive stands for ("C:\WORK"), empty when
// letter is no substitute.
std::string substof(char letter);
