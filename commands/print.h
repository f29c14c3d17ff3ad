// Printing: lines of text or a whole file sent to a printer port, PRN
// unless another is named (LPT1..3, COM1..4).  The device check comes
// first (Retry or Cancel while the port is not ready); the configuration's
// mapping of the port then decides where the bytes go: a spool file
// (lpt1.prn in the machine folder) or a host command such as lp.  Each job
// ends with a form feed, so the next one starts on a page of its own.
#pragma once

#include <string>
#include <vector>

// Lines with CR LF after each; false when the user cancelled the check or
// the port failed (the user is told).
bool printtext(const std::vector<std::string> &lines, const std::string &device = "PRN");
// The bytes of the file at a DOS path, as they are.
bool printfile(const std::string &path, const std::string &device = "PRN");
// Where a port's bytes go, in the user's words: "the file PATH" (the spool
// file on the host) or "the command CMD"; "" when the port goes nowhere.
std::string printwhere(const std::string &device = "PRN");
// The message after a job went out: what was sent to which port, and where
// that port's bytes went.
void printedtold(const std::string &what, const std::string &device = "PRN");
