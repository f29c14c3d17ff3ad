// Where the lists stood when the shell ended to run a command.  vtx.ini
// keeps the directories but no scroll position, so the shell that the chain
// starts again would show every list at its top: the places are kept beside
// it (HomeDir vtxplace.dat, a scratch file) and put back once the lists are
// read again, where the folders still hold the entries that were shown.
#pragma once

#include <cstdint>
#include <string>

// The highlight of the keys: entry Entry of list record Rec (1..4); Rec 0
// when none was shown.
struct MarkPlace {
    int Rec;
    int Entry;
};

// Writes the places of the four lists and of the highlight.
void saveplaces(const MarkPlace &mark);
// Reads them back for this start (nothing to put back when the file is
// missing or not whole).
void takeplaces();
// Puts a slot's tree or file list back where it stood, when it shows the
// same drive or directory: on the entry that was its first row, wherever
// that now is, else at the same Top, kept inside the list when it became
// shorter.  Each place is put back once; others start at the top.
void placetree(int slot);
void placefiles(int slot);
// The highlight to show again, moved with its entry and kept on a visible
// row; false when there is none or its list shows another directory.
bool placemark(MarkPlace &mark);
// Forgets what was not put back (the start is over).
void dropplaces();
