// Changing a slot's drive.  Not saved here: the directory goes into
// vtx.ini with the next save.
#include "commands/drivemenu.h"

#include <cctype>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/choosers.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

void changedrive(int slot)
{
    char letter = askdrive("Change drives to...");
    if (letter == ' ')
        return;
    letter = char(std::toupper((unsigned char)letter));
    if (!drivecheck(letter))
        return;
    int drive = letter - 'A';
    dossetdrive(drive);
    std::string dir;
    if (dosgetdir(drive + 1, dir) != DOSE_OK)
        dir = std::string(1, letter) + ":\\";
    // The drive's current directory may have been removed since.
    setslotdir(slot, nearestdir(dir));
    beginredraw();
    loadtree(slot);
    if (ViewLayout == LAYOUT_FOUR) {
        drawtreewin(slot);
        drawfilewin(slot);
    } else if (DisplayKind[slot] == SHOW_TREE) {
        drawtreewin(slot);
    } else if (DisplayKind[slot] == SHOW_CONTENTS && ViewLayout == LAYOUT_TWO) {
        drawcontentswin(slot);
    } else {
        drawfilewin(slot);
    }
    endredraw();
}
