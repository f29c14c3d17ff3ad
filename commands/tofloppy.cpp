// The files go onto a disk one by one through the DOS layer's copy, so a
// disk that fills up early (its directory or clusters take more than the
// plan thought) keeps the file whole for the next disk.
#include "commands/tofloppy.h"

#include <algorithm>
#include <ctime>
#include <unistd.h>

#include "base/paths.h"
#include "base/winstate.h"
#include "commands/copy.h"
#include "commands/dirinfo.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/popup.h"
#include "windows/layout.h"
#include "windows/notice.h"

struct FloppyFile {
    std::string From;   // "C:\WORK\SUB\A.TXT"
    std::string To;     // inside the disk: "WORK\SUB\A.TXT"
    int64_t Size;
};

static void gather(const std::string &dir, const std::string &rel, std::vector<FloppyFile> &out, int depth)
{
    if (depth > 64) return;
    SearchRec s;
    std::string pattern = addbackslash(dir) + "*.*";
    std::vector<std::string> subs;
    for (int r = dosfindfirst(pattern.c_str(), FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_DIRECTORY | FA_ARCHIVE, s);
         r == DOSE_OK; r = dosfindnext(s)) {
        std::string name = s.Name;
        if (name == "." || name == "..") continue;
        if (s.Attr & FA_DIRECTORY) subs.push_back(name);
        else out.push_back({addbackslash(dir) + name, rel + name, (int64_t)(uint32_t)s.Size});
    }
    dosfindclose(s);
    for (const std::string &sub : subs) gather(addbackslash(dir) + sub, rel + sub + "\\", out, depth + 1);
}

static int64_t roundup(int64_t n, int64_t cluster) { return cluster > 1 ? (n + cluster - 1) / cluster * cluster : n; }

std::vector<size_t> fillplan(const std::vector<int64_t> &sizes, int64_t free, int64_t cluster)
{
    std::vector<size_t> order(sizes.size()), take;
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
    for (size_t i : order) {
        int64_t need = roundup(sizes[i], cluster);
        if (need <= free) {
            take.push_back(i);
            free -= need;
        }
    }
    return take;
}

// The floppy drive to copy to; ' ' for Cancel.
static char pickfloppy()
{
    Lines[0] = "Copy to the floppy in...";
    Lines[1] = "A:";
    Lines[2] = "B:";
    Lines[3] = "Cancel";
    int c = menu(3);
    return c == 1 ? 'A' : c == 2 ? 'B' : ' ';
}

// Directories of a path inside the disk, made where missing.
static int makedirsfor(char drive, const std::string &rel)
{
    std::string path = std::string(1, drive) + ":";
    size_t start = 0;
    for (size_t slash; (slash = rel.find('\\', start)) != std::string::npos; start = slash + 1) {
        path += "\\" + rel.substr(start, slash - start);
        if (!pathexists(path)) {
            int r = dosmkdir(path.c_str());
            if (r != DOSE_OK) return r;
        }
    }
    return DOSE_OK;
}

// The name of disk n's image beside the drive's image: WORK.IMG gives
// WORK2.IMG, WORK3.IMG ... (digits the name ends in are the old number);
// the first number from n on that no file has.  Empty when none is free.
static std::string nextimagename(const std::string &host, int n)
{
    size_t slash = host.rfind('/'), dot = host.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = host.size();
    std::string stem = host.substr(0, dot), ext = host.substr(dot);
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    while (stem.size() > base + 1 && stem.back() >= '0' && stem.back() <= '9') stem.pop_back();
    for (int k = n; k < n + 1000; k++) {
        std::string name = stem + inttostr(k) + ext;
        if (access(name.c_str(), F_OK) != 0) return name;
    }
    return "";
}

// Puts a new image into the drive for disk n, formatted at the size of the
// disk it holds now (1.44M when that is no floppy's); false after telling
// why when it cannot.
static bool newimage(char drive, int n)
{
    DriveInfo info;
    DiskImageState st;
    dosdriveinfo(drive, info);
    dosimagestate(drive - 'A', st);
    std::string name = nextimagename(info.Host, n);
    if (name.empty()) {
        tell("No free name for a new disk image beside " + info.Host);
        return false;
    }
    DriveInfo made = info;
    made.Host = name;
    made.Mapped = true;
    made.Unformatted = false;
    dosmapdrive(drive, made);
    // unlike the other disks of the set, also those made in the same second
    uint32_t serial = uint32_t(std::time(nullptr)) * 2654435761u ^ uint32_t(n) * 0x01000193u;
    int r = dosformatimage(drive - 'A', st.Kb ? st.Kb : 1440, DOSFORMAT_UNCONDITIONAL, "", serial);
    if (r != DOSE_OK) {
        dosmapdrive(drive, info);   // the disk before stays in
        unlink(name.c_str());       // a half-made image (the name was free before)
        tell("Cannot make the disk image " + name,
             r == DOSE_WRITEPROTECT ? "Disk is write protected" : "DOS error " + inttostr(r));
        return false;
    }
    return true;
}

// Asks for disk n; false when the user cancels.  The disk is ready and
// writable when it returns true.  A drive holding a disk image can take a
// new one instead, made beside it: the way to the next disk of a set.
static bool nextdisk(char drive, int n)
{
    for (;;) {
        DriveInfo info;
        bool image = dosdriveinfo(drive, info) && info.Image && !info.Host.empty();
        Lines[0] = "Insert " + (n == 1 ? std::string("the first disk") : "disk " + inttostr(n)) + " in drive " +
                   std::string(1, drive) + ":";
        Lines[1] = "Ok";
        Lines[2] = image ? "New disk image" : "Cancel";
        Lines[3] = "Cancel";
        int c = menu(image ? 3 : 2);
        if (c == 2 && image) {
            if (!newimage(drive, n)) continue;
        } else if (c != 1) {
            return false;
        }
        if (!floppycheck(drive)) return false;
        if (writeprotected(drive)) {
            tell("Disk is write protected", "Insert another disk");
            continue;
        }
        return true;
    }
}

void tofloppy(int slot, const std::vector<std::string> &dirs)
{
    (void)slot;
    std::vector<FloppyFile> files;
    for (const std::string &d : dirs) {
        std::string base = dropbackslash(d);
        std::string name = base.size() > 3 ? base.substr(base.rfind('\\') + 1) + "\\" : "";
        gather(d, name, files, 0);
    }
    if (files.empty()) {
        tell("There are no files to copy in " + (dirs.size() == 1 ? dropbackslash(dirs[0]) : "the tagged directories"));
        return;
    }
    char drive = pickfloppy();
    if (drive == ' ') return;

    std::vector<std::string> skipped, failed;
    int64_t copiedfiles = 0, copiedbytes = 0;
    int disk = 0;
    bool stopped = false;
    while (!files.empty() && !stopped) {
        if (!nextdisk(drive, ++disk)) {
            disk--;
            stopped = true;
            break;
        }
        int number = drive - 'A' + 1;
        int64_t capacity = dosdisksize(number), free = dosdiskfree(number);
        // A file bigger than a whole disk never fits: File - Split serves.
        for (size_t i = files.size(); i-- > 0;)
            if (capacity >= 0 && files[i].Size > capacity) {
                skipped.push_back(files[i].From + " (" + groupdigits(files[i].Size) + " bytes)");
                files.erase(files.begin() + (long)i);
            }
        if (files.empty()) break;
        std::vector<int64_t> sizes;
        for (const FloppyFile &f : files) sizes.push_back(f.Size);
        std::vector<size_t> plan = fillplan(sizes, free < 0 ? 0 : free, 512);
        if (plan.empty()) {
            tell("Disk " + inttostr(disk) + " in drive " + std::string(1, drive) + ": has " + groupdigits(free < 0 ? 0 : free) +
                     " bytes free,",
                 "too few for any file left: insert an empty or formatted disk");
            disk--;
            continue;
        }
        showworking();
        std::vector<bool> done(files.size(), false);
        for (size_t i : plan) {
            std::string target = std::string(1, drive) + ":\\" + files[i].To;
            int r = makedirsfor(drive, files[i].To);
            if (r == DOSE_OK) {
                int answer = confirmoverwrite(target);
                if (answer < 0) {
                    stopped = true;
                    break;
                }
                if (answer == 0) {
                    done[i] = true;
                    continue;
                }
                r = doscopyfile(files[i].From.c_str(), target.c_str(), 0);
            }
            if (r == DOSE_DISKFULL) break;   // the rest waits for the next disk
            done[i] = true;
            if (r == DOSE_OK) {
                copiedfiles++;
                copiedbytes += files[i].Size;
            } else {
                failed.push_back(files[i].From + " (DOS error " + inttostr(r) + ")");
            }
        }
        hideworking();
        std::vector<FloppyFile> left;
        for (size_t i = 0; i < files.size(); i++)
            if (!done[i]) left.push_back(files[i]);
        if (left.size() == files.size() && !stopped) {
            tell("Nothing more fits on disk " + inttostr(disk), "insert an empty or formatted disk");
            disk--;
        }
        files = left;
    }

    int n = 0;
    Lines[0] = groupdigits(copiedfiles) + (copiedfiles == 1 ? " file, " : " files, ") + groupdigits(copiedbytes) +
               " bytes copied to " + inttostr(disk < 0 ? 0 : disk) + (disk == 1 ? " disk" : " disks");
    if (!files.empty()) Lines[++n] = groupdigits((int64_t)files.size()) + " files were not copied: cancelled";
    for (const std::string &s : skipped)
        if (n < LINES - 3) Lines[++n] = "Bigger than a disk: " + s;
    for (const std::string &f : failed)
        if (n < LINES - 3) Lines[++n] = "Failed: " + f;
    message(n);
    // The other window may show the floppy.
    beginredraw();
    for (int s = 1; s <= 2; s++)
        if (upcase(slotdir(s).substr(0, 1))[0] == drive && fileswinshown(s)) drawfilewin(s);
    endredraw();
}

void floppydirmode(int slot, const std::string &dir) { tofloppy(slot, {dir}); }
