// Copying files from one slot's directory into the other's: one clicked
// file (Copy mode), or every tagged file (the file menu's Copy), and the
// overwrite question every copy asks.
#pragma once

#include <string>

// The copy buffers taken from the heap budget for one command.
enum { COPYBUF_ONE = 2048, COPYBUF_TAGGED = 51200 };

// Copy mode on file entry k (1-based) of slot's list.
void copyfile(int slot, int k, const std::string &path);
// Every tagged plain file of slot's list into the other slot's directory.
void copytagged(int slot);
// 1 go ahead, 0 skip this file, -1 stop: asked only when ConfirmOverwrites
// is on and path exists.
int confirmoverwrite(const std::string &path);
// The drive check on the target's drive, then "... not found" when the
// directory has gone.  False when the copy must stop.
bool targetcheck(const std::string &dir);
// True (after telling "Can`t copy to same directory", or move for a move)
// when the two directories are one, by name or by the host folder behind
// them (two drives on one folder, a link).
bool samedirtold(const std::string &from, const std::string &to, const char *verb = "copy");
