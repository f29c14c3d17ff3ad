// BACKUP source destination-drive: [/S] [/M] [/A]
// Backs the files a source pattern names (with /S every directory below it
// too; with /M only those whose archive bit is set) up into a backup set
// on the destination: CONTROL.001 and BACKUP.001 (backupset.h), which
// RESTORE reads back byte for byte.  Each file backed up loses its archive
// bit, so BACKUP /M later takes only what changed since.  /A adds to the
// set already there instead of starting a new one.
#include <cstdio>

#include "backupset.h"
#include "dos.h"
#include "doscommon.h"
#include "pc.h"
#include "ztools.h"

const char BackupHelp[] =
    "Backs up one or more files from one disk to another.\n"
    "\n"
    "BACKUP source destination-drive: [/S] [/M] [/A]\n"
    "\n"
    "  source             Specifies the file(s), drive, or directory to back up.\n"
    "  destination-drive: Specifies the drive (or directory) to save backup\n"
    "                     copies onto.\n"
    "  /S                 Backs up contents of subdirectories.\n"
    "  /M                 Backs up only files that have changed since the last\n"
    "                     backup.\n"
    "  /A                 Adds backup files to an existing backup set.\n";

static void put8(std::string &s, uint8_t v) { s += char(v); }
static void put32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; i++) s += char((v >> (8 * i)) & 0xFF);
}
static uint32_t get32(const std::string &s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | uint8_t(s[at + size_t(i)]);
    return v;
}

std::string controlname(const std::string &dir) { return joinpath(dir, "CONTROL.001"); }
std::string dataname(const std::string &dir) { return joinpath(dir, "BACKUP.001"); }

std::string controlheader(uint32_t time)
{
    std::string s(BackupMagic, 8);
    put32(s, time);
    return s;
}

std::string controlrecord(const BackupRecord &r)
{
    std::string s;
    put8(s, uint8_t(r.Path.size()));
    s += r.Path;
    put8(s, r.Attr);
    put32(s, r.Time);
    put32(s, r.Size);
    put32(s, r.Offset);
    return s;
}

bool parsecontrol(const std::string &bytes, BackupSet &set)
{
    if (bytes.size() < 12 || bytes.compare(0, 8, BackupMagic, 8) != 0) return false;
    set.Time = get32(bytes, 8);
    set.Files.clear();
    size_t p = 12;
    while (p < bytes.size()) {
        size_t n = uint8_t(bytes[p]);
        if (n == 0 || p + 1 + n + 13 > bytes.size()) return false;
        BackupRecord r;
        r.Path = bytes.substr(p + 1, n);
        p += 1 + n;
        r.Attr = uint8_t(bytes[p]);
        r.Time = get32(bytes, p + 1);
        r.Size = get32(bytes, p + 5);
        r.Offset = get32(bytes, p + 9);
        p += 13;
        set.Files.push_back(r);
    }
    return true;
}

uint32_t packednow()
{
    PcDate d;
    PcTime t;
    pcsplittime(pcclockms(), d, t);
    uint32_t date = uint32_t((d.Year - 1980) << 9 | d.Month << 5 | d.Day);
    uint32_t time = uint32_t(t.Hour << 11 | t.Minute << 5 | t.Second / 2);
    return date << 16 | time;
}

// Appends a file's bytes to the open data file; false on a read or write error.
static int copyinto(DosFile &out, const std::string &path, uint32_t &written)
{
    DosFile in;
    int rc = dosopen(in, path.c_str(), OPEN_READ);
    if (rc != DOSE_OK) return rc;
    static char buf[65536];
    uint32_t got = 0;
    written = 0;
    while ((rc = dosread(in, buf, sizeof buf, &got)) == DOSE_OK && got > 0) {
        if ((rc = doswrite(out, buf, got)) != DOSE_OK) break;
        written += got;
    }
    if (rc == DOSE_READPASTEOF) rc = DOSE_OK;
    dosclose(in);
    return rc;
}

int progbackup(const Words &w)
{
    if (!checkswitches(w, {"/S", "/M", "/A"})) return 1;
    Words args = plainwords(w);
    if (args.size() < 2) {
        sayline(args.empty() ? "Source and destination required" : "Destination drive required");
        return 1;
    }
    if (args.size() > 2) {
        sayline("Too many parameters - " + args[2]);
        return 1;
    }
    std::string source = args[0], dest = args[1];
    if (dest.size() == 2 && dest[1] == ':') dest += "\\";
    if (!isdosdir(dest)) {
        sayline("Invalid drive specification");
        return 4;
    }
    std::string srcdir, srcname;
    splitpattern(source, srcdir, srcname);
    if (!isdosdir(srcdir.empty() ? "." : srcdir)) {
        sayline("Invalid path");
        return 4;
    }
    bool add = hasswitch(w, "/A"), changed = hasswitch(w, "/M");
    std::string control = controlname(dest), data = dataname(dest);
    BackupSet old;
    uint32_t offset = 0;
    if (add) {
        std::string bytes;
        if (readwhole(control, bytes) && parsecontrol(bytes, old)) {
            for (const BackupRecord &r : old.Files) offset = std::max(offset, r.Offset + r.Size);
        } else {
            add = false;   // nothing to add to: a new set
        }
    }
    std::string fullcontrol = fullof(control), fulldata = fullof(data);
    std::vector<std::pair<std::string, SearchRec>> files;
    walkfiles(source, FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE, hasswitch(w, "/S"),
              [&](const std::string &path, const SearchRec &s) {
                  if (s.Attr & FA_DIRECTORY) return;
                  std::string full = fullof(path);
                  if (full == fullcontrol || full == fulldata) return;   // the set never backs itself up
                  if (changed && !(s.Attr & FA_ARCHIVE)) return;
                  files.push_back({path, s});
              });
    if (files.empty()) {
        sayline("Warning! No files were found to back up");
        return 1;
    }
    // the data first, then the list that names it: a set cut short by a
    // full disk is never one whose list promises bytes it lacks
    DosFile out;
    int rc = add ? dosappend(out, data.c_str()) : doscreate(out, data.c_str());
    if (rc != DOSE_OK) {
        sayline(doserroron(rc, data));
        return 4;
    }
    if (add) {
        uint32_t size = 0;
        dosfilesize(out, &size);
        if (size != offset) {   // bytes past the last record (a cut-off run) are dropped
            dosclose(out);
            sayline("Last backup set is damaged: BACKUP.001 does not match CONTROL.001");
            return 4;
        }
    }
    sayline("");
    sayline("*** Backing up files to drive " + std::string(1, pathdrive(dest)) + ": ***");
    sayline("Diskette Number: 01");
    sayline("");
    std::string list = add ? "" : controlheader(packednow());
    std::vector<std::string> done;
    for (const auto &f : files) {
        std::string full = fullof(f.first);
        std::string path = full.substr(2);   // without the drive
        if (path.size() > 255) {
            sayline("Path too long, not backed up - " + full);
            continue;
        }
        sayline(path);
        uint32_t written = 0;
        rc = copyinto(out, f.first, written);
        if (rc != DOSE_OK) {
            dosclose(out);
            sayline(rc == DOSE_DISKFULL ? "Insufficient disk space on the destination: the backup is incomplete"
                                        : doserrortext(rc, pathdrive(f.first)) + " - " + full);
            return 4;
        }
        list += controlrecord({path, uint8_t(f.second.Attr & ~FA_DIRECTORY), f.second.Time, written, offset});
        offset += written;
        done.push_back(f.first);
    }
    rc = doscommit(out);
    int closed = dosclose(out);
    if (rc == DOSE_OK) rc = closed;
    DosFile c;
    if (rc == DOSE_OK) rc = add ? dosappend(c, control.c_str()) : doscreate(c, control.c_str());
    if (rc == DOSE_OK) {
        rc = doswrite(c, list.data(), uint32_t(list.size()));
        int cc = dosclose(c);
        if (rc == DOSE_OK) rc = cc;
    }
    if (rc != DOSE_OK) {
        sayline(doserroron(rc, control));
        return 4;
    }
    // backed up: the archive bits go, so /M next time takes what changed since
    bool told = false;
    for (const std::string &p : done) {
        int attr = 0;
        if (dosgetattr(p.c_str(), &attr) != DOSE_OK || !(attr & FA_ARCHIVE)) continue;
        int rc2 = dossetattr(p.c_str(), attr & ~(FA_ARCHIVE | FA_DIRECTORY | FA_VOLUMEID));
        if (rc2 != DOSE_OK && !told) {
            // the set is whole; only BACKUP /M will not know these were saved
            sayline("Archive bits not cleared: " + doserrortext(rc2, pathdrive(p)));
            told = true;
        }
    }
    return 0;
}
