// Figures about directories that the Disk and Dir menus show and print:
// files and bytes in a directory (and below it), a listing in DIR's form,
// the drive's tree drawn with line characters, and big numbers with their
// thousands marked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DirFigures {
    int64_t Files = 0;   // plain files, hidden and system ones too
    int64_t Bytes = 0;
    int64_t Dirs = 0;    // subdirectories counted (with below)
};
// The files directly in dir, or (below) in dir and every directory under it;
// a directory reached twice through links is counted once.
DirFigures dirfigures(const std::string &dir, bool below);
// 1234567 -> "1,234,567".
std::string groupdigits(int64_t n);
// dir's entries as DIR lists them, with its head and totals.
std::vector<std::string> dirlisting(const std::string &dir);
// The tree of slot's drive as TREE draws it, from the tree the slot holds.
std::vector<std::string> treelines(int slot);
// Writes lines (CR LF) to a file of the shell's own in HomeDir; its DOS
// path, empty when it could not be written (the user is told).
std::string writereport(const std::string &name, const std::vector<std::string> &lines);
// A report shown in the viewer (so a long one scrolls) and deleted when the
// viewer closes: nothing is left behind in any directory.
void showreport(const std::string &name, const std::vector<std::string> &lines);
