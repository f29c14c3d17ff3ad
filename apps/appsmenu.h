// The Apps button of the main menubar: the launcher over the menu "top" and
// its submenus.  An entry that runs a program hands it to the command chain
// and does not return.
#pragma once

#include <string>

// The Apps button: the launcher, until "Done" or an entry runs.
void appsmenu();
// Act on an entry of the current menu (1..20).
void runentry(int slot);
void opensubmenu(int slot);

// The command line of a program entry: "call " before a batch file, then
// the program and its parameters (empty when none, or when a prompt was
// answered with nothing).
std::string entrycommand(const std::string &program, const std::string &params);
// The bare name of the first tagged file (not directory) of slot 1's file
// list, empty when there is none.
std::string firsttaggedfile();
