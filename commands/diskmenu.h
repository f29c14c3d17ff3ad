// The Disk menu of a window: DOS's disk commands on the window's drive
// (and, where one is named, the other window's drive), the drive's tree
// read again, and the drive's figures.
#pragma once

#include <string>
#include <vector>

// The menu's entries, whichever variant shows them.
enum DiskEntry {
    DISK_CHKDSK, DISK_DBLSPACE, DISK_DEFRAG, DISK_DISKCOMP, DISK_DISKCOPY, DISK_FDISK, DISK_FORMAT,
    DISK_LABEL, DISK_MSBACKUP, DISK_PRINTTREE, DISK_READTREE, DISK_RESTORE, DISK_SPACE, DISK_SYS,
    DISK_UNFORMAT, DISK_USAGE, DISK_CANCEL, DISK_COUNT
};
// The full menu (a second directory is shown) or the short one: the
// entries in order into ids, their texts into Lines 1..n and the title
// into Lines 0; returns n.
int disklines(int slot, int ids[DISK_COUNT]);
// The Disk button of slot's menubar.
void diskmenu(int slot);
// Read Tree: the drive scanned again, both trees kept true to it.
void rereadtree(int slot);
// The Usage report of slot's drive, a line per directory of its tree:
// files, bytes and their share of the disk.
std::vector<std::string> usagelines(int slot);
// One entry's action on slot.
void diskaction(int slot, int entry);
// What the entries that need a second drive use it for, and the drives
// that can be it for a source drive, in order ("AB", "BD").  Drive Z: and
// the source never are, except that a whole disk may be copied or compared
// in one floppy drive, the disks swapped there.
enum TargetKind {
    TARGET_DISK,    // a whole disk (Diskcopy, Diskcomp): an image drive, or a floppy drive a disk can go into
    TARGET_FILES,   // files written (Sys, MS Backup, Restore): a drive that takes them
};
std::string targetdrives(char source, TargetKind kind);
