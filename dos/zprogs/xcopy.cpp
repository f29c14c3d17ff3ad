// XCOPY source [destination] [/S] [/E] [/V] [/P] [/W] [/A] [/M] [/D:date] [/H] [/Y|/-Y]
// The files inside the source (a directory, or a file pattern) go into the
// destination; /S takes the subdirectories that hold files along, /E the
// empty ones too.  A destination that does not exist is made as a
// directory when the source is a directory or a pattern.  Hidden and system
// files (and folders) stay behind unless /H asks for them.  A file already
// at the target is replaced; only /-Y asks first.
#include <climits>
#include <cstdlib>

#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

struct XcopyOptions {
    bool Subdirs = false, Empties = false, Verify = false, Prompt = false, Confirm = false;
    bool All = false;
    int Skip = FA_HIDDEN | FA_SYSFILE;   // attributes of entries left behind
    std::string Mask = "*.*";
    int Copied = 0;
    int Error = DOSE_OK;     // a target could not be written: the copy stops
    bool Skipped = false;    // a source could not be read: the copy went on without it
};

// The host folder behind a DOS directory, with links resolved: a scan
// that meets a folder already on its path does not enter it again.
static std::string realdir(const std::string &dir)
{
    std::string host;
    if (doshostpath(dir.c_str(), host) != DOSE_OK) return "";
    char buf[PATH_MAX];
    return realpath(host.c_str(), buf) ? std::string(buf) : host;
}

static bool makepending(std::vector<std::string> &pending, XcopyOptions &o)
{
    for (const std::string &d : pending) {
        if (isdosdir(d)) continue;
        int rc = dosmkdir(d.c_str());
        if (rc != DOSE_OK) {
            sayline("Unable to create directory - " + d);
            o.Error = rc;
            return false;
        }
    }
    pending.clear();
    return true;
}

static bool askfile(const std::string &text, XcopyOptions &o)
{
    say(text);
    char a = askchoice(o.Prompt ? "YN" : "YNA");
    if (a == 'A') o.All = true;
    return a == 'Y' || a == 'A';
}

enum { COPY_SOURCEFAILED = -1 };

// One file through the DOS layer's copy routine, which replaces the target
// only with a whole copy.  A read-only target is replaced as DOS's XCOPY
// replaces it.  Says what went wrong; COPY_SOURCEFAILED when the source
// could not be read (the caller goes on with the next one).
static int copyone(const std::string &from, const std::string &to, bool verify)
{
    bool same = false;
    dossamefile(from.c_str(), to.c_str(), &same);
    if (same) {
        sayline("File cannot be copied onto itself");
        return COPY_SOURCEFAILED;
    }
    int attr = 0;
    if (!isdoslink(to) && dosgetattr(to.c_str(), &attr) == DOSE_OK && (attr & FA_READONLY) &&
        !(attr & FA_DIRECTORY))
        dossetattr(to.c_str(), attr & ~FA_READONLY);
    int failed = -1;
    int rc = doscopyfile(from.c_str(), to.c_str(), verify ? DOSCOPY_VERIFY : 0, &failed);
    if (rc == DOSE_OK) return rc;
    if (failed >= 0) {
        sayline(copysourcetext(rc, from));
        return COPY_SOURCEFAILED;
    }
    if (rc == DOSE_DISKFULL) sayline("Insufficient disk space");
    else if (rc == DOSE_VERIFYFAILED) sayline("Verify error");
    else if (rc == DOSE_SELFCOPY) sayline("File cannot be copied onto itself");
    else sayline(doserroron(rc, to));
    return rc;
}

static void copyfiles(const std::string &src, const std::string &dst, XcopyOptions &o,
                      std::vector<std::string> &pending, std::vector<std::string> &ancestors)
{
    std::vector<Entry> entries = listdir(src);
    for (const Entry &e : entries) {
        if (o.Error != DOSE_OK) return;
        if (e.Attr & (FA_DIRECTORY | FA_VOLUMEID | o.Skip)) continue;
        if (!doswildmatch(o.Mask.c_str(), e.Name.c_str())) continue;
        std::string from = joinpath(src, e.Name), to = joinpath(dst, e.Name);
        if (o.Prompt && !askfile(from + " (Y/N)?", o)) continue;
        if (o.Confirm && !o.All && dosexists(to) && !askfile("Overwrite " + to + " (Yes/No/All)?", o)) continue;
        if (!makepending(pending, o)) return;
        sayline(from);
        int rc = copyone(from, to, o.Verify);
        if (rc == COPY_SOURCEFAILED) {
            o.Skipped = true;
            continue;
        }
        if (rc != DOSE_OK) {
            o.Error = rc;
            return;
        }
        o.Copied++;
    }
    if (!o.Subdirs) return;
    for (const Entry &e : entries) {
        if (o.Error != DOSE_OK) return;
        if (!(e.Attr & FA_DIRECTORY) || (e.Attr & o.Skip)) continue;
        std::string from = joinpath(src, e.Name), to = joinpath(dst, e.Name);
        std::string real = realdir(from);
        bool onpath = false;
        for (const std::string &a : ancestors) onpath = onpath || a == real;
        if (onpath) continue;
        ancestors.push_back(real);
        pending.push_back(to);
        if (o.Empties) makepending(pending, o);
        copyfiles(from, to, o, pending, ancestors);
        if (!pending.empty() && pending.back() == to) pending.pop_back();
        ancestors.pop_back();
    }
}

int progxcopy(const Words &w)
{
    if (!checkswitches(w, {"/S", "/E", "/V", "/P", "/W", "/A", "/M", "/D:", "/H", "/Y", "/-Y"})) return 4;
    XcopyOptions o;
    o.Subdirs = hasswitch(w, "/S") || hasswitch(w, "/E");
    o.Empties = hasswitch(w, "/E");
    o.Verify = hasswitch(w, "/V");
    o.Prompt = hasswitch(w, "/P");
    if (hasswitch(w, "/H")) o.Skip = 0;
    o.Confirm = confirmoverwrite(w);
    Words args = plainwords(w);
    if (args.empty()) {
        sayline("Required parameter missing");
        return 4;
    }
    if (args.size() > 2) {
        sayline("Too many parameters - " + args[2]);
        return 4;
    }
    std::string source = args[0], target = args.size() > 1 ? args[1] : ".";
    std::string srcdir;
    if (!haswildcards(source) && isdosdir(source)) {
        srcdir = source;
    } else {
        srcdir = pathdir(source).empty() ? "." : pathdir(source);
        o.Mask = upcase(pathname(source));
        if (!haswildcards(source) && !dosexists(source)) {
            sayline("File not found - " + source);
            return 1;
        }
    }
    if (!isdosdir(srcdir)) {
        sayline("Invalid path");
        return 4;
    }
    std::string from = fullof(srcdir), to = fullof(target);
    if (from == to) {
        sayline("File cannot be copied onto itself");
        return 4;
    }
    if (o.Subdirs && to.size() > from.size() && to.compare(0, from.size(), from) == 0 &&
        (to[from.size()] == '\\' || from.back() == '\\')) {
        sayline("Cannot perform a cyclic copy");
        return 4;
    }
    if (hasswitch(w, "/W")) {
        say("Press any key to begin copying file(s)");
        readanswerkey();
        say("\n");
    }
    sayline("Reading source file(s)...");
    // one file onto a name that is not a directory: a plain copy under that name
    if (!haswildcards(source) && !isdosdir(source) && !isdosdir(target)) {
        sayline(fullof(source));
        int rc = copyone(source, target, o.Verify);
        if (rc != DOSE_OK) return 5;
        sayline("");
        sayline("        1 File(s) copied");
        return 0;
    }
    std::vector<std::string> pending{to}, ancestors{realdir(from)};
    if (o.Empties) makepending(pending, o);
    copyfiles(from, to, o, pending, ancestors);
    sayline("");
    sayline(padleft(std::to_string(o.Copied), 9) + " File(s) copied");
    if (o.Error != DOSE_OK || o.Skipped) return 5;
    return o.Copied == 0 && !o.Empties ? 1 : 0;
}

// What "/?" prints.
const char XcopyHelp[] =
    "Copies files, and with /S or /E whole directory trees.\n"
    "\n"
    "XCOPY source [destination] [/S] [/E] [/V] [/P] [/W] [/H] [/Y | /-Y]\n"
    "\n"
    "  source        The directory or files to copy (wildcards allowed).\n"
    "  destination   Where the copies go; the current directory when none is\n"
    "                given.  A directory that is missing is made.\n"
    "  /S            Copies the subdirectories that hold files as well.\n"
    "  /E            Copies every subdirectory, empty ones too.\n"
    "  /V            Reads every copy back to check it.\n"
    "  /P            Asks before copying each file.\n"
    "  /W            Waits for a key before it starts.\n"
    "  /H            Copies hidden and system files too.\n"
    "  /Y            Replaces a file of the same name without asking.\n"
    "  /-Y           Asks before replacing a file of the same name.\n"
    "\n"
    "/A, /M and /D:date are accepted and copy every file.  A directory is never\n"
    "copied into itself, and a link that leads back up the tree is not\n"
    "followed.\n";
