// The state of the four lists the shell shows: the tree and the file list of
// each of the two directory slots.
#pragma once

#include <cstdint>
#include <string>

// Record numbers: 1 slot 1 tree, 2 slot 1 files, 3 slot 2 tree, 4 slot 2 files.
struct WindowState {
    int16_t Top;          // entries (or contents lines) scrolled past
    int16_t HScroll;      // contents view: characters scrolled past
    int16_t SeqCounter;   // last sequential tag number handed out
    int16_t Count;        // valid entries in the list
    int16_t TagCount;     // tagged entries
    uint16_t FileDisplay; // 1 all file information, 2 filenames only
    std::string Dir;      // "C:\DOS": the first character is the drive letter
    std::string Filespec; // "*.*" unless changed
    std::string ContentsFile;  // contents view: the file shown, empty when none
    int32_t TagBytes;     // size of the tagged entries
    int32_t TotalBytes;   // size of the files read
    void *List;           // the slot's TreeArray (records 1, 3) or FileArray (2, 4)
};

extern WindowState Windows[5];   // 1..4; 0 unused

// Layout and display values (kept in vtx.ini)
enum { LAYOUT_FOUR = 1, LAYOUT_ONE = 2, LAYOUT_TWO = 3 };
enum { SHOW_FILES = 1, SHOW_TREE = 2, SHOW_CONTENTS = 3 };

inline int treerec(int s) { return s * (s + 1) / 2; }
inline int filerec(int s) { return 2 * s; }
inline int otherslot(int s) { return 3 - s; }

void clearwindows();

// Makes dir slot s's directory, in all three places it is kept: the file
// record's Dir (what the commands work in), the tree record's Dir (the row
// a tree marks) and Directory[s] (its line in vtx.ini); the file list
// starts at its top.  Nothing else writes these three, so they never
// disagree.
void setslotdir(int s, const std::string &dir);
