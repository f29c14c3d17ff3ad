// Every setting and the working state that must survive the shell's restart:
// the values of vtx.ini, one per line, named after their lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Colour slots 1..28: text colours in the odd slots, faces in the even ones.
enum ColorSlot {
    CS_MAINMENUTEXT = 1, CS_MAINMENUBUTTONS, CS_WINDOWTITLETEXT, CS_WINDOWTITLEBACK,
    CS_DRVBUTTONTEXT, CS_DRVBUTTONS, CS_DOSBUTTONTEXT, CS_DOSBUTTONS,
    CS_SCROLLBUTTONTEXT, CS_SCROLLBUTTONS, CS_TAGBUTTONTEXT, CS_TAGBUTTONS,
    CS_DIRECTORYTEXT, CS_DIRECTORYWINDOWS, CS_PROGRAMTEXT, CS_FILEWINDOWS,
    CS_DATAFILETEXT, CS_CURRENTDIRBACK, CS_MENUTEXT, CS_MENUS,
    CS_TAGGEDDIRTEXT, CS_TAGGEDDIRBACK, CS_TAGGEDPROGTEXT, CS_TAGGEDPROGBACK,
    CS_TAGGEDDATATEXT, CS_TAGGEDDATABACK, CS_VIEWBUTTONTEXT, CS_VIEWBUTTONS,
};
enum { COLOR_SLOTS = 28 };

extern std::string DosDir, ZipDir, LhaDir, ArjDir;
extern int16_t Colors[COLOR_SLOTS + 1];     // 1..28
extern bool AutoBlank;
extern int32_t BlankDelay;
extern bool ConfirmDeletes, ConfirmOverwrites;
extern int16_t SortType;                    // 1..10
// Directory, Filespec and FileDisplay of a slot live in the slot's file
// record (Windows[filerec(s)]) while the shell runs; these globals are their
// image in the file: loadsettings copies them into the records (Directory into
// the tree record too) and savesettings copies them back before writing.
extern int16_t FileDisplay[3];              // 1..2
extern std::string Filespec[3];             // 1..2
extern int16_t ViewLayout;                  // 1 four, 2 one, 3 two windows
extern int16_t DisplayKind[3];              // 1..2: 1 files, 2 tree, 3 contents
extern int16_t ClickMode;                   // 1..20
extern bool MacroRecording, MacroPlaying;
extern std::string MacroName;
extern int32_t MacroStep;
extern bool MacroEditing;
extern std::string Directory[3];            // 1..2
extern std::string BlankPassword, SetupPassword;
extern bool Verify, RunLogOn, SchedulerOn;
extern uint16_t NextJob[7];                 // 1..6: year, month, day, hour, minute, second
extern int32_t TrashSize;
extern bool TrashOn, AutoEmpty;

// The shell's own directory ("C:\VENTRIX\") and the command interpreter.
extern std::string HomeDir, ComSpec;

// True when vtx.ini is there to be read: a file of at least one byte.  An
// empty one is taken as missing, so the first run makes it again.
bool settingsfound();
void loadsettings();
// The values of vtx.ini's lines (without their line ends) as loadsettings
// takes them: first-run defaults for the lines missing, DosDir with its
// backslash, the slots' records set.  A bad line is a run-time error at
// 1000 + its number.
void readsettings(const std::vector<std::string> &lines);
void savesettings();
void firstrun();

// The 66 lines as savesettings writes them (CR LF ends), from the current
// values and the slots' file records.
std::string settingstext();
// After a save that was cut off between its two renames: the complete
// vtx.new becomes vtx.ini again.  Called by the start-up before it looks for
// vtx.ini.
void recoversettings();
// The directory holding the marker file on the first drive C..Z that has it
// (depth-first from each root), as DOS reports it; empty when none has.
std::string findmarker(const std::string &marker);
