// The Macros menu starts a recording, a playback or the editor; each
// change of the macro state is drawn on the menubar's state button and
// saved at once, since the shell may end at the next click.
#include "macros/macromenu.h"

#include "base/settings.h"
#include "dos.h"
#include "gui/choosers.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "macros/macrofile.h"
#include "windows/mainbar.h"

static void record()
{
    std::string name = askline("Macro name (1-8 letters)...");
    if (name.empty()) return;
    std::string file = HomeDir + name + ".mac";
    // The old recording under that name is replaced.  A read-only one
    // could only be appended to, and the append would fail at the first
    // click: the user hears it now, and nothing starts.
    int attr;
    if (dosgetattr(file.c_str(), &attr) == DOSE_OK) {
        if (attr & FA_READONLY) {
            macronote(file + " is read-only: nothing is recorded");
            return;
        }
        if ((attr & FA_DIRECTORY) || dosdelete(file.c_str()) != DOSE_OK) {
            macronote("Cannot replace " + file + ": nothing is recorded");
            return;
        }
    }
    MacroRecording = true;
    MacroName = file;
    drawmainbar();
    savesettings();
}

// Playback and Edit: a macro of the home directory, from its first line.
static bool choosemacro(const char *prompt)
{
    std::string name = askfile(prompt, HomeDir + "*.mac");
    if (name.empty()) return false;
    MacroName = HomeDir + name;
    MacroStep = 0;
    return true;
}

void macrosmenu()
{
    press100(200, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], "Macros", true);
    Lines[0] = "Macros...";
    Lines[1] = "Record";
    Lines[2] = "Playback";
    Lines[3] = "Edit";
    Lines[4] = "Cancel";
    switch (menu(4)) {
    case 1: record(); break;
    case 2:
        if (!choosemacro("Play macro...")) return;
        MacroPlaying = true;
        drawmainbar();
        savesettings();
        break;
    case 3:
        if (!choosemacro("Edit macro...")) return;
        MacroEditing = true;
        drawmainbar();
        savesettings();
        break;
    default: break;
    }
}
