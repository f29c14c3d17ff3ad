// Helpers of the window tests that run the shell on the headless machine.
#pragma once

#include <string>
#include <vector>

#include "e2e.h"

// Lines of vtx.ini (0-based) the window tests set.
enum { INI_CONFIRMOVERWRITES = 34, INI_VIEWLAYOUT = 40, INI_KIND1 = 41, INI_KIND2 = 42, INI_MODE = 43,
       INI_DIR1 = 49, INI_DIR2 = 50 };
struct IniSetting {
    int Line;
    const char *Value;
};

// A machine folder in a temporary folder of its own, removed at the end.
struct WinMachine {
    std::string Dir;      // the temporary folder
    std::string Path;     // the machine folder
    std::string C, Home;  // host folders of C:\ and C:\VENTRIX
    std::vector<std::string> Args;
    WinMachine(const std::vector<std::string> &drives = {});
    ~WinMachine();
    // Boots with a script; firstboot boots a fresh machine (whose first run
    // finds every tool on Z: and asks nothing) and clicks its title away.
    E2eRun run(const std::string &script);
    E2eRun firstboot();
    // vtx.ini as its 66 lines, and written back.
    std::vector<std::string> settings();
    bool setsettings(const std::vector<std::string> &lines);
    // Four windows, all of files, the click mode and the directories of
    // the two trees, then the lines of more: false when vtx.ini is not
    // the first run's 66 lines or cannot be written.
    bool setwindows(int mode, const std::string &dir1, const std::string &dir2,
                    const std::vector<IniSetting> &more = {});
    std::string snap(const std::string &name) { return Dir + "/" + name + ".png"; }
};

// The host file of a DOS name in a folder, whatever its case.
std::string findhost(const std::string &dir, const std::string &name);
off_t hostsize(const std::string &path);   // -1 when missing
// The colour most pixels of a virtual rectangle have.
int dominant(const E2eImage &img, int x1, int y1, int x2, int y2);
