// SHARE: file sharing on this machine is the host's.  Every program opens
// its files through the host's file system, which gives all of them the
// same data at every moment, so there is nothing to load; SHARE says so and
// takes its switches as DOS's does.
#include "doscommon.h"
#include "zprogs.h"

const char ShareHelp[] =
    "Installs file-sharing and locking capabilities on your hard disk.\n"
    "\n"
    "SHARE [/F:space] [/L:locks]\n"
    "\n"
    "  /F:space   Allocates file space (in bytes) for file-sharing information.\n"
    "  /L:locks   Sets the number of files that can be locked at one time.\n"
    "\n"
    "On this machine sharing is always on: the host keeps one copy of every\n"
    "file for all programs, so the sizes choose nothing.\n";

int progshare(const Words &w)
{
    if (!checkswitches(w, {"/F:", "/L:", "/NC"})) return 1;
    if (!plainwords(w).empty()) {
        sayline("Too many parameters - " + plainwords(w)[0]);
        return 1;
    }
    sayline("SHARE is part of this machine: every program opens its files through the host,");
    sayline("which shows each file's data to all programs alike.  Nothing more to install.");
    return 0;
}
