// Apps setup: the slot list, the entry editor and copy and move.  The
// editor changes the entries in memory; the menu file is written when the
// slot list is left and by every completed copy or move.
#include "apps/appssetup.h"

#include <cstring>

#include "apps/menufile.h"
#include "base/password.h"
#include "base/paths.h"
#include "base/settings.h"
#include "gui/entry.h"
#include "gui/passgate.h"
#include "gui/popup.h"
#include "windows/browse.h"

// A stored password is a hash whose length says nothing of the one typed,
// so a set password shows as the same row of stars whatever it is.
static std::string stars(const AppsEntry &e) { return e.Password[0] ? "********" : ""; }

static void entrylines(const AppsEntry &e)
{
    for (int i = 1; i <= 8; i++) Lines[i].clear();
    Lines[9] = "Done";
    if (e.EntryType == ENTRY_UNUSED) {
        Lines[1] = "Type: Not in use";
        return;
    }
    Lines[6] = "Menu text: " + fieldtext(e.MenuText);
    Lines[8] = "Password: " + stars(e);
    if (e.EntryType == ENTRY_SUBMENU) {
        Lines[1] = "Type: Submenu";
        Lines[2] = "Submenu name: " + fieldtext(e.Program);
        return;
    }
    static const char *const Modes[] = {"", "No", "Yes", "Prompt", "1st tagged file - top dir"};
    Lines[1] = "Type: Run program";
    Lines[2] = "Program: " + fieldtext(e.Program);
    Lines[3] = e.ParamMode == PARAM_TAGGED ? "Run from: top directory" : "Run from: " + fieldtext(e.RunFrom);
    Lines[4] = std::string("Parameters: ") + Modes[e.ParamMode];
    if (e.ParamMode == PARAM_FIXED) Lines[5] = "Parameter: " + fieldtext(e.ParamText);
    if (e.ParamMode == PARAM_PROMPT) Lines[5] = "Prompt: " + fieldtext(e.ParamText);
    Lines[7] = e.PauseOnReturn ? "Pause on return: Yes" : "Pause on return: No";
}

static void choosetype(AppsEntry &e)
{
    Lines[0] = "Option type...";
    Lines[1] = "Not in use";
    Lines[2] = "Run program";
    Lines[3] = "Submenu";
    Lines[4] = "Cancel";
    int c = menu(4);
    if (c >= 1 && c <= 3) e.EntryType = uint8_t(c - 1);
}

static void chooseprogram(AppsEntry &e)
{
    std::string path = gtfrt2("Run program...", "c:\\*.*", Colors[CS_MENUTEXT], Colors[CS_MENUS], true,
                              true, true);
    if (path.empty()) return;
    size_t cut = path.find_last_of('\\');
    setfield(e.Program, path);
    setfield(e.RunFrom, dropbackslash(path.substr(0, cut + 1)));
    if (!e.MenuText[0]) setfield(e.MenuText, path.substr(cut + 1));
}

static void chooseparams(AppsEntry &e)
{
    Lines[0] = "Parameters...";
    Lines[1] = "None";
    Lines[2] = "Enter parameters now";
    Lines[3] = "Prompt for parameters";
    Lines[4] = "1st tagged file in top dir";
    Lines[5] = "Cancel";
    int c = menu(5);
    if (c >= 1 && c <= 4) e.ParamMode = uint8_t(c);
}

// An empty answer (or Esc) keeps what the field held.
static void asktext(uint8_t *field, size_t width, const std::string &prompt)
{
    std::string t = askline(prompt);
    if (!t.empty()) setfieldn(field, width, t);
}

static void asksubmenu(AppsEntry &e)
{
    std::string t = askline("Submenu name (1-8 letters)...");
    if (t.empty()) return;
    if (!ismenuname(t.substr(0, MENU_NAME))) {
        Lines[0] = "Not a menu name: \"" + t.substr(0, MENU_NAME) + "\"";
        message(0);
        return;
    }
    setfield(e.Program, t);
}

// The answer is kept only as its hash; an empty one removes the password.
static void askentrypassword(AppsEntry &e)
{
    setfield(e.Password, passwordhash(askpassword("Password...")));
}

void editentry(int slot)
{
    AppsEntry &e = MenuEntries[slot];
    for (;;) {
        if (e.EntryType > ENTRY_SUBMENU) e.EntryType = ENTRY_SUBMENU;
        if (e.EntryType == ENTRY_RUN) {
            if (e.ParamMode == 0) e.ParamMode = PARAM_NONE;
            if (e.ParamMode > PARAM_TAGGED) e.ParamMode = PARAM_TAGGED;
        }
        Lines[0] = "Menu option " + inttostr(slot) + "...";
        entrylines(e);
        int c = menu(9);
        if (c == 9) return;
        if (c == 1) {
            choosetype(e);
            continue;
        }
        if (e.EntryType == ENTRY_UNUSED) continue;
        if (c == 6) asktext(e.MenuText, sizeof e.MenuText - 1, "Menu text...");
        else if (c == 8) askentrypassword(e);
        else if (e.EntryType == ENTRY_SUBMENU) {
            if (c == 2) asksubmenu(e);
        } else if (c == 2) {
            chooseprogram(e);
        } else if (c == 3) {
            std::string dir = gtfrtr("Run from...", Colors[CS_MENUTEXT], Colors[CS_MENUS], 'C', true, true);
            if (!dir.empty()) setfield(e.RunFrom, dir);
        } else if (c == 4) {
            chooseparams(e);
        } else if (c == 5) {
            if (e.ParamMode == PARAM_FIXED) asktext(e.ParamText, sizeof e.ParamText - 1, "Parameters...");
            if (e.ParamMode == PARAM_PROMPT) asktext(e.ParamText, sizeof e.ParamText - 1, "Prompt...");
        } else if (c == 7) {
            e.PauseOnReturn = e.PauseOnReturn ? 0 : 1;
        }
    }
}

int pickentry(const std::string &title)
{
    Lines[0] = title;
    for (int s = 1; s <= MENU_SLOTS; s++) {
        const AppsEntry &e = MenuEntries[s];
        Lines[s] = e.EntryType != ENTRY_UNUSED ? fieldtext(e.MenuText) : "";
    }
    Lines[21] = "Cancel";
    int c = menu(21);
    return c >= 1 && c <= MENU_SLOTS ? c : 0;
}

// The entry stays in its slot until it stands in its new place: a Move
// clears the source only once the destination is written (within one menu
// both in the same save), so a cancelled destination or a failed save
// leaves every menu file as it was, and a crash between the two saves of a
// move to another menu leaves the entry in both rather than in neither.
void copymove(bool move)
{
    std::string w = move ? "Move" : "Copy";
    int source = pickentry(w + "...");
    if (source == 0) return;
    AppsEntry holding = MenuEntries[source];
    std::string sourcemenu = CurrentMenu;
    int dest;
    for (;;) {
        dest = pickentry(w + " to...");
        if (dest == 0) return;
        if (MenuEntries[dest].EntryType != ENTRY_SUBMENU) break;
        openmenu(fieldtext(MenuEntries[dest].Program));
    }
    bool samemenu = CurrentMenu == sourcemenu;
    AppsEntry before = MenuEntries[dest], sourcebefore = MenuEntries[source];
    MenuEntries[dest] = holding;
    if (move && samemenu && dest != source) clearentry(MenuEntries[source]);
    if (!savemenu()) {
        MenuEntries[dest] = before;
        if (samemenu) MenuEntries[source] = sourcebefore;
        return;
    }
    if (!move || samemenu) return;
    // The source's own menu loses the entry now; the destination stays current.
    std::string destmenu = CurrentMenu;
    if (!openmenu(sourcemenu)) return;
    clearentry(MenuEntries[source]);
    savemenu();
    openmenu(destmenu);
}

void appssetup()
{
    if (!passwordgate(SetupPassword)) return;
    for (;;) {
        Lines[0] = "Apps setup...";
        for (int s = 1; s <= MENU_SLOTS; s++) {
            const AppsEntry &e = MenuEntries[s];
            Lines[s] = inttostr(s) + (e.EntryType != ENTRY_UNUSED ? ". " + fieldtext(e.MenuText) : ".");
        }
        Lines[21] = "Copy";
        Lines[22] = "Move";
        Lines[23] = "Done";
        int c = menu(23);
        switch (c) {
        case 21: copymove(false); break;
        case 22: copymove(true); break;
        case 23: savemenu(); return;
        default:
            if (c >= 1 && c <= MENU_SLOTS) editentry(c);
            break;
        }
    }
}
