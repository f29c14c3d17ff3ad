// Keeping the windows true to the disk after a command changed it.
#include "commands/refresh.h"

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "gui/checks.h"
#include "gui/popup.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

// Works out which windows a disk change touches and redraws them, and shows the short messages
// that commands end with. Whether a slot's list or tree is visible follows from ViewLayout and
// DisplayKind, and the refresh routines ask that before they draw. A slot's directory is read from
// its file record, which must therefore be up to date before these routines are called.
bool fileswinshown(int slot)
{
    switch (ViewLayout) {
    case LAYOUT_FOUR: return true;
    case LAYOUT_ONE: return slot == 1 && DisplayKind[1] != SHOW_TREE;
    default: return DisplayKind[slot] == SHOW_FILES;
    }
}

bool treewinshown(int slot)
{
    switch (ViewLayout) {
    case LAYOUT_FOUR: return true;
    case LAYOUT_ONE: return slot == 1 && DisplayKind[1] == SHOW_TREE;
    default: return DisplayKind[slot] == SHOW_TREE;
    }
}

std::string slotdir(int slot) { return Windows[filerec(slot)].Dir; }

char slotdrive(int slot)
{
    std::string d = slotdir(slot);
    return d.empty() ? 'C' : d[0];
}

bool samedrive() { return slotdrive(1) == slotdrive(2); }
bool samedir() { return slotdir(1) == slotdir(2); }

void refreshothertree(int slot)
{
    int other = otherslot(slot);
    if (!samedrive())
        return;
    // The tree is loaded even while hidden; only the drawing depends on the layout.
    loadtree(other);
    if (treewinshown(other))
        drawtreewin(other);
}

void refreshotherfiles(int slot)
{
    int other = otherslot(slot);
    if (samedir() && fileswinshown(other))
        drawfilewin(other);
}

// Cuts one component at a time: with only C:\A left, C:\A\B\C becomes C:\A\B and then C:\A. A path
// of three characters or fewer, such as C:\, is returned without a check, which also ends the
// loop.
std::string nearestdir(const std::string &path)
{
    std::string d = dropbackslash(path);
    while (d.size() > 3 && !pathexists(d)) {
        while (!d.empty() && d.back() != '\\')
            d.pop_back();
        d = dropbackslash(d);
    }
    return d;
}

int followremoved()
{
    int moved = 0;
    beginredraw();
    for (int s = 1; s <= 2; s++) {
        std::string d = slotdir(s);
        std::string near = nearestdir(d);
        if (near == dropbackslash(d))
            continue;
        setslotdir(s, near);
        moved |= s;
        if (fileswinshown(s))
            drawfilewin(s);
    }
    endredraw();
    return moved;
}

void tell(const std::string &first, const std::string &second)
{
    // Overwrites the shared Lines buffer, so a menu built there must be filled again afterwards.
    Lines[0] = first;
    if (second.empty()) {
        message(0);
        return;
    }
    Lines[1] = second;
    message(1);
}

bool protectedtold(char drive)
{
    if (!writeprotected(drive))
        return false;
    tell("Disk is write protected");
    return true;
}
