// The table of click modes, the mode bar and the choice of a mode.
#include "commands/modes.h"

#include "base/settings.h"
#include "commands/click.h"
#include "commands/copy.h"
#include "commands/datafile.h"
#include "commands/delete.h"
#include "commands/dirmenu.h"
#include "commands/dirops.h"
#include "commands/filearc.h"
#include "commands/filedos.h"
#include "commands/filemove.h"
#include "commands/rundialog.h"
#include "commands/tofloppy.h"
#include "commands/wipe.h"
#include "gui/draw.h"
#include "gui/mouse.h"

// Rows are found by mode number, so their order must follow ClickModeName, with row 0 as filler so
// that Run sits at 1. A null action means the mode does nothing on that kind of entry: View has no
// tree action and 2Flp no file action.
ClickModeEntry ClickModes[MODE_COUNT + 1] = {
    {"", nullptr, nullptr},
    {"Run", treerun, runmode},
    {"Copy", copydir, copyfile},
    {"Del", removedir, deletefile},
    {"Move", movedir, movemode},
    {"View", nullptr, viewmode},
    {"Ren", renamedir, renamemode},
    {"Prnt", printdir, printmode},
    {"Note", notedir, notemode},
    {"LHA", lhadirmode, lhamode},
    {"Zip", zipdirmode, zipmode},
    {"Wipe", nullptr, wipemode},
    {"Xcpy", nullptr, xcopymode},
    {"2Flp", floppydirmode, nullptr},
    {"Edit", nullptr, editmode},
    {"ARJ", arjdirmode, arjmode},
    {"", nullptr, nullptr},
    {"", nullptr, nullptr},
    {"", nullptr, nullptr},
    {"", nullptr, nullptr},
    {"", nullptr, nullptr},
};

// The range test comes before the table is indexed, so a number outside 1..20 gives an empty
// label.
std::string modelabel(int i) { return (i >= 1 && i <= MODE_COUNT) ? ClickModes[i].Label : ""; }

void drawmodebar()
{
    for (int i = 1; i <= MODE_COUNT; i++) {
        if (i == ClickMode)
            button50(50 * (i - 1), 950, 15, 2, modelabel(i), true);
        else
            button50(50 * (i - 1), 950, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], modelabel(i),
                     false);
    }
}

void modeselect(int x, int y)
{
    // These boxes must match drawmodebar's buttons and the points keyaction clicks: mode 3 spans x
    // 100 to 150, and its key clicks at 125, 975.
    for (int i = 1; i <= MODE_COUNT; i++)
        if (inbox(x, y, 50 * (i - 1), 950, 50 * i, 1000)) {
            clicksound();
            // Set before the redraw, because drawmodebar compares each place with ClickMode to
            // choose the pressed one.
            ClickMode = (int16_t)i;
            drawmodebar();
            waitrelease();
            releasesound();
            savesettings();
            return;
        }
}
