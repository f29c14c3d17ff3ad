// Apps setup: the editor of the current applications menu, reached from
// the launcher's "Setup" line behind the setup password of vtx.ini.
#pragma once

#include <string>

// The slot list; the menu is saved when it is left with "Done".
void appssetup();
// The entry editor of a slot (1..20) of the current menu.
void editentry(int slot);
// Copy (false) or Move (true) an entry to a slot of this or another menu.
void copymove(bool move);
// The current menu as a popup under title; a slot 1..20, 0 for Cancel.
int pickentry(const std::string &title);
