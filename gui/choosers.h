// File, directory and drive choosers built on the popup: they fill the line
// buffer themselves and call popup, not menu, so their choices are not part
// of a macro.  Long lists come in pages with an entry that moves on to the
// next page and wraps around to the first.
#pragma once

#include <string>

// The bare name of a plain file matching pattern, empty for Cancel.
std::string pickfile(const std::string &prompt, const std::string &pattern, int textcolor,
                     int face, bool sound);
std::string askfile(const std::string &prompt, const std::string &pattern);

// A directory chosen by walking the tree from initial ("C:\"), one level at
// a time; empty for Cancel.
std::string pickdir(const std::string &prompt, const std::string &initial, int textcolor,
                    int face, bool sound);
std::string askdir(const std::string &prompt, const std::string &initial);

// A drive letter: A and B always, then every ready drive; a blank for Cancel.
char pickdrive(const std::string &prompt, int textcolor, int face, bool sound);
char askdrive(const std::string &prompt);

// A drive, then a directory on it; empty when either is cancelled.
std::string askdrivedir(const std::string &prompt);
