// Wiping files out: every byte overwritten on the disk, the writes
// committed, then the file deleted, never through the trash.
#pragma once

#include <string>

// Overwrites the file's bytes in place and deletes it; a DOS result code.
// A link is refused (it would overwrite the file it points to).
int wipefile(const std::string &path);
// Wipe mode on a file, and File - Wipe out on the tagged files; both ask
// first, since nothing brings the bytes back.
void wipemode(int slot, int k, const std::string &path);
void wipetagged(int slot);
