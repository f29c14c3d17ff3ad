// RESTORE drive1: drive2:[path[filename]] [/S] [/P] [/D]
// Restores files from the backup set BACKUP wrote on drive1 (or a
// directory) to the places they came from on drive2, byte for byte, with
// their dates and attributes.  path and filename choose which (a directory
// and a pattern; /S takes the directories below it as well); /P asks before
// it overwrites a read-only file or one changed since the backup; /D only
// lists what would be restored.
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "backupset.h"
#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

const char RestoreHelp[] =
    "Restores files that were backed up by using the BACKUP command.\n"
    "\n"
    "RESTORE drive1: drive2:[path[filename]] [/S] [/P] [/D]\n"
    "\n"
    "  drive1:  Specifies the drive (or directory) on which the backup files\n"
    "           are stored.\n"
    "  drive2:[path[filename]]\n"
    "           Specifies the file(s) to restore.\n"
    "  /S       Restores files in all subdirectories in the path.\n"
    "  /P       Prompts before restoring read-only files or files changed since\n"
    "           the last backup.\n"
    "  /D       Displays files on the backup disk that match specifications.\n";

// The file's time as BACKUP found it (local time, as DOS dates are).
static void setfiletime(const std::string &path, uint32_t packed)
{
    std::string host;
    if (doshostpath(path.c_str(), host) != DOSE_OK) return;
    unsigned date = packed >> 16, time = packed & 0xFFFF;
    struct tm tm {};
    tm.tm_year = int(date >> 9) + 80;
    tm.tm_mon = int((date >> 5) & 15) - 1;
    tm.tm_mday = int(date & 31);
    tm.tm_hour = int(time >> 11);
    tm.tm_min = int((time >> 5) & 63);
    tm.tm_sec = int(time & 31) * 2;
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    if (t == time_t(-1)) return;
    struct timespec ts[2] = {{t, 0}, {t, 0}};
    utimensat(AT_FDCWD, host.c_str(), ts, 0);
}

static std::string dosdate(uint32_t packed)
{
    unsigned date = packed >> 16;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u-%02u-%04u", (date >> 5) & 15, date & 31, (date >> 9) + 1980);
    return buf;
}

// Makes every directory of a DOS path that is missing.
static int makeparents(const std::string &file)
{
    std::string dir = pathdir(file);
    if (dir.size() <= 3) return DOSE_OK;
    dir.pop_back();
    if (isdosdir(dir)) return DOSE_OK;
    int rc = makeparents(dir);
    return rc != DOSE_OK ? rc : dosmkdir(dir.c_str());
}

static bool ask(const std::string &name, const char *why)
{
    sayline("Warning! File " + name);
    sayline(why);
    say("Replace the file (Y/N)? ");
    return askchoice("YN") == 'Y';
}

static int restoreone(const std::string &data, const BackupRecord &r, const std::string &target, bool prompt)
{
    SearchRec t;
    bool there = dosfindfirst(target.c_str(), FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE, t) == DOSE_OK;
    dosfindclose(t);
    if (there && prompt) {
        if ((t.Attr & FA_READONLY) && !ask(pathname(target), "is a read-only file")) return DOSE_OK;
        if (!(t.Attr & FA_READONLY) && t.Time > r.Time && !ask(pathname(target), "was changed after it was backed up"))
            return DOSE_OK;
    }
    int rc = makeparents(target);
    if (rc != DOSE_OK) return rc;
    DosFile in;
    if ((rc = dosopen(in, data.c_str(), OPEN_READ)) != DOSE_OK) return rc;
    rc = dosseek(in, r.Offset);
    // the bytes go to a new hidden file that replaces the old one only when whole
    DosFile out;
    if (there && (t.Attr & (FA_READONLY | FA_HIDDEN | FA_SYSFILE)))
        dossetattr(target.c_str(), FA_ARCHIVE);
    if (rc == DOSE_OK) rc = doscreatewhole(out, target.c_str());
    if (rc != DOSE_OK) {
        dosclose(in);
        return rc;
    }
    static char buf[65536];
    uint32_t left = r.Size;
    while (left > 0 && rc == DOSE_OK) {
        uint32_t got = 0;
        rc = dosread(in, buf, std::min<uint32_t>(left, sizeof buf), &got);
        if (rc == DOSE_OK && got == 0) rc = DOSE_READPASTEOF;
        if (rc == DOSE_OK) rc = doswrite(out, buf, got);
        left -= got;
    }
    dosclose(in);
    if (rc != DOSE_OK) {
        dosabandon(out);
        return rc;
    }
    if ((rc = dosclose(out)) != DOSE_OK) return rc;
    setfiletime(target, r.Time);
    int attr = r.Attr & (FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE);
    rc = dossetattr(target.c_str(), attr);
    if (rc == DOSE_NOATTRIBS) {
        // the bytes are back; only the bits this file system cannot keep are not
        sayline("    " + doserrortext(rc, pathdrive(target)));
        rc = DOSE_OK;
    }
    return rc;
}

int progrestore(const Words &w)
{
    if (!checkswitches(w, {"/S", "/P", "/D"})) return 1;
    Words args = plainwords(w);
    if (args.size() < 2) {
        sayline("Source and target required");
        return 1;
    }
    if (args.size() > 2) {
        sayline("Too many parameters - " + args[2]);
        return 1;
    }
    std::string source = args[0];
    if (source.size() == 2 && source[1] == ':') source += "\\";
    std::string bytes;
    BackupSet set;
    if (!readwhole(controlname(source), bytes) || !parsecontrol(bytes, set)) {
        sayline("Source does not contain backup files");
        return 1;
    }
    // what to restore: a directory and a name pattern on the target drive
    std::string target = args[1];
    char drive = pathdrive(target);
    std::string full = fullof(target.size() == 2 && target[1] == ':' ? target + "\\" : target);
    std::string dir, pattern;
    if (full.size() == 3 || isdosdir(full)) dir = full, pattern = "*.*";
    else dir = pathdir(full), pattern = pathname(full);
    std::string key = upcase(dir.substr(2));   // "\" or "\WORK\"
    if (key.back() != '\\') key += '\\';
    bool subdirs = hasswitch(w, "/S"), list = hasswitch(w, "/D"), prompt = hasswitch(w, "/P");
    sayline("");
    sayline("*** Files were backed up " + dosdate(set.Time) + " ***");
    sayline("");
    sayline(std::string(list ? "*** Listing files on drive " : "*** Restoring files from drive ") +
            std::string(1, pathdrive(source)) + ": ***");
    sayline("Diskette: 01");
    int count = 0, failed = 0;
    std::string data = dataname(source);
    for (const BackupRecord &r : set.Files) {
        std::string path = upcase(r.Path);
        std::string rdir = pathdir(path);
        bool inside = subdirs ? rdir.compare(0, key.size(), key) == 0 : rdir == key;
        if (!inside || !doswildmatch(upcase(pattern).c_str(), pathname(path).c_str())) continue;
        count++;
        std::string dest = std::string(1, drive) + ":" + path;
        sayline(path);
        if (list) continue;
        int rc = restoreone(data, r, dest, prompt);
        if (rc != DOSE_OK) {
            sayline("*** Not able to restore file ***  " + doserrortext(rc, drive));
            failed++;
        }
    }
    if (!count) {
        sayline("");
        sayline("WARNING! No files were found to restore");
        return 1;
    }
    return failed ? 4 : 0;
}
