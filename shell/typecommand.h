// The keyboard command line of the main screen: keys typed while the shell
// waits open a one-line editor with a DOS-like prompt; Enter runs the line
// through the command chain and pauses after it, Esc goes back to waiting.
// Up and Down go through the lines run before, as at the DOS prompt.
#pragma once

#include <string>
#include <vector>

void typecommand();

// The command line's history (HomeDir + history.dat), oldest first, at most
// 40 lines; addhistory puts a line at its end (a repeat of the last is kept
// once).
std::vector<std::string> readhistory();
void addhistory(std::vector<std::string> &lines, const std::string &command);
