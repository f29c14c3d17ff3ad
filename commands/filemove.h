// Moving, renaming and copying files under new names, so that no file is
// ever lost: a name that is taken is asked about (the overwrite question)
// or refused, and a move removes its source only once the file is whole
// at its target.
#pragma once

#include <string>

// Move mode on a file, and File - Move: into the other window's directory.
void movemode(int slot, int k, const std::string &path);
void movetagged(int slot);
// Ren mode and File - Rename: a new name asked for each file.
void renamemode(int slot, int k, const std::string &path);
void renametagged(int slot);
// File - Copy as: each tagged file into the other directory under a name
// asked for it.
void copyastagged(int slot);
// Xcpy mode and File - Xcopy: a copy that keeps the file's date and time.
void xcopymode(int slot, int k, const std::string &path);
void xcopytagged(int slot);
// Moves the file s to the full path t, replacing a file there once the
// caller has asked: within a drive one rename, across drives the copy
// routine and then the delete of s.  A DOS result code; *kept is set when
// the file was copied whole but s could not be removed.
int movefileto(const std::string &s, const std::string &t, bool *kept);
// True when text is a name a file may be given: an 8.3 name of DOS's
// characters that is no device.
bool newfilename(const std::string &text);
