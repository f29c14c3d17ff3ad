// Changing the disk in a floppy drive while the machine runs: the script's
// insert and eject steps and the window's keys.  The drive table lives in
// the shared block, so every program sees the new disk at its next look,
// and the first look of the BIOS check answers "disk changed".
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "dos.h"
#include "machine.h"

bool machineinsert(char drive, const std::string &given, bool ro, std::string &why)
{
    if (drive != 'A' && drive != 'B') {
        why = "only the floppy drives A: and B: take a disk";
        return false;
    }
    DriveInfo info;
    dosdriveinfo(drive, info);
    info.Floppy = true;
    info.Unformatted = false;
    info.Label.clear();
    if (given.empty()) {
        info.Host.clear();
        info.Image = false;
        info.ReadOnly = false;
        return dosmapdrive(drive, info);
    }
    std::string path = given;
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        why = path + " is a folder, not a disk image";
        return false;
    }
    info.Host = path;
    info.Image = true;
    info.ReadOnly = ro;
    if (!dosmapdrive(drive, info)) {
        why = "cannot put " + path + " into drive " + std::string(1, drive) + ":";
        return false;
    }
    return true;
}
