// Stand-ins for the operations of later work (see later.h).
#include "shell/later.h"

#include "base/settings.h"
#include "gui/draw.h"

static void pressonly(int x, const char *label)
{
    press100(x, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], label, true);
}

// Help keeps its own colours, as the menubar draws it.
static void presshelp() { press100(400, 0, 15, 2, "Help", true); }

void utilsmenu() { pressonly(100, "Utils"); }
void helpmenu() { presshelp(); }

void schedpoll() {}
