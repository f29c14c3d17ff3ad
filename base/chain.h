// The command chain: chaining.bat loops, temp.bat holds the one command to
// run, and the shell ends whenever it runs something, to be started again
// with the marker and "*".  Also the DOS commands run while the shell stays
// in memory.  The Quit menu is the top's (shell/quit.h).
#pragma once

#include <string>
#include <vector>

// The chain marker: the first parameter of a shell started by the chain.
constexpr char CHAIN_MARKER = char(0xDB);

// Empties the keyboard buffer, types "chaining" into it and ends the
// process, so that DOS runs the chain next.
[[noreturn]] void startchain();
// Writes chaining.bat into the home directory and starts the chain.
[[noreturn]] void writechaining();
// Characters of text and then Enter into the BIOS type-ahead buffer.
void stuffkeys(const std::string &text);
// Writes temp.bat for command run from directory (optionally followed by
// "pause"), saves the settings and ends the shell.
[[noreturn]] void runcommand(bool pause, const std::string &directory, const std::string &command);
// Runs the command interpreter with arguments ("/c" and a command line) and
// waits for it.
void doscommand(const std::string &arguments);
// SMARTDRV /C of the DOS directory: the disk cache written back.
void flushcache();

// The lines of the two batch files (without line ends).
std::vector<std::string> chaininglines(const std::string &homedir);
// temp.bat of a command: the environment changes of base/dosenv.h come
// first, so the program sees them.
std::vector<std::string> commandlines(bool pause, const std::string &directory,
                                      const std::string &command, const std::string &homedir);
// The two lines that leave the DOS prompt in dir: "D:" and "cd " + dir.
std::vector<std::string> quitlines(const std::string &dir);
// True when chaining.bat holds exactly its lines: a crash of an older
// version (or a hand edit) may have left it without its vtx or temp line.
bool chainingwhole();
// Text as a batch line must hold it for COMMAND.COM to read it back as the
// same text: every '%' doubled (a DOS name may hold one).
std::string batchtext(const std::string &text);
// Writes a batch file of these lines (CR LF) in the home directory, whole
// beside its place and renamed in.
void writebatch(const std::string &name, const std::vector<std::string> &lines);
