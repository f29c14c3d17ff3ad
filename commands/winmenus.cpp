// The table of window menus.  Places stay empty until the menu behind them
// is written; a click on them plays the press and does nothing more.
#include "commands/winmenus.h"

WinMenuProc WinMenus[WB_COUNT] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
