// The load-and-go list: loadgo.dat in the home directory associates file
// extensions with programs, one association a line (CR LF): the extension
// without its dot in upper case, one blank, the program.  Everything after
// the first blank is the program; a line without a blank has an empty key
// (it matches names without an extension) and the whole line as program.
// The first line whose key matches wins.
//
// This is the reader the run dialog uses; the list's editor (add, delete,
// show) writes the same lines.
#pragma once

#include <string>

// "loadgo.dat" in the home directory.
std::string loadgofile();
// The extension of a file name: after its last dot, upper case; empty when
// the name has no dot.
std::string fileextension(const std::string &name);
// The key of a line (before its first blank) and its program (after it, or
// the whole line without a blank), both upper case.
std::string loadgokey(const std::string &line);
std::string loadgovalue(const std::string &line);

// True when the list has a line for name's extension; false when the file
// does not exist.
bool loadgohas(const std::string &name);
// The program of the first line for name's extension, empty when none.
std::string loadgoprogram(const std::string &name);
