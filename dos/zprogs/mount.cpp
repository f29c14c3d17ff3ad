// MOUNT X PATH [-t floppy] [-ro] [-label NAME], MOUNT -u X, MOUNT: maps a
// host folder as a drive for the rest of this run of the machine (a reboot
// goes back to ventrix.cfg and --drive), in the form DOSBox users know.
// The tail is taken as typed: a host path is full of "/", which DOS's
// splitting would take for switches.
#include <cstdlib>
#include <sys/stat.h>

#include "dos.h"
#include "doscommon.h"
#include "pc.h"
#include "zprogs.h"

// Words at blanks; "..." keeps blanks inside one word.
static Words mountwords(const std::string &tail)
{
    Words w;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : tail) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (any) w.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) w.push_back(cur);
    return w;
}

static bool driveword(const std::string &w, char &letter)
{
    std::string u = upcase(w);
    if (u.size() == 2 && u[1] == ':') u.pop_back();
    if (u.size() != 1 || u[0] < 'A' || u[0] > 'Z') return false;
    letter = u[0];
    return true;
}

static std::string drivename(char letter) { return std::string(1, letter) + ":"; }

static int listmounts()
{
    for (char l = 'A'; l < 'A' + doslastdrive(); l++) {
        DriveInfo info{};
        if (!dosdriveinfo(l, info)) continue;
        if (l == 'Z') {
            sayline("Drive Z: is the machine's own drive of DOS programs");
        } else if (!info.Mapped) {
            if (info.Floppy) sayline("Drive " + drivename(l) + " is a floppy drive with no disk");
        } else {
            std::string how = info.Floppy ? " (floppy" : " (";
            if (info.ReadOnly) how += how.size() > 2 ? ", read-only" : "read-only";
            how = how.size() > 2 ? how + ")" : "";
            sayline("Drive " + drivename(l) + " is mounted as " + info.Host + how);
        }
    }
    return 0;
}

static int unmount(const Words &w)
{
    char letter;
    if (w.size() != 2 || !driveword(w[1], letter)) {
        sayline("MOUNT -u needs one drive letter: MOUNT -u D");
        return 1;
    }
    DriveInfo info{};
    if (letter == 'Z') {
        sayline("Drive Z: is the machine's own drive of DOS programs and stays");
        return 1;
    }
    if (!dosdriveinfo(letter, info) || !info.Mapped) {
        sayline("Drive " + drivename(letter) + " is not mounted");
        return 1;
    }
    if (letter == char('A' + dosgetdrive())) {
        sayline("Drive " + drivename(letter) + " is the current drive: change to another drive first");
        return 1;
    }
    DriveInfo none{};   // no folder: A: and B: keep an empty floppy drive, any other letter goes
    if (!dosmapdrive(letter, none)) {
        sayline("Drive " + drivename(letter) + " could not be unmounted");
        return 1;
    }
    sayline("Drive " + drivename(letter) + " has been unmounted");
    return 0;
}

int progmount(const std::string &tail)
{
    Words w = mountwords(tail);
    if (w.empty()) return listmounts();
    if (w[0] == "-u" || w[0] == "-U") return unmount(w);

    char letter;
    if (!driveword(w[0], letter)) {
        sayline("Not a drive letter - " + w[0]);
        return 1;
    }
    DriveInfo info{};
    std::string path;
    for (size_t i = 1; i < w.size(); i++) {
        std::string opt = lowcase(w[i]);
        if (opt == "-t" && i + 1 < w.size()) {
            std::string type = lowcase(w[++i]);
            if (type == "floppy") info.Floppy = true;
            else if (type != "dir") {
                sayline("Unknown drive type - " + w[i] + " (dir or floppy)");
                return 1;
            }
        } else if (opt == "-label" && i + 1 < w.size()) {
            info.Label = w[++i];
            if (info.Label.size() > 11) {   // refused, as LABEL and FORMAT /V do
                sayline(LabelTooLong);
                return 1;
            }
        } else if (opt == "-ro") {
            info.ReadOnly = true;
        } else if (opt == "-t" || opt == "-label") {   // the last word: its value is missing
            sayline("Required parameter missing - " + w[i]);
            return 1;
        } else if (!opt.empty() && opt[0] == '-') {
            sayline("Unknown option - " + w[i]);
            return 1;
        } else if (path.empty()) {
            path = w[i];
        } else {
            sayline("Too many parameters - " + w[i]);
            return 1;
        }
    }
    if (path.empty()) {
        sayline("Required parameter missing: the host folder, as in MOUNT D /home/me/dos");
        return 1;
    }
    if (letter == 'Z') {
        sayline("Drive Z: is the machine's own drive of DOS programs and cannot be mounted");
        return 1;
    }
    if (letter - 'A' >= doslastdrive()) {
        sayline("Invalid drive specification");
        return 1;
    }
    if (path[0] == '~' && (path.size() == 1 || path[1] == '/')) {
        const char *home = getenv("HOME");
        path = std::string(home ? home : "") + path.substr(1);
    }
    if (path[0] != '/') {
        sayline("Give the host folder as a full path, starting with / or ~");
        return 1;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        sayline("There is no folder " + path);
        return 1;
    }
    if (!S_ISDIR(st.st_mode)) {
        sayline(path + " is a file, not a folder");
        return 1;
    }
    // A drive mounted already moves to the new folder in one step, as users
    // of MOUNT expect, but never under the running programs' feet: C: holds
    // the shell and its files, the current drive the programs' directory.
    DriveInfo now{};
    bool again = dosdriveinfo(letter, now) && now.Mapped;
    if (again && letter == 'C') {
        sayline("Drive C: holds the shell and stays mounted as " + now.Host);
        return 1;
    }
    if (again && letter == char('A' + dosgetdrive())) {
        sayline("Drive " + drivename(letter) + " is the current drive: change to another drive first");
        return 1;
    }
    info.Mapped = true;
    info.Host = path;
    if (letter < 'C') info.Floppy = true;
    if (!dosmapdrive(letter, info)) {
        sayline("The folder's path is too long for the drive table");
        return 1;
    }
    if (again) sayline("Drive " + drivename(letter) + " was mounted as " + now.Host);
    sayline("Drive " + drivename(letter) + " is mounted as " + path + (info.ReadOnly ? " (read-only)" : ""));
    return 0;
}

const char MountHelp[] =
    "Maps a host folder as a drive until the machine restarts.\n"
    "\n"
    "MOUNT drive folder [-t dir | -t floppy] [-ro] [-label name]\n"
    "MOUNT -u drive\n"
    "MOUNT\n"
    "\n"
    "  drive        The drive letter, as D or D:.\n"
    "  folder       The host folder, a full path starting with / or ~\n"
    "               (in quotes when it holds blanks).\n"
    "  -t floppy    Makes the drive a floppy drive (A: and B: always are).\n"
    "  -ro          Makes the drive write-protected.\n"
    "  -label name  The drive's volume label (at most 11 characters).\n"
    "  -u           Unmounts the drive.\n"
    "\n"
    "Without parameters MOUNT lists the drives and their folders.  A drive\n"
    "that is mounted already moves to the new folder; C:, the current drive\n"
    "and Z: stay.  To keep a drive for good, put it in the machine's\n"
    "ventrix.cfg.\n";
