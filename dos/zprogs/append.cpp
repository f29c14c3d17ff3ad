// APPEND [[drive:]path[;...]]   APPEND ;   APPEND
// Sets the directories where programs find data files they open by a bare
// name that is not in the current directory.  The list lives in the DOS
// layer for the rest of this boot (dossetappend), so every program sees it.
#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

const char AppendHelp[] =
    "Allows programs to open data files in specified directories as if\n"
    "they were in the current directory.\n"
    "\n"
    "APPEND [[drive:]path[;...]]\n"
    "APPEND ;\n"
    "\n"
    "  [drive:]path  Specifies a drive and directory to append.\n"
    "  ;             Clears the appended directories.\n"
    "\n"
    "Type APPEND without parameters to display the appended directories.\n";

int progappend(const std::string &tail)
{
    std::string t = trim(tail);
    if (t.empty()) {
        std::string list = dosgetappend();
        sayline(list.empty() ? "No Append" : "APPEND=" + list);
        return 0;
    }
    if (t[0] == '/') {
        sayline("Invalid switch - " + upcase(t.substr(0, t.find_first_of(" \t;"))));
        return 1;
    }
    if (t == ";") {
        dossetappend("");
        return 0;
    }
    // each directory is kept as a full path, so it means the same from any
    // current directory; one that does not exist is refused
    std::string list;
    size_t p = 0;
    while (p <= t.size()) {
        size_t semi = t.find(';', p);
        std::string dir = trim(t.substr(p, semi == std::string::npos ? std::string::npos : semi - p));
        p = semi == std::string::npos ? t.size() + 1 : semi + 1;
        if (dir.empty()) continue;
        if (dir.find_first_of(" \t") != std::string::npos) {
            sayline("Invalid parameter - " + upcase(dir));
            return 1;
        }
        if (!isdosdir(dir)) {
            sayline("Invalid path - " + upcase(dir));
            return 1;
        }
        list += (list.empty() ? "" : ";") + fullof(dir);
    }
    if (!dossetappend(list)) {
        sayline("Too many appended directories");
        return 1;
    }
    return 0;
}
