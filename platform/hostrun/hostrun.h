// Programs that are not ours: Linux executables run on a pseudo-terminal
// whose output becomes the machine's text screen, and real DOS programs
// handed to DOSBox.  COMMAND.COM installs hostexec as the DOS layer's exec
// hook, so dosexec reaches these for every program that is not ours.
#pragma once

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
