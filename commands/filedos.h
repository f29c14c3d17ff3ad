// File menu entries that hand the tagged files to a program: the DOS ones
// (Debug, Edlin, Edit.exe, Qbasic, Setver, Replace) through the command
// chain, the shell's own viewer and editor, notes and printing.
#pragma once

#include <string>
#include <vector>

// The command line for each file, run one after the other from dir
// through the chain (a batch file of the home directory when more than
// one), pausing at the end.  Does not return.
[[noreturn]] void runforeach(const std::string &dir, const std::vector<std::string> &lines);

void debugtagged(int slot);
void edittagged(int slot);
void editexetagged(int slot);
void edlintagged(int slot);
void qbasictagged(int slot);
void setvertagged(int slot);
void replacetagged(int slot);
void viewtagged(int slot);
void notestagged(int slot);
void printtagged(int slot);
void fastprinttagged(int slot);
// The click modes Prnt and Note.
void printmode(int slot, int k, const std::string &path);
void notemode(int slot, int k, const std::string &path);
