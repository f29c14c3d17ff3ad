// The help pages.  A page is a fixed sequence of screens; a screen is a
// title and 5 to 20 lines of at most 72 characters, which go into the line
// buffer (the title as line 0) to be shown or written to the manual.
#pragma once

enum { HELP_MAXLINES = 20, HELP_WIDTH = 72 };

struct HelpScreen {
    const char *Title;
    int Count;                          // lines 1..Count
    const char *Text[HELP_MAXLINES];
};

// The pages in the order of the manual.
enum HelpPageId {
    HP_DESCRIPTION, HP_MAINSCREEN, HP_MODES, HP_MAINMENU, HP_APPS, HP_UTILS, HP_MACROS,
    HP_SETUP, HP_DIRS, HP_COLORS, HP_LOADGO, HP_BLANK, HP_TRASH, HP_QUIT, HP_WINMENUS,
    HP_DISK, HP_FORMAT, HP_DIR, HP_FILE, HP_TAG, HP_VIEW, HP_COUNT
};

struct HelpPage {
    const char *Name;    // as the manual's contents name it
    int First;           // its first screen in HelpScreens
    int Screens;
};

extern const HelpScreen HelpScreens[];
extern const int HelpScreenCount;
extern const HelpPage HelpPages[HP_COUNT];
