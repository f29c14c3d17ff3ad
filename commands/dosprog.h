// The DOS programs the menus run.  A program of the user's DOS directory
// (a real DOS installation) is preferred; drive Z: holds this machine's own
// programs of the same names.  Either runs through the command chain, so a
// real DOS program reaches DOSBox as any other would.
#pragma once

#include <string>

// The DOS path of program name (no extension: "label") as the menus run it:
// NAME.COM, NAME.EXE or NAME.BAT in the DOS directory, else on drive Z:;
// "" when neither has it.
std::string finddosprogram(const std::string &name);
// Runs name with its arguments from directory dir through the command chain,
// pausing on return so its messages are read.  Does not return when the
// program is found; when it is not, says so in a message and returns.
void rundosprogram(const std::string &name, const std::string &args, const std::string &dir);
// The last line of a batch file written for one run (path: its DOS path):
// it deletes the batch, and the Ctrl-Z ending the line ends the batch there,
// so COMMAND.COM never goes back to the file it has just removed.
std::string batchselfdelete(const std::string &path);
// The message for a purpose this machine cannot have: the title, why, and
// what serves instead (empty: nothing does).
void cannothere(const std::string &title, const std::string &why, const std::string &instead);
