// Programs that are not ours: Linux executables run on a pseudo-terminal
// whose output becomes the machine's text screen, and real DOS programs
// handed to DOSBox.  COMMAND.COM installs hostexec as the DOS layer's exec
// hook, so dosexec reaches these for every program that is not ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Runs a host program in hostcwd and waits; returns its exit code (the
// ERRORLEVEL), or -1 when it could not start.  Of the standard descriptors
// 0, 1 and 2 those that are the machine's console become an 80 x 25
// pseudo-terminal shown in the text screen; redirected ones (a file, NUL)
// are passed to the program as they are.
int runhostprogram(const std::string &hostpath, const std::vector<std::string> &args,
                   const std::string &hostcwd);

// Runs a DOS program through DOSBox with the machine's drives mounted; returns
// the exit code, or 1 after one line of explanation when DOSBox is missing.
int rundosprogram(const std::string &dospath, const std::string &cmdtail);

// The exec hook for dosexec (see dossetexechook in dos.h): turns the command
// tail's DOS paths into host paths and calls one of the two above.
int hostexec(int kind, const std::string &hostpath, const std::string &dospath,
             const std::string &cmdtail);
// The arguments a host program gets for a command tail (hostexec.cpp).
std::vector<std::string> hostarguments(const std::string &cmdtail);
// The name and home of user uid in a password file (/etc/passwd).
bool passwdentry(const char *file, unsigned uid, std::string &home, std::string &user);
// One line of explanation on standard error (why a program did not run):
// on the text screen when that is the console, else CR LF ended bytes.
void hostsayline(const std::string &line);

// ---- the terminal a host program sees (vtscreen.cpp, vtkeys.cpp) ----
// One 80 x 25 terminal at a time, kept in this module's own state.

// Opens the terminal with the text screen as it is (cells, cursor), so that a
// program's output goes on where the screen left off.  defaultattr gives the
// colours of text the program does not colour itself.
void vtopen(uint8_t defaultattr);
void vtclose();
// Program output, as bytes from the pseudo-terminal.
void vtfeed(const char *bytes, size_t n);
// Copies what changed into the text cells and the cursor and tells the machine.
void vtflush();
// The bytes the terminal sends to the program: typed keys (vtkey) and its
// answers to the program's queries (cursor position, device attributes).
std::string vtoutput();
// Types one BIOS key (scan code << 8 | character) as a terminal sends it.
void vtkey(uint16_t key);

// The nearest of the 16 VGA colours to an RGB colour, and the VGA colour of
// an xterm colour index 0..255 (the 16 ANSI colours, the 6 x 6 x 6 cube and
// the grey ramp).
int vganearest(int r, int g, int b);
int vgafromxterm(int index);
// The CP437 byte that shows a Unicode code point on the text screen: the
// font's own glyph, a close stand-in for common typography, or the box
// character VT_STANDIN.
uint8_t vtglyph(uint32_t cp);
enum { VT_STANDIN = 0xFE };

// ---- text (text.cpp) ----

void utf8append(std::string &out, uint32_t cp);
// CP437 text as UTF-8: the arguments a host program receives.
std::string cp437toutf8(const std::string &text);

// ---- DOSBox (dosbox.cpp) ----

struct DosBoxDrive {
    char Letter;
    std::string Host;
    bool ReadOnly;
    bool Floppy;
    bool Image = false;   // Host is a FAT disk image: DOSBox's imgmount
};
struct DosBoxRun {
    std::string DosBox;               // program to run; empty: "dosbox" on PATH
    std::vector<DosBoxDrive> Drives;
    char Drive;                       // current drive letter
    std::string Dir;                  // its current directory, "\" or "\GAMES"
    std::string Program;              // DOS path of the program
    std::string Tail;                 // command tail, CP437
    bool Headless;                    // no window: SDL's dummy drivers
};
// The DOSBox program to run: the configured one when it can be executed,
// else "dosbox" along PATH; empty when there is none.
std::string finddosbox(const std::string &configured);
// The generated files for a run whose helper folder is mounted as drive
// helper: the configuration (w x h: the box DOSBox's picture is to fill in
// the machine's window, 0 for its own size), the lines of its autoexec, and
// the batch file that runs the program.
std::string dosboxconf(bool headless, int w, int h);
std::vector<std::string> dosboxautoexec(const DosBoxRun &run, const std::string &tmpdir, char helper);
std::string dosboxbatch(const DosBoxRun &run, char helper);
// Runs the program in DOSBox and returns its exit code; 1 after one line of
// explanation when DOSBox is missing or could not run it.
int rundosbox(const DosBoxRun &run);
