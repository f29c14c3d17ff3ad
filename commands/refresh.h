// What the window commands share once they have changed the disk: which
// windows are on the screen, keeping the other slot true to the disk, a
// slot whose directory has gone, and the message boxes they end with.
#pragma once

#include <string>

// True when the slot's file list (or tree) is drawn in the current layout.
bool fileswinshown(int slot);
bool treewinshown(int slot);

// The slot's directory (the file record's copy) and its drive letter.
std::string slotdir(int slot);
char slotdrive(int slot);
// A slot's directory is changed with setslotdir (base/winstate.h).
// True when both slots are on one drive / show one directory.
bool samedrive();
bool samedir();

// After slot's drive changed on disk: the other tree is loaded again from
// the cache just written when it is on the same drive, and drawn where it
// is shown.
void refreshothertree(int slot);
// The other file list is read again when it shows the same directory.
void refreshotherfiles(int slot);

// The nearest directory of path that still exists: path itself, else its
// parents up to the drive's root.
std::string nearestdir(const std::string &path);
// Every slot whose directory has gone moves to the nearest one that is
// left, and its file list is drawn again where shown.  Returns the slots
// moved as bits (1 slot 1, 2 slot 2).
int followremoved();

// A message box of one or two lines, removed after a click.
void tell(const std::string &first, const std::string &second = "");
// "Disk is write protected" when the drive is; true then.
bool protectedtold(char drive);
