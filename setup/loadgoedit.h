// The load-and-go list's editor: the "Load and go list" menu of Setup with
// Add, Delete and Show.  The lines it writes are the ones base/loadgo.h
// reads.  Every change replaces loadgo.dat whole: the new list is written
// to loadgo2.dat beside it, committed to the disk and renamed over the old
// one in one step, so a crash leaves the old list or the new one.
#pragma once

#include <string>

void loadgomenu();

// The list with one more line, ext and program upper-cased (a typed dot
// stays part of the key).  False when loadgo.dat is read-only: it is left
// as it was.
bool loadgoadd(const std::string &ext, const std::string &program);
// Every line whose key is ext dropped and the others upper-cased; false
// when loadgo.dat is read-only.  Nothing happens when the list does not
// exist.
bool loadgodelete(const std::string &ext);
