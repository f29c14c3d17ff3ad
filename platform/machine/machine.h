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
    int Scale = 0;                     // 0: what fits the screen best
    bool Fullscreen = false;
    std::vector<std::string> Commands; // -c lines
    std::vector<std::string> Exec;     // --exec PATH ARGS...: run this instead of COMMAND.COM
    int IdleTimeoutS = 60;             // a script step fails after this long without a waiting program
};

// False with a message when the command line is wrong; Help set for --help.
bool parseoptions(int argc, char **argv, MachineOptions &o, bool &help, std::string &error);
std::string usagetext();
// The whole of --help: usage, options, script steps, files, exit status
// (usage.cpp).  The tables are what the manual page is written from too.
std::string helptext();
struct UsageItem {
    const char *Form;   // "--scale N", "click X Y [BUTTON]"
    const char *Text;   // lines of at most 72 characters
};
extern const UsageItem MachineOptionsHelp[], ScriptStepsHelp[];
extern const int MachineOptionsHelpCount, ScriptStepsHelpCount;
extern const char ScriptRulesHelp[], ExitStatusHelp[], WindowHelp[], FilesHelp[], ShellKeysHelp[];
std::string defaultmachinedir();

// ---- scripts ----

enum StepKind {
    STEP_CLICK, STEP_PRESS, STEP_RELEASE, STEP_MOVE, STEP_KEY, STEP_TYPE,
    STEP_CLOCKREL, STEP_CLOCKABS, STEP_SNAP, STEP_WAIT, STEP_WAITEXIT, STEP_WHEEL,
    STEP_INSERT, STEP_EJECT,
};

struct ScriptStep {
    int Line;              // 1-based line in the script file
    StepKind Kind;
    int X, Y;              // virtual units 0..1000
    int Buttons;           // bit 0 left, 1 right, 2 middle
    std::vector<uint16_t> Keys;   // key: one; type: one per character
    int64_t Value;         // clock: seconds (relative) or machine ms (absolute); wait: ms;
                           // wheel: notches
    std::string File;      // snap; insert: the image (absolute) and its options
    char Drive = 0;        // insert, eject: the floppy drive letter
};

// Puts a disk image into a floppy drive (a changed disk from then on), or
// takes it out when path is empty: the script's insert and eject, and the
// window's keys.  ro: write-protected.  False with why when it cannot.
bool machineinsert(char drive, const std::string &path, bool ro, std::string &why);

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
// Draws the mouse pointer over a picture (never into VRAM) while the driver
// shows it, or while held is set (a button went down while it showed).
void drawpointer(const SharedState *s, Picture &p, bool held = false);
// Writes an indexed PNG with the 16 VGA colours; false with a message.
bool writesnapshot(const std::string &path, const Picture &p, std::string &error);
// Draws one line of text (CP437, 8 x 16 font) in a black band at the top of a
// picture: what the machine says in full screen, where no title shows.
void drawbanner(Picture &p, const std::string &text);

// ---- the picture scaled to the window (scaler.cpp) ----

enum { SCALER_MAX_W = 7680, SCALER_MAX_H = 4320, SCALER_PAD = 8 };

struct ScalerStep {
    uint8_t Run;    // whole window pixels of this screen pixel
    uint8_t Edge;   // 1: then one that mixes it with the next
    uint16_t Mix;   // with this share (an index into Mixed)
};

struct Scaler {
    int SrcH;                    // 480 graphics, 400 text; always 640 wide
    int OutW, OutH;              // the picture in the window, in window pixels
    bool Whole;                  // a whole scale: every screen pixel a square
    uint32_t Colour[16];         // the 16 colours as the window's pixels
    // per window column and row: the screen pixel it starts on and its share
    // of it in 1/256 (the rest belongs to the next one)
    uint16_t ColFirst[SCALER_MAX_W], ColShare[SCALER_MAX_W];
    uint16_t RowFirst[SCALER_MAX_H], RowShare[SCALER_MAX_H];
    // the same as runs: per screen pixel its whole window pixels, whether a
    // window pixel on its right edge mixes it with the next, and with which
    // share (an index into Mixed)
    ScalerStep Steps[SCREEN_W];
    int MaxRun;
    uint32_t Mixed[256][256];    // per share: the mix of every pair of colours
    int MixCount;
    std::vector<uint32_t> Wide;  // two screen rows widened to OutW pixels (scratch)
};

// The largest box of the screen's shape in a window, centred: its size and
// place in window pixels (srch 480 for graphics, 400 for text).
void picturebox(int winw, int winh, int srch, int &outw, int &outh, int &offx, int &offy);
// Makes the tables for a screen of srch rows shown at outw x outh.
void scalerset(Scaler &sc, int srch, int outw, int outh, const uint32_t colour[16]);
// Writes every window row that screen rows y0..y1 touch into pixels (32-bit
// pixels of 8-bit channels, pitch bytes a row, row 0 at the box's top);
// oy0..oy1 are the window rows written.  False when there were none.
bool scalerdraw(Scaler &sc, const uint8_t *index, int y0, int y1, uint8_t *pixels, int pitch,
                int &oy0, int &oy1);

// ---- window, speaker ----

bool windowopen(const MachineOptions &o, std::string &error);
void windowclose();
// Says why the machine cannot start in a message window as well, when no
// terminal shows standard error (started from a desktop menu or a file
// manager) and a display is there.
void windowerror(const std::string &text);
// The X11 window the machine draws in, for DOSBox to draw in while it runs
// (0 without X11).
unsigned long windowxid();
// Handles pending window events; false when the window was closed.
bool windowevents(SharedState *s, const std::string &machinedir);
// Presents the screen when it changed (or the pointer, or a blink phase).
void windowpresent(SharedState *s);
// The picture's box in the window as last presented, in window pixels.
void windowbox(int &w, int &h);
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
// Turns the wheel by notches (positive: towards the user, down a list).
void machinewheel(SharedState *s, int notches);
// True while a button is held that went down while the pointer showed: the
// pointer stays drawn until the release even if the program hides it.
bool machinepointerheld(const SharedState *s);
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

// ---- watching the drives ----

// Starts the watcher of the mapped drives' folders (once; it follows the
// drive table as it changes).
void startwatching(const std::string &machinedir);
// Watches every folder at and below root on an inotify instance of its
// own, then lets them go: the number of folders (-1 with no inotify).  What
// setting up the watch of a tree costs, for the benchmark.
int watchcount(const std::string &root);

