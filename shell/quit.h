// The Quit menu of the main menubar: the ways out of the shell and the
// reboots.  It plays its button's press animation itself.
#pragma once

// The Quit menu: true when the shell is to end, false on Cancel.
bool quitmenu();
// What a choice 1..7 of the Quit menu does (the menu's own part is above).
bool quitchoice(int choice);
