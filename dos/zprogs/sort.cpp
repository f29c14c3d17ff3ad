// SORT [/R] [/+n] [[drive:][path]filename]
// Sorts the lines of standard input (or a file) to standard output:
// letters without regard to case, equal lines kept in their order, from
// column n with /+n, reversed with /R.
#include <algorithm>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

const char SortHelp[] =
    "Sorts input and writes results to the screen, a file, or another\n"
    "device.\n"
    "\n"
    "SORT [/R] [/+n] [[drive1:][path1]filename1] [> [drive2:][path2]filename2]\n"
    "[command |] SORT [/R] [/+n] [> [drive2:][path2]filename2]\n"
    "\n"
    "  /R                         Reverses the sort order; that is, sorts Z to A,\n"
    "                             then 9 to 0.\n"
    "  /+n                        Sorts the file according to characters in\n"
    "                             column n.\n"
    "  [drive1:][path1]filename1  Specifies file(s) to be sorted.\n"
    "  [drive2:][path2]filename2  Specifies a file where the sorted input is to be\n"
    "                             stored.\n"
    "  command                    Specifies a command whose output is to be sorted.\n";

// The key of a line from column (1-based): ASCII letters folded, so "apple"
// and "Apple" stand together.
static std::string sortkey(const std::string &line, size_t column)
{
    return column - 1 < line.size() ? upcase(line.substr(column - 1)) : std::string();
}

std::vector<std::string> sortlines(std::vector<std::string> lines, size_t column, bool reverse)
{
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); i++) keyed.push_back({sortkey(lines[i], column), i});
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        // bytes compared as unsigned, as DOS's collating table orders them
        int c = a.first.compare(b.first);
        return reverse ? c > 0 : c < 0;
    });
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const auto &k : keyed) out.push_back(lines[k.second]);
    return out;
}

int progsort(const Words &w)
{
    bool reverse = false;
    size_t column = 1;
    std::string file;
    for (const std::string &x : w) {
        std::string u = upcase(x);
        if (u == "/R") reverse = true;
        else if (u.size() > 2 && u[0] == '/' && u[1] == '+' && u.find_first_not_of("0123456789", 2) == std::string::npos)
            column = std::max<size_t>(1, std::stoul(u.substr(2)));
        else if (isswitch(x)) {
            sayline("Invalid switch");
            return 1;
        } else if (!file.empty()) {
            sayline("Invalid parameter");
            return 1;
        } else file = x;
    }
    std::string bytes;
    if (file.empty()) bytes = readstdin();
    else if (!readwhole(file, bytes)) {
        sayline("File not found - " + upcase(file));
        return 1;
    }
    std::string out;
    for (const std::string &line : sortlines(textlines(bytes), column, reverse)) out += line + "\r\n";
    if (!sayraw(out.data(), out.size())) {
        saytoerror("Insufficient disk space");
        return 1;
    }
    return 0;
}
