#include "stubs.h"

#include "base/settings.h"
#include "gui/hooks.h"
#include "macros/records.h"

int SaveSettingsCalls, DrawMainbarCalls;

int16_t Colors[COLOR_SLOTS + 1] = {0, 15, 3, 15, 1, 15, 3, 15, 3, 15, 7, 15, 3,
                                   14, 1, 15, 1, 11, 1, 0, 7, 14, 4, 15, 4, 15, 4, 15, 3};
bool MacroRecording, MacroPlaying, MacroEditing;
std::string MacroName;
std::string HomeDir = "C:\\", BlankPassword;
int32_t MacroStep;

void savesettings() { SaveSettingsCalls++; }
static void drawmainbar() { DrawMainbarCalls++; }
// The toolkit's hooks as the shell's start-up fills them, with a counter
// for the main menubar.
void connectstubs() { GuiHooks = {drawmainbar, readchoice, writechoice}; }

#include <cstdio>
#include <cstdlib>

#include "base/chain.h"
#include "base/fatal.h"
#include "base/winstate.h"
#include "pc.h"

WindowState Windows[5];

// The chain ends the shell; here it says what it was asked to run.
void runcommand(bool pause, const std::string &directory, const std::string &command)
{
    std::fprintf(stderr, "runcommand pause=%d directory=%s command=%s\n", pause ? 1 : 0,
                 directory.c_str(), command.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

void runerror(int code, uint16_t seg, uint16_t ofs)
{
    std::fprintf(stderr, "Runtime error %d at %04X:%04X\n", code, seg, ofs);
    std::fflush(stderr);
    std::_Exit(code & 0xFF);
}
