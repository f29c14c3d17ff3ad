// The setup menu and its small submenus.  Each submenu is shown again
// after every change until its "Done"; settings change in memory at once
// and reach vtx.ini when the setup menu itself is left.
#include "setup/setupmenu.h"

#include "base/password.h"
#include "base/paths.h"
#include "base/settings.h"
#include "commands/delete.h"
#include "commands/refresh.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/passgate.h"
#include "gui/popup.h"
#include "setup/colormenu.h"
#include "setup/loadgoedit.h"
#include "windows/layout.h"

// Runs the Setup button's menus as nested loops around one shared array. Each menu writes its
// title to Lines[0] and its choices from Lines[1] on, then calls menu with the number of the last
// choice and acts on the number that comes back. Submenus overwrite the same Lines, so a looping
// menu fills them all again on each pass, which also shows the new values. Choices change global
// settings directly, and only setupmenu saves them, after its loop. The empty entry 0 below lets a
// sort type serve as its own index: type 2 is "Filename A-Z".
static const char *const SortNames[11] = {
    "", "Unsorted", "Filename A-Z", "Extension A-Z", "Date New-Old", "Size Big-Small",
    "Filename Z-A", "Extension Z-A", "Date Old-New", "Size Small-Big",
    "Filetype, extension, filename",
};

std::string sorttypename(int type) { return type >= 1 && type <= 10 ? SortNames[type] : ""; }

std::string onoff(const std::string &label, bool on) { return label + (on ? ": ON" : ": OFF"); }

static void directoriesmenu()
{
    for (;;) {
        Lines[0] = "Setup...";
        Lines[1] = "DOS dir: " + DosDir;
        Lines[2] = "ZIP dir: " + ZipDir;
        Lines[3] = "LHA dir: " + LhaDir;
        Lines[4] = "ARJ dir: " + ArjDir;
        Lines[5] = "Done";
        switch (menu(5)) {
        // Only this directory goes through addbackslash; the other three are stored just as
        // askline returns them.
        case 1: DosDir = addbackslash(askline("Dos directory...")); break;
        case 2: ZipDir = askline("Zip directory..."); break;
        case 3: LhaDir = askline("LHA directory..."); break;
        case 4: ArjDir = askline("ARJ directory..."); break;
        case 5: return;
        }
    }
}

static void blankmenu()
{
    for (;;) {
        Lines[0] = "Blankscreen...";
        Lines[1] = onoff("Autoblank", AutoBlank);
        Lines[2] = "Blank delay: " + inttostr(BlankDelay) + " secs";
        Lines[3] = "Done";
        switch (menu(3)) {
        case 1: AutoBlank = !AutoBlank; break;
        // The number is stored as entered. A delay of 0 shows here as "0 secs", but idlewait
        // raises it to one second when it tests the timer.
        case 2: BlankDelay = asknumber("Blank delay (secs)..."); break;
        case 3: return;
        }
    }
}

// A new order is seen at once in the file windows on the screen; a list
// not shown is sorted when it is next drawn.
static void sortmenu()
{
    Lines[0] = "Sort type...";
    for (int t = 1; t <= 10; t++) Lines[t] = SortNames[t];
    Lines[11] = "Cancel";
    int c = menu(11);
    // Cancel is choice 11, one past the last sort type, so this range test keeps SortType within
    // 1..10 and leaves the old order in place.
    if (c < 1 || c > 10) return;
    // Set before the redraw below, so that the windows are drawn under the new order.
    SortType = int16_t(c);
    for (int s = 1; s <= 2; s++)
        if (fileswinshown(s)) drawfilewin(s);
}

// The length of a hashed password is not known, so a set one shows as
// the same row of stars whatever its length.
static std::string stars(const std::string &stored) { return stored.empty() ? "" : "********"; }

static void passwordsmenu()
{
    for (;;) {
        Lines[0] = "Passwords...";
        Lines[1] = "Blankscreen: " + stars(BlankPassword);
        Lines[2] = "Setup: " + stars(SetupPassword);
        Lines[3] = "Done";
        switch (menu(3)) {
        case 1: BlankPassword = passwordhash(askpassword("Blankscreen password...")); break;
        // The hash is what is kept, and what setupmenu hands to passwordgate. The gate stands only
        // at the entry, so a new password is first asked for when Setup is next opened.
        case 2: SetupPassword = passwordhash(askpassword("Setup password...")); break;
        case 3: return;
        }
    }
}

static void trashmenu()
{
    for (;;) {
        Lines[0] = "Trash directory...";
        Lines[1] = onoff("Trash dir", TrashOn);
        Lines[2] = "Trash dir size: " + inttostr(TrashSize) + "K";
        Lines[3] = onoff("Autoempty", AutoEmpty);
        Lines[4] = "Empty trash dir";
        Lines[5] = "Done";
        switch (menu(5)) {
        case 1: TrashOn = !TrashOn; break;
        case 2: TrashSize = asknumber("Trash dir size (K)..."); break;
        case 3: AutoEmpty = !AutoEmpty; break;
        // An action, not a setting: it runs as soon as it is chosen and does not wait for
        // savesettings.
        case 4: emptytrash(); break;
        case 5: return;
        }
    }
}

void setupmenu()
{
    press100(300, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], "Setup", true);
    // A refused password returns before any menu is shown, and so also skips the save at the end.
    if (!passwordgate(SetupPassword)) return;
    for (;;) {
        Lines[0] = "Setup...";
        Lines[1] = "Directories";
        Lines[2] = "Colors";
        Lines[3] = "Load and go list";
        Lines[4] = "Blankscreen";
        Lines[5] = "Sort type: " + sorttypename(SortType);
        Lines[6] = onoff("Confirm deletes", ConfirmDeletes);
        Lines[7] = onoff("Confirm overwrites", ConfirmOverwrites);
        Lines[8] = "Passwords";
        Lines[9] = onoff("Verify", Verify);
        Lines[10] = "Trash directory";
        Lines[11] = "Done";
        int c = menu(11);
        switch (c) {
        case 1: directoriesmenu(); break;
        case 2: colormenu(); break;
        case 3: loadgomenu(); break;
        case 4: blankmenu(); break;
        case 5: sortmenu(); break;
        case 6: ConfirmDeletes = !ConfirmDeletes; break;
        case 7: ConfirmOverwrites = !ConfirmOverwrites; break;
        case 8: passwordsmenu(); break;
        case 9: Verify = !Verify; break;
        case 10: trashmenu(); break;
        }
        // Tested outside the switch, where a break leaves the loop; inside, it would leave only
        // the switch and the menu would come back.
        if (c == 11) break;
    }
    // The one save for this menu and its submenus: a setting changed above exists only in memory
    // until this call.
    savesettings();
}
