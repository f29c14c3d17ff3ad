// The Dir menu: its five variants, and the routines behind its entries.
// Make, Remove and Reread are the directory operations of dirops; the
// rest work on the tagged directories (or the window's own) and are shared
// with the tree rows' click modes of the same purpose.
#include "commands/dirmenu.h"

#include <map>

#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/compare.h"
#include "commands/copy.h"
#include "commands/dirarc.h"
#include "commands/dirinfo.h"
#include "commands/dirops.h"
#include "commands/notes.h"
#include "commands/print.h"
#include "commands/refresh.h"
#include "commands/rundialog.h"
#include "commands/substmenu.h"
#include "commands/tofloppy.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

enum { VA = 1, VB = 2, VC = 4, VD = 8, VE = 16, VALL = 31 };

static const struct {
    const char *Text;
    unsigned Variants;
} DirTable[DIR_COUNT] = {
    {"Append", VALL},         {"ARJ", VALL},        {"Compare", VA | VB | VC}, {"Copy", VA | VB},
    {"LHA", VALL},            {"Make", VALL},       {"Move", VA | VB},         {"Notes", VA | VB | VD},
    {"Print files", VALL},    {"Remove", VA | VB | VD}, {"Rename", VA | VB | VD}, {"Reread", VA | VC | VE},
    {"Size", VALL},           {"Subst", VALL},      {"To floppy", VALL},       {"Zip", VALL},
    {"Cancel", VALL},
};

char dirvariant(int slot)
{
    if (ViewLayout == LAYOUT_FOUR) return 'A';
    bool tree = DisplayKind[ViewLayout == LAYOUT_ONE ? 1 : slot] == SHOW_TREE;
    if (ViewLayout == LAYOUT_TWO && DisplayKind[otherslot(slot)] != SHOW_CONTENTS) return tree ? 'B' : 'C';
    return tree ? 'D' : 'E';
}

int dirlines(int slot, int ids[DIR_COUNT])
{
    unsigned bit = 1u << (dirvariant(slot) - 'A');
    Lines[0] = "Directory...";
    int n = 0;
    for (int e = 0; e < DIR_COUNT; e++) {
        if (!(DirTable[e].Variants & bit)) continue;
        ids[n] = e;
        Lines[++n] = DirTable[e].Text;
    }
    return n;
}

void dirmenu(int slot)
{
    int ids[DIR_COUNT];
    int n = dirlines(slot, ids);
    diraction(slot, ids[menu(n) - 1]);
}

static std::string entrypath(int slot, int k)
{
    return std::string(1, slotdrive(slot)) + ":" + treepath(slottree(slot), k);
}

std::vector<std::string> taggeddirs(int slot, bool withroot)
{
    std::vector<std::string> dirs;
    bool any = false;
    const WindowState &t = Windows[treerec(slot)];
    for (int k = 1; k <= t.Count; k++) {
        if (!treeat(slottree(slot), k).Tagged) continue;
        any = true;
        if (k > 1 || withroot) dirs.push_back(entrypath(slot, k));
    }
    if (!any) {
        std::string own = dropbackslash(slotdir(slot));
        if (withroot || own.size() > 3) dirs.push_back(own);
    }
    return dirs;
}

// The last name of a directory path ("C:\A\B" -> "B").
static std::string lastname(const std::string &dir)
{
    std::string d = dropbackslash(dir);
    return d.substr(d.rfind('\\') + 1);
}

static bool isroot(const std::string &dir) { return dropbackslash(dir).size() <= 3; }

// A slot inside a directory that moved goes along with it.
static void followmove(const std::string &from, const std::string &to)
{
    std::string f = upcase(dropbackslash(from));
    for (int s = 1; s <= 2; s++) {
        std::string d = dropbackslash(slotdir(s)), up = upcase(d);
        if (up == f) setslotdir(s, to);
        else if (up.size() > f.size() && up.compare(0, f.size(), f) == 0 && up[f.size()] == '\\')
            setslotdir(s, to + d.substr(f.size()));
    }
}

// Both slots' trees and windows true to the disk after directories of the
// slot's drive (and of drive other, when not ' ') changed.
static void showchanged(int slot, char otherdrive)
{
    int other = otherslot(slot);
    beginredraw();
    followremoved();
    readtree(slot);
    if (samedrive()) loadtree(other);
    else if (otherdrive != ' ' && slotdrive(other) == otherdrive) readtree(other);
    for (int s = 1; s <= 2; s++) {
        if (treewinshown(s)) drawtreewin(s);
        if (fileswinshown(s)) drawfilewin(s);
    }
    endredraw();
}

static bool nothingtold(const std::vector<std::string> &dirs, const char *what)
{
    if (!dirs.empty()) return false;
    tell(std::string("The root directory cannot be ") + what);
    return true;
}

// ---- Move ----

// Every file (hidden and system too) and directory below dir, by its path
// inside dir, with the file's size (-1 for a directory).
static void treeentries(const std::string &dir, const std::string &rel, std::map<std::string, int64_t> &out, int depth)
{
    if (depth > 64) return;   // a link loop
    SearchRec s;
    std::string pattern = addbackslash(dir) + "*.*";
    std::vector<std::string> subs;
    for (int r = dosfindfirst(pattern.c_str(), FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_DIRECTORY | FA_ARCHIVE, s);
         r == DOSE_OK; r = dosfindnext(s)) {
        std::string name = s.Name;
        if (name == "." || name == "..") continue;
        bool isdir = s.Attr & FA_DIRECTORY;
        out[rel + name] = isdir ? -1 : (int64_t)(uint32_t)s.Size;
        if (isdir) subs.push_back(name);
    }
    dosfindclose(s);
    for (const std::string &sub : subs) treeentries(addbackslash(dir) + sub, rel + sub + "\\", out, depth + 1);
}

static bool sametree(const std::string &a, const std::string &b)
{
    std::map<std::string, int64_t> ea, eb;
    treeentries(a, "", ea, 0);
    treeentries(b, "", eb, 0);
    return ea == eb;
}

// Moves from into the directory todir under its own name: on one drive in
// one step; to another drive a copy of everything in it (hidden files too)
// is made and checked against the source, and only a whole copy lets the
// source go.  The Move mode and the Move entry ask alike: Yes (Enter's
// choice), No (this one stays, the next is asked) or Cancel.  False when
// the user chose Cancel.
static bool moveinto(const std::string &from, const std::string &todir)
{
    if (isroot(from)) {
        tell("The root directory cannot be moved");
        return true;
    }
    if (holdsshelltold(from, "moved")) return true;
    std::string target = addbackslash(todir) + lastname(from);
    if (insidedir(from, todir)) {
        tell("Can`t move " + from + " into itself:", dropbackslash(todir) + " lies inside it");
        return true;
    }
    if (protectedtold(from[0]) || protectedtold(todir[0]) || !targetcheck(todir)) return true;
    if (pathexists(target)) {
        tell("That name is already in use", target);
        return true;
    }
    Lines[0] = "Move " + from + " to " + dropbackslash(todir) + " ?";
    Lines[1] = "Yes", Lines[2] = "No", Lines[3] = "Cancel";
    int answer = menu(3, 1);
    if (answer == 3) return false;
    if (answer == 2) return true;
    showworking();
    // On one drive the directory moves in one step, long host names and
    // all; only a drive that spans two host file systems copies.
    if (upcase(from.substr(0, 1)) == upcase(todir.substr(0, 1))) {
        int r = dosmovedir(from.c_str(), target.c_str());
        if (r == DOSE_OK) {
            movenote(from, target);
            followmove(from, target);
            hideworking();
            return true;
        }
        if (r != DOSE_NOTSAMEDEVICE) {
            hideworking();
            tell("Cannot move " + from, r == DOSE_WRITEPROTECT ? "Disk is write protected" : "DOS error " + inttostr(r));
            return true;
        }
    }
    int r = dosmkdir(target.c_str());
    if (r != DOSE_OK) {
        hideworking();
        tell("Cannot make " + target, "DOS error " + inttostr(r));
        return true;
    }
    doscommand("/c xcopy " + from + " " + target + (Verify ? " /s /e /h /v>nul" : " /s /e /h>nul"));
    if (!sametree(from, target)) {
        hideworking();
        tell("Moving " + from + " stopped: its copy in " + target, "is not whole (a full disk?); " + from + " is kept");
        return true;
    }
    movenote(from, target);
    doscommand("/c deltree /Y " + from + " > nul");
    hideworking();
    followmove(from, target);
    if (pathexists(from)) tell(from + " was copied to " + target, "but could not be removed wholly");
    return true;
}

// The other window's directory as a target; empty (and told) when there
// is no other window showing one.
static std::string othertarget(int slot)
{
    int other = otherslot(slot);
    if (ViewLayout == LAYOUT_ONE || (ViewLayout == LAYOUT_TWO && DisplayKind[other] == SHOW_CONTENTS)) {
        tell("Move needs a second window:", "its directory is where the directory goes");
        return "";
    }
    return slotdir(other);
}

// The Move mode (one row's directory) and the Move entry (the tagged ones)
// both come here.
static void movedirs(int slot, const std::vector<std::string> &dirs)
{
    std::string to = othertarget(slot);
    if (to.empty()) return;
    if (nothingtold(dirs, "moved")) return;
    for (const std::string &d : dirs)
        if (pathexists(d) && !moveinto(d, to)) break;
    showchanged(slot, to[0]);
}

void movedir(int slot, const std::string &dir) { movedirs(slot, {dir}); }

static void movetagged(int slot) { movedirs(slot, taggeddirs(slot, false)); }

// ---- Copy (the menu's: each directory under its own name) ----

static void copytaggeddirs(int slot)
{
    std::string to = slotdir(otherslot(slot));
    if (protectedtold(to[0]) || !targetcheck(to)) return;
    std::vector<std::string> dirs = taggeddirs(slot, false);
    if (nothingtold(dirs, "copied under its own name")) return;
    for (const std::string &d : dirs) {
        std::string target = addbackslash(to) + lastname(d);
        if (insidedir(d, to)) {
            tell("Can`t copy " + d + " into itself:", dropbackslash(to) + " lies inside it");
            continue;
        }
        Lines[0] = pathexists(target) ? "Copy " + d + " into the existing " + target + " ?" : "Copy " + d + " to " + dropbackslash(to) + " ?";
        Lines[1] = "Yes", Lines[2] = "No", Lines[3] = "Cancel";
        int answer = menu(3, 1);
        if (answer == 3) break;
        if (answer == 2) continue;
        showworking();
        int r = pathexists(target) ? DOSE_OK : dosmkdir(target.c_str());
        if (r == DOSE_OK) xcopydir(d, target);
        hideworking();
        if (r != DOSE_OK) tell("Cannot make " + target, "DOS error " + inttostr(r));
    }
    showchanged(slot, to[0]);
}

// ---- Rename ----

// Asks for dir's new name and renames it in place; "" when the user gave
// none (the rest of a list stops), else the new path (dir itself when it
// was refused and told).
static std::string renameone(const std::string &dir)
{
    if (isroot(dir)) {
        tell("The root directory cannot be renamed");
        return dir;
    }
    if (holdsshelltold(dir, "renamed")) return dir;
    std::string name = trim(askline("New name for " + dir + "..."));
    if (name.empty()) return "";
    std::string parent = dir.substr(0, dropbackslash(dir).rfind('\\') + 1), target = parent + upcase(name);
    if (!dosfilename(name)) {
        tell("Not a DOS name: " + name, "Use up to 8 characters, a dot and up to 3 more");
        return dir;
    }
    if (upcase(target) == upcase(dir)) return dir;
    if (pathexists(target)) {
        tell("That name is already in use", target);
        return dir;
    }
    int r = dosrename(dir.c_str(), target.c_str());
    if (r != DOSE_OK) {
        tell("Cannot rename " + dir, r == DOSE_WRITEPROTECT ? "Disk is write protected" : "DOS error " + inttostr(r));
        return dir;
    }
    movenote(dir, target);
    followmove(dir, target);
    return target;
}

void renamedir(int slot, const std::string &dir)
{
    if (protectedtold(slotdrive(slot))) return;
    std::string to = renameone(dir);
    if (!to.empty() && to != dir) showchanged(slot, ' ');
}

static void renametagged(int slot)
{
    if (protectedtold(slotdrive(slot))) return;
    std::vector<std::string> dirs = taggeddirs(slot, false);
    if (nothingtold(dirs, "renamed")) return;
    // A renamed directory changes the paths of tagged ones below it.
    std::vector<std::pair<std::string, std::string>> done;
    for (std::string d : dirs) {
        for (const auto &m : done) {
            std::string f = upcase(m.first);
            if (upcase(d).compare(0, f.size() + 1, f + "\\") == 0) d = m.second + d.substr(f.size());
        }
        std::string to = renameone(d);
        if (to.empty()) break;
        if (to != d) done.push_back({d, to});
    }
    if (!done.empty()) showchanged(slot, ' ');
}

// ---- Print files, Notes, Size ----

void printdir(int slot, const std::string &dir)
{
    if (!drivecheck(slotdrive(slot))) return;
    if (printtext(dirlisting(dir))) printedtold("The listing of " + dropbackslash(dir));
}

static void printtagged(int slot)
{
    if (!drivecheck(slotdrive(slot))) return;
    std::vector<std::string> dirs = taggeddirs(slot);
    size_t sent = 0;
    while (sent < dirs.size() && printtext(dirlisting(dirs[sent]))) sent++;
    if (sent == 1) printedtold("The listing of " + dropbackslash(dirs[0]));
    else if (sent > 1) printedtold("The listings of " + inttostr(long(sent)) + " directories");
}

void notedir(int slot, const std::string &dir)
{
    (void)slot;
    editnote(dir);
}

static void notestagged(int slot)
{
    std::vector<std::string> dirs = taggeddirs(slot);
    for (size_t i = 0; i < dirs.size(); i++)
        if (!editnote(dirs[i], i + 1 < dirs.size())) break;
}

static void sizes(int slot)
{
    char d = slotdrive(slot);
    if (!drivecheck(d)) return;
    std::vector<std::string> dirs = taggeddirs(slot);
    int64_t free = dosdiskfree(d - 'A' + 1);
    // A message holds about twenty lines: more directories come in pages.
    const size_t PAGE = 20;
    for (size_t first = 0; first < dirs.size(); first += PAGE) {
        showworking();
        int n = 0;
        for (size_t i = first; i < dirs.size() && i < first + PAGE; i++) {
            DirFigures f = dirfigures(dirs[i], true);
            Lines[++n] = dirs[i] + ": " + groupdigits(f.Files) + (f.Files == 1 ? " file, " : " files, ") +
                         groupdigits(f.Bytes) + " bytes" +
                         (f.Dirs ? " in " + groupdigits(f.Dirs + 1) + " directories" : "");
        }
        hideworking();
        Lines[0] = "Size (with everything below)" +
                   (dirs.size() > PAGE ? ", page " + inttostr(long(first / PAGE + 1)) + " of " +
                                             inttostr(long((dirs.size() + PAGE - 1) / PAGE))
                                       : std::string());
        Lines[++n] = "Bytes free on drive " + std::string(1, d) + ": " + groupdigits(free < 0 ? 0 : free);
        message(n);
    }
}

// ---- the archives ----

void lhadirmode(int slot, const std::string &dir) { dirlha(slot, {dir}); }
void zipdirmode(int slot, const std::string &dir) { dirzip(slot, {dir}); }
void arjdirmode(int slot, const std::string &dir) { dirarj(slot, {dir}); }

void diraction(int slot, int entry)
{
    switch (entry) {
    case DIR_APPEND: appendmenu(slot); break;
    case DIR_ARJ: dirarj(slot, taggeddirs(slot)); break;
    case DIR_COMPARE: comparedirs(slotdir(slot), slotdir(otherslot(slot))); break;
    case DIR_COPY: copytaggeddirs(slot); break;
    case DIR_LHA: dirlha(slot, taggeddirs(slot)); break;
    case DIR_MAKE: makedirs(slot); break;
    case DIR_MOVE: movetagged(slot); break;
    case DIR_NOTES: notestagged(slot); break;
    case DIR_PRINT: printtagged(slot); break;
    case DIR_REMOVE: removedirs(slot); break;
    case DIR_RENAME: renametagged(slot); break;
    case DIR_REREAD: rereaddir(slot); break;
    case DIR_SIZE: sizes(slot); break;
    case DIR_SUBST: substmenu(slot); break;
    case DIR_TOFLOPPY: tofloppy(slot, taggeddirs(slot)); break;
    case DIR_ZIP: dirzip(slot, taggeddirs(slot)); break;
    default: break;
    }
}
