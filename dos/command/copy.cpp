// COPY: one file or many (wildcards) into a file or a directory, several
// sources joined with "+" into one, /V to read the copy back and compare.
// It asks before replacing a file only for a command typed at the prompt
// (or with /-Y), so the shell's "copy S T /v>nul" never waits for an answer
// nobody can see.

#include "command.h"
#include "dos.h"
#include "doscommon.h"



struct CopyOptions {
    bool Verify = false;
    int Confirm = 0;   // 1 /-Y asks, -1 /Y never asks, 0 as COPYCMD or the context says
    bool All = false;  // "All" answered to an overwrite question
};

static void copyerror(int rc, const std::string &path)
{
    if (rc == DOSE_WRITEPROTECT || rc == DOSE_NOTREADY || !dosdeviceof(path.c_str()).empty())
        sayerror(doserroron(rc, path));
    else if (rc == DOSE_DISKFULL) sayerror("Insufficient disk space");
    else if (rc == DOSE_PATHNOTFOUND) sayerror("Path not found");
    else if (rc == DOSE_ACCESSDENIED) sayerror("Access denied");
    else if (rc == DOSE_SELFCOPY) sayerror("File cannot be copied onto itself");
    else if (rc == DOSE_VERIFYFAILED) sayerror("Verify error");
    else sayerror("File creation error");
}

enum CopyOutcome { COPY_DONE, COPY_SKIPPED, COPY_STOP };

// Writes the sources one after the other into target through the DOS
// layer's copy routine: the target is replaced only when the copy is
// whole.  A source that cannot be read is skipped with a message (the
// caller goes on with the next); a target that cannot be written stops.
static CopyOutcome copyinto(const std::vector<std::string> &sources, const std::string &target,
                            const CopyOptions &o)
{
    int failed = -1;
    std::vector<size_t> lost;
    int flags = o.Verify ? DOSCOPY_VERIFY : 0;
    int rc = dosjoinfiles(sources, target.c_str(), flags, &failed, &lost);
    for (size_t i = 0; i < lost.size(); i++) sayerror("Content of destination lost before copy");
    if (rc == DOSE_OK) return COPY_DONE;
    if (failed >= 0) {
        sayerror(copysourcetext(rc, sources[static_cast<size_t>(failed)]));
        return COPY_SKIPPED;
    }
    copyerror(rc, target);
    return rc == DOSE_SELFCOPY || rc == DOSE_VERIFYFAILED ? COPY_SKIPPED : COPY_STOP;
}

// Asks before a file is replaced; false when it is to be kept.
static bool mayreplace(const std::string &target, CopyOptions &o)
{
    bool ask = o.Confirm > 0 || (o.Confirm == 0 && Interactive);
    if (!ask || o.All || !dosexists(target)) return true;
    say("Overwrite " + target + " (Yes/No/All)?");
    char a = askchoice("YNA");
    if (a == 'A') o.All = true;
    return a == 'Y' || a == 'A';
}

// Nothing matched the source: a drive that cannot be read says why (empty,
// or a disk with no format), as DIR does, rather than "File not found".
static std::string notfoundtext(const std::string &source)
{
    char drive = pathdrive(source);
    DriveInfo info;
    if (!dosdriveinfo(drive, info) || (!info.Mapped && !info.Floppy)) return "Invalid drive specification";
    if (dosdiskfree(drive - 'A' + 1) < 0) return doserrortext(DOSE_NOTREADY, drive);
    return "File not found - " + source;
}

static void saycount(int n) { sayline(padleft(std::to_string(n), 9) + " file(s) copied"); }

// Splits the words into the "+"-joined sources and the target.
static void splitsources(const std::vector<std::string> &words, std::vector<std::string> &sources,
                         std::string &target)
{
    std::string expr;
    for (const std::string &w : words) {
        bool joins = !expr.empty() && (expr.back() == '+' || w[0] == '+');
        if (expr.empty() || joins) expr += w;
        else if (target.empty()) target = w;
        else target += " " + w;   // reported as too many parameters below
    }
    size_t start = 0;
    while (start <= expr.size()) {
        size_t plus = expr.find('+', start);
        if (plus == std::string::npos) plus = expr.size();
        if (plus > start) sources.push_back(expr.substr(start, plus - start));
        start = plus + 1;
    }
}

void cmdcopy(const std::string &tail)
{
    CopyOptions o;
    o.Verify = dosgetverify();   // VERIFY ON checks every copy
    std::string copycmd = upcase(dosgetenv("COPYCMD"));
    if (copycmd.find("/-Y") != std::string::npos) o.Confirm = 1;
    else if (copycmd.find("/Y") != std::string::npos) o.Confirm = -1;
    std::vector<std::string> words;
    for (const std::string &w : splitargs(tail)) {
        std::string u = upcase(w);
        if (u == "/V") o.Verify = true;
        else if (u == "/Y") o.Confirm = -1;
        else if (u == "/-Y") o.Confirm = 1;
        else if (u == "/A" || u == "/B") continue;
        else if (isswitch(u)) {
            sayerror("Invalid switch - " + w);
            return;
        } else {
            words.push_back(w);
        }
    }
    std::vector<std::string> sources;
    std::string target;
    splitsources(words, sources, target);
    if (sources.empty()) {
        sayerror("Required parameter missing");
        return;
    }
    if (target.find(' ') != std::string::npos) {
        sayerror("Too many parameters - " + target.substr(target.find(' ') + 1));
        return;
    }

    if (sources.size() > 1) {   // a + b [c]: joined into one file
        std::vector<std::string> files;
        for (const std::string &s : sources) {
            std::vector<std::string> m = haswildcards(s) ? matchingfiles(s) : std::vector<std::string>{s};
            for (const std::string &f : m)
                if (dosexists(f) && !isdosdir(f)) files.push_back(f);
        }
        if (files.empty()) {
            sayerror(notfoundtext(sources[0]));
            saycount(0);
            return;
        }
        // without a target the first source is the target: COPY a+b appends b to a
        std::string dest = target.empty() ? files[0] : target;
        if (!target.empty() && isdosdir(dest)) dest = joinpath(dest, pathname(files[0]));
        for (const std::string &f : files) sayline(f);
        saycount(copyinto(files, dest, o) == COPY_DONE ? 1 : 0);
        return;
    }

    std::string source = sources[0];
    if (!haswildcards(source) && isdosdir(source)) source = joinpath(source, "*.*");
    std::vector<std::string> files = haswildcards(source) ? matchingfiles(source) : std::vector<std::string>{};
    if (!haswildcards(source) && dosexists(source)) files.push_back(source);
    if (files.empty()) {
        sayerror(notfoundtext(sources[0]));
        saycount(0);
        return;
    }
    if (target.empty()) target = ".";
    bool todir = target.back() == '\\' || target.back() == ':' || isdosdir(target);
    bool showeach = haswildcards(source) || source != sources[0];
    if (!todir && !haswildcards(target) && files.size() > 1) {
        for (const std::string &f : files) sayline(f);   // many into one file: joined
        saycount(copyinto(files, target, o) == COPY_DONE ? 1 : 0);
        return;
    }
    int copied = 0;
    for (const std::string &f : files) {
        if (userbreak()) break;
        std::string dest;
        if (todir) dest = joinpath(target, pathname(f));
        else if (haswildcards(target)) dest = pathdir(target) + upcase(applymask(pathname(f), upcase(pathname(target))));
        else dest = target;
        if (showeach) sayline(f);
        bool same = fullof(dest) == fullof(f);
        if (!same) dossamefile(f.c_str(), dest.c_str(), &same);   // another drive or a link to it
        if (same) {
            sayerror("File cannot be copied onto itself");
            continue;
        }
        if (!mayreplace(dest, o)) continue;
        CopyOutcome r = copyinto({f}, dest, o);
        if (r == COPY_STOP) break;
        if (r == COPY_DONE) copied++;
    }
    saycount(copied);
}
