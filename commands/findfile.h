// Find file: a name, wildcards allowed, searched on every ready drive; the
// hits in a list, and the window goes to the one chosen.
#pragma once

#include <string>
#include <vector>

// Full DOS paths of the plain files matching pattern (an 8.3 name with *
// and ?) in every directory of the drive, at most max, in the tree's
// order: a directory's files by name, then its subdirectories by name,
// each with everything below it.  Links to directories already on the
// path are not entered again.
void findondrive(char drive, const std::string &pattern, std::vector<std::string> &hits, size_t max);
// The drives to search: every drive letter whose drive answers now
// (floppies only when a disk is in).
std::string readydrives();
// The drives of letters as a message names them: "drive C:",
// "drives A:, C: and Z:".
std::string drivesnamed(const std::string &letters);

void findfile(int slot);
