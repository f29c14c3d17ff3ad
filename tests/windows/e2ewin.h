// Helpers of the window tests that run the shell on the headless machine.
#pragma once

#include <string>
#include <vector>

#include "e2e.h"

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
    std::string snap(const std::string &name) { return Dir + "/" + name + ".png"; }
};

// The host file of a DOS name in a folder, whatever its case.
std::string findhost(const std::string &dir, const std::string &name);
off_t hostsize(const std::string &path);   // -1 when missing
// The colour most pixels of a virtual rectangle have.
int dominant(const E2eImage &img, int x1, int y1, int x2, int y2);
