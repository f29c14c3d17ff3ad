// The macro editor steps through a macro one click at a time.  Each click
// is shown with a yellow cross and the editor's own popup (popup, not
// menu: the editor's answers are no part of the macro); going forward acts
// on the click as playback would, so the screen is always where the macro
// has brought it, and menus opened by the click take their recorded
// choices from the file.
#include "macros/editor.h"

#include <algorithm>
#include <string>

#include "base/settings.h"
#include "dos.h"
#include "graphics.h"   // line style names
#include "gui/draw.h"
#include "gui/mouse.h"
#include "gui/popup.h"
#include "gui/screensave.h"
#include "macros/macrofile.h"
#include "macros/records.h"
#include "windows/mainbar.h"

// Where the clicks shown in this run of the shell began (MacroStep before
// each), so "* Go back" reaches the click before, stepping over the choice
// records between the two.  A restart of the shell (a click that ran a
// program) forgets them: going back then shows the same click again.
enum { EDITHISTORY = 1024 };
static int32_t ClickStarts[EDITHISTORY];
static int ClickCount;
static std::string HistoryOf;   // the macro the starts belong to

static std::string buttonname(int button)
{
    switch (button) {
    case 1: return "left";
    case 2: return "right";
    case 3: return "left & right";
    case 4: return "middle";
    default: return "";
    }
}

static void noteclickstart(int32_t step)
{
    if (HistoryOf != MacroName) {
        HistoryOf = MacroName;
        ClickCount = 0;
    }
    if (ClickCount > 0 && ClickStarts[ClickCount - 1] >= step) {
        // shown again after going back: forget what lay after it
        while (ClickCount > 0 && ClickStarts[ClickCount - 1] >= step) ClickCount--;
    }
    if (ClickCount == EDITHISTORY) {
        for (int i = 1; i < EDITHISTORY; i++) ClickStarts[i - 1] = ClickStarts[i];
        ClickCount--;
    }
    ClickStarts[ClickCount++] = step;
}

// The click shown starts at the last noted place; the one before it at the
// one noted before that, when this run of the shell saw it.
static void goback()
{
    if (ClickCount >= 2) {
        MacroStep = ClickStarts[ClickCount - 2];
        ClickCount -= 2;   // both are noted again as they are shown
    } else {
        MacroStep = ClickCount == 1 ? ClickStarts[0] : std::max<int32_t>(MacroStep - 3, 0);
        ClickCount = 0;
    }
}

static void stopediting()
{
    MacroEditing = false;
    drawmainbar();
    savesettings();
}

// A new real click, with the buttons of the same driver read.
static void waitnewclick(int &x, int &y, int &button)
{
    waitrelease();
    showpointer();
    MouseState m;
    do m = readmouse();
    while (m.Buttons == 0);
    hidepointer();
    x = m.X;
    y = m.Y;
    button = m.Buttons;
}

static bool copylines(DosFile &from, DosFile &to, int32_t count, bool all)
{
    std::string line;
    for (int32_t i = 0; all || i < count; i++) {
        int rc = dosreadln(from, line);
        if (rc == DOSE_READPASTEOF) return all;
        if (rc != DOSE_OK || doswriteln(to, line) != DOSE_OK) return false;
    }
    return true;
}

// Replaces the three lines of the click just read (ending at MacroStep)
// with the new one; every other line stays as it was.  The new file is
// written whole beside the old one and put in its place in one step, so
// a crash leaves one of the two.
static void changeclick(int x, int y, int button)
{
    int attr;
    if (dosgetattr(MacroName.c_str(), &attr) == DOSE_OK && (attr & FA_READONLY)) {
        macronote(MacroName + " is read-only: the click is not changed");
        return;
    }
    DosFile from, to;
    if (dosopen(from, MacroName.c_str(), OPEN_READ) != DOSE_OK) {
        macronote("Cannot read " + MacroName + ": the click is not changed");
        return;
    }
    if (doscreatewhole(to, MacroName.c_str(), DOSNEW_PRIVATE) != DOSE_OK) {
        dosclose(from);
        macronote("Cannot write " + MacroName + ": the click is not changed");
        return;
    }
    bool ok = copylines(from, to, MacroStep - 3, false);
    std::string skipped;
    for (int i = 0; ok && i < 3; i++) ok = dosreadln(from, skipped) == DOSE_OK;
    ok = ok && doswriteln(to, std::to_string(x)) == DOSE_OK && doswriteln(to, std::to_string(y)) == DOSE_OK &&
         doswriteln(to, std::to_string(button)) == DOSE_OK;
    ok = ok && copylines(from, to, 0, true);
    dosclose(from);
    if (!ok) {
        dosabandon(to);
        macronote("Cannot write " + MacroName + ": the click is not changed");
        return;
    }
    if (dosclose(to) != DOSE_OK) macronote("Cannot write " + MacroName + ": the click is not changed");
}

bool macroeditor(int &x, int &y, int &button)
{
    int32_t start = MacroStep;
    int got = nextmacroclick(x, y, button);
    if (got != CLICK_NEXT) {
        stopediting();
        return got == CLICK_NONE;   // the last click (Stop) lands on the now empty button
    }
    noteclickstart(start);

    GrafImage under = grafget(x - 55, y - 55, x + 55, y + 55);
    linegraf(x - 50, y, x + 50, y, 14, SOLID_LINE, NORM_WIDTH);
    linegraf(x, y - 50, x, y + 50, 14, SOLID_LINE, NORM_WIDTH);
    Lines[0] = "Macro Editor...";
    Lines[1] = "X: " + std::to_string(x);
    Lines[2] = "Y: " + std::to_string(y);
    Lines[3] = "Button: " + buttonname(button);
    Lines[4] = "";
    Lines[5] = "* Change click";
    Lines[6] = "* Go forward";
    Lines[7] = "* Go back";
    Lines[8] = "* Quit";
    int choice = popup(x <= 500 ? 600 : 100, -1, 8, Colors[CS_MENUTEXT], Colors[CS_MENUS], true);
    grafput(x - 55, y - 55, under);
    graffree(under);

    switch (choice) {
    case 5:
        waitnewclick(x, y, button);
        changeclick(x, y, button);
        return false;
    case 7: goback(); return true;
    case 8: stopediting(); return false;
    default: return false;
    }
}
