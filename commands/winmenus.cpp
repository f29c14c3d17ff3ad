// The table of window menus.  Places stay empty until the menu behind them
// is written; a click on them plays the press and does nothing more.
#include "commands/winmenus.h"

#include "commands/diskmenu.h"
#include "commands/dirmenu.h"
#include "commands/drivemenu.h"
#include "commands/filemenu.h"
#include "commands/tagging.h"
#include "commands/viewmenu.h"

WinMenuProc WinMenus[WB_COUNT] = {changedrive, diskmenu, dirmenu, filemenu, tagmenu, viewmenu};
