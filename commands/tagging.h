// The Tag menu of a file window: tagging and untagging the plain files of
// the slot's list in bulk.  Directory entries are never tagged here.  After
// each operation TagCount and TagBytes match the flags and the list and its
// status line are drawn again.
#pragma once

#include <cstdint>
#include <string>

void tagmenu(int slot);
void tagall(int slot);
void untagall(int slot);     // also clears the sequential tags
void toggletags(int slot);
void tagbyspec(int slot);
void tagbydate(int slot);
void tagbyattr(int slot);

// True when the 8.3 name matches the filespec (both upper case): name and
// extension compared position by position, "?" any character or none, "*"
// the rest of that part.  A part of the name longer than the filespec's
// part does not match, and a filespec without a dot matches names without
// an extension, as DOS's own search does.
bool specmatch(const std::string &name, const std::string &spec);

// The six values packed as a DOS date (high word) and time (low word).
uint32_t packdatetime(int year, int month, int day, int hours, int minutes, int seconds);
// Tags every untagged file dated at or after (after true) or at or before
// the packed moment; the comparison is unsigned, so years past 2043 (the
// top bit of the date) still compare in order.
void tagbytime(int slot, uint32_t moment, bool after);
// Tags every untagged file with any of the attribute bits.
void tagbyattrbits(int slot, uint8_t bits);
// Tags every untagged file whose name matches the filespec.
void tagbymatch(int slot, const std::string &spec);
