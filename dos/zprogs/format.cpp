// FORMAT drive: [/V[:label]] [/Q] [/U] [/F:size] [/S] [/B] [/C]
// Formats a floppy drive.  A disk image gets a real FAT12 format of the
// size asked for (or of its own size): /U writes the whole disk and keeps
// nothing, /Q and the default (safe) format keep the data area and, when
// the old disk had the same format, a copy of its system area for
// UNFORMAT.  A folder floppy is emptied after the usual questions (links
// removed as links, never what they point to).  A fixed drive is refused,
// since it is a folder of the user's.
#include <cstdlib>
#include <sys/stat.h>

#include "dos.h"
#include "doscommon.h"
#include "pc.h"
#include "zprogs.h"

struct FloppySize {
    int Kb;                // the /F: value
    const char *Name;      // as FORMAT names it
    int64_t Bytes;         // total disk space once formatted
    int Unit;              // bytes in each allocation unit
};

static const FloppySize Sizes[] = {
    {160, "160K", 162304, 512},     {180, "180K", 181248, 512},
    {320, "320K", 322560, 1024},    {360, "360K", 362496, 1024},
    {720, "720K", 730112, 1024},    {1200, "1.2M", 1213952, 512},
    {1440, "1.44M", 1457664, 512},  {2880, "2.88M", 2915328, 1024},
};

// "/F:1440", "/F:1.44", "/F:1.44M", "/F:360K" ...; nullptr when unknown.
static const FloppySize *findsize(std::string v)
{
    v = upcase(v);
    if (!v.empty() && (v.back() == 'K' || v.back() == 'M' || v.back() == 'B')) {
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "KB") == 0) v.resize(v.size() - 2);
        else if (v.back() != 'B') v.pop_back();
    }
    for (const FloppySize &s : Sizes) {
        std::string name = upcase(s.Name);
        name.pop_back();
        if (v == std::to_string(s.Kb) || v == name) return &s;
    }
    return nullptr;
}

static int terminated(const std::string &why)
{
    sayline(why);
    sayline("Format terminated.");
    return 4;
}

static std::string serialnumber() { return dosserialtext(uint32_t(pcclockms() / 10)); }

// The label of /V:label (its length checked before anything was done), or
// asked for until the answer fits.
static bool labelgiven(const Words &w, std::string &label)
{
    bool given = false;
    for (const std::string &x : w)
        if (upcase(x).rfind("/V:", 0) == 0) {
            label = x.substr(3);
            given = true;
        }
    return given;
}

static std::string asklabel(const Words &w)
{
    std::string label;
    if (labelgiven(w, label)) return label;
    for (;;) {
        say("\nVolume label (11 characters, ENTER for none)? ");
        if (!readanswerline(label)) label.clear();
        if (!isconsole(0)) say("\n");
        if (!labeltoolong(label)) return label;
        sayline(LabelTooLong);
    }
}

static void summary(int64_t total, int64_t system, int64_t avail, int unit, const std::string &serial)
{
    sayline("");
    sayline(padleft(commas(total), 15) + " bytes total disk space");
    if (system) sayline(padleft(commas(system), 15) + " bytes used by system");
    if (total - system - avail > 0) sayline(padleft(commas(total - system - avail), 15) + " bytes used by UNFORMAT information");
    sayline(padleft(commas(avail), 15) + " bytes available on disk");
    sayline("");
    sayline(padleft(commas(unit), 15) + " bytes in each allocation unit.");
    sayline(padleft(commas(avail / unit), 15) + " allocation units available on disk.");
    sayline("");
    sayline("Volume Serial Number is " + serial);
    sayline("");
}

static int formatimage(char letter, const FloppySize &asked, bool sizegiven, const Words &w, bool &again);

static std::string uplabel(std::string label)
{
    label = upcase(label);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label;
}

// One disk: the folder emptied, the system copied when asked; false after a
// message when it could not be done.
static int formatone(char letter, const FloppySize &size, bool sizegiven, const Words &w, bool &again)
{
    again = false;
    int drive = letter - 'A' + 1;
    sayline("Insert new diskette for drive " + std::string(1, letter) + ":");
    say("and press ENTER when ready...");
    std::string answer;
    if (!readanswerline(answer)) return terminated("\nNo answer: nothing was formatted.");
    if (!isconsole(0)) say("\n");
    sayline("");

    DriveInfo info;
    dosdriveinfo(letter, info);
    if (info.Image) return formatimage(letter, size, sizegiven, w, again);
    struct stat st;
    if (!info.Mapped || info.Host.empty() || stat(info.Host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        (!info.Unformatted && dosdisksize(drive) < 0))
        return terminated(doserrortext(DOSE_NOTREADY, letter));
    if (info.ReadOnly) return terminated("Write protect error");

    bool quick = hasswitch(w, "/Q");
    if (!hasswitch(w, "/U") && !info.Unformatted) sayline("Checking existing disk format.");
    sayline(std::string(quick ? "QuickFormatting " : "Formatting ") + size.Name);
    // an unformatted disk is readable only once it carries a format
    bool wasunformatted = info.Unformatted;
    info.Unformatted = false;
    if (wasunformatted) dosmapdrive(letter, info);
    std::string root = std::string(1, letter) + ":\\";
    int rc = emptydir(root);
    if (rc != DOSE_OK) return terminated(doserrortext(rc, letter));
    sayline("Format complete.");

    int64_t system = 0;
    if (hasswitch(w, "/S")) {
        int64_t bytes = 0;
        if ((rc = transfersystem(letter, &bytes)) != DOSE_OK) return terminated(systemerror(rc, letter));
        system = (bytes + size.Unit - 1) / size.Unit * size.Unit;
        sayline("System transferred");
    }

    info.Label = uplabel(asklabel(w));
    dosmapdrive(letter, info);

    int64_t avail = size.Bytes - system;
    summary(size.Bytes, system, avail, size.Unit, serialnumber());
    again = askline("Format another (Y/N)?", "YN") == 'Y';
    return 0;
}

// A disk image: a FAT12 volume of the size asked for (or of the image's
// own size when it has a floppy's), its label, the system when asked.
static int formatimage(char letter, const FloppySize &asked, bool sizegiven, const Words &w, bool &again)
{
    int drive = letter - 'A';
    DiskImageState st;
    // a drive named after an image that is not there yet gets it, formatted
    if (dosimagestate(drive, st) != DOSE_OK && !st.Missing)
        return terminated(doserrortext(DOSE_NOTREADY, letter));
    if (!st.Writable) return terminated("Write protect error");
    const FloppySize *size = &asked;
    if (!sizegiven && st.Kb)
        for (const FloppySize &s : Sizes)
            if (s.Kb == st.Kb) size = &s;
    bool quick = hasswitch(w, "/Q"), unconditional = hasswitch(w, "/U");
    bool keeps = !unconditional && st.Formatted;
    if (!unconditional && st.Formatted) sayline("Checking existing disk format.");
    if (keeps && (!st.Kb || st.Kb != size->Kb)) {
        // another size cannot keep the old data: the whole disk is written,
        // and that is the user's call, not ours
        sayline("Existing format differs from that specified.");
        sayline("This disk cannot be unformatted.");
        if (askline("Proceed with Format (Y/N)?", "YN") != 'Y') {
            sayline("Format terminated.");
            return 4;
        }
        keeps = false;
    } else if (keeps) {
        sayline("Saving UNFORMAT information.");
    }
    sayline(std::string(quick && keeps ? "QuickFormatting " : "Formatting ") + size->Name);
    uint32_t serial = uint32_t(pcclockms() / 10);
    bool mirrored = false;
    int rc = dosformatimage(drive, size->Kb, keeps ? 0 : DOSFORMAT_UNCONDITIONAL, "", serial, &mirrored);
    if (rc != DOSE_OK) return terminated(doserrortext(rc, letter));
    // the drive holds a new disk now
    DriveInfo info;
    dosdriveinfo(letter, info);
    if (info.Unformatted) {
        info.Unformatted = false;
        dosmapdrive(letter, info);
    }
    sayline("Format complete.");

    int64_t system = 0;
    if (hasswitch(w, "/S")) {
        if ((rc = transfersystem(letter, &system)) != DOSE_OK) return terminated(systemerror(rc, letter));
        system = (system + size->Unit - 1) / size->Unit * size->Unit;
        sayline("System transferred");
    }
    std::string label = uplabel(asklabel(w));
    if (!label.empty() && (rc = dossetlabel(letter, label)) != DOSE_OK) sayline(doserrortext(rc, letter));

    int64_t total = dosdisksize(drive + 1);
    int64_t avail = dosdiskfree(drive + 1);
    summary(total, system, avail, size->Unit, dosserialtext(serial));
    again = askline("Format another (Y/N)?", "YN") == 'Y';
    return 0;
}

int progformat(const Words &w)
{
    if (!checkswitches(w, {"/V", "/V:", "/Q", "/U", "/F:", "/S", "/B", "/C", "/T:", "/N:", "/1", "/4", "/8"}))
        return 4;
    Words args = plainwords(w);
    if (args.empty()) {
        sayline("Required parameter missing");
        return 4;
    }
    if (args.size() > 1) {
        sayline("Too many parameters - " + args[1]);
        return 4;
    }
    std::string d = upcase(args[0]);
    DriveInfo info;
    if (d.size() != 2 || d[1] != ':' || d[0] < 'A' || d[0] > 'Z' || !dosdriveinfo(d[0], info) ||
        (!info.Mapped && !info.Floppy)) {
        sayline("Invalid drive specification");
        return 4;
    }
    char letter = d[0];
    // said before the disk is asked for: a label cut short would name it wrong
    std::string label;
    if (labelgiven(w, label) && labeltoolong(label)) {
        sayline(LabelTooLong);
        return 4;
    }
    if (!info.Floppy) {
        sayline("Drive " + d + " is a fixed disk, a folder of the host: FORMAT only formats floppy drives.");
        return 4;
    }
    const FloppySize *size = &Sizes[6];
    std::string f = switchvalue(w, "/F:");
    if (!f.empty() && !(size = findsize(f))) {
        sayline("Invalid parameter - /F:" + f);
        return 4;
    }
    for (bool again = true; again;) {
        int rc = formatone(letter, *size, !f.empty(), w, again);
        if (rc != 0) return rc;
    }
    return 0;
}

// What "/?" prints.
const char FormatHelp[] =
    "Formats a floppy disk.\n"
    "\n"
    "FORMAT drive: [/V[:label]] [/Q] [/U] [/F:size] [/S]\n"
    "\n"
    "  /V:label   The volume label (at most 11 characters); without it FORMAT\n"
    "             asks for one.\n"
    "  /Q         Formats quickly.\n"
    "  /U         Formats without first checking the disk's old format.\n"
    "  /F:size    The size of the disk: 160, 180, 320, 360, 720, 1.2, 1.44 or\n"
    "             2.88 (K or M may follow); 1.44 MB when none is given.\n"
    "  /S         Copies the command interpreter onto the disk.\n"
    "\n"
    "Everything on the disk is removed after the questions.  FORMAT formats\n"
    "only floppy drives: a fixed drive is a folder of the host and is refused.\n"
    "/B, /C, /T:, /N:, /1, /4 and /8 are accepted and choose nothing here.\n";
