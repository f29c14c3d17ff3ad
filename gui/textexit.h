// Lines written in text mode by the toolkit's fatal exits (a graphics error,
// a screen save that cannot fit), the way a DOS program writes to standard
// output: on the console it goes to the text screen, redirected it is bytes.
#pragma once

#include <string>

void textline(const std::string &line);
