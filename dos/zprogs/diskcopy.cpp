// DISKCOPY [drive1: [drive2:]] [/1] [/V] [/M]
// DISKCOMP [drive1: [drive2:]] [/1] [/8]
// Copy and compare whole disks: the images of two image drives, or of one
// drive whose image is changed between the source and the target (the
// machine's insert).  A target drive whose image file does not exist yet
// gets it.  Folder drives have no disk to copy: the program says to use
// XCOPY there.
#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

const char DiskcopyHelp[] =
    "Copies the contents of one floppy disk to another.\n\n"
    "DISKCOPY [drive1: [drive2:]] [/1] [/V] [/M]\n\n"
    "  /1   Copies only the first side of the disk.\n"
    "  /V   Verifies that the information is copied correctly.\n"
    "  /M   Copies through memory only.\n\n"
    "The two floppy disks must be the same type.\n"
    "You may specify the same drive for drive1 and drive2.\n";

const char DiskcompHelp[] =
    "Compares the contents of two floppy disks.\n\n"
    "DISKCOMP [drive1: [drive2:]] [/1] [/8]\n\n"
    "  /1   Compares only the first side of the disks.\n"
    "  /8   Compares only the first eight sectors of each track.\n";

// The two drives of the command line (both the current one when none).
static bool twodrives(const Words &w, char &a, char &b)
{
    Words args = plainwords(w);
    a = b = static_cast<char>('A' + dosgetdrive());
    if (args.size() > 2) {
        sayline("Too many parameters - " + args[2]);
        return false;
    }
    for (size_t i = 0; i < args.size(); i++) {
        std::string d = upcase(args[i]);
        DriveInfo info;
        if (d.size() != 2 || d[1] != ':' || d[0] < 'A' || d[0] > 'Y' || !dosdriveinfo(d[0], info)) {
            sayline("Invalid drive specification");
            return false;
        }
        (i == 0 ? a : b) = d[0];
        if (args.size() == 1) b = d[0];
    }
    for (char c : {a, b}) {
        DriveInfo info;
        dosdriveinfo(c, info);
        if (!info.Image) {
            sayline("Drive " + std::string(1, c) + ": holds no disk image: copy or compare a folder's files "
                    "with XCOPY " + std::string(1, a) + ":\\ " + std::string(1, b) + ":\\ /S /E");
            return false;
        }
    }
    return true;
}

// Asks for the disk of one drive, or of two at once (one key for both, as
// two drives can be loaded together).
static bool waitfor(const std::string &what, char letter, const std::string &what2 = "", char letter2 = 0)
{
    sayline("");
    sayline("Insert " + what + " diskette in drive " + std::string(1, letter) + ":");
    sayline("");
    if (letter2) {
        sayline("Insert " + what2 + " diskette in drive " + std::string(1, letter2) + ":");
        sayline("");
    }
    say("Press ENTER to continue . . .");
    std::string answer;
    bool ok = readanswerline(answer);
    if (!isconsole(0)) say("\n");
    return ok;
}

static std::string geometrytext(uint64_t bytes)
{
    static const struct { int Kb, Tracks, Sectors, Sides; } G[] = {
        {160, 40, 8, 1}, {180, 40, 9, 1}, {320, 40, 8, 2}, {360, 40, 9, 2},
        {720, 80, 9, 2}, {1200, 80, 15, 2}, {1440, 80, 18, 2}, {2880, 80, 36, 2},
    };
    for (const auto &g : G)
        if (uint64_t(g.Kb) * 1024 == bytes)
            return std::to_string(g.Tracks) + " tracks\n" + std::to_string(g.Sectors) + " sectors per track, " +
                   std::to_string(g.Sides) + " side(s)";
    return std::to_string(bytes / 512) + " sectors";
}

// The target can take a copy of a disk of this many bytes: a disk of the
// same size, or no disk yet (a missing or empty image file, which the copy
// makes).  A disk of another type is never made over into the source's.
static bool sametype(char target, size_t bytes)
{
    DiskImageState st;
    if (dosimagestate(target - 'A', st) != DOSE_OK) return true;   // missing: written new, or its error told
    return st.Bytes == 0 || st.Bytes == bytes;
}

enum { COPIED, COPYFAILED, COPYSTOPPED };

static int refused()
{
    sayline("");
    sayline("Drive types or diskette types not compatible");
    return COPYFAILED;
}

// One copy, its error told.  Two drives are compared before the copy
// begins; one drive only once the target is in it.
static int copyonce(const Words &w, char a, char b)
{
    if (!(a == b ? waitfor("SOURCE", a) : waitfor("SOURCE", a, "TARGET", b))) return COPYSTOPPED;
    std::string bytes;
    int rc = dosreadimage(a - 'A', bytes);
    if (rc) {
        sayline(doserrortext(rc, a));
        return COPYFAILED;
    }
    if (a != b && !sametype(b, bytes.size())) return refused();
    sayline("");
    sayline("Copying " + geometrytext(bytes.size()));
    if (a == b && !waitfor("TARGET", b)) return COPYSTOPPED;
    if (a == b && !sametype(b, bytes.size())) return refused();
    rc = doswriteimage(b - 'A', bytes);
    if (rc == DOSE_OK && hasswitch(w, "/V")) {
        std::string back;
        if (dosreadimage(b - 'A', back) != DOSE_OK || back != bytes) rc = DOSE_VERIFYFAILED;
    }
    if (rc) {
        sayline(rc == DOSE_WRITEPROTECT ? "Write protect error\nTarget diskette may be unusable" : doserrortext(rc, b));
        return COPYFAILED;
    }
    return COPIED;
}

// DOS asks for another copy after every attempt, one that failed too; the
// exit code says whether any of them failed.
int progdiskcopy(const Words &w)
{
    if (!checkswitches(w, {"/1", "/V", "/M"})) return 4;
    char a, b;
    if (!twodrives(w, a, b)) return 4;
    int result = 0;
    for (bool again = true; again;) {
        int r = copyonce(w, a, b);
        if (r == COPYSTOPPED) return 2;
        if (r == COPYFAILED) {
            sayline("Copy process ended");
            result = 4;
        }
        sayline("");
        again = askline("Copy another diskette (Y/N)?", "YN") == 'Y';
    }
    return result;
}

int progdiskcomp(const Words &w)
{
    if (!checkswitches(w, {"/1", "/8"})) return 2;
    char a, b;
    if (!twodrives(w, a, b)) return 2;
    int result = 0;
    for (bool again = true; again;) {
        if (!(a == b ? waitfor("FIRST", a) : waitfor("FIRST", a, "SECOND", b))) return 2;
        std::string one, two;
        int rc = dosreadimage(a - 'A', one);
        if (rc == DOSE_OK) {
            sayline("");
            sayline("Comparing " + geometrytext(one.size()));
            if (a == b && !waitfor("SECOND", b)) return 2;
            rc = dosreadimage(b - 'A', two);
        }
        if (rc) {
            sayline(doserrortext(rc, rc == DOSE_OK ? a : b));
            sayline("Compare process ended");
            return 2;
        }
        sayline("");
        if (one.size() != two.size()) {
            sayline("Drive types or diskette types not compatible");
            result = 1;
        } else {
            // a difference is named by its side and track, once per track
            static const int Spt[][2] = {{160, 8}, {180, 9}, {320, 8}, {360, 9}, {720, 9}, {1200, 15},
                                         {1440, 18}, {2880, 36}};
            int spt = 18, sides = one.size() <= 184320 ? 1 : 2;
            for (const auto &g : Spt)
                if (size_t(g[0]) * 1024 == one.size()) spt = g[1];
            long last = -1;
            bool same = true;
            for (size_t off = 0; off < one.size(); off += 512) {
                if (one.compare(off, 512, two, off, 512) == 0) continue;
                same = false;
                long sector = long(off / 512), track = sector / (spt * sides), side = (sector / spt) % sides;
                if (track * 2 + side == last) continue;
                last = track * 2 + side;
                sayline("Compare error on side " + std::to_string(side) + ", track " + std::to_string(track));
            }
            if (same) sayline("Compare OK");
            else result = 1;
        }
        sayline("");
        again = askline("Compare another diskette (Y/N)?", "YN") == 'Y';
    }
    return result;
}
