// The files a File menu entry works on: the tagged plain files of a slot's
// list, in list order or in the order of their sequential tags.
#pragma once

#include <string>
#include <vector>

// Names (8.3) of the tagged plain files of slot's list, in list order.
std::vector<std::string> taggednames(int slot);
// Names of the files with a sequential tag, in the order of their numbers.
std::vector<std::string> seqnames(int slot);
// The full DOS path of a name in slot's directory.
std::string slotpath(int slot, const std::string &name);
// "1 file", "3 files": a count with its noun in the number it needs.
std::string counted(long n, const char *one, const char *many);
// Tells that nothing is tagged when names is empty; true then.
bool notagstold(const std::vector<std::string> &names);
// Tells that no file has a sequential tag when names is empty; true then.
bool noseqtold(const std::vector<std::string> &names);
// The slot's list read again and drawn where it is shown, and the other
// slot's when it shows the same directory: after files changed on disk.
void redrawafter(int slot);
// redrawafter for both slots' lists (a command that wrote into the other
// slot's directory).
void redrawboth(int slot);
