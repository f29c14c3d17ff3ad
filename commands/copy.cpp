// File copies between the two slots.  The bytes are always moved by the
// DOS layer's one copy routine (doscopyfile), which writes beside the
// target and renames into place only when the copy is whole; here are the
// questions, the checks, the heap buffer of the command and what the user
// is told when a file cannot be copied.
#include "commands/copy.h"

#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/delete.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/popup.h"
#include "pc.h"
#include "windows/filelist.h"
#include "windows/layout.h"
#include "windows/tree.h"

int confirmoverwrite(const std::string &path)
{
    if (!ConfirmOverwrites || !pathexists(path))
        return 1;
    Lines[0] = "Overwrite " + path + " ?";
    Lines[1] = "Yes";
    Lines[2] = "No";
    Lines[3] = "Cancel";
    switch (menu(3)) {
    case 1: return 1;
    case 2: return 0;
    default: return -1;
    }
}

bool targetcheck(const std::string &dir) { return pathcheck(dir); }

bool samedirtold(const std::string &from, const std::string &to, const char *verb)
{
    bool same = dropbackslash(from) == dropbackslash(to);
    uint64_t d1, i1, d2, i2;
    if (!same && dosdirid(from.c_str(), &d1, &i1) == DOSE_OK && dosdirid(to.c_str(), &d2, &i2) == DOSE_OK)
        same = d1 == d2 && i1 == i2;
    if (same)
        tell(std::string("Can`t ") + verb + " to same directory");
    return same;
}

// What went wrong with one file, in one message naming it.  Returns false
// when the rest of a tagged copy must not go on (the disk is full).
static bool copyfailed(int r, int failed, const std::string &s, const std::string &t)
{
    switch (r) {
    case DOSE_DISKFULL: tell("Error: disk full", t + " was not copied"); return false;
    case DOSE_SELFCOPY: tell("Can`t copy to same directory"); return true;
    case DOSE_WRITEPROTECT: tell("Disk is write protected"); return false;
    }
    if (failed >= 0)
        tell("Error: cannot read " + s, t + " was not copied");
    else
        tell("Error: cannot write " + t, "The file is read-only, or the name cannot be made");
    return true;
}

// One file through the copy routine; the copy is dated now, as a new file
// made by the shell is, and takes none of the source's attributes.
static int copyone(const std::string &s, const std::string &t, int *failed)
{
    return doscopyfile(s.c_str(), t.c_str(), DOSCOPY_NOWTIME, failed);
}

// The other slot's list shows the new files where it is on the screen.
static void showtarget(int other)
{
    if (fileswinshown(other))
        drawfilewin(other);
}

void copyfile(int slot, int k, const std::string &path)
{
    int other = otherslot(slot);
    if (ViewLayout == LAYOUT_ONE || (ViewLayout == LAYOUT_TWO && DisplayKind[other] == SHOW_CONTENTS))
        return;
    std::string from = slotdir(slot), to = slotdir(other);
    if (samedirtold(from, to))
        return;
    if (protectedtold(slotdrive(other)) || !targetcheck(to))
        return;
    showworking();
    std::string s = path, t = addbackslash(to) + namestr(fileatk(slotfiles(slot), k).Name);
    bool same = false;
    if (dossamefile(s.c_str(), t.c_str(), &same) == DOSE_OK && same) {
        hideworking();
        tell("Can`t copy to same directory");
        return;
    }
    if (confirmoverwrite(t) == 1) {
        if (pathexists(t))
            trashmove(t);
        if (Verify) {
            doscommand("/c copy " + s + " " + t + " /v>nul");
            // COPY says nothing through NUL: whether the file arrived is
            // seen on the disk.
            SearchRec a, b;
            bool there = dosfindfirst(t.c_str(), FA_ANYFILE, b) == DOSE_OK;
            bool whole = there && dosfindfirst(s.c_str(), FA_ANYFILE, a) == DOSE_OK && a.Size == b.Size;
            if (!whole)
                tell("Error: " + s + " was not copied", "to " + to);
        } else if (!heapalloc(COPYBUF_ONE)) {
            tell("Error: insufficient heap space to allocate copy buffer");
        } else {
            int failed = -1;
            int r = copyone(s, t, &failed);
            heapfree(COPYBUF_ONE);
            if (r != DOSE_OK)
                copyfailed(r, failed, s, t);
        }
    }
    hideworking();
    showtarget(other);
}

void copytagged(int slot)
{
    int other = otherslot(slot);
    std::string from = slotdir(slot), to = slotdir(other);
    if (samedirtold(from, to))
        return;
    showworking();
    if (maxavail() < COPYBUF_TAGGED || !heapalloc(COPYBUF_TAGGED)) {
        hideworking();
        tell("Error: insufficient heap space to allocate copy buffer");
        return;
    }
    bool go = true;
    if (writeprotected(slotdrive(other))) {
        hideworking();
        tell("Disk is write protected");
        go = false;
    } else if (!targetcheck(to)) {
        hideworking();
        go = false;
    }
    const WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    for (int k = 1; go && k <= w.Count; k++) {
        const FileEntry &e = fileatk(a, k);
        if (!e.Tagged || (e.Attr & (FA_DIRECTORY | FA_VOLUMEID)))
            continue;
        std::string name = namestr(e.Name);
        std::string s = addbackslash(from) + name, t = addbackslash(to) + name;
        int answer = confirmoverwrite(t);
        if (answer < 0)
            break;
        if (answer == 0)
            continue;
        int failed = -1;
        int r = copyone(s, t, &failed);
        if (r != DOSE_OK && !copyfailed(r, failed, s, t))
            break;
    }
    heapfree(COPYBUF_TAGGED);
    if (go) {
        hideworking();
        showtarget(other);
    }
}
