// The colour menus: one line a slot with its colour's name; a slot's line
// opens the colour picker.
#include "setup/colormenu.h"

#include "base/settings.h"
#include "commands/screen.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/popup.h"

static const char *const SlotNames[COLOR_SLOTS + 1] = {
    "",
    "Main menu text", "Main menu buttons", "Window title text", "Window title background",
    "Drv button text", "Drv buttons", "Dos button text", "Dos buttons",
    "Scroll button text", "Scroll buttons", "Tag button text", "Tag buttons",
    "Directory text", "Directory windows", "Program text", "File windows",
    "Datafile text", "Current dir background", "Menu text", "Menus",
    "Tagged directory text", "Tagged dir background", "Tagged program text",
    "Tagged program background", "Tagged datafile text", "Tagged datafile background",
    "View button text", "View buttons",
};

std::string colorslotname(int slot)
{
    return slot >= 1 && slot <= COLOR_SLOTS ? SlotNames[slot] : "";
}

// A slot's line opens the picker; a cancelled one leaves the slot.
static void pickslot(int slot)
{
    int c = askcolor(colorslotname(slot) + "...");
    if (c >= 0) Colors[slot] = int16_t(c);
}

// One page: slots first..last, then the extra lines; the choice's number.
static int colorpage(int first, int last, const char *const *extra, int extras)
{
    Lines[0] = "Colors...";
    int n = 0;
    for (int s = first; s <= last; s++) Lines[++n] = colorslotname(s) + ": " + colorname(Colors[s]);
    for (int i = 0; i < extras; i++) Lines[++n] = extra[i];
    return menu(n);
}

static void secondpage()
{
    static const char *const extra[] = {"Done"};
    for (;;) {
        int c = colorpage(14, COLOR_SLOTS, extra, 1);
        if (c >= 1 && c <= 15) pickslot(13 + c);
        else if (c == 16) return;
    }
}

void colormenu()
{
    static const char *const extra[] = {"More...", "Done"};
    for (;;) {
        int c = colorpage(1, 13, extra, 2);
        if (c >= 1 && c <= 13) pickslot(c);
        else if (c == 14) secondpage();
        else if (c == 15) break;
    }
    drawscreen();
}
