// The File button of a window showing its files: two menus ("More..."
// leads from the first to the second) in a full pair, where the other slot
// shows a directory, and a short pair without the entries that need one.
#pragma once

#include <string>

typedef void (*FileMenuProc)(int slot);

struct FileMenuEntry {
    const char *Text;
    bool Full, Short;   // in the full pair, in the short pair
    FileMenuProc Run;   // nullptr: More... or Cancel
};

// The entries of the first and second menus, in order, each with the pairs
// it is part of; the last entry of each is "Cancel".
extern const FileMenuEntry FileMenu1[];
extern const FileMenuEntry FileMenu2[];
extern const int FileMenu1Count, FileMenu2Count;

// The full pair: four windows, or two with the other slot showing its
// files or its tree.
bool filemenufull(int slot);
// Fills Lines with menu 1 or 2 of the pair (title "File...") and returns the
// number of entries; procs[i] is what entry i runs (procs[0] unused).
int filemenulines(bool full, int which, FileMenuProc *procs);
// The File button: the first menu, and the second after "More...".
void filemenu(int slot);
