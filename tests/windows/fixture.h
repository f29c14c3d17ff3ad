// Shared set-up of the window tests: the four list blocks, the first-run
// colours, trees and file lists built from tables, and fixture folders
// mapped as DOS drives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows/filelist.h"
#include "windows/tree.h"

// Allocates the four blocks, clears the window records and sets the settings
// a fresh shell starts with; frees the blocks on destruction.
struct WinSetup {
    TreeArray *Trees[3];
    FileArray *Files[3];
    WinSetup();
    ~WinSetup();
};

// "0 \\", "1 BIN", "2 SUB" ...: one entry a line, depth then name.
void settree(int slot, const std::vector<std::string> &rows);
// The slot's tree as "depth name" lines.
std::vector<std::string> treerows(int slot);

struct FileSpec {
    std::string Name;
    uint8_t Attr;
    int32_t Size;
    uint32_t Time;
};
void setfiles(int slot, const std::vector<FileSpec> &files);
std::vector<std::string> filenames(int slot);

// Fixture folders: a temporary host folder with directories and files made
// from paths ("DOS/", "DOS/SUB/", "README" ...; a trailing slash makes a
// directory).
std::string makefolder(const std::vector<std::string> &paths);
void removefolder(const std::string &dir);
// Maps a drive letter to a host folder (options as the machine takes them:
// "ro", "floppy", "label=NAME").
void mapdrive(char letter, const std::string &host, const std::string &options = "");
void unmapdrive(char letter);

// The pixel at a virtual point, as the drawing primitives place it.
int vpixel(int vx, int vy);
// Pixels of colour c in a virtual rectangle.
int vcount(int x1, int y1, int x2, int y2, int c);

// Mouse input for code under test that waits for the mouse: each step is
// played once the program is polling with every earlier step seen, as the
// machine's script player does.  Points are virtual units.
struct InputStep {
    int X, Y, Buttons;
};
struct InputPlayer;
InputPlayer *startinput(const std::vector<InputStep> &steps);
// The same, calling look(n) just before step n is played, while the program
// waits for it: the moment to see what the screen shows then.
InputPlayer *startinput(const std::vector<InputStep> &steps, void (*look)(size_t step));
// Waits until every step was played (or waitms have passed), ends the
// player and returns the number of steps played.
size_t stopinput(InputPlayer *p, int waitms = 1000);
// Puts the pointer at a virtual point with the buttons given, at once.
void setmouse(int x, int y, int buttons);
