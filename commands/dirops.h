// Directory operations: making directories under the tagged tree entries,
// removing directories with everything below them (DELTREE), copying one
// with its subdirectories into the other slot's directory (XCOPY), and
// reading a file list again.  Each leaves both trees and lists true to the
// disk.
#pragma once

#include <string>

// The Dir menu's Make, Remove and Reread.
void makedirs(int slot);
void removedirs(int slot);
void rereaddir(int slot);
// Del and Copy mode on a tree row: dir is the entry's full path ("C:\DOS").
void removedir(int slot, const std::string &dir);
void copydir(int slot, const std::string &dir);
// XCOPY of what is inside from into to, subdirectories (empty ones too)
// included.  False (the user told) when to is from itself or lies inside
// it, by name or by host folder.
bool xcopydir(const std::string &from, const std::string &to);
// True when dir is inside from or is from itself, also through another
// drive on the same folder or a link.
bool insidedir(const std::string &from, const std::string &dir);
// True (after telling why not) when dir is or holds the shell's own
// directory: renamed, moved or removed, the next round trip finds no shell.
// what completes "It cannot be ...".
bool holdsshelltold(const std::string &dir, const char *what);
