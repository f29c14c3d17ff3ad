// REPLACE [drive1:][path1]filename [drive2:][path2] [/A] [/P] [/R] [/W]
// REPLACE [drive1:][path1]filename [drive2:][path2] [/P] [/R] [/S] [/W] [/U]
// Replaces the files of a directory (and with /S of every directory below
// it) by the source files of the same name, or with /A adds the source
// files the directory lacks.  Copies go through the DOS layer's one copy
// routine, so a failure never leaves a half-written file.
#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

// Copies a list of source files over their namesakes in a directory tree, or into a directory that
// lacks them. progreplace checks switches and paths, collects the whole source list and hands it
// to replacein, which works through one directory and calls itself for those below. Replacing goes
// through replaceone, while adding is done in replacein itself. One ReplaceRun is passed by
// reference through the recursion, taking the switches down and bringing the counts and the stop
// signal back.
const char ReplaceHelp[] =
    "Replaces files.\n"
    "\n"
    "REPLACE [drive1:][path1]filename [drive2:][path2] [/A] [/P] [/R] [/W]\n"
    "REPLACE [drive1:][path1]filename [drive2:][path2] [/P] [/R] [/S] [/W] [/U]\n"
    "\n"
    "  [drive1:][path1]filename Specifies the source file or files.\n"
    "  [drive2:][path2]         Specifies the directory where files are to be\n"
    "                           replaced.\n"
    "  /A                       Adds new files to destination directory. Cannot\n"
    "                           use with /S or /U switches.\n"
    "  /P                       Prompts for confirmation before replacing a file or\n"
    "                           adding a source file.\n"
    "  /R                       Replaces read-only files as well as unprotected\n"
    "                           files.\n"
    "  /S                       Replaces files in all subdirectories of the\n"
    "                           destination directory. Cannot use with the /A\n"
    "                           switch.\n"
    "  /W                       Waits for you to insert a disk before beginning.\n"
    "  /U                       Replaces (updates) only files that are older than\n"
    "                           source files. Cannot use with the /A switch.\n";

// The five switches have no default, so they must all be set before the run starts, as progreplace
// does. Stop ends the whole run, not just the current directory.
struct ReplaceRun {
    bool Add, Prompt, ReadOnly, Subdirs, Update;
    int Done = 0, Failed = 0;
    bool Stop = false;
};

static bool ask(const std::string &question)
{
    say(question + " (Y/N)? ");
    return askchoice("YN") == 'Y';
}

// A target that does not exist is passed over without a message or a count, which is how sources
// without a namesake drop out in each directory.
static void replaceone(const std::string &src, const SearchRec &s, const std::string &target, ReplaceRun &r)
{
    std::string full = fullof(target);
    SearchRec t;
    int rc = dosfindfirst(target.c_str(), FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE, t);
    dosfindclose(t);
    if (rc != DOSE_OK) return;
    // An equal time counts as up to date, so a second /U run does not copy the same files again.
    if (r.Update && t.Time >= s.Time) return;
    if (r.Prompt && !ask("Replace " + full)) return;
    if (t.Attr & FA_READONLY) {
        if (!r.ReadOnly) {
            sayline("Access denied - " + full);
            r.Failed++;
            r.Stop = true;   // DOS stops at a protected file unless /R
            return;
        }
        // The read-only bit has to go before the copy may write over the file. The directory and
        // volume bits are masked out because they are not attributes to be set on a file.
        dossetattr(target.c_str(), t.Attr & ~(FA_READONLY | FA_DIRECTORY | FA_VOLUMEID));
    }
    sayline("Replacing " + full);
    rc = doscopyfile(src.c_str(), target.c_str(), 0);
    if (rc != DOSE_OK) {
        sayline(doserroron(rc, target) + " - " + full);
        r.Failed++;
        // A full disk would fail the following copies too, so it ends the run; after other errors
        // the next source is still tried.
        if (rc == DOSE_DISKFULL) r.Stop = true;
        return;
    }
    r.Done++;
}

static void replacein(const std::string &dir, const std::vector<std::pair<std::string, SearchRec>> &sources,
                      ReplaceRun &r, int depth)
{
    for (const auto &src : sources) {
        if (r.Stop) return;
        std::string target = joinpath(dir, src.second.Name);
        if (fullof(target) == fullof(src.first)) continue;   // a file is never replaced by itself
        if (!r.Add) {
            replaceone(src.first, src.second, target, r);
            continue;
        }
        // With /A an existing file is neither touched nor counted.
        if (dosexists(target)) continue;
        std::string full = fullof(target);
        if (r.Prompt && !ask("Add " + full)) continue;
        sayline("Adding " + full);
        int rc = doscopyfile(src.first.c_str(), target.c_str(), 0);
        if (rc != DOSE_OK) {
            sayline(doserroron(rc, target) + " - " + full);
            r.Failed++;
            if (rc == DOSE_DISKFULL) r.Stop = true;
            continue;
        }
        r.Done++;
    }
    // The files above are handled before this depth test. The first call has depth 0, so a
    // directory at depth 64 still descends, and one at depth 65 has its files replaced but goes no
    // deeper.
    if (!r.Subdirs || depth > 64) return;
    // Links are not followed, since one could lead back to a directory above. Stop is tested again
    // here because the last source of the loop above may have set it.
    for (const Entry &e : sortedlistdir(dir))
        if ((e.Attr & FA_DIRECTORY) && !e.IsLink && !r.Stop) replacein(joinpath(dir, e.Name), sources, r, depth + 1);
}

int progreplace(const Words &w)
{
    if (!checkswitches(w, {"/A", "/P", "/R", "/S", "/W", "/U"})) return 11;
    ReplaceRun r;
    r.Add = hasswitch(w, "/A");
    r.Prompt = hasswitch(w, "/P");
    r.ReadOnly = hasswitch(w, "/R");
    r.Subdirs = hasswitch(w, "/S");
    r.Update = hasswitch(w, "/U");
    if (r.Add && (r.Subdirs || r.Update)) {
        sayline("Parameters not compatible");
        return 11;
    }
    Words args = plainwords(w);
    if (args.empty()) {
        sayline("Source path required");
        return 11;
    }
    if (args.size() > 2) {
        sayline("Too many parameters - " + args[2]);
        return 11;
    }
    // Without a second path the target is the current drive: drive number 2 gives "C:".
    std::string dest = args.size() > 1 ? args[1] : std::string(1, char('A' + dosgetdrive())) + ":";
    if (!isdosdir(dest)) {
        sayline("Path not found - " + upcase(dest));
        return 3;
    }
    if (hasswitch(w, "/W")) {
        sayline("Press any key to continue . . .");
        readanswerkey();
    }
    // The list is complete before the first copy, so files written by this run cannot turn up as
    // sources.
    std::vector<std::pair<std::string, SearchRec>> sources;
    walkfiles(args[0], FA_READONLY | FA_ARCHIVE, false, [&](const std::string &path, const SearchRec &s) {
        if (!(s.Attr & FA_DIRECTORY)) sources.push_back({path, s});
    });
    if (sources.empty()) {
        sayline("No files found - " + upcase(args[0]));
        return 2;
    }
    replacein(dest, sources, r, 0);
    sayline("");
    std::string what = r.Add ? "added" : "replaced";
    sayline(r.Done ? padleft(std::to_string(r.Done), 5) + " file(s) " + what : "No files " + what);
    // The code depends on failures, not on work done: a run that found nothing to replace returns
    // 0.
    return r.Failed ? (r.Stop && !r.ReadOnly ? 5 : 8) : 0;
}
