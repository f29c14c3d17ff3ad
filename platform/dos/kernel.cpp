// The drive table, the current drive and the current directory of each
// drive.  They live in the shared block so they outlive every program; a
// program without a machine lays them out from VENTRIX_DRIVES.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel.h"
#include "pc.h"

// Turns drive list text into the table of 26 drives and back, and answers whether a drive exists,
// has a disk and can be written. The state is reached through doskernel, which lays it out on
// first use when the magic number is missing. Parsing fills whole entries, dosmapdrive replaces
// one while programs run, and dossetlabel goes through dosmapdrive for folder drives. Either way
// Generation moves on, so a reader can tell the table changed. Questions about a drive that is an
// image file are passed on to the img functions.
static void copyfield(char *dst, size_t size, const std::string &src)
{
    // Longer text is cut without notice, so a 12 byte label keeps 11 characters. size must be at
    // least 1, or size - 1 wraps around.
    size_t n = src.size() < size - 1 ? src.size() : size - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

// The first comma field is the host path, the others are options in any order and case:
// "/srv/d,ro,label=work" gives that Host, ReadOnly 1 and Label "WORK". letter must be upper case
// already. On failure d has been cleared and its Mapped is still 0.
bool dosparsedrive(KernelDrive &d, char letter, const std::string &text, std::string &error)
{
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.CurDir, "\\");
    d.Floppy = letter == 'A' || letter == 'B';
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        fields.push_back(trim(text.substr(start, comma == std::string::npos ? std::string::npos
                                                                          : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::string host = fields[0];
    for (size_t i = 1; i < fields.size(); i++) {
        std::string f = fields[i];
        // Without a "=" find gives npos and the whole field is the key. A bare "label" or "cwd"
        // therefore falls through to the unknown option error, while an empty field is skipped.
        std::string key = upcase(f.substr(0, f.find('=')));
        if (key == "RO") d.ReadOnly = 1;
        else if (key == "FLOPPY") d.Floppy = 1;
        else if (key == "UNFORMATTED") d.Unformatted = 1;
        else if (key == "IMAGE") d.Image = 1;
        else if (key == "LABEL" && f.find('=') != std::string::npos) {
            std::string label = upcase(trim(f.substr(f.find('=') + 1)));
            if (label.size() > 11) label.resize(11);
            copyfield(d.Label, sizeof d.Label, label);
        } else if (key == "CWD" && f.find('=') != std::string::npos) {
            std::string dir = upcase(trim(f.substr(f.find('=') + 1)));
            // CurDir must start at the root, so "DOS\TEMP" becomes "\DOS\TEMP" and an empty value
            // "\". The empty test has to come first, before dir[0] is looked at.
            if (dir.empty() || dir[0] != '\\') dir = "\\" + dir;
            copyfield(d.CurDir, sizeof d.CurDir, dir);
        } else if (!f.empty()) {
            error = std::string("drive ") + letter + ": unknown option \"" + f + "\"";
            return false;
        }
    }
    // Tested before copyfield, which would cut the path and leave it naming some other folder.
    // 1023 characters still fit with the closing 0.
    if (host.size() >= DOSK_HOSTMAX) {
        error = std::string("drive ") + letter + ": folder name too long";
        return false;
    }
    // Only a floppy may have no host: "A=" is a drive with no disk in it.
    if (host.empty() && !d.Floppy) {
        error = std::string("drive ") + letter + ": no folder given";
        return false;
    }
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    if (dosimagename(host)) d.Image = 1;
    copyfield(d.Host, sizeof d.Host, host);
    d.Mapped = 1;
    d.Changed = d.Floppy && !host.empty();
    return true;
}

// Entries take effect one by one, so a bad one ends the work with the earlier ones already in the
// table and Generation not moved. list must not be null.
bool dosparsedrives(DosKernelState *k, const char *list, std::string &error)
{
    bool first = true;
    std::string s = list;
    size_t start = 0;
    while (start <= s.size()) {
        size_t semi = s.find(';', start);
        std::string item = trim(s.substr(start, semi == std::string::npos ? std::string::npos
                                                                          : semi - start));
        // One past the end stops the loop after the last item. A trailing ";" only yields an empty
        // item, which is skipped.
        start = semi == std::string::npos ? s.size() + 1 : semi + 1;
        if (item.empty()) continue;
        if (item.size() < 2 || !std::isalpha(static_cast<unsigned char>(item[0])) || item[1] != '=') {
            error = "bad drive entry \"" + item + "\" (want X=PATH[,ro][,floppy][,label=NAME])";
            return false;
        }
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
        // Parsed into a local first, so a malformed entry leaves the drive's old record alone. A
        // letter given twice ends up with its last entry.
        KernelDrive d;
        if (!dosparsedrive(d, letter, item.substr(2), error)) return false;
        k->Drives[letter - 'A'] = d;
        if (first) k->CurDrive = static_cast<uint32_t>(letter - 'A');
        first = false;
    }
    k->Generation++;
    return true;
}

std::string dosdriveslist()
{
    DosKernelState *k = doskernel();
    std::string list;
    for (int i = 0; i < 26; i++) {
        // Starts at the current drive and wraps: with CurDrive 2 the order is C to Z, then A and
        // B. dosparsedrives makes the first entry current, so the order carries the current drive.
        int n = (i + static_cast<int>(k->CurDrive)) % 26;
        const KernelDrive &d = k->Drives[n];
        if (!d.Mapped) continue;
        if (!list.empty()) list += ';';
        list += static_cast<char>('A' + n);
        list += '=';
        list += d.Host;
        if (d.ReadOnly) list += ",ro";
        if (d.Floppy) list += ",floppy";
        if (d.Unformatted) list += ",unformatted";
        if (d.Image) list += ",image";
        if (d.Label[0]) list += std::string(",label=") + d.Label;
        if (std::strcmp(d.CurDir, "\\") != 0) list += std::string(",cwd=") + d.CurDir;
    }
    return list;
}

// A kernel nobody has booted: drives from VENTRIX_DRIVES, or the working
// folder as C: so a program started from a Linux shell still has a disk.
static void standalonekernel(DosKernelState *k)
{
    std::memset(k, 0, sizeof *k);
    for (int i = 0; i < 26; i++) std::strcpy(k->Drives[i].CurDir, "\\");
    // Mapped without a host, so A and B answer "not ready" rather than "invalid drive" until a
    // disk is given.
    for (int i = 0; i < 2; i++) k->Drives[i].Floppy = 1, k->Drives[i].Mapped = 1;
    k->CurDrive = 2;
    const char *list = std::getenv("VENTRIX_DRIVES");
    std::string error;
    if (list && *list) {
        if (!dosparsedrives(k, list, error))
            std::fprintf(stderr, "VENTRIX_DRIVES: %s\n", error.c_str());
    } else {
        char cwd[DOSK_HOSTMAX];
        if (getcwd(cwd, sizeof cwd)) {
            KernelDrive &c = k->Drives[2];
            dosparsedrive(c, 'C', cwd, error);
        }
    }
    // where a program without a machine keeps what the machine folder holds
    // (the aliases folders gave), so several such programs agree
    if (const char *m = std::getenv("VENTRIX_MACHINEDIR")) copyfield(k->MachineDir, sizeof k->MachineDir, m);
    // Set last, after the memset cleared it. Nothing called before this point may use doskernel,
    // which would find no magic and start the layout over.
    k->Magic = DOSK_MAGIC;
}

DosKernelState *doskernel()
{
    auto *k = reinterpret_cast<DosKernelState *>(pcshared()->DosKernel);
    if (k->Magic != DOSK_MAGIC) standalonekernel(k);
    return k;
}

// The steady clock does not jump when the system time is set, but its values only mean something
// compared with each other.
int64_t dosnowms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The order decides the answer: an unmapped letter is an invalid drive, while a mapped one with no
// host or an unformatted disk is not ready. Only then is an image asked for its own state.
int dosdriveready(int drive)
{
    if (drive < 0 || drive >= 26) return DOSE_INVALIDDRIVE;
    const KernelDrive &d = doskernel()->Drives[drive];
    if (!d.Mapped) return DOSE_INVALIDDRIVE;
    if (!d.Host[0] || d.Unformatted) return DOSE_NOTREADY;
    if (d.Image) return imgready(drive);
    // a fixed drive's folder that went away shows up as a missing path; only
    // a floppy is asked every time, since "not ready" is its answer
    if (!d.Floppy) return DOSE_OK;
    struct stat st;
    if (stat(d.Host, &st) != 0 || !S_ISDIR(st.st_mode))
        return DOSE_NOTREADY;
    return DOSE_OK;
}

// A drive that is not ready reports that first; write protection is looked at only afterwards.
int doswritable(int drive)
{
    int r = dosdriveready(drive);
    if (r) return r;
    if (doskernel()->Drives[drive].Image) return imgwritable(drive);
    return doskernel()->Drives[drive].ReadOnly ? DOSE_WRITEPROTECT : DOSE_OK;
}

int dosgetdrive() { return static_cast<int>(doskernel()->CurDrive); }

// A bad or unmapped letter is ignored without an error, so a caller that must know reads
// dosgetdrive back.
void dossetdrive(int drive)
{
    if (drive < 0 || drive >= 26) return;
    DosKernelState *k = doskernel();
    if (k->Drives[drive].Mapped) k->CurDrive = static_cast<uint32_t>(drive);
}

int doslastdrive() { return 26; }

// System-wide switches, as DOS keeps them for every program.
bool dosgetbreak() { return doskernel()->BreakOn != 0; }
void dossetbreak(bool on) { doskernel()->BreakOn = on; }
bool dosgetverify() { return doskernel()->VerifyOn != 0; }
void dossetverify(bool on) { doskernel()->VerifyOn = on; }

// The result tells whether a rate was ever set; the defaults are filled in either way.
bool dosgettypematic(int &rate, int &delay)
{
    DosKernelState *k = doskernel();
    rate = k->KeyRate ? k->KeyRate : 20;
    delay = k->KeyDelay ? k->KeyDelay : 2;
    return k->KeyRate != 0;
}

// Out of range values change nothing. Since 0 is refused, a stored 0 can keep meaning "not set".
bool dossettypematic(int rate, int delay)
{
    if (rate < 1 || rate > 32 || delay < 1 || delay > 4) return false;
    DosKernelState *k = doskernel();
    k->KeyRate = uint8_t(rate);
    k->KeyDelay = uint8_t(delay);
    return true;
}

// Here 0 means the current drive and 1 is A, unlike the other calls, where 0 is A: drive 3 gives
// "C:\" at the root. Readiness is not checked, so a floppy drive without a disk answers too.
int dosgetdir(int drive, std::string &dir)
{
    DosKernelState *k = doskernel();
    int n = drive == 0 ? static_cast<int>(k->CurDrive) : drive - 1;
    if (n < 0 || n >= 26 || !k->Drives[n].Mapped) return DOSE_INVALIDDRIVE;
    dir = std::string(1, static_cast<char>('A' + n)) + ":" + k->Drives[n].CurDir;
    return DOSE_OK;
}

// The result and info.Mapped differ for a floppy drive without a disk: the letter exists, so the
// result is true, but info.Mapped is false because there is no host.
bool dosdriveinfo(char letter, DriveInfo &info)
{
    int n = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    info = DriveInfo{};
    if (n < 0 || n >= 26) return false;
    const KernelDrive &d = doskernel()->Drives[n];
    info.Mapped = d.Mapped && d.Host[0];
    info.ReadOnly = d.ReadOnly;
    info.Floppy = d.Floppy;
    info.Unformatted = d.Unformatted;
    info.Image = d.Image;
    info.Host = d.Host;
    info.Label = d.Label;
    return d.Mapped;
}

// Replaces the whole entry. An empty Host removes a fixed drive's letter, but leaves a floppy
// drive in place with no disk.
bool dosmapdrive(char letter, const DriveInfo &info)
{
    int n = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (n < 0 || n >= 26 || info.Host.size() >= DOSK_HOSTMAX) return false;
    DosKernelState *k = doskernel();
    KernelDrive &d = k->Drives[n];
    bool floppy = info.Floppy || n < 2;
    if (info.Host.empty() && !floppy) {
        std::memset(&d, 0, sizeof d);   // the letter goes away
        std::strcpy(d.CurDir, "\\");
    } else {
        // Compared before the memset below wipes the old host; cur is saved for the same reason.
        // With the same host and format state, as when only the label changes, the current
        // directory survives; a different disk starts at the root.
        bool changed = info.Host != d.Host || info.Unformatted != (d.Unformatted != 0);
        // a folder is never an image, whatever the caller's record says
        struct stat st;
        bool folder = stat(info.Host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        bool image = !folder && (info.Image || dosimagename(info.Host));
        std::string cur = d.CurDir;
        std::memset(&d, 0, sizeof d);
        d.Mapped = 1;
        d.ReadOnly = info.ReadOnly;
        d.Floppy = floppy;
        d.Unformatted = info.Unformatted;
        d.Image = image && !info.Host.empty();
        d.Changed = floppy && changed && !info.Host.empty();
        copyfield(d.Host, sizeof d.Host, info.Host);
        copyfield(d.Label, sizeof d.Label, upcase(info.Label));
        copyfield(d.CurDir, sizeof d.CurDir, changed ? std::string("\\") : cur);
    }
    k->Generation++;
    // Cached folder tables and this drive's open image may still describe the old mapping.
    dosforgetall();
    imgforget(n);
    return true;
}

// An image's label is read from the image itself, not from the table, and is empty when the image
// is not ready.
std::string dosvolumelabel(char letter)
{
    DriveInfo info;
    if (!dosdriveinfo(letter, info)) return "";
    int n = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (info.Image) return imgready(n) == DOSE_OK ? imglabel(n) : "";
    return info.Label;
}

bool dosvolumeserial(char letter, uint32_t &serial)
{
    DriveInfo info;
    if (!dosdriveinfo(letter, info) || !info.Image) return false;
    return imgserial(std::toupper(static_cast<unsigned char>(letter)) - 'A', serial);
}

// 0x1234ABCD gives "1234-ABCD"; leading zeros are kept.
std::string dosserialtext(uint32_t serial)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X-%04X", unsigned(serial >> 16), unsigned(serial & 0xFFFF));
    return buf;
}

// False also when there is no disk at all. The table's flag is enough for any drive; an image
// without it is asked for its state.
bool dosdiskunformatted(char letter)
{
    DriveInfo info;
    if (!dosdriveinfo(letter, info) || !info.Mapped || info.Host.empty()) return false;
    if (info.Unformatted) return true;
    return info.Image && imgstate(std::toupper(static_cast<unsigned char>(letter)) - 'A') == 2;
}

// A folder drive's label lives only in the drive table, so the record is read, changed and mapped
// again with the same host. An image takes the label itself, and imgsetlabel is called without the
// doswritable test.
int dossetlabel(char letter, const std::string &label)
{
    int n = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    DriveInfo info;
    if (!dosdriveinfo(letter, info)) return DOSE_INVALIDDRIVE;
    int r = dosdriveready(n);
    if (r) return r;
    if (info.Image) return imgsetlabel(n, label);
    if ((r = doswritable(n))) return r;
    info.Label = upcase(label);
    dosmapdrive(letter, info);
    return DOSE_OK;
}

// What exists is judged by its kind alone: a regular file counts under any name, and a folder
// called "x.img" does not. The ending decides only when stat fails, in any case of letters.
bool dosimagename(const std::string &host)
{
    struct stat st;
    if (host.empty()) return false;
    if (stat(host.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    std::string ext = host.size() > 4 ? lowcase(host.substr(host.size() - 4)) : "";
    return ext == ".img" || ext == ".ima";
}
