// The window menubar's menus (Drv, Disk, Dir, File, Tag, View) as a table
// the dispatch looks up.  Each menu is built by its own part of the window
// commands and put into its place here; an empty place does nothing.
//
// The press animation of a window menubar button is the dispatch's
// (presswinbar, before the menu is called): a menu never plays it itself.
#pragma once

// The window menubar menus of slot s, in button order.
enum { WB_DRV, WB_DISK, WB_DIR, WB_FILE, WB_TAG, WB_VIEW, WB_COUNT };
typedef void (*WinMenuProc)(int s);
extern WinMenuProc WinMenus[WB_COUNT];
