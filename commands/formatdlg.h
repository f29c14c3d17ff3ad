// The format dialog: drive, disk size, format type and boot disk, then
// FORMAT run in text mode while the shell stays in memory, and the screen
// given back exactly as it was.
#pragma once

#include <string>

// Opens the dialog; returns when it is closed or FORMAT has run.
void formatdialog();

// What the dialog's values make of FORMAT's arguments: drive letter, size
// (1 360K, 2 720K, 3 1.2M, 4 1.44M, 5 the default size), type (1
// unconditional, 2 quick, 3 safe) and the boot-disk flag.  For drive A,
// 1.44M, quick and a boot disk: "A: /f:1440 /q /s".
std::string formatarguments(char drive, int size, int type, bool boot);
// The program the dialog runs: format.com of the DOS directory, or drive
// Z:'s FORMAT when the DOS directory has none.
std::string formatprogram();
