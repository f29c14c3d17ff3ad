// The machine's own parts, shared by the files of platform/machine: options,
// scripts, the screen picture, snapshots, the window, the speaker, the
// programs it runs and the loop that ties them together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc.h"

// ---- options ----

struct MachineOptions {
    std::string MachineDir;
    std::vector<std::string> Drives;
    bool Headless = false;
    std::string ScriptFile;
    bool Mute = false;
    int Scale = 0;                     // 0: the largest that fits the screen
    bool Fullscreen = false;
    std::vector<std::string> Commands; // -c lines
    std::vector<std::string> Exec;     // --exec PATH ARGS...: run this instead of COMMAND.COM
    int IdleTimeoutS = 60;             // a script step fails after this long without a waiting program
};

// False with a message when the command line is wrong; Help set for --help.
bool parseoptions(int argc, char **argv, MachineOptions &o, bool &help, std::string &error);
std::string usagetext();
std::string defaultmachinedir();

// ---- scripts ----

enum StepKind {
    STEP_CLICK, STEP_PRESS, STEP_RELEASE, STEP_MOVE, STEP_KEY, STEP_TYPE,
    STEP_CLOCKREL, STEP_CLOCKABS, STEP_SNAP, STEP_WAIT, STEP_WAITEXIT,
};

struct ScriptStep {
    int Line;              // 1-based line in the script file
    StepKind Kind;
    int X, Y;              // virtual units 0..1000
    int Buttons;           // bit 0 left, 1 right, 2 middle
    std::vector<uint16_t> Keys;   // key: one; type: one per character
    int64_t Value;         // clock: seconds (relative) or machine ms (absolute); wait: ms
    std::string File;      // snap
};

// Parses a whole script; false with "line N: ..." in error at the first bad line.
bool parsescript(const std::string &text, std::vector<ScriptStep> &steps, std::string &error);
// The BIOS key (scan << 8 | character) of a key name such as Enter, F5,
// Alt-D or a single character; 0 when the name is unknown.
uint16_t keybyname(const std::string &name);
// The key a character types on the US keyboard (CP437 byte).
uint16_t keyforchar(uint8_t c);
// The pixel a virtual coordinate 0..1000 names: the smallest p with
// p * 1000 / max >= v, kept inside lo..hi.
int pointpixel(int v, int max, int lo, int hi);

// ---- the picture ----

extern const uint8_t VgaPalette[16][3];

struct Picture {
    int Width, Height;            // 640 x 480 graphics, 640 x 400 text
    uint8_t Index[SCREEN_W * SCREEN_H];
};

// Renders the screen of the shared block; blinkphase and cursorphase say
// whether blinking text and the cursor are in their visible half.
void renderscreen(const SharedState *s, bool blinkphase, bool cursorphase, Picture &p);
// Draws the mouse pointer over a picture (never into VRAM).
void drawpointer(const SharedState *s, Picture &p);
// Writes an indexed PNG with the 16 VGA colours; false with a message.
bool writesnapshot(const std::string &path, const Picture &p, std::string &error);

// ---- window, speaker ----

bool windowopen(const MachineOptions &o, std::string &error);
void windowclose();
// Handles pending window events; false when the window was closed.
bool windowevents(SharedState *s, const std::string &machinedir);
// Presents the screen when it changed (or the pointer, or a blink phase).
void windowpresent(SharedState *s);
// Waits up to ms for a window event (a redraw by a program is one).
void windowwait(int ms);
// Starts the thread that turns a program's drawing into a window event.
void windowwatch(SharedState *s);
// Milliseconds until the text blink or the cursor next changes phase.
int windowblinkms();

// The BIOS key of a window key with its modifiers (SDL key code and
// modifier bits); 0 for keys that arrive as text or mean nothing to a PC.
uint16_t windowkey(int keycode, int modifiers);

enum { SPEAKER_RATE = 44100, SPEAKER_AMPLITUDE = 2500 };
// The next n samples of the speaker, taking tones from the queue as they
// play (the audio thread's work).
void speakersamples(int16_t *out, int n);
bool speakeropen();
void speakerclose();
void speakerdrain();   // headless or muted: tones are dropped

// ---- input the machine delivers ----

void machinemove(SharedState *s, int px, int py);
void machinepress(SharedState *s, int buttons);
void machinerelease(SharedState *s, int buttons);
// Releases that waited for a program to read the press (the held-button rule).
void machinereleasepending(SharedState *s);
// True while a release is held back for a program to read the press.
bool machinereleasewaits();
// True when a program has read the buttons since the last press.
bool machinepressseen(const SharedState *s);
// True while a program has seen every event and waits for the next.
bool programwaiting(const SharedState *s);

// ---- programs ----

struct Boot {
    int ConsoleRead = -1, ConsoleWrite = -1;   // the console pipe
    int Pid = -1;                               // the top-level program
    bool Interpreter = false;                   // it is COMMAND.COM, not an --exec program
    std::string Name;                           // for messages
};

// Creates the shared block; false with a message.
bool makeshared(SharedState *&s, int &fd, std::string &error);
bool openconsole(SharedState *s, Boot &b, std::string &error);
// Boots the DOS layer and starts the top-level program.
bool bootmachine(const MachineOptions &o, Boot &b, std::string &error);
// Ends every program of the machine.
void killprograms(Boot &b);
// Shows what programs wrote to the console pipe itself.
void pumpconsole(Boot &b);

// ---- clock offset kept in the machine folder ----

int64_t loadclockoffset(const std::string &machinedir);
void saveclockoffset(const std::string &machinedir, int64_t offset);
