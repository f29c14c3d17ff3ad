// LHA: adds to archives with this machine's own writer (lzh.h); lists,
// tests and extracts through the host's lhasa, which reads every LHA kind.
// "s" turns an archive into a self-extracting one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "doscommon.h"
#include "lzh.h"
#include "zprogs.h"

// Sorts the command line into switches, a one-letter command, an archive and file names, then
// takes one of three paths. A, U and M go to add(), which collects the files, reads the old
// archive's entries and has lzhwrite produce a complete new archive. S checks the archive and
// passes it to writesfx, and the other letters become a verb for lhasa. For M the order in add()
// matters: sources are removed only after the new archive has been closed and lzhentries has
// walked it.
const char LhaHelp[] =
    "Makes, lists, tests and extracts LHA archives.\n\n"
    "LHA command [/switches] archive [files...]\n\n"
    "  a  add files          u  add new and changed files\n"
    "  m  move files in: they are deleted once the archive is written and read\n"
    "  e  extract            x  extract with directories\n"
    "  l  list               v  list verbosely          t  test\n"
    "  s  make archive.EXE, which extracts itself when it is run\n\n"
    "  /r  take the files of subdirectories too (with their directory names)\n"
    "Without an extension the archive is archive.LZH.";

static std::string backslashes(std::string s)
{
    for (char &c : s)
        if (c == '/') c = '\\';
    return s;
}

// Callback for lzhwrite, which runs it once a member's header and data are written. Empty files
// and files that do not shrink arrive as -lh0- and are shown as stored.
static void sayadded(const LzhMember &m, const char *method)
{
    sayline("  " + m.Name + (std::string(method) == "-lh5-" ? "  compressed" : "  stored"));
}

// Adds files to the archive (a member of the same name is replaced, so "u"
// is "a"); with move the files are deleted once the archive reads back whole.
static int add(const std::string &archive, const std::string &host, const Words &specs, bool recurse, bool move)
{
    std::vector<ArchiveFile> files;
    if (!archivefiles(specs.empty() ? Words{"*.*"} : specs, recurse, files)) return 1;
    std::vector<LzhEntry> old;
    uint64_t start = 0;
    std::string why;
    struct stat ast;
    bool exists = stat(host.c_str(), &ast) == 0;
    // A file that exists but does not parse stops here, before any output is created. For a new
    // archive start stays 0, so the loader copy below is skipped.
    if (exists && !lzhentries(host, old, start, why)) {
        sayline(upcase(archive) + ": " + why);
        return 2;
    }
    std::vector<LzhMember> members;
    for (const ArchiveFile &f : files) {
        std::string full;
        struct stat st;
        if (doshostpath(f.Dos.c_str(), full) != DOSE_OK || stat(full.c_str(), &st) != 0) continue;
        // Device and inode identify the archive under whatever name or path the file list reached
        // it.
        if (exists && st.st_dev == ast.st_dev && st.st_ino == ast.st_ino) continue;   // never itself
        int attr = FA_ARCHIVE;
        dosgetattr(f.Dos.c_str(), &attr);
        // The mask 27h keeps read-only, hidden, system and archive and drops the volume label and
        // directory bits (08h and 10h). The name needs backslashes because lzhheader splits
        // directory from name at the last one.
        members.push_back({backslashes(f.Host), full, int64_t(st.st_mtime), uint8_t(attr & 0x27), uint16_t(st.st_mode & 0777)});
    }
    if (members.empty()) {
        sayline("No files to add");
        return 1;
    }
    DosFile out;
    int r = doscreatewhole(out, archive.c_str());
    if (r != DOSE_OK) {
        sayline(doserroron(r, archive));
        return 2;
    }
    sayline((exists ? "Updating " : "Creating ") + upcase(archive));
    bool ok = true;
    if (start) {
        // a self-extracting archive keeps its loader in front
        std::string head = sfxstub();
        // start is the offset of the first member header, so the loader is exactly the bytes
        // before it; a short read counts as failure.
        int in = open(host.c_str(), O_RDONLY | O_CLOEXEC);
        head.resize(size_t(start));
        ok = in >= 0 && pread(in, &head[0], head.size(), 0) == ssize_t(head.size()) &&
             doswritestr(out, head) == DOSE_OK;
        if (in >= 0) close(in);
    }
    // Old members are copied from host unless a new one has the same name, ignoring case, so host
    // must stay readable until this returns. A failed loader copy skips the call.
    ok = ok && lzhwrite(out.Fd, host, old, members, sayadded, why);
    if (!ok) {
        dosabandon(out);
        sayline("Archive not written: " + why);
        return 2;
    }
    r = dosclose(out);
    if (r != DOSE_OK) {
        sayline(doserroron(r, archive));
        return 2;
    }
    if (!move) return 0;
    // read back before anything is deleted: every member there, whole
    std::vector<LzhEntry> now;
    if (!lzhentries(host, now, start, why)) {
        sayline("The archive does not read back (" + why + "): nothing deleted");
        return 2;
    }
    int code = 0;
    // One file that cannot be removed does not stop the rest; the result is then 1, with the
    // archive already written.
    for (const ArchiveFile &f : files) {
        int rr = removefile(f.Dos);
        if (rr != DOSE_OK) {
            sayline(doserrortext(rr, pathdrive(f.Dos)) + " - " + upcase(f.Dos));
            code = 1;
        }
    }
    return code;
}

int proglha(const Words &w)
{
    std::string command;
    Words rest;
    bool recurse = false;
    // Switches may stand anywhere; of the other words the first is the command, the second the
    // archive, the rest files.
    for (const std::string &x : w) {
        if (isswitch(x)) {
            std::string u = upcase(x);
            // /X and /X1 are accepted but change nothing; once an /R form has set recurse, it
            // stays set.
            if (u == "/R" || u == "/R1" || u == "/R2" || u == "/X" || u == "/X1") recurse = recurse || u[1] == 'R';
            else {
                sayline("Invalid switch - " + u);
                return 1;
            }
        } else if (command.empty()) {
            command = upcase(x);
        } else {
            rest.push_back(x);
        }
    }
    if (command.empty() || rest.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    // The length test is needed because find would also accept a run of letters such as "UM".
    if (command.size() != 1 || std::string("AUMEXLVTS").find(command) == std::string::npos) {
        sayline("Unknown command - " + command);
        return 1;
    }
    std::string archive = withext(rest[0], ".LZH"), host;
    if (!archivehost(archive, host)) return 1;
    Words files(rest.begin() + 1, rest.end());
    char c = command[0];
    if (c == 'A' || c == 'U' || c == 'M') return add(archive, host, files, recurse, c == 'M');
    if (c == 'S') {
        std::vector<LzhEntry> entries;
        uint64_t start;
        std::string why;
        // The entries serve only as a check, so that a file that is no LHA archive is refused
        // before writesfx runs.
        if (!lzhentries(host, entries, start, why)) {
            sayline(upcase(archive) + ": " + why);
            return 2;
        }
        std::string name = pathname(archive);
        // The name is cut at its first dot: GAMES.LZH becomes GAMES.EXE in the same directory.
        std::string exe = pathdir(archive) + name.substr(0, name.find('.')) + ".EXE";
        if (!writesfx(host, exe)) return 2;
        sayline("Made " + upcase(exe));
        return 0;
    }
    // Only T is left for the final "t", as the other letters were handled or refused above.
    std::string verb = c == 'E' || c == 'X' ? "x" : c == 'L' ? "l" : c == 'V' ? "v" : "t";
    std::vector<std::string> args = {verb, host};
    args.insert(args.end(), files.begin(), files.end());
    return runarchiver("lhasa", args);
}
