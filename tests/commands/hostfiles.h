// The host side of the DOS drives the in-process command tests map:
// files found whatever their case, read and written whole, and a folder's
// names as the tests compare them.
#pragma once

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos.h"

// The host file of path's last name, whatever its case (the DOS layer
// makes new names in lower case).
inline std::string hostcase(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash), name = path.substr(slash + 1);
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (strcasecmp(e->d_name, name.c_str()) == 0)
                name = e->d_name;
        closedir(d);
    }
    return dir + "/" + name;
}

inline std::string readhost(const std::string &path)
{
    std::ifstream f(hostcase(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void writehost(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// -1 when it is not there.
inline off_t hostsize(const std::string &path)
{
    struct stat st;
    return stat(hostcase(path).c_str(), &st) == 0 ? st.st_size : -1;
}

inline bool hostexists(const std::string &path) { return hostsize(path) >= 0; }

// The names in a host folder in upper case and sorted, hidden work files
// included (a file left half-written shows); the tree cache is the shell's
// own and left out.
inline std::vector<std::string> hostnames(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..") && strcasecmp(e->d_name, "vtxtree.dat"))
                names.push_back(upcase(e->d_name));
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}
