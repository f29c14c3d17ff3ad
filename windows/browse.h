// The tree browser dialogs: a directory picked from the tree of a drive
// (gtfrtr), and a file (by default a program) picked from a directory
// reached through a list of subdirectories or the drive's tree (gtfrt2).
// Both read their own small trees afresh, apart from the windows' trees
// and the tree cache, and return a path, or an empty text on Cancel.
//
// Lists longer than the dialogs' first blocks (500 directories, 1000 file
// names) are kept whole: further blocks are taken from the heap as the list
// grows, and a held UP or DN keeps stepping, so every entry can be reached.
// Only when the heap gives out does a list stop short, and the user is told
// so.
#pragma once

#include <string>

// The directory chosen on drive (a letter, any case): "C:\" for the root,
// "C:\DOS\TEMP" for a subdirectory.  drivechange offers the drive button
// (drawn pressed and dead without it); playclicks sounds the click tones
// around every press.
std::string gtfrtr(const std::string &title, int textcolor, int buttoncolor, char drive,
                   bool drivechange, bool playclicks);
// The file chosen starting from initialpath ("c:\*.*": a directory and a
// pattern): the directory, a backslash unless it has one, and the name.
// programsonly lists only names ending in EXE, COM or BAT whatever the
// pattern.
std::string gtfrt2(const std::string &title, const std::string &initialpath, int textcolor,
                   int buttoncolor, bool programsonly, bool drivechange, bool playclicks);
