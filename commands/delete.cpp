// Deleting files and the trash directory.  Moving into the trash and
// emptying it are DOS's MOVE and DEL, run in place; plain deletes are the
// shell's own.
#include "commands/delete.h"

#include "base/chain.h"
#include "base/fatal.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/popup.h"
#include "windows/filelist.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

enum { IOFILE = FILE_DELETE };

std::string trashdir() { return HomeDir + "trash"; }

int64_t trashfill()
{
    int64_t used = 0;
    SearchRec s;
    int rc = dosfindfirst((addbackslash(trashdir()) + "*.*").c_str(), FA_ANYFILE, s);
    while (rc == DOSE_OK) {
        if (!(s.Attr & (FA_DIRECTORY | FA_VOLUMEID)))
            used += s.Size;
        rc = dosfindnext(s);
    }
    dosfindclose(s);
    return used;
}

void emptytrash()
{
    SearchRec s;
    bool any = dosfindfirst((addbackslash(trashdir()) + "*.*").c_str(), 0, s) == DOSE_OK;
    dosfindclose(s);
    if (!any)
        return;
    // DEL asks "Are you sure" for *.*: the answer comes from a file.
    std::string answer = HomeDir + "tmp.dat";
    DosFile f;
    IOCHECK(doscreatewhole(f, answer.c_str(), DOSNEW_SCRATCH));
    IOCHECK(doswriteln(f, "y"));
    IOCHECK(dosclose(f));
    doscommand("/c del " + addbackslash(trashdir()) + "*.* < " + answer + " > nul");
    dosdelete(answer.c_str());
}

// True when path names a file inside the trash directory itself: deleting
// it there is deleting it for good (a move onto itself would keep it).
static bool intrash(const std::string &path)
{
    std::string dir = path.substr(0, path.rfind('\\'));
    bool same = false;
    return dossamefile(dir.c_str(), trashdir().c_str(), &same) == DOSE_OK && same;
}

// The trash directory is made at start-up; one removed since is made again
// (a MOVE onto a missing directory would rename the file to "trash").
static bool trashready()
{
    SearchRec s;
    bool found = dosfindfirst(trashdir().c_str(), FA_ANYFILE, s) == DOSE_OK && (s.Attr & FA_DIRECTORY);
    dosfindclose(s);
    return found || dosmkdir(trashdir().c_str()) == DOSE_OK;
}

bool trashmove(const std::string &path)
{
    if (!TrashOn)
        return false;
    SearchRec s;
    bool found = dosfindfirst(path.c_str(), FA_ANYFILE, s) == DOSE_OK;
    dosfindclose(s);
    if (!found || (s.Attr & FA_DIRECTORY) || intrash(path))
        return false;
    int64_t limit = int64_t(TrashSize) * 1024;
    if (s.Size >= limit) {
        tell("File " + path + " is bigger than the trash directory.",
             "It will not be moved to the trash directory.");
        return false;
    }
    if (trashfill() + s.Size >= limit) {
        if (AutoEmpty) {
            emptytrash();
        } else {
            Lines[0] = "Trash directory is full...";
            Lines[1] = "Empty trash directory";
            Lines[2] = "Turn off trash directory";
            if (menu(2) == 1) {
                emptytrash();
            } else {
                TrashOn = false;
                return false;
            }
        }
    }
    if (!trashready())
        return false;
    doscommand("/c move " + path + " " + trashdir() + " >nul");
    return true;
}

// A plain delete: only a file a search with normal attributes finds (not
// hidden, not system) that is not read-only goes; any other stays.
static void erase(const std::string &path)
{
    SearchRec s;
    bool found = dosfindfirst(path.c_str(), 0, s) == DOSE_OK;
    dosfindclose(s);
    if (found && !(s.Attr & (FA_READONLY | FA_DIRECTORY)))
        dosdelete(path.c_str());
}

static void removefile(const std::string &path)
{
    if (!trashmove(path))
        erase(path);
}

// The slot's list, and the other's when it shows the same directory.
static void showdeleted(int slot)
{
    beginredraw();
    drawfilewin(slot);
    refreshotherfiles(slot);
    endredraw();
}

void deletefile(int slot, int k, const std::string &path)
{
    (void)k;
    if (protectedtold(slotdrive(slot)))
        return;
    showworking();
    if (ConfirmDeletes) {
        Lines[0] = "Delete " + path + " ?";
        Lines[1] = "Yes";
        Lines[2] = "No";
        if (menu(2) != 1) {
            hideworking();
            return;
        }
    }
    removefile(path);
    hideworking();
    showdeleted(slot);
}

void deletetagged(int slot)
{
    if (protectedtold(slotdrive(slot)))
        return;
    showworking();
    const WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    std::string dir = addbackslash(slotdir(slot));
    for (int k = 1; k <= w.Count; k++) {
        const FileEntry &e = fileatk(a, k);
        if (!e.Tagged || (e.Attr & (FA_DIRECTORY | FA_VOLUMEID | FA_HIDDEN | FA_SYSFILE)))
            continue;
        std::string name = namestr(e.Name);
        if (ConfirmDeletes) {
            Lines[0] = "Delete " + name + " ?";
            Lines[1] = "Yes";
            Lines[2] = "No";
            Lines[3] = "Cancel";
            int answer = menu(3);
            if (answer == 3)
                break;
            if (answer == 2)
                continue;
        }
        removefile(dir + name);
    }
    hideworking();
    showdeleted(slot);
}
