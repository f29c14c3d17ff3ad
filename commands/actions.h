// The commands a click hands on to: the window menubar menus and the click
// modes' actions on a directory or a file, as tables the dispatch looks up.
// Each command is built by its own part of the window commands and put into
// its place here; an empty place does nothing.
#pragma once

#include <string>

// The window menubar menus of slot s, in button order.
enum { WB_DRV, WB_DISK, WB_DIR, WB_FILE, WB_TAG, WB_VIEW, WB_COUNT };
typedef void (*WinMenuProc)(int s);
extern WinMenuProc WinMenus[WB_COUNT];

// The action of ClickMode m on a directory clicked in slot's tree, given as
// a full path ("C:\DOS").  Run (1) is the directory change of the dispatch.
typedef void (*TreeModeProc)(int slot, const std::string &dir);
extern TreeModeProc TreeModes[21];

// The action of ClickMode m on file entry k (1-based) of slot's list; path
// is its full name.
typedef void (*FileModeProc)(int slot, int k, const std::string &path);
extern FileModeProc FileModes[21];
