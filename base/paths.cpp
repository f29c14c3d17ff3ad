// Small path helpers of the shell's control.
#include "base/paths.h"

#include <cctype>

#include "dos.h"

std::string addbackslash(const std::string &path)
{
    if (!path.empty() && path.back() == '\\') return path;
    return path + "\\";
}

std::string dropbackslash(const std::string &path)
{
    if (path.size() <= 3 || path.back() != '\\') return path;
    return path.substr(0, path.size() - 1);
}

bool pathexists(const std::string &path)
{
    SearchRec s{};
    // The close below runs even after a failed search, so the handle starts at -1.
    s.Handle = -1;
    int r = dosfindfirst(path.c_str(), FA_ANYFILE, s);
    dosfindclose(s);
    return r == DOSE_OK;
}

int gotodir(const std::string &dir)
{
    if (dir.empty()) return DOSE_PATHNOTFOUND;
    // dir must begin with a drive letter; c and C both give 2.
    dossetdrive(std::toupper(static_cast<unsigned char>(dir[0])) - 'A');
    return doschdir(dropbackslash(dir).c_str());
}

std::string inttostr(long value) { return std::to_string(value); }
