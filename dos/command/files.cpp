// Internal commands on directories and files: CD, MD, RD, TYPE, DEL/ERASE,
// REN/RENAME, TRUENAME.
#include "command.h"
#include "dos.h"
#include "doscommon.h"

// The words of a tail that are not switches, and the switches (upper case).
static void splitwords(const std::string &tail, std::vector<std::string> &args,
                       std::vector<std::string> &switches)
{
    for (const std::string &w : splitargs(tail)) {
        // Switches are folded to upper case so that callers can compare them with literals such as
        // "/P"; the other words keep their case, and both lists keep the order of the line.
        if (isswitch(w)) switches.push_back(upcase(w));
        else args.push_back(w);
    }
}

// True for "C:" but not for "C:\" or "C:FILE". Only the length and the colon are tested, so the
// first character need not be a letter.
static bool isdriveonly(const std::string &s)
{
    return s.size() == 2 && s[1] == ':';
}

// With no word or a bare drive it prints a directory, otherwise it changes to one. "cd.." and
// "cd\" work without a space because splitcommand cuts the name at the "." or "\" and passes the
// remainder here as the tail.
void cmdcd(const std::string &tail)
{
    std::vector<std::string> args, switches;
    splitwords(tail, args, switches);
    if (args.size() > 1) {
        sayerror("Too many parameters - " + args[1]);
        return;
    }
    if (args.empty() || isdriveonly(args[0])) {
        // Drives are numbered from 1, with 0 used when none is named: "c:" gives 'C' - 'A' + 1 =
        // 3.
        int drive = args.empty() ? 0 : upcase(args[0])[0] - 'A' + 1;
        std::string dir;
        if (dosgetdir(drive, dir) != DOSE_OK) {
            sayerror("Invalid drive specification");
            return;
        }
        sayline(dir);
        return;
    }
    int rc = doschdir(args[0].c_str());
    if (rc == DOSE_INVALIDDRIVE) sayerror("Invalid drive specification");
    else if (rc == DOSE_NOTREADY) sayerror(doserrortext(rc, pathdrive(args[0])));
    else if (rc != DOSE_OK) sayerror("Invalid directory");
}

void cmdmd(const std::string &tail)
{
    std::vector<std::string> args, switches;
    splitwords(tail, args, switches);
    if (args.empty()) {
        sayerror("Required parameter missing");
        return;
    }
    int rc = dosmkdir(args[0].c_str());
    if (rc == DOSE_WRITEPROTECT || rc == DOSE_NOTREADY || rc == DOSE_INVALIDDRIVE)
        sayerror(rc == DOSE_INVALIDDRIVE ? "Invalid drive specification"
                                         : doserrortext(rc, pathdrive(args[0])));
    else if (rc != DOSE_OK) sayerror("Unable to create directory");
}

void cmdrd(const std::string &tail)
{
    std::vector<std::string> args, switches;
    splitwords(tail, args, switches);
    if (args.empty()) {
        sayerror("Required parameter missing");
        return;
    }
    int rc = dosrmdir(args[0].c_str());
    if (rc == DOSE_OK) return;
    if (rc == DOSE_CURRENTDIR) sayerror("Attempt to remove current directory - " + args[0]);
    else if (rc == DOSE_WRITEPROTECT || rc == DOSE_NOTREADY)
        sayerror(doserrortext(rc, pathdrive(args[0])));
    else if (rc == DOSE_INVALIDDRIVE) sayerror("Invalid drive specification");
    else sayerror("Invalid path, not directory,\nor directory not empty");
}

void cmdtype(const std::string &tail)
{
    std::vector<std::string> args, switches;
    splitwords(tail, args, switches);
    if (args.empty()) {
        sayerror("Required parameter missing");
        return;
    }
    // Directories are turned away before the open, so they get their own message and not one
    // chosen from the open's error code.
    if (isdosdir(args[0])) {
        sayerror("Access denied");
        return;
    }
    DosFile f;
    int rc = dosopen(f, args[0].c_str(), OPEN_READ);
    if (rc != DOSE_OK) {
        if (rc == DOSE_FILENOTFOUND) sayerror("File not found - " + args[0]);
        else if (rc == DOSE_PATHNOTFOUND) sayerror("Path not found");
        else sayerror(doserrortext(rc, pathdrive(args[0])));
        return;
    }
    char buf[4096];
    for (;;) {
        uint32_t got = 0;
        if (dosread(f, buf, sizeof buf, &got) != DOSE_OK || got == 0) break;
        // Only the bytes before the Ctrl-Z are written, and n < got then ends the loop. With 4096
        // bytes read and a 0x1A at index 10, ten bytes go out and nothing more is read.
        uint32_t n = 0;
        while (n < got && buf[n] != 0x1A) n++;   // a text ends at Ctrl-Z
        if (!sayraw(buf, n)) {   // the redirected output is full: say so where it can be seen
            // sayerror would not do here: it prints through sayline, the ordinary output, which is
            // what has just failed.
            saytoerror("Insufficient disk space");
            break;
        }
        if (n < got || userbreak()) break;
    }
    // The loop is left by break alone, so the file is closed after a full disk or a user break
    // too.
    dosclose(f);
}

// The files (not directories) a pattern finds, with the attribute mask DOS
// uses for its file commands.
struct FoundFile {
    std::string Name;
    uint8_t Attr;
};

// The whole list is gathered and the search closed before the caller deletes or renames anything,
// so those changes cannot disturb the search. A search that finds nothing and one that fails both
// give an empty list.
static std::vector<FoundFile> findfiles(const std::string &pattern, int attrmask)
{
    std::vector<FoundFile> found;
    SearchRec s;
    if (dosfindfirst(pattern.c_str(), attrmask, s) != DOSE_OK) return found;
    do {
        if (!(s.Attr & (FA_DIRECTORY | FA_VOLUMEID))) found.push_back({s.Name, s.Attr});
    } while (dosfindnext(s) == DOSE_OK);
    dosfindclose(s);
    return found;
}

// Compares spellings and does not look at the directory: "*.*" counts as all files, while "A*.*"
// does not, even if it happens to match everything there.
static bool isallfiles(const std::string &name)
{
    std::string n = upcase(name);
    return n == "*.*" || n == "*" || n == "????????.???" || n == "*.???" || n == "????????.*";
}

void cmddel(const std::string &tail)
{
    std::vector<std::string> args, switches;
    splitwords(tail, args, switches);
    bool ask = false;
    for (const std::string &s : switches) {
        if (s == "/P") {
            ask = true;
        } else {
            sayerror("Invalid switch - " + s);
            return;
        }
    }
    if (args.empty()) {
        sayerror("Required parameter missing");
        return;
    }
    if (args.size() > 1) {
        sayerror("Too many parameters - " + args[1]);
        return;
    }
    std::string pattern = args[0];
    // A drive, a trailing backslash or a plain directory name stands for all files in it: DEL
    // C:\TEMP becomes a "*.*" pattern under C:\TEMP. This has to come before the isallfiles test,
    // so that such a command also gets the question.
    if (isdriveonly(pattern) || pattern.back() == '\\' || (!haswildcards(pattern) && isdosdir(pattern)))
        pattern = joinpath(pattern, "*.*");
    std::string dir = pathdir(pattern);
    if (!dir.empty() && dir != pattern && !isdosdir(dir) && !isdriveonly(dir)) {
        sayerror("Path not found");
        return;
    }
    // With /P each file is asked about separately, so the question for the whole directory is left
    // out.
    if (!ask && isallfiles(pathname(pattern))) {
        if (askline("All files in directory will be deleted! Are you sure (Y/N)?", "YN") != 'Y') return;
    }
    // Read-only files are asked for so that the loop can report them as denied.
    std::vector<FoundFile> files = findfiles(pattern, FA_READONLY | FA_ARCHIVE);
    if (files.empty()) {
        sayerror("File not found");
        return;
    }
    for (const FoundFile &f : files) {
        // The parts are joined without a separator, so this relies on pathdir keeping the one at
        // the end of dir.
        std::string path = dir + f.Name;
        if (ask) {
            say(path + ",    Delete (Y/N)?");
            char a = askchoice("YN");
            // No answer (0) ends the whole command, while N only skips this file.
            if (a == 0) return;
            if (a != 'Y') continue;
        }
        if (f.Attr & FA_READONLY) {
            sayerror("Access denied");
            continue;
        }
        int rc = dosdelete(path.c_str());
        // A write-protected or unready drive would fail for the remaining files too, so the
        // command stops; other errors concern one file and the loop goes on.
        if (rc == DOSE_WRITEPROTECT || rc == DOSE_NOTREADY) {
            sayerror(doserrortext(rc, pathdrive(path)));
            return;
        }
        if (rc != DOSE_OK) sayerror("Access denied");
    }
}

// One part (name or extension) of a REN mask applied to the old name.
static std::string maskpart(const std::string &old, const std::string &mask)
{
    std::string out;
    for (size_t i = 0; i < mask.size(); i++) {
        if (mask[i] == '*') {
            // "*" takes the old name from the same position, not from its start, and ends the
            // mask: "REPORT" with "AB*" gives "ABPORT".
            if (i < old.size()) out += old.substr(i);
            break;
        }
        if (mask[i] == '?') {
            if (i < old.size()) out += old[i];
        } else {
            out += mask[i];
        }
    }
    return out;
}

// Name and extension are split at the first dot and masked separately: "README.TXT" with "*.BAK"
// gives "README.BAK". A mask without a dot has an empty extension, so "*" alone gives "README".
std::string applymask(const std::string &name, const std::string &mask)
{
    size_t nd = name.find('.'), md = mask.find('.');
    std::string nbase = name.substr(0, nd), next = nd == std::string::npos ? "" : name.substr(nd + 1);
    std::string mbase = mask.substr(0, md), mext = md == std::string::npos ? "" : mask.substr(md + 1);
    std::string base = maskpart(nbase, mbase);
    std::string ext = maskpart(next, mext);
    return ext.empty() ? base : base + "." + ext;
}

void cmdren(const std::string &tail)
{
    std::vector<std::string> args, switches;
    splitwords(tail, args, switches);
    if (args.size() < 2) {
        sayerror("Required parameter missing");
        return;
    }
    if (args.size() > 2) {
        sayerror("Too many parameters - " + args[2]);
        return;
    }
    const std::string &to = args[1];
    // The new name may hold no drive or directory, since every file is renamed within the
    // directory of the first argument.
    if (to.find_first_of(":\\") != std::string::npos) {
        sayerror("Invalid parameter");
        return;
    }
    std::string dir = pathdir(args[0]);
    std::vector<FoundFile> files = findfiles(args[0], FA_READONLY | FA_ARCHIVE);
    if (files.empty()) {
        sayerror("Duplicate file name or file not found");
        return;
    }
    for (const FoundFile &f : files) {
        // The mask is applied to each found name afresh, so one wildcard mask yields a different
        // target per file.
        std::string target = upcase(applymask(f.Name, upcase(to)));
        int rc = dosrename((dir + f.Name).c_str(), (dir + target).c_str());
        if (rc == DOSE_WRITEPROTECT || rc == DOSE_NOTREADY) {
            sayerror(doserrortext(rc, pathdrive(args[0])));
            return;
        }
        if (rc != DOSE_OK) sayerror("Duplicate file name or file not found");
    }
}

void cmdtruename(const std::string &tail)
{
    std::vector<std::string> args, switches;
    splitwords(tail, args, switches);
    std::string full;
    if (dosfullpath(args.empty() ? "." : args[0].c_str(), full) != DOSE_OK) {
        sayerror("Invalid drive specification");
        return;
    }
    sayline(full);
}
