// DELTREE [/Y] path [path...]
// Removes files and directories with everything below them, whatever their
// attributes, after asking for each unless /Y.  A link is removed as a link:
// the folder or file it points to survives.
#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

// Expands each plain argument into existing paths, then picks one way of deleting for each path.
// The test here knows a drive root by its full form, three characters such as C:\, so callers must
// pass a path already made full. A failure is reported and counted without stopping the run, and
// any failure makes the exit code 1.
static bool isrootpath(const std::string &full)
{
    return full.size() == 3 && full[1] == ':' && full[2] == '\\';
}

// The list for an argument is complete before the caller deletes any of it, so no wildcard search
// is running while entries disappear. No match gives an empty list, which the caller passes over
// silently.
static std::vector<std::string> matches(const std::string &arg)
{
    std::vector<std::string> out;
    if (!haswildcards(arg)) {
        if (dosexists(arg)) out.push_back(arg);
        return out;
    }
    SearchRec s;
    if (dosfindfirst(arg.c_str(), FA_ANYFILE & ~FA_VOLUMEID, s) != DOSE_OK) return out;
    do {
        std::string name = s.Name;
        // Without this test a pattern such as *.* would also offer the directory itself and its
        // parent.
        if (name != "." && name != "..") out.push_back(pathdir(arg) + name);
    } while (dosfindnext(s) == DOSE_OK);
    dosfindclose(s);
    return out;
}

int progdeltree(const Words &w)
{
    if (!checkswitches(w, {"/Y"})) return 1;
    bool ask = !hasswitch(w, "/Y");
    Words args = plainwords(w);
    if (args.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    int failures = 0;
    for (const std::string &arg : args) {
        for (const std::string &path : matches(arg)) {
            bool link = isdoslink(path);
            bool dir = isdosdir(path);
            if (ask) {
                char a = askline(dir ? "Delete directory \"" + path + "\" and all its subdirectories? [yn] "
                                     : "Delete file \"" + path + "\"? [yn] ",
                                 "YN");
                // An answer of 0 abandons all remaining paths; N skips just this one.
                if (a == 0) return failures ? 1 : 0;
                if (a != 'Y') continue;
            }
            sayline("Deleting " + path + "...");
            int rc;
            // The link test must come first: a link that also counts as a directory would
            // otherwise reach emptydir or removetree. A root gets emptydir because a root
            // directory cannot itself be removed.
            if (link) rc = dir ? dosrmdir(path.c_str()) : dosdelete(path.c_str());
            else if (dir && isrootpath(fullof(path))) rc = emptydir(path);
            else if (dir) rc = removetree(path);
            else rc = removefile(path);
            if (rc != DOSE_OK) {
                sayline(rc == DOSE_CURRENTDIR ? "Attempt to remove current directory - " + path
                                              : doserrortext(rc, pathdrive(path)));
                failures++;
            }
        }
    }
    return failures ? 1 : 0;
}

// What "/?" prints.
const char DeltreeHelp[] =
    "Deletes a directory with all its files and subdirectories, or files.\n"
    "\n"
    "DELTREE [/Y] [drive:]path [[drive:]path[...]]\n"
    "\n"
    "  /Y             Deletes without asking first.\n"
    "  [drive:]path   The directory or file to delete (wildcards allowed).\n"
    "\n"
    "Files are deleted whatever their attributes.  A link is deleted as the\n"
    "link: the directory or file it leads to stays.\n";
