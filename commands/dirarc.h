// The Dir menu's ARJ, LHA and Zip and the tree rows' LHA, Zip and ARJ
// modes: all files of each directory moved into an archive of that kind,
// the user asked for each archive's name.  dirs are full DOS paths.  Each
// redraws what it changed.
#pragma once

#include <string>
#include <vector>

void dirarj(int slot, const std::vector<std::string> &dirs);
void dirlha(int slot, const std::vector<std::string> &dirs);
void dirzip(int slot, const std::vector<std::string> &dirs);
