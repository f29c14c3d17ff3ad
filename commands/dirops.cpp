// Making, removing and copying directories.  Making is the DOS layer's
// mkdir; removing and copying are DELTREE and XCOPY run in place with their
// output sent to NUL, so afterwards the drive is scanned again and the
// screen shows what really exists.
#include "commands/dirops.h"

#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/copy.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

// The full path of tree entry k of slot's tree.
static std::string entrypath(int slot, int k)
{
    return std::string(1, slotdrive(slot)) + ":" + treepath(slottree(slot), k);
}

// The slot's own windows after its tree was scanned again.
static void drawslot(int slot)
{
    if (ViewLayout == LAYOUT_FOUR) {
        drawtreewin(slot);
        drawfilewin(slot);
    } else if (fileswinshown(slot)) {
        drawfilewin(slot);
    } else if (treewinshown(slot)) {
        drawtreewin(slot);
    }
}

// Why DOS refused a new directory, in the user's words.
static std::string mkdirreason(int r)
{
    switch (r) {
    case DOSE_PATHNOTFOUND: return "The name is not a valid DOS name";
    case DOSE_WRITEPROTECT: return "Disk is write protected";
    case DOSE_DISKFULL: return "The disk is full";
    default: return "DOS refused it (error " + inttostr(r) + ")";
    }
}

void makedirs(int slot)
{
    if (protectedtold(slotdrive(slot)))
        return;
    const WindowState &t = Windows[treerec(slot)];
    for (int k = 1; k <= t.Count; k++) {
        if (!treeat(slottree(slot), k).Tagged)
            continue;
        std::string p = entrypath(slot, k);
        std::string name = askline("Name for new directory under " + p + "...");
        if (name.empty())
            return;
        std::string d = addbackslash(p) + upcase(name);
        // A name is one level: a backslash, a drive or a wildcard would make
        // the directory somewhere else than under the tagged one.
        if (name.find_first_of("\\/:*?") != std::string::npos || name == "." || name == "..") {
            tell("Cannot make directory " + d, mkdirreason(DOSE_PATHNOTFOUND));
            continue;
        }
        SearchRec s;
        bool taken = dosfindfirst(d.c_str(), FA_ANYFILE, s) == DOSE_OK;
        dosfindclose(s);
        if (taken) {
            tell("That name is already in use");
            continue;
        }
        int r = dosmkdir(d.c_str());
        if (r != DOSE_OK)
            tell("Cannot make directory " + d, mkdirreason(r));
    }
    beginredraw();
    readtree(slot);
    drawslot(slot);
    refreshothertree(slot);
    refreshotherfiles(slot);
    endredraw();
}

// After directories of slot's drive were removed: the trees scanned and
// drawn again, and a window whose directory went moves up to what is left.
static void showremoved(int slot)
{
    int other = otherslot(slot);
    beginredraw();
    int moved = followremoved();
    drawtreewin(slot);
    if (ViewLayout == LAYOUT_FOUR && !(moved & slot))
        drawstatus(slot);
    if (samedrive()) {
        loadtree(other);
        if (treewinshown(other))
            drawtreewin(other);
        if (fileswinshown(other) && !(moved & other))
            drawstatus(other);
    }
    endredraw();
}

static void deltree(const std::string &p) { doscommand("/c deltree /Y " + p + " > nul"); }

void removedirs(int slot)
{
    if (protectedtold(slotdrive(slot)))
        return;
    showworking();
    const WindowState &t = Windows[treerec(slot)];
    for (int k = 2; k <= t.Count; k++) {
        if (!treeat(slottree(slot), k).Tagged)
            continue;
        std::string p = entrypath(slot, k);
        if (!pathexists(p))   // below one removed a moment ago
            continue;
        if (holdsshelltold(p, "removed"))
            continue;
        Lines[0] = "Remove directory " + p + " ?";
        Lines[1] = "Yes";
        Lines[2] = "No";
        Lines[3] = "Cancel";
        int answer = menu(3);
        if (answer == 3)
            break;
        if (answer == 1)
            deltree(p);
    }
    hideworking();
    readtree(slot);
    showremoved(slot);
}

void removedir(int slot, const std::string &dir)
{
    if (protectedtold(slotdrive(slot)))
        return;
    if (holdsshelltold(dir, "removed"))
        return;
    showworking();
    if (dir.size() > 3) {
        Lines[0] = "Remove directory " + dir;
        Lines[1] = "Ok";
        Lines[2] = "Cancel";
        if (menu(2) != 1) {
            hideworking();
            return;
        }
        deltree(dir);
    }
    readtree(slot);
    hideworking();
    showremoved(slot);
}

// The host folder's identity of a DOS directory.
static bool dirid(const std::string &dir, uint64_t &dev, uint64_t &ino)
{
    return dosdirid(dir.c_str(), &dev, &ino) == DOSE_OK;
}

bool insidedir(const std::string &from, const std::string &dir)
{
    std::string f = upcase(dropbackslash(from)), d = upcase(dropbackslash(dir));
    if (d == f || (d.size() > f.size() && d.compare(0, f.size(), f) == 0 && (d[f.size()] == '\\' || f.back() == '\\')))
        return true;
    uint64_t fdev, fino;
    if (!dirid(f, fdev, fino))
        return false;
    // Up from dir to its drive's root: one of them may be from's folder
    // reached another way.
    for (std::string up = d;;) {
        uint64_t dev, ino;
        if (dirid(up, dev, ino) && dev == fdev && ino == fino)
            return true;
        if (up.size() <= 3)
            return false;
        up = dropbackslash(up.substr(0, up.rfind('\\') + 1));
    }
}

bool xcopydir(const std::string &from, const std::string &to)
{
    if (dropbackslash(from) == dropbackslash(to))
        return true;
    if (insidedir(from, to)) {
        tell("Can`t copy " + from + " into itself:", to + " lies inside it");
        return false;
    }
    doscommand("/c xcopy " + from + " " + to + (Verify ? " /s /e /v>nul" : " /s /e>nul"));
    return true;
}

void copydir(int slot, const std::string &dir)
{
    int other = otherslot(slot);
    if (ViewLayout == LAYOUT_ONE || (ViewLayout == LAYOUT_TWO && DisplayKind[other] == SHOW_CONTENTS))
        return;
    std::string to = slotdir(other);
    if (protectedtold(slotdrive(other)) || !targetcheck(to))
        return;
    showworking();
    Lines[0] = "Copy " + dir + " to " + to;
    Lines[1] = "Ok";
    Lines[2] = "Cancel";
    if (menu(2) != 1) {
        hideworking();
        return;
    }
    bool copied = xcopydir(dir, to);
    beginredraw();
    if (copied) {
        readtree(other);
        hideworking();
        if (treewinshown(other))
            drawtreewin(other);
        // The target directory has new entries: its list shows them.
        if (fileswinshown(other))
            drawfilewin(other);
        if (samedrive()) {
            showworking();
            readtree(slot);
            hideworking();
            drawtreewin(slot);
        }
    } else {
        hideworking();
    }
    endredraw();
}

void rereaddir(int slot)
{
    beginredraw();
    // A directory removed outside the shell: the nearest one left is shown.
    std::string near = nearestdir(slotdir(slot));
    if (near != dropbackslash(slotdir(slot)))
        setslotdir(slot, near);
    drawfilewin(slot);
    refreshotherfiles(slot);
    endredraw();
}

bool holdsshelltold(const std::string &dir, const char *what)
{
    if (!insidedir(dir, dropbackslash(HomeDir)))
        return false;
    tell(dropbackslash(dir) + " holds Ventrix itself (" + dropbackslash(HomeDir) + ")", std::string("It cannot be ") + what);
    return true;
}
