// CHKDSK [drive:] [/F] [/V]
// A report computed from the drive's folder: the space of the disk it lies
// on, what its directories and files take in whole allocation units (the
// host file system's block size, or a disk image's cluster), and what is
// free.  Links are counted as
// entries but never entered, so nothing is counted twice and no scan loops.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "dos.h"
#include "doscommon.h"
#include "pc.h"
#include "zprogs.h"

struct DiskCount {
    int64_t Unit = 4096;
    int64_t Dirs = 0, DirBytes = 0;
    int64_t Hidden = 0, HiddenBytes = 0;
    int64_t Files = 0, FileBytes = 0;
};

static int64_t allocated(int64_t size, int64_t unit) { return (size + unit - 1) / unit * unit; }

static void countdir(const std::string &dir, DiskCount &c, bool verbose)
{
    for (const Entry &e : listdir(dir)) {
        std::string path = joinpath(dir, e.Name);
        if (verbose) sayline(path);
        if (e.Attr & FA_DIRECTORY) {
            c.Dirs++;
            c.DirBytes += c.Unit;
            if (!e.IsLink) countdir(path, c, verbose);
        } else if (e.Attr & (FA_HIDDEN | FA_SYSFILE)) {
            c.Hidden++;
            c.HiddenBytes += allocated(e.Size, c.Unit);
        } else {
            c.Files++;
            c.FileBytes += allocated(e.Size, c.Unit);
        }
    }
}

// A disk image's allocation unit is its cluster, as its boot sector gives
// it (bytes a sector times sectors a cluster); 0 when that cannot be read.
static int64_t imageunit(const std::string &path)
{
    unsigned char b[14];
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    ssize_t n = pread(fd, b, sizeof b, 0);
    close(fd);
    if (n != ssize_t(sizeof b)) return 0;
    return int64_t(b[11] | b[12] << 8) * b[13];
}

static std::string line(int64_t n, const std::string &what) { return padleft(commas(n), 15) + " " + what; }

static std::string plural(int64_t n, const char *one, const char *many)
{
    return commas(n) + " " + (n == 1 ? one : many);
}

int progchkdsk(const Words &w)
{
    if (!checkswitches(w, {"/F", "/V"})) return 1;
    Words args = plainwords(w);
    char letter = args.empty() ? char('A' + dosgetdrive()) : pathdrive(args[0]);
    DriveInfo info;
    if (!dosdriveinfo(letter, info) || (!info.Mapped && !info.Floppy)) {
        sayline("Invalid drive specification");
        return 1;
    }
    int drive = letter - 'A' + 1;
    int64_t total = dosdisksize(drive), avail = dosdiskfree(drive);
    if (total < 0 || avail < 0) {
        sayline(doserrortext(DOSE_NOTREADY, letter));
        return 1;
    }
    DiskCount c;
    struct statvfs vfs;
    if (info.Image) {
        if (int64_t unit = imageunit(info.Host)) c.Unit = unit;
    } else if (!info.Host.empty() && statvfs(info.Host.c_str(), &vfs) == 0 && vfs.f_frsize > 0) {
        c.Unit = int64_t(vfs.f_frsize);
    }
    std::string root = std::string(1, letter) + ":\\";
    countdir(root, c, hasswitch(w, "/V"));

    // headed as DIR and VOL head a disk: label, then serial when it has one
    sayline("");
    for (const std::string &l : volumeheader(letter)) sayline(l);
    sayline("");
    sayline(line(total, "bytes total disk space"));
    if (c.Hidden) sayline(line(c.HiddenBytes, "bytes in " + plural(c.Hidden, "hidden file", "hidden files")));
    sayline(line(c.DirBytes, "bytes in " + plural(c.Dirs, "directory", "directories")));
    sayline(line(c.FileBytes, "bytes in " + plural(c.Files, "user file", "user files")));
    sayline(line(avail, "bytes available on disk"));
    sayline("");
    sayline(line(c.Unit, "bytes in each allocation unit"));
    sayline(line(total / c.Unit, "total allocation units on disk"));
    sayline(line(avail / c.Unit, "available allocation units on disk"));
    sayline("");
    int64_t conventional = 655360, heap = maxavail();
    sayline(line(conventional, "total bytes memory"));
    sayline(line(heap < conventional ? heap : conventional, "bytes free"));
    return 0;
}

// What "/?" prints.
const char ChkdskHelp[] =
    "Reports on a disk: its space, what its files take and what is free.\n"
    "\n"
    "CHKDSK [drive:] [/F] [/V]\n"
    "\n"
    "  drive:   The drive to report on; the current drive when none is given.\n"
    "  /F       Accepted: the host keeps its file system in order, so there is\n"
    "           nothing for CHKDSK to mend.\n"
    "  /V       Shows the path of every file and directory as it is counted.\n"
    "\n"
    "Space is counted in whole allocation units of the host's file system.\n"
    "Links are counted as entries and never entered.\n";
