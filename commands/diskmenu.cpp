// The Disk menu.  Chkdsk, Read Tree and Format are the shell's own steps;
// every other entry runs the DOS program of its name (the user's DOS
// directory first, then this machine's drive Z:) on the window's drive, or
// shows what the shell computes itself, or says why the purpose cannot
// exist on a drive that is a host folder.
#include "commands/diskmenu.h"

#include <cstdio>

#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/dirinfo.h"
#include "commands/dosprog.h"
#include "commands/formatdlg.h"
#include "commands/print.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/choosers.h"
#include "gui/popup.h"
#include "viewer/shofil.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

static const char *const DiskTexts[DISK_COUNT] = {
    "Chkdsk", "Dblspace", "Defrag", "Diskcomp", "Diskcopy", "Fdisk", "Format", "Label", "MS Backup",
    "Print tree", "Read Tree", "Restore", "Space available", "Sys", "Unformat", "Usage", "Cancel",
};

// The other slot shows a directory (its files or its tree): the entries
// that need a second drive are offered.
static bool otherdirshown(int slot)
{
    if (ViewLayout == LAYOUT_FOUR) return true;
    return ViewLayout == LAYOUT_TWO && DisplayKind[otherslot(slot)] != SHOW_CONTENTS;
}

int disklines(int slot, int ids[DISK_COUNT])
{
    bool full = otherdirshown(slot);
    Lines[0] = "Disk...";
    int n = 0;
    for (int e = 0; e < DISK_COUNT; e++) {
        if (!full && (e == DISK_DISKCOMP || e == DISK_DISKCOPY || e == DISK_SYS)) continue;
        ids[n] = e;
        Lines[++n] = DiskTexts[e];
    }
    return n;
}

void diskmenu(int slot)
{
    int ids[DISK_COUNT];
    int n = disklines(slot, ids);
    diskaction(slot, ids[menu(n) - 1]);
}

void rereadtree(int slot)
{
    beginredraw();
    readtree(slot);
    if (treewinshown(slot)) drawtreewin(slot);
    refreshothertree(slot);
    endredraw();
}

// ---- helpers ----

static std::string drivearg(char d) { return std::string(1, d) + ":"; }
static int drivenumber(char d) { return upcase(std::string(1, d))[0] - 'A' + 1; }

// A program of the user's DOS directory only: the purposes drive Z: has no
// program for.
static std::string realdosprogram(const std::string &name)
{
    std::string path = finddosprogram(name);
    return path.compare(0, 3, "Z:\\") == 0 ? "" : path;
}

static bool floppyletter(char d) { return d == 'A' || d == 'B'; }

// A drive whose disk is an image, or a floppy drive with no disk in it yet
// (one can be inserted when the program asks for it).
static bool diskdrive(char d)
{
    DriveInfo info;
    if (!dosdriveinfo(d, info)) return false;
    return info.Image || (info.Floppy && info.Host.empty());
}

// True when drive d can be the target of what the source drive is for.
// Drive Z: is this machine's own and read-only; the source itself only for
// a disk copy or compare in one floppy drive, swapping the disks there.
static bool usabletarget(char d, char source, TargetKind kind)
{
    DriveInfo info;
    if (d == 'Z' || !dosdriveinfo(d, info)) return false;
    if (kind == TARGET_DISK) return diskdrive(d) && (d != source || floppyletter(d));
    if (d == source || info.ReadOnly) return false;
    return floppyletter(d) || dosdiskfree(d - 'A' + 1) != -1;
}

std::string targetdrives(char source, TargetKind kind)
{
    std::string out;
    for (char d = 'A'; d <= 'Y'; d++)
        if (d != source && usabletarget(d, source, kind)) out += d;
    // the disks swapped in one drive come after every other drive
    if (usabletarget(source, source, kind)) out += source;
    return out;
}

// The drive the other window shows when it serves, else one the user picks
// from those that do (Cancel last, as in every menu); ' ' for Cancel or
// when none serves (told).
static char seconddrive(int slot, const std::string &prompt, TargetKind kind)
{
    char mine = slotdrive(slot);
    if (otherdirshown(slot)) {
        char other = slotdrive(otherslot(slot));
        if (other != mine && usabletarget(other, mine, kind)) return other;
    }
    // 22 drives and Cancel are as tall as a popup can be
    std::string drives = targetdrives(mine, kind).substr(0, 22);
    Lines[0] = prompt;
    int n = 0;
    for (char d : drives) Lines[++n] = drivearg(d) + (d == mine ? " (this drive: the disks are swapped)" : "");
    if (n == 0) {
        if (kind == TARGET_DISK)
            tell("No other drive can take a disk", "Give drive A: or B: a disk image (drop one on the window)");
        else
            tell("No other drive can take the files", "Drive Z: and read-only drives cannot");
        return ' ';
    }
    Lines[++n] = "Cancel";
    int choice = menu(n);
    return choice == n ? ' ' : Lines[choice][0];
}

// A whole-disk entry on a drive that is a host folder: said in the shell,
// so nothing runs that could only say it on the text screen.
static bool folderdisktold(int slot, const std::string &title, const std::string &instead)
{
    char d = slotdrive(slot);
    if (diskdrive(d)) return false;
    cannothere(title, "Drive " + drivearg(d) + " is a folder of the host, not a disk image:", instead);
    return true;
}

// ---- the entries ----

static void chkdsk(int slot) { runcommand(true, DosDir, "chkdsk " + drivearg(slotdrive(slot))); }

static void dblspace(int slot)
{
    std::string prog = realdosprogram("dblspace");
    if (!prog.empty()) runcommand(true, slotdir(slot), prog);
    cannothere("Dblspace", "Drive " + drivearg(slotdrive(slot)) + " is a folder of the host: its files are stored",
               "by the host's file system, which compresses them if it is set up to (btrfs, zfs).");
}

static void defrag(int slot)
{
    std::string prog = realdosprogram("defrag");
    if (!prog.empty()) runcommand(true, slotdir(slot), prog + " " + drivearg(slotdrive(slot)));
    cannothere("Defrag", "Drive " + drivearg(slotdrive(slot)) + " is a folder of the host: it has no clusters to defragment.",
               "The host's file system places its files itself.");
}

static void fdisk(int slot)
{
    std::string prog = realdosprogram("fdisk");
    if (!prog.empty()) runcommand(true, slotdir(slot), prog);
    cannothere("Fdisk", "The drives of this machine are host folders and disk images, not partitions.",
               "Drives are added in ventrix.cfg (or with --drive) instead.");
}

static void twodrives(int slot, const std::string &title, const std::string &prog, const std::string &prompt,
                      const std::string &instead)
{
    if (folderdisktold(slot, title, instead)) return;
    char other = seconddrive(slot, prompt, TARGET_DISK);
    if (other == ' ') return;
    rundosprogram(prog, drivearg(slotdrive(slot)) + " " + drivearg(other), slotdir(slot));
}

// The format dialog asks for the drive itself (with the warning a hard
// disk gets), so the window's drive is not passed on.
static void format(int) { formatdialog(); }

static void label(int slot) { rundosprogram("label", drivearg(slotdrive(slot)), slotdir(slot)); }

static void unformat(int slot)
{
    if (folderdisktold(slot, "Unformat", "it was never formatted. File - Undelete brings deleted files back."))
        return;
    rundosprogram("unformat", drivearg(slotdrive(slot)), slotdir(slot));
}

static void sys(int slot)
{
    char other = seconddrive(slot, "Copy DOS to which drive?", TARGET_FILES);
    if (other == ' ') return;
    rundosprogram("sys", drivearg(slotdrive(slot)) + "\\ " + drivearg(other), slotdir(slot));
}

// MS Backup of the user's DOS, else BACKUP of this machine: the window's
// directory with all below it onto another drive.
static void msbackup(int slot)
{
    std::string prog = realdosprogram("msbackup");
    if (!prog.empty()) runcommand(true, slotdir(slot), prog);
    char to = seconddrive(slot, "Back up " + slotdir(slot) + " to which drive?", TARGET_FILES);
    if (to == ' ') return;
    rundosprogram("backup", addbackslash(slotdir(slot)) + "*.* " + drivearg(to) + " /S", slotdir(slot));
}

// Restores the backup on the window's drive to the drive it was made of.
static void restore(int slot)
{
    std::string prog = realdosprogram("msbackup");
    if (!prog.empty()) runcommand(true, slotdir(slot), prog);
    char from = slotdrive(slot);
    if (!drivecheck(from)) return;
    // BACKUP leaves its set (BACKUP.001, CONTROL.001) in the root of its disk
    if (!pathexists(drivearg(from) + "\\CONTROL.001")) {
        tell("Drive " + drivearg(from) + " holds no backup (no CONTROL.001 in " + drivearg(from) + "\\)",
             "Show the drive that holds one in this window, then Restore");
        return;
    }
    char to = seconddrive(slot, "Restore from " + drivearg(from) + " onto which drive?", TARGET_FILES);
    if (to == ' ') return;
    rundosprogram("restore", drivearg(slotdrive(slot)) + " " + drivearg(to) + "\\*.* /S", slotdir(slot));
}

static void printtree(int slot)
{
    if (!drivecheck(slotdrive(slot))) return;
    if (printtext(treelines(slot))) printedtold("The tree of drive " + drivearg(slotdrive(slot)));
}

static void space(int slot)
{
    char d = slotdrive(slot);
    if (!drivecheck(d)) return;
    int64_t total = dosdisksize(drivenumber(d)), free = dosdiskfree(drivenumber(d));
    if (total < 0 || free < 0) {
        tell("Drive " + drivearg(d) + " gives no figures");
        return;
    }
    std::string label = dosvolumelabel(d);
    Lines[0] = "Space available on drive " + drivearg(d) + (label.empty() ? "" : " (" + label + ")");
    Lines[1] = "Total: " + groupdigits(total) + " bytes";
    Lines[2] = "Used:  " + groupdigits(total - free) + " bytes";
    Lines[3] = "Free:  " + groupdigits(free) + " bytes";
    message(3);
}

// One line of the usage report: files, bytes, the share of the disk and
// the directory.
static std::string usageline(int64_t files, int64_t bytes, int64_t total, const std::string &dir)
{
    char buf[400];
    double share = total > 0 ? 100.0 * (double)bytes / (double)total : 0.0;
    snprintf(buf, sizeof buf, "%9s %17s %8.2f%%  %s", groupdigits(files).c_str(), groupdigits(bytes).c_str(), share,
             dir.c_str());
    return buf;
}

std::vector<std::string> usagelines(int slot)
{
    char d = slotdrive(slot);
    int64_t total = dosdisksize(drivenumber(d));
    std::vector<std::string> lines;
    std::string label = dosvolumelabel(d);
    lines.push_back("Usage of drive " + drivearg(d) + (label.empty() ? "" : " (" + label + ")") + ", " +
                    groupdigits(total < 0 ? 0 : total) + " bytes in all");
    lines.push_back("");
    lines.push_back("    Files             Bytes  of disk  Directory");
    TreeArray *tree = slottree(slot);
    int count = Windows[treerec(slot)].Count;
    int64_t files = 0, bytes = 0;
    for (int k = 1; k <= count; k++) {
        std::string dir = drivearg(d) + treepath(tree, k);
        DirFigures f = dirfigures(dir, false);
        files += f.Files;
        bytes += f.Bytes;
        lines.push_back(usageline(f.Files, f.Bytes, total, dir));
    }
    lines.push_back("");
    lines.push_back(usageline(files, bytes, total, "all directories"));
    if (TreeIncomplete[slot]) lines.push_back("(the tree holds only the first " + inttostr(TREE_MAX) + " directories)");
    return lines;
}

static void usage(int slot)
{
    if (!drivecheck(slotdrive(slot))) return;
    showworking();
    std::vector<std::string> lines = usagelines(slot);
    hideworking();
    showreport("usage.txt", lines);
}

void diskaction(int slot, int entry)
{
    switch (entry) {
    case DISK_CHKDSK: chkdsk(slot); break;
    case DISK_DBLSPACE: dblspace(slot); break;
    case DISK_DEFRAG: defrag(slot); break;
    case DISK_DISKCOMP: twodrives(slot, "Diskcomp", "diskcomp", "Compare with the disk in which drive?",
                                       "it has no disk to compare. Dir - Compare compares its files."); break;
    case DISK_DISKCOPY: twodrives(slot, "Diskcopy", "diskcopy", "Copy the disk to which drive?",
                                       "it has no disk to copy. Dir - Copy copies its directories."); break;
    case DISK_FDISK: fdisk(slot); break;
    case DISK_FORMAT: format(slot); break;
    case DISK_LABEL: label(slot); break;
    case DISK_MSBACKUP: msbackup(slot); break;
    case DISK_PRINTTREE: printtree(slot); break;
    case DISK_READTREE: rereadtree(slot); break;
    case DISK_RESTORE: restore(slot); break;
    case DISK_SPACE: space(slot); break;
    case DISK_SYS: sys(slot); break;
    case DISK_UNFORMAT: unformat(slot); break;
    case DISK_USAGE: usage(slot); break;
    default: break;
    }
}
