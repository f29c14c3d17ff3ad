// What the applications menu tests share: .mnu records built byte by byte
// (never by the code under test), the menus' click positions, and a fake
// program that logs how the chain ran it.
#pragma once

#include <string>
#include <vector>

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

// The centre of line i of a centred popup of n lines.
std::string pick(int i, int n);
inline std::string apps(int i) { return pick(i, 22); }        // the launcher
inline std::string slotline(int i) { return pick(i, 23); }    // Apps setup
inline std::string option(int i) { return pick(i, 9); }       // the entry editor
inline std::string picked(int i) { return pick(i, 21); }      // the copy and move lists
inline std::string typed(const std::string &text) { return "type " + text + "\nkey Enter\n"; }
extern const char *const AppsButton;

struct E2eImage;
// A message box stands in the middle of the screen (its cyan face where
// the windows would be).
bool boxshown(const E2eImage &img);

// A Linux script standing in for a DOS program: it appends the temp.bat it
// was run from to C:\TEMPS.LOG and its arguments to C:\ARGS.LOG.
extern const char *const FakeProgram;
// temp.bat as the chain writes it for a command run from dir.
std::string tempbat(const std::string &dir, const std::string &cmd, bool pause = false);
