// Programs that are not ours: Linux executables run on a pseudo-terminal
// whose output becomes the machine's text screen, and real DOS programs
// handed to DOSBox.  COMMAND.COM (through dosexec) calls these.
#pragma once

#include <string>
#include <vector>

enum ProgramKind {
    PROG_NONE,       // not a program (missing, or nothing we can start)
    PROG_OURS,       // an executable of ours: attaches to the machine itself
    PROG_HOST,       // a Linux executable (ELF or #! script with its execute bit)
    PROG_DOS,        // an MZ executable or a .COM file that is not a host executable
};

// What kind of program the host file is.  Ours carry an ELF section named
// ".ventrix" (see pcattach in platform/pc).
ProgramKind programkind(const char *hostpath);

// Redirections of the DOS command line, already turned into host paths.
struct HostRedirect {
    std::string In;        // empty: the keyboard
    std::string Out;       // empty: the screen
    bool Append = false;
};

// Runs a host program on an 80 x 25 pseudo-terminal in hostcwd and waits;
// returns its exit code (the ERRORLEVEL), or -1 when it could not start.
int runhostprogram(const std::string &hostpath, const std::vector<std::string> &args,
                   const std::string &hostcwd, const HostRedirect &redir);

// Runs a DOS program through DOSBox with the machine's drives mounted; returns
// the exit code, or 1 after one line of explanation when DOSBox is missing.
int rundosprogram(const std::string &dospath, const std::string &cmdtail);
