// The run dialog: what a left click on a program in Run mode opens.  It
// shows the whole invocation (program, the directory to run it from, five
// parameters, input and output redirection, LOADFIX, LOADHIGH and a pause
// on return), lets the user change each line, and on Ok hands one command
// line to runcommand, which ends the shell to run it.
#pragma once

#include <string>

struct FileEntry;

// The dialog's working values; every invocation starts afresh.
struct RunValues {
    std::string Program;       // a bare name, or the load-and-go program
    std::string RunFrom;       // a directory with its drive
    std::string Params[6];     // 1..5; empty for none
    std::string InRedir;       // a file path, empty for none
    std::string OutRedir;      // a whole clause ("> PRN", ">> C:\LOG.TXT"), empty for none
    bool LoadFix, LoadHigh, PauseOnReturn;
};

// Run mode's action on a file: the run dialog for a program (COM, EXE,
// BAT, or a name ending in BAT) or a file whose extension is in the
// load-and-go list; any other file goes to the viewers (runfile,
// commands/datafile.h).
void runmode(int slot, int k, const std::string &path);
// The dialog for entry e of slot's list.  Returns only when cancelled.
void rundialog(const FileEntry &e, int slot);

// The values the dialog starts with for a file name clicked in directory
// dir: the program and nothing else, or for a listed extension its program
// with the file as the first parameter.
RunValues runstart(const std::string &name, const std::string &dir);
// The one DOS command line of the values: "call " before a batch file,
// "lh " or DosDir + "loadfix " before that, each parameter with a blank
// after it, then the redirections.
std::string runline(const RunValues &v);
// The menu of the values into the line buffer: the title and lines 1..13.
void runlines(const RunValues &v);

// The follow-up dialogs.  Each returns the new value, "" for none, or its
// cancel text, which leaves the old value.
std::string getparameter(int n);   // "cancel getparameter"
std::string getinredir();          // "cancel getinredir"
std::string getoutredir();         // "cancel getoutredir"

// True when a typed name may stand on the command line as a file name:
// DOS's name characters only, a name of 1..8 and an extension of 0..3, so
// it can add neither a command nor a redirection.
bool dosfilename(const std::string &name);
