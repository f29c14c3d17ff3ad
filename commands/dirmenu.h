// The Dir menu of a window and the tree rows' click modes that share its
// routines: Move, Ren, Prnt, Note, the archives and 2Flp each do for one
// clicked directory what the menu's entry does for every tagged one.
#pragma once

#include <string>
#include <vector>

enum DirEntry {
    DIR_APPEND, DIR_ARJ, DIR_COMPARE, DIR_COPY, DIR_LHA, DIR_MAKE, DIR_MOVE, DIR_NOTES, DIR_PRINT,
    DIR_REMOVE, DIR_RENAME, DIR_REREAD, DIR_SIZE, DIR_SUBST, DIR_TOFLOPPY, DIR_ZIP, DIR_CANCEL, DIR_COUNT
};
// The variant the slot's menu takes now, 'A' .. 'E': four windows; two
// windows, this one a tree (B) or files (C), the other a directory; one
// window, or two with the other showing a file's contents: a tree (D) or
// files (E).
char dirvariant(int slot);
// The variant's entries in order into ids, their texts into Lines 1..n,
// the title into Lines 0; returns n.
int dirlines(int slot, int ids[DIR_COUNT]);
// The Dir button of slot's menubar.
void dirmenu(int slot);
void diraction(int slot, int entry);

// The directories an entry works on: the tagged tree entries in tree order
// (their full paths), or the window's own directory when none is tagged.
// withroot false leaves the drive's root out (it cannot move or rename).
std::vector<std::string> taggeddirs(int slot, bool withroot = true);

// The tree rows' modes (dir is the clicked entry's full path).
void movedir(int slot, const std::string &dir);     // Move: into the other window's directory
void renamedir(int slot, const std::string &dir);   // Ren
void printdir(int slot, const std::string &dir);    // Prnt: its file listing to PRN
void notedir(int slot, const std::string &dir);     // Note
void lhadirmode(int slot, const std::string &dir);
void zipdirmode(int slot, const std::string &dir);
void arjdirmode(int slot, const std::string &dir);
