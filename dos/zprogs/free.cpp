// FREE [drive: ...]
// The free-space report: for each drive named (every ready drive by
// default) its size, the bytes in use and free, and the share free.
#include <cstdio>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

// Prints a table row of total, used and free bytes for each drive, with progfree checking the
// arguments and reportdrive fetching and printing one drive's figures.
const char FreeHelp[] =
    "Reports the total, used and free space of drives.\n"
    "\n"
    "FREE [drive: ...]\n"
    "\n"
    "  drive:  Specifies a drive to report on; every ready drive by default.\n";

// An unusable drive is an error with a message only if the user named it; in the default sweep it
// is passed over silently.
static bool reportdrive(char letter, bool named)
{
    DriveInfo info;
    if (!dosdriveinfo(letter, info) || (!info.Mapped && !info.Floppy)) {
        if (named) sayline("Invalid drive specification - " + std::string(1, letter) + ":");
        return !named;
    }
    int64_t total = dosdisksize(letter - 'A' + 1), avail = dosdiskfree(letter - 'A' + 1);
    if (total < 0 || avail < 0) {
        if (named) sayline(std::string(1, letter) + ":  " + doserrortext(DOSE_NOTREADY, letter));
        return !named;
    }
    char pct[16];
    // The share is rounded down, so 1000 free of 3000 shows 33%. The test on total avoids dividing
    // by zero.
    std::snprintf(pct, sizeof pct, "%3d%%", total > 0 ? int(avail * 100 / total) : 0);
    std::string label = dosvolumelabel(letter);
    sayline(std::string(1, letter) + ":" + padleft(commas(total), 19) + padleft(commas(total - avail), 19) +
            padleft(commas(avail), 19) + "  " + pct + (label.empty() ? "" : "  " + label));
    return true;
}

int progfree(const Words &w)
{
    if (!checkswitches(w, {})) return 1;
    Words args = plainwords(w);
    // All arguments are checked before the heading, so a bad one leaves no partial table.
    for (const std::string &a : args) {
        if (a.size() != 2 || a[1] != ':' || !std::isalpha(uint8_t(a[0]))) {
            sayline("Invalid parameter - " + upcase(a));
            return 1;
        }
    }
    sayline("Drive         Total bytes         Bytes used         Bytes free  Free");
    bool ok = true;
    if (args.empty()) {
        for (char l = 'A'; l < 'Z'; l++) reportdrive(l, false);   // Z: holds the programs only
    } else {
        // reportdrive stands left of && so that later drives are still reported after one fails.
        for (const std::string &a : args) ok = reportdrive(char(std::toupper(uint8_t(a[0]))), true) && ok;
    }
    return ok ? 0 : 1;
}
