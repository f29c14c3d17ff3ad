// Deleting files: one clicked file (Del mode) or every tagged file (the
// file menu's Delete), through the trash directory HomeDir + "trash" when
// TrashOn is set, within TrashSize kilobytes.
#pragma once

#include <cstdint>
#include <string>

// Del mode on file entry k (1-based) of slot's list.
void deletefile(int slot, int k, const std::string &path);
// Every tagged plain file of slot's list that is neither hidden nor system.
void deletetagged(int slot);
// Moves the file into the trash; false when it was not moved (trash off,
// no such file, larger than the trash, the trash turned off when full, or
// the file lies in the trash already) and the caller deletes it.
bool trashmove(const std::string &path);
// Deletes the plain files of the trash directory.
void emptytrash();
// The bytes in the trash: every entry a search with all attributes finds.
int64_t trashfill();
// HomeDir + "trash".
std::string trashdir();
