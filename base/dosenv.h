// The DOS environment the shell edits for COMMAND.COM.  The shell is a
// child of the interpreter that runs the chain, so a change made here
// reaches that interpreter, and every program it starts afterwards, as SET
// lines at the head of the next temp.bat; it holds from then on, across
// every restart of the shell.  The shell's own copy changes at once, so
// what it shows and what it starts in place see the new value too.
#pragma once

#include <string>
#include <vector>

// Why a variable cannot be set to value ("" when it can): a name that is
// empty or holds "=" or a blank; a name or value with a character that
// COMMAND.COM would read as a redirection or a pipe, or a control byte.
std::string dosvarproblem(const std::string &name, const std::string &value);
// Sets (an empty value clears) the variable in the shell's environment and
// queues the SET line for temp.bat.  The name goes in upper case.
void setdosvar(const std::string &name, const std::string &value);
// The queued lines, "set NAME=value", in the order they were made; a name
// set twice keeps only its last line.
std::vector<std::string> dosvarlines();
