// Text-mode lines before graphics start and after they end: to the machine's
// text screen when standard output is the console, else as plain bytes.
#pragma once

#include <string>

void shellout(const std::string &line);      // the line and CR LF
void shellprompt(const std::string &text);   // no line end
// A line from the keyboard (standard input when it is redirected), without
// its line end.
std::string shellreadline();
