// The launcher: the current menu as a popup, its entries run through the
// command chain or opened as submenus, each behind its password.
#include "apps/appsmenu.h"

#include "apps/appssetup.h"
#include "apps/menufile.h"
#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/passgate.h"
#include "gui/popup.h"
#include "dos.h"
#include "windows/filelist.h"

std::string entrycommand(const std::string &program, const std::string &params)
{
    std::string tail = program.size() >= 3 ? upcase(program.substr(program.size() - 3)) : "";
    std::string line = (tail == "BAT" ? "call " : "") + program;
    return params.empty() ? line : line + " " + params;
}

std::string firsttaggedfile()
{
    FileArray *a = slotfiles(1);
    if (!a) return "";
    for (int k = 1; k <= Windows[filerec(1)].Count; k++) {
        const FileEntry &e = fileatk(a, k);
        if (e.Tagged && !(e.Attr & FA_DIRECTORY)) return std::string((const char *)e.Name + 1, e.Name[0]);
    }
    return "";
}

// The entry's password, asked when it has one; a wrong answer is told.
static bool entryunlocked(const AppsEntry &e)
{
    if (passwordgate(fieldtext(e.Password))) return true;
    Lines[0] = "Incorrect password";
    message(0);
    return false;
}

void runentry(int slot)
{
    const AppsEntry &e = MenuEntries[slot];
    if (!entryunlocked(e)) return;
    std::string program = fieldtext(e.Program);
    // An entry whose type was set but whose program was never chosen
    if (program.empty()) {
        Lines[0] = "No program chosen for \"" + fieldtext(e.MenuText) + "\": nothing run";
        message(0);
        return;
    }
    std::string params, dir = fieldtext(e.RunFrom);
    // No directory to run from (a menu written by hand): the program's own,
    // else the top directory, rather than a batch line that names none.
    if (dir.empty()) {
        size_t cut = program.find_last_of("\\:");
        dir = cut == std::string::npos ? Directory[1] : dropbackslash(program.substr(0, cut + 1));
    }
    switch (e.ParamMode) {
    case PARAM_FIXED:
        runcommand(e.PauseOnReturn != 0, dir, entrycommand(program, "") + " " + fieldtext(e.ParamText));
    case PARAM_PROMPT: params = askline(fieldtext(e.ParamText)); break;
    case PARAM_TAGGED:
        params = firsttaggedfile();
        dir = Directory[1];
        break;
    }
    runcommand(e.PauseOnReturn != 0, dir, entrycommand(program, params));
}

void opensubmenu(int slot)
{
    const AppsEntry &e = MenuEntries[slot];
    if (entryunlocked(e)) openmenu(fieldtext(e.Program));
}

void appsmenu()
{
    press100(0, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], "Apps", true);
    openmenu("top");
    for (;;) {
        Lines[0] = "Applications...";
        for (int s = 1; s <= MENU_SLOTS; s++) {
            const AppsEntry &e = MenuEntries[s];
            Lines[s] = e.EntryType != ENTRY_UNUSED ? fieldtext(e.MenuText) : "";
        }
        Lines[21] = "Setup";
        Lines[22] = "Done";
        int c = menu(22);
        if (c >= 1 && c <= MENU_SLOTS) {
            if (MenuEntries[c].EntryType == ENTRY_RUN) runentry(c);
            else if (MenuEntries[c].EntryType == ENTRY_SUBMENU) opensubmenu(c);
        } else if (c == 21) {
            appssetup();
        } else if (c == 22) {
            return;
        }
    }
}
