// COMMAND.COM: the state of the interpreter and the procedures its files
// share.  One line at a time comes from the prompt, from a batch file or
// from /C, /K and /L; each is expanded, stripped of its redirections and
// handed to an internal command or to a program found DOS's way.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

// A batch file being run.  DOS reopens the file for every line at the
// offset it kept, so a batch file that is rewritten between runs (the
// shell's temp.bat) is read as it is now.
struct BatchFrame {
    std::string Path;                // full DOS path
    uint32_t Offset;                 // start of the next line
    std::vector<std::string> Args;   // %0 and the parameters; SHIFT drops the first
};

extern std::vector<BatchFrame> Batches;   // CALLs nest; the innermost is last
extern bool EchoOn;
extern bool EchoBeforeBatch;     // restored when the last batch file ends
extern int ErrorLevel;
extern bool ExitRequested;
extern bool Permanent;            // /P: the machine's top-level interpreter
extern bool Interactive;         // the line being run was typed at the prompt
extern bool BreakPending;        // Ctrl+C / Ctrl+Break seen (SIGINT or the keyboard)
extern volatile sig_atomic_t BreakSignal;   // set by the SIGINT handler

// ---- DOSKEY's macros (macros.cpp) ----

// The commands a typed line stands for when its first word is a macro;
// empty when it is none (or DOSKEY is not installed).
std::vector<std::string> expandmacro(const std::string &line);

// ---- lines (line.cpp) ----

// Runs one command line (its stages joined by "|" one after the other, the
// output of each kept in a temporary file for the next).  Batch lines have their %-references expanded and
// may start with "@"; typed lines are taken as they stand.
void runline(const std::string &line, bool frombatch);
// Runs a command line whose redirections are already in place (IF and FOR
// come back here with the rest of their line).
void runcommand(const std::string &line);
// Replaces %0..%9, %%, and %NAME% as a batch line is read.
std::string expandbatch(const std::string &line, const BatchFrame &frame);
// The command name and the tail after it, split DOS's way ("cd\", "dir/w").
void splitcommand(const std::string &line, std::string &name, std::string &tail);

// ---- redirection (redirect.cpp) ----

struct Redirection {
    std::string In, Out;   // file names, empty when not given
    bool Append;           // >> rather than >
    std::string PipeIn, PipeOut;   // host files that join the stages of a pipe
};
// Takes <, > and >> with their file names out of line.
std::string takeredirections(const std::string &line, Redirection &r);
// Points descriptors 0 and 1 at the named files; false (after a message)
// when one cannot be opened.  endredirect puts the old ones back.
struct RedirectSave {
    int SavedIn = -1, SavedOut = -1;
    int PumpPid = -1;      // a device without a descriptor is fed through a pipe
};
bool beginredirect(const Redirection &r, RedirectSave &save);
void endredirect(RedirectSave &save);
// A new empty host file that carries one stage's output to the next; empty
// when none can be made.
std::string makepipefile();

// ---- batch files (batch.cpp) ----

// Starts batch file path (a full DOS path) with the words of the line that
// named it.  CALL pushes a new frame; otherwise the file takes over the
// running one for good.
void startbatch(const std::string &path, const std::vector<std::string> &args, bool call);
// Reads the next line of the innermost batch file; false when it has ended
// (the frame is then dropped).
bool nextbatchline(std::string &line);
void gotolabel(const std::string &label);
void notebatchstart();          // lets a FOR loop see that its command started one
void endallbatches();
// Asks "Terminate batch job (Y/N)?" when a break is pending during a batch.
void checkbreak();
// True (after showing "^C") once Ctrl+C or Ctrl+Break has been pressed: a
// long command (DIR, TYPE, COPY, FOR) stops there.
bool userbreak();
// Turns a SIGINT that arrived since the last look into a pending break.
void checkbreaksignal();

// ---- programs (run.cpp) ----

// Finds a program DOS's way: internal names are handled before this; then
// .COM, .EXE and .BAT in the current directory and along PATH.  Gives the
// full DOS path; false when nothing is found.
bool findprogram(const std::string &name, std::string &path);
// Runs a command that is not internal: a program, or a batch file.
void runexternal(const std::string &name, const std::string &tail, bool call);

// ---- internal commands (builtins.cpp, flow.cpp, clock.cpp, files.cpp, dir.cpp, copy.cpp) ----

typedef void (*Builtin)(const std::string &tail);
Builtin findbuiltin(const std::string &name);
// True when the tail asks the internal command for its help ("/?"), which
// has then been printed instead of running the command.
bool builtinhelp(const std::string &name, const std::string &tail);
// A drive letter that names a drive with a disk in it; otherwise DOS's
// message is said and false returned.
bool readydrive(char letter);
void changedrive(char letter);

void cmdcd(const std::string &tail);
void cmdmd(const std::string &tail);
void cmdrd(const std::string &tail);
void cmddir(const std::string &tail);
void cmdtype(const std::string &tail);
void cmdcopy(const std::string &tail);
void cmddel(const std::string &tail);
void cmdren(const std::string &tail);
void cmdtruename(const std::string &tail);
// VOL and CTTY (volume.cpp)
void cmdvol(const std::string &tail);
void cmdctty(const std::string &tail);
void cmdcall(const std::string &tail);
void cmdgoto(const std::string &tail);
void cmdshift(const std::string &tail);
void cmdif(const std::string &tail);
void cmdfor(const std::string &tail);
void cmddate(const std::string &tail);
void cmdtime(const std::string &tail);
// REN's and COPY's mask applied to a name: "*.BAK" on "A.TXT" gives "A.BAK".
std::string applymask(const std::string &name, const std::string &mask);

// ---- prompt and line editing (prompt.cpp) ----

std::string promptstring();
// Reads a command line at the prompt: from the keyboard with editing and
// history when standard input is the console, else a line of bytes.
// False at the end of the input.
bool readcommandline(std::string &line);
// Waits for a key or a click after "Press any key to continue . . .".
void pausekey();

// Wording shared by several commands.
void sayerror(const std::string &message);
