// The click modes: the twenty places of the mode bar along the bottom of the
// screen, and one table of what a left click does in each.  ClickMode (a
// setting, base/settings.h) holds the current one as its number.
//
// Adding a mode's action: write it in the folder it belongs to (copying in
// commands/, the viewer in viewer/, ...) and put its name into the mode's
// row of ClickModes in commands/modes.cpp.  An empty place does nothing, so
// until an action is written its left clicks are silent.
//
// The press animation of a mode button is modeselect's (the click sound,
// the bar redrawn with the new mode pressed in, the wait for the release
// and the release sound); an action never plays it.
#pragma once

#include <string>

enum ClickModeName {
    MODE_RUN = 1, MODE_COPY, MODE_DEL, MODE_MOVE, MODE_VIEW, MODE_REN, MODE_PRNT, MODE_NOTE,
    MODE_LHA, MODE_ZIP, MODE_WIPE, MODE_XCPY, MODE_2FLP, MODE_EDIT, MODE_ARJ,
    MODE_16, MODE_17, MODE_18, MODE_19, MODE_20,   // unlabelled: selectable, doing nothing
    MODE_COUNT = 20,
};

// The action on a directory clicked in slot's tree, given as a full path
// ("C:\DOS"); Run's is the directory change (treerun, commands/click.h).
typedef void (*TreeModeProc)(int slot, const std::string &dir);
// The action on file entry k (1-based) of slot's list; path is its full name.
// A directory entry never reaches it: it opens in every mode.
typedef void (*FileModeProc)(int slot, int k, const std::string &path);

struct ClickModeEntry {
    const char *Label;   // the button's label, "" for the unlabelled places
    TreeModeProc Tree;
    FileModeProc File;
};
extern ClickModeEntry ClickModes[MODE_COUNT + 1];   // 1..20; 0 unused

// The label of mode button i (1..20), empty for 16..20 and outside.
std::string modelabel(int i);
// The twenty places, the current ClickMode pressed in.
void drawmodebar();
// A click on the mode-button row (950 <= y <= 1000).
void modeselect(int x, int y);
