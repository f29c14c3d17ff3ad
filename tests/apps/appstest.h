// What the applications menu tests share: .mnu records built byte by byte
// (never by the code under test), the menus' click positions, and a fake
// program that logs how the chain ran it.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2ewin.h"

// One 378-byte record.  The bytes past each text's length are filled with
// fill, which readers must ignore.
struct MnuEntry {
    int Type = 0;
    std::string Program, RunFrom, ParamText, MenuText, Password;
    int Pause = 0, Mode = 0;
};
std::string mnubytes(const MnuEntry &e, char fill = 0);
// A whole menu: the entries given in slots 1.., the rest not in use.
std::string mnufile(const std::vector<MnuEntry> &entries, char fill = 0);

// Equal bytes; else where they first differ (and no dump of 7560 bytes).
::testing::AssertionResult samebytes(const std::string &got, const std::string &want);

// The centre of line i of a centred popup of n lines.
std::string pick(int i, int n);
inline std::string apps(int i) { return pick(i, 22); }        // the launcher
inline std::string slotline(int i) { return pick(i, 23); }    // Apps setup
inline std::string option(int i) { return pick(i, 9); }       // the entry editor
inline std::string picked(int i) { return pick(i, 21); }      // the copy and move lists
inline std::string typed(const std::string &text) { return "type " + text + "\nkey Enter\n"; }
extern const std::string AppsButton;
// Takes a message box away: below slot 1's tree, where a click does
// nothing if no box is there.
extern const std::string Okay;

// A message box stands in the middle of the screen (its cyan face where
// the windows would be).
bool boxshown(const E2eImage &img);

// A Linux script standing in for a DOS program: it appends the temp.bat it
// was run from to C:\TEMPS.LOG and its arguments to C:\ARGS.LOG, c being
// the host folder of C:.
std::string fakeprogram(const std::string &c);
// temp.bat as the chain writes it for a command run from dir.
std::string tempbat(const std::string &dir, const std::string &cmd, bool pause = false);

// The first boot, then four windows with slot 1 on C:\DOS, which holds
// EDIT.COM (the fake program), RUN.BAT (which runs it), NOTE.DOC and
// README.TXT.
void prepare(WinMachine &m);
// A Run program entry of C:\DOS\EDIT.COM (or program) run from C:\DOS.
MnuEntry run(const std::string &text, int mode, const std::string &params = "", int pause = 0,
             const std::string &program = "C:\\DOS\\EDIT.COM");
MnuEntry submenu(const std::string &text, const std::string &name, const std::string &password = "");
