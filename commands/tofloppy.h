// Copying directories to floppies: every file of each directory (its
// subdirectories too, under the directory's own name) spread over as many
// disks as it takes, each disk filled as full as the files allow (the
// largest that still fit go first), the user asked for each next disk with
// the drive checks (an unformatted disk can be formatted there).
#pragma once

#include <string>
#include <vector>

void tofloppy(int slot, const std::vector<std::string> &dirs);
// The tree rows' 2Flp mode.
void floppydirmode(int slot, const std::string &dir);
// The files of the disks to come, largest first: which of them fill free
// bytes best, as indexes into sizes (taken in order, each that still fits).
std::vector<size_t> fillplan(const std::vector<int64_t> &sizes, int64_t free, int64_t cluster);
