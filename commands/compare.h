// Comparing two directories, with everything below them: do they hold the
// same files?  Each path is looked up in both, and files of one size are
// compared byte by byte.
// The report is shown in the viewer (and kept as compare.txt in the
// shell's directory, where it can be printed).
#pragma once

#include <string>
#include <vector>

// The report's lines; the first says whether the two hold the same files.
std::vector<std::string> comparelines(const std::string &a, const std::string &b);
// The Dir menu's Compare: the report of a and b in the viewer.
void comparedirs(const std::string &a, const std::string &b);
