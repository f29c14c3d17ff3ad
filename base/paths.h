// Small path helpers of the shell's control: backslashes, existence,
// and making a directory current on its drive.
#pragma once

#include <string>

// Appends a backslash unless the text already ends with one ("" gives "\").
std::string addbackslash(const std::string &path);
// Drops a trailing backslash unless the path is a root such as C:\.
std::string dropbackslash(const std::string &path);
// True when a directory search with any attributes finds the path.
bool pathexists(const std::string &path);
// Makes the drive of dir current (letter - 'A') and changes to dir without
// its trailing backslash; returns the DOS result of the change.
int gotodir(const std::string &dir);
// Decimal text of an integer.
std::string inttostr(long value);
