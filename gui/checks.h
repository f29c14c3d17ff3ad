// Checks made before the shell reads or writes a drive or prints: the user
// may retry, format or give up, and DOS's own critical-error prompt (which
// would break the graphics screen) never appears.
#pragma once

#include <string>

// True when the drive can be used: floppycheck for A and B, else diskcheck.
bool drivecheck(char letter);
bool floppycheck(char letter);
bool diskcheck(char letter);
// The BIOS verify of the first sector; a second try when the first fails
// (the first access after a disk change reports the change).  0 = ready.
int floppystatus(char letter);
// True only when creating letter:\writprot.tmp fails with error 150.
bool writeprotected(char letter);
// True when the path's drive passes drivecheck and the path exists.
bool pathcheck(const std::string &path);
// True when the printer or serial port is ready, after any retries.
bool devicecheck(const std::string &name);
bool deviceready(const std::string &name);

// The menu and message the checks ask with and the BIOS verify they use
// (menu, message and biosdiskverify; tests put scripted ones here).
extern int (*CheckMenu)(int n);
extern void (*CheckMessage)(int n);
extern int (*CheckVerify)(int drive);
