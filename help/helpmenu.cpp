// The Help menus and the pages they show.  Every menu is an ordinary popup
// choice (so macros record it) and appears again after each page until its
// Done; a page opened from a submenu returns to that submenu.
#include "help/helpmenu.h"

#include "gui/draw.h"
#include "gui/popup.h"
#include "help/pages.h"

void (*HelpMessageTo)(int n, bool toprinter, const std::string &device) = pagemessageto;

void helppage(int page, const std::string &dest)
{
    if (page < 0 || page >= HP_COUNT) return;
    const HelpPage &p = HelpPages[page];
    for (int i = 0; i < p.Screens; i++) {
        const HelpScreen &s = HelpScreens[p.First + i];
        Lines[0] = s.Title;
        for (int l = 0; l < s.Count; l++) Lines[l + 1] = s.Text[l];
        HelpMessageTo(s.Count, !dest.empty(), dest);
    }
}

// A submenu: its title, its entries and the page each shows; an entry
// with the page -1 opens the submenu given instead.
struct HelpEntry {
    const char *Text;
    int Page;
    const struct HelpMenu *Sub;
};
struct HelpMenu {
    const char *Title;
    int Count;                 // entries before "Done"
    HelpEntry Entries[7];
};

static const HelpMenu SetupHelp = {"Setup menu...", 6, {
    {"Description", HP_SETUP, nullptr},
    {"Directory setup menu", HP_DIRS, nullptr},
    {"Colors setup menu", HP_COLORS, nullptr},
    {"Load and Go list", HP_LOADGO, nullptr},
    {"Blankscreen setup menu", HP_BLANK, nullptr},
    {"Trash directory setup menu", HP_TRASH, nullptr},
}};

static const HelpMenu MainHelp = {"Main menu...", 6, {
    {"Description", HP_MAINMENU, nullptr},
    {"Apps menu", HP_APPS, nullptr},
    {"Utilities menu", HP_UTILS, nullptr},
    {"Macros menu", HP_MACROS, nullptr},
    {"Setup menu", -1, &SetupHelp},
    {"Quit menu", HP_QUIT, nullptr},
}};

static const HelpMenu WindowHelp = {"Window menus...", 7, {
    {"Description", HP_WINMENUS, nullptr},
    {"Disk menu", HP_DISK, nullptr},
    {"Format menu", HP_FORMAT, nullptr},
    {"Dir menu", HP_DIR, nullptr},
    {"File menu", HP_FILE, nullptr},
    {"Tag menu", HP_TAG, nullptr},
    {"View menu", HP_VIEW, nullptr},
}};

static void helpsubmenu(const HelpMenu &m)
{
    for (;;) {
        Lines[0] = m.Title;
        for (int i = 0; i < m.Count; i++) Lines[i + 1] = m.Entries[i].Text;
        Lines[m.Count + 1] = "Done";
        int c = menu(m.Count + 1);
        if (c < 1 || c > m.Count) return;
        const HelpEntry &e = m.Entries[c - 1];
        if (e.Sub) helpsubmenu(*e.Sub);
        else helppage(e.Page, "");
    }
}

void helpmenu()
{
    // Help keeps its own colours, as the menubar draws it.
    press100(400, 0, 15, 2, "Help", true);
    for (;;) {
        Lines[0] = "Ventrix instructions...";
        Lines[1] = "Program description";
        Lines[2] = "Main screen";
        Lines[3] = "Mouse and mode buttons";
        Lines[4] = "Main menu";
        Lines[5] = "Window menus";
        Lines[6] = "Print manual";
        Lines[7] = "Done";
        switch (menu(7)) {
        case 1: helppage(HP_DESCRIPTION, ""); break;
        case 2: helppage(HP_MAINSCREEN, ""); break;
        case 3: helppage(HP_MODES, ""); break;
        case 4: helpsubmenu(MainHelp); break;
        case 5: helpsubmenu(WindowHelp); break;
        case 6: printmanual(); break;
        default: return;
        }
    }
}
