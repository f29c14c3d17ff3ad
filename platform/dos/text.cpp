// Case and blanks of DOS texts, for every program of ours: one idea of
// both, so a name or a line is read the same in the shell, COMMAND.COM and
// the DOS layer.
#include <cstring>

#include "dos.h"

std::string upcase(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

std::string lowcase(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

static bool isblank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trim(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && isblank(s[a])) a++;
    while (b > a && isblank(s[b - 1])) b--;
    return s.substr(a, b - a);
}

std::string trimleft(const std::string &s, const char *set)
{
    size_t p = s.find_first_not_of(set);
    return p == std::string::npos ? std::string() : s.substr(p);
}
