// The tables of window menus and mode actions.  Places stay empty until the
// command behind them is written; a click on them does nothing meanwhile.
#include "commands/actions.h"

WinMenuProc WinMenus[WB_COUNT] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

TreeModeProc TreeModes[21] = {};

FileModeProc FileModes[21] = {};
