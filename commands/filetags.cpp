// Tagged and sequentially tagged files of a slot, and the redraw after a
// command changed them on disk.
#include "commands/filetags.h"

#include <algorithm>

#include "base/paths.h"
#include "base/winstate.h"
#include "commands/refresh.h"
#include "dos.h"
#include "windows/filelist.h"
#include "windows/layout.h"

// Directories and volume labels are dropped even when tagged, so commands working from these name
// lists get files only.
static bool plainfile(const FileEntry &e) { return !(e.Attr & (FA_DIRECTORY | FA_VOLUMEID)); }

// Name[0] holds the length and the characters start at Name[1], so the length is passed explicitly
// and no terminating zero is relied on.
static std::string entryname(const FileEntry &e) { return std::string((const char *)e.Name + 1, e.Name[0]); }

// Only exactly 1 takes the singular; 0 gives "0 files".
std::string counted(long n, const char *one, const char *many)
{
    return inttostr(n) + " " + (n == 1 ? one : many);
}

// List positions run from 1 to Count. The result holds its own strings, so a caller can go on
// using it after the list is redrawn.
std::vector<std::string> taggednames(int slot)
{
    std::vector<std::string> out;
    FileArray *a = slotfiles(slot);
    const WindowState &w = Windows[filerec(slot)];
    for (int k = 1; k <= w.Count; k++) {
        const FileEntry &e = fileatk(a, k);
        if (e.Tagged && plainfile(e))
            out.push_back(entryname(e));
    }
    return out;
}

std::vector<std::string> seqnames(int slot)
{
    std::vector<std::pair<int, std::string>> numbered;
    FileArray *a = slotfiles(slot);
    const WindowState &w = Windows[filerec(slot)];
    for (int k = 1; k <= w.Count; k++) {
        const FileEntry &e = fileatk(a, k);
        if (e.SeqNumber && plainfile(e))
            numbered.push_back({e.SeqNumber, entryname(e)});
    }
    // A SeqNumber of 0 means no tag and was left out above. Gaps do no harm, and equal numbers
    // keep their list order: A=2, B=1, C=2 comes out as B, A, C.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (auto &n : numbered)
        out.push_back(n.second);
    return out;
}

std::string slotpath(int slot, const std::string &name) { return addbackslash(slotdir(slot)) + name; }

// True means the caller should stop; callers test it first, so no other question or check appears
// for an empty selection.
bool notagstold(const std::vector<std::string> &names)
{
    if (!names.empty())
        return false;
    tell("No files are tagged", "Tag files with the right mouse button first");
    return true;
}

bool noseqtold(const std::vector<std::string> &names)
{
    if (!names.empty())
        return false;
    tell("No files are sequentially tagged",
         "Number them in order with the middle button (or left and right together)");
    return true;
}

// A list not on the screen is read when it is next drawn.
static void redrawslot(int s)
{
    if (fileswinshown(s))
        drawfilewin(s);
}

void redrawafter(int slot)
{
    redrawslot(slot);
    // Both windows may list the directory that was just changed, and the other one would go on
    // showing the old files.
    if (samedir())
        redrawslot(otherslot(slot));
}

void redrawboth(int slot)
{
    redrawslot(slot);
    redrawslot(otherslot(slot));
}
