// Stand-ins for the operations of later work (see later.h).
#include "shell/later.h"

#include "base/settings.h"
#include "gui/draw.h"

static void pressonly(int x, const char *label)
{
    press100(x, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], label, true);
}

void utilsmenu() { pressonly(100, "Utils"); }

void schedpoll() {}
