// The Setup button's menus: tool directories, colours, the load-and-go
// list, the blanker, the sort order, confirmations, passwords,
// verification and the trash directory.  Every change is seen on the
// screen at once and kept in vtx.ini when the menu is left with "Done".
#pragma once

#include <string>

// The Setup button of the main menubar.
void setupmenu();

// The menu text of a sort type ("Filename A-Z"), empty outside 1..10.
std::string sorttypename(int type);
// "Confirm deletes: ON" and the like.
std::string onoff(const std::string &label, bool on);
