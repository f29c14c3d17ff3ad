// MOVE [/Y | /-Y] source[,source...] destination
// Files (wildcards allowed) go into a directory or to a new name; within a
// drive they are renamed, across drives copied and then removed.  A link is
// moved as the link itself.  A file already at the target is replaced; only
// /-Y asks first, so a MOVE run with its output sent to NUL never waits for
// an answer nobody sees.
#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

static std::vector<std::string> expandsources(const Words &sources, bool &missing)
{
    std::vector<std::string> out;
    missing = false;
    for (const std::string &s : sources) {
        if (!haswildcards(s)) {
            if (dosexists(s)) out.push_back(s);
            else {
                sayline("File not found - " + s);
                missing = true;
            }
            continue;
        }
        std::vector<std::string> found = matchingfiles(s);
        out.insert(out.end(), found.begin(), found.end());
        if (found.empty()) {
            sayline("File not found - " + s);
            missing = true;
        }
    }
    return out;
}

enum { MOVE_DIRELSEWHERE = -1 };

static int moveone(const std::string &src, const std::string &target)
{
    std::string from = fullof(src), to = fullof(target);
    if (from == to) return DOSE_OK;
    bool same = false;
    dossamefile(src.c_str(), target.c_str(), &same);
    if (same) return DOSE_OK;   // the same host file by another drive or a link: nothing to do
    bool isdir = isdosdir(src), link = isdoslink(src);
    bool exists = dosexists(target);
    if (exists && isdosdir(target)) return DOSE_ACCESSDENIED;
    // DOS renames a directory in its place; carrying one elsewhere is XCOPY and DELTREE's work
    if (isdir && !link && pathdir(from) != pathdir(to)) return MOVE_DIRELSEWHERE;
    if (from[0] == to[0]) {
        // a file onto a plain file: replaced in one step, so a failure never
        // leaves neither; a link at the target is renamed over as itself
        if (exists && !isdir && !link && !isdoslink(target)) {
            int attr = 0;
            if (dosgetattr(target.c_str(), &attr) == DOSE_OK && (attr & FA_READONLY))
                dossetattr(target.c_str(), attr & ~FA_READONLY);
            return dosreplace(from.c_str(), to.c_str());
        }
        if (exists) {
            int rc = removefile(target);
            if (rc != DOSE_OK) return rc;
        }
        return dosrename(from.c_str(), to.c_str());
    }
    if (isdir) return DOSE_NOTSAMEDEVICE;   // a directory is renamed, never carried across drives
    // Across drives: the copy replaces the target only when it is whole, and
    // the source goes only after that.  A link to a file has its contents
    // copied and the link goes.
    int attr = 0;
    if (exists && !isdoslink(target) && dosgetattr(target.c_str(), &attr) == DOSE_OK && (attr & FA_READONLY))
        dossetattr(target.c_str(), attr & ~FA_READONLY);
    int rc = doscopyfile(from.c_str(), to.c_str(), 0);
    if (rc != DOSE_OK) return rc;
    return link ? dosdelete(from.c_str()) : removefile(from);
}

static std::string resulttext(int rc)
{
    switch (rc) {
    case DOSE_OK: return "[ok]";
    case MOVE_DIRELSEWHERE: return "[Unable to move a directory out of its parent]";
    case DOSE_ACCESSDENIED: return "[Access denied]";
    case DOSE_NOTSAMEDEVICE: return "[Unable to move a directory to another drive]";
    case DOSE_PATHNOTFOUND: return "[Path not found]";
    case DOSE_WRITEPROTECT: return "[Write protect error]";
    case DOSE_DISKFULL: return "[Insufficient disk space]";
    }
    return "[Unable to move]";
}

int progmove(const Words &w)
{
    if (!checkswitches(w, {"/Y", "/-Y"})) return 1;
    bool confirm = confirmoverwrite(w);
    Words args = plainwords(w);
    if (args.size() < 2) {
        sayline("Required parameter missing");
        return 1;
    }
    std::string dest = args.back();
    args.pop_back();
    bool missing = false;
    std::vector<std::string> sources = expandsources(args, missing);
    if (sources.empty()) return 1;
    bool intodir = isdosdir(dest) && !(sources.size() == 1 && isdosdir(sources[0]) && !dosexists(dest));
    if (!intodir && sources.size() > 1) {
        sayline("Cannot move multiple files to a single file");
        return 1;
    }
    bool all = false;
    int failures = missing ? 1 : 0;
    for (const std::string &src : sources) {
        std::string target = intodir ? joinpath(dest, pathname(src)) : dest;
        if (confirm && !all && dosexists(target) && fullof(target) != fullof(src)) {
            say("Overwrite " + lowcase(fullof(target)) + " (Yes/No/All)?");
            char a = askchoice("YNA");
            if (a == 0) return 1;
            if (a == 'N') continue;
            if (a == 'A') all = true;
        }
        int rc = moveone(src, target);
        sayline(lowcase(fullof(src)) + " => " + lowcase(fullof(target)) + " " + resulttext(rc));
        if (rc != DOSE_OK) failures++;
    }
    return failures ? 1 : 0;
}

// What "/?" prints.
const char MoveHelp[] =
    "Moves files to another directory, or renames a file or a directory.\n"
    "\n"
    "MOVE [/Y | /-Y] [drive:][path]filename1[,...] destination\n"
    "\n"
    "  filename1     The file or files to move (wildcards allowed).\n"
    "  destination   A directory for the files, or a new name for one file or\n"
    "                directory.\n"
    "  /Y            Replaces a file of the same name without asking.\n"
    "  /-Y           Asks before replacing a file of the same name.\n"
    "\n"
    "Within a drive the files are renamed; across drives they are copied and\n"
    "then removed.  A link is moved as the link itself.\n";
