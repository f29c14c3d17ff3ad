// Moves, renames and copies under new names.  Within one drive a move is
// one rename; across drives the file goes through the copy routine (whole
// at its target or not there at all) and only then is the source deleted.
#include "commands/filemove.h"

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/copy.h"
#include "commands/delete.h"
#include "commands/filetags.h"
#include "commands/notes.h"
#include "commands/refresh.h"
#include "commands/rundialog.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "windows/filelist.h"

bool newfilename(const std::string &text)
{
    return dosfilename(text) && dosdeviceof(text.c_str()).empty();
}

static std::string basename(const std::string &path) { return path.substr(path.rfind('\\') + 1); }

// Moves and copies need the other window's directory on the screen.
static bool otherdirtold(int slot, const std::string &what)
{
    int other = otherslot(slot);
    if (ViewLayout == LAYOUT_ONE || (ViewLayout == LAYOUT_TWO && DisplayKind[other] == SHOW_CONTENTS)) {
        tell(what + " needs the other window's directory",
             "Show two or four windows with View, then choose it again");
        return true;
    }
    return false;
}

// The checks before anything is written into the other directory: not the
// same directory, writable, and still there.
static bool targetready(int slot, bool samedirok, const char *verb = "copy")
{
    std::string from = slotdir(slot), to = slotdir(otherslot(slot));
    if (!samedirok && samedirtold(from, to, verb))
        return false;
    return !protectedtold(slotdrive(otherslot(slot))) && targetcheck(to);
}

enum Outcome { DONE, SKIPPED, STOPPED };

// What went wrong with one file, named in one message.
static void failed(const std::string &what, const std::string &path, int r)
{
    std::string why;
    switch (r) {
    case DOSE_ACCESSDENIED: why = "It is read-only, or the name cannot be made there"; break;
    case DOSE_DISKFULL: why = "The disk is full"; break;
    case DOSE_WRITEPROTECT: why = "Disk is write protected"; break;
    case DOSE_FILENOTFOUND: case DOSE_PATHNOTFOUND: why = "It is not there any more"; break;
    case DOSE_SELFCOPY: why = "It is the same file as its target"; break;
    default: why = "DOS error " + inttostr(r);
    }
    tell("Error: " + path + " was not " + what, why);
}

// A taken target: the overwrite question (when confirmations are on), and
// the file replaced goes to the trash as a copy's does.
static Outcome makeroom(const std::string &t)
{
    if (!pathexists(t))
        return DONE;
    int answer = confirmoverwrite(t);
    if (answer < 0)
        return STOPPED;
    if (answer == 0)
        return SKIPPED;
    int attr = 0;
    if (dosgetattr(t.c_str(), &attr) == DOSE_OK && (attr & FA_READONLY)) {
        tell(t + " is read-only", "It is not replaced: clear its attribute first");
        return SKIPPED;
    }
    trashmove(t);
    return DONE;
}

int movefileto(const std::string &s, const std::string &t, bool *kept)
{
    *kept = false;
    int r;
    if (s[0] == t[0])
        r = pathexists(t) ? dosreplace(s.c_str(), t.c_str()) : dosrename(s.c_str(), t.c_str());
    else
        r = DOSE_NOTSAMEDEVICE;
    if (r == DOSE_NOTSAMEDEVICE) {
        int who = -1;
        r = doscopyfile(s.c_str(), t.c_str(), 0, &who);
        if (r == DOSE_OK && dosdelete(s.c_str()) != DOSE_OK)
            *kept = true;
    }
    return r;
}

// One file from s to t (a full path).  Same drive: one rename (onto a file
// left there when the trash is off); else copy, then delete the source.
static Outcome moveone(const std::string &s, const std::string &t)
{
    bool same = false;
    if (dossamefile(s.c_str(), t.c_str(), &same) == DOSE_OK && same) {
        tell("Can`t move " + s, "onto itself");
        return SKIPPED;
    }
    Outcome o = makeroom(t);
    if (o != DONE)
        return o;
    bool kept = false;
    int r = movefileto(s, t, &kept);
    if (kept) {
        tell(s + " was copied to " + t, "but cannot be removed here: it is read-only or protected");
        return DONE;
    }
    if (r != DOSE_OK) {
        failed("moved", s, r);
        return r == DOSE_DISKFULL ? STOPPED : SKIPPED;
    }
    movenote(s, t);
    return DONE;
}

void movemode(int slot, int k, const std::string &path)
{
    if (otherdirtold(slot, "Move") || !targetready(slot, false, "move") || protectedtold(slotdrive(slot)))
        return;
    showworking();
    moveone(path, addbackslash(slotdir(otherslot(slot))) + basename(path));
    hideworking();
    redrawboth(slot);
}

void movetagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || !targetready(slot, false, "move") || protectedtold(slotdrive(slot)))
        return;
    showworking();
    std::string to = addbackslash(slotdir(otherslot(slot)));
    for (const std::string &n : names)
        if (moveone(slotpath(slot, n), to + n) == STOPPED)
            break;
    hideworking();
    redrawboth(slot);
}

// Asks for a new name for one file until it is a usable name, or the user
// gives none (Esc): false then.
static bool asknewname(const std::string &prompt, const std::string &initial, std::string &name)
{
    for (;;) {
        name = upcase(trim(editline(initial, prompt, Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 4)));
        if (name.empty())
            return false;
        if (newfilename(name))
            return true;
        tell("\"" + name + "\" is not a file name",
             "Up to 8 letters or digits, a dot and up to 3 more; no wildcards or device names");
    }
}

// Renames one file in its own directory; a name that is taken is refused,
// as DOS's RENAME refuses it.
static Outcome renameone(const std::string &path)
{
    std::string name = basename(path), newname;
    if (!asknewname("Rename " + name + " to", name, newname))
        return SKIPPED;
    if (newname == name)
        return DONE;
    std::string t = path.substr(0, path.rfind('\\') + 1) + newname;
    if (pathexists(t)) {
        tell("Can`t rename " + name + " to " + newname, newname + " is already there; nothing was changed");
        return SKIPPED;
    }
    int r = dosrename(path.c_str(), t.c_str());
    if (r != DOSE_OK)
        failed("renamed", path, r);
    else
        movenote(path, t);
    return DONE;
}

void renamemode(int slot, int k, const std::string &path)
{
    if (protectedtold(slotdrive(slot)))
        return;
    renameone(path);
    redrawafter(slot);
}

void renametagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    for (const std::string &n : names)
        renameone(slotpath(slot, n));
    redrawafter(slot);
}

// One file through the copy routine to t, after the overwrite question.
static Outcome copyone(const std::string &s, const std::string &t, int flags, const std::string &what)
{
    bool same = false;
    if (dossamefile(s.c_str(), t.c_str(), &same) == DOSE_OK && same) {
        tell("Can`t copy " + s, "onto itself");
        return SKIPPED;
    }
    if (pathexists(t)) {
        int answer = confirmoverwrite(t);
        if (answer < 0)
            return STOPPED;
        if (answer == 0)
            return SKIPPED;
    }
    int who = -1;
    int r = doscopyfile(s.c_str(), t.c_str(), flags, &who);
    if (r != DOSE_OK) {
        failed(what, s, r);
        return r == DOSE_DISKFULL ? STOPPED : SKIPPED;
    }
    return DONE;
}

void copyastagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || !targetready(slot, true))
        return;
    std::string to = addbackslash(slotdir(otherslot(slot)));
    for (const std::string &n : names) {
        std::string newname;
        if (!asknewname("Copy " + n + " as", n, newname))
            continue;
        if (copyone(slotpath(slot, n), to + newname, DOSCOPY_NOWTIME, "copied") == STOPPED)
            break;
    }
    redrawboth(slot);
}

void xcopymode(int slot, int k, const std::string &path)
{
    if (otherdirtold(slot, "Xcopy") || !targetready(slot, false))
        return;
    showworking();
    copyone(path, addbackslash(slotdir(otherslot(slot))) + basename(path), 0, "copied");
    hideworking();
    redrawboth(slot);
}

void xcopytagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || !targetready(slot, false))
        return;
    showworking();
    std::string to = addbackslash(slotdir(otherslot(slot)));
    for (const std::string &n : names)
        if (copyone(slotpath(slot, n), to + n, 0, "copied") == STOPPED)
            break;
    hideworking();
    redrawboth(slot);
}
