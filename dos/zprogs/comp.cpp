// COMP [data1] [data2] [/D] [/A] [/L] [/N=number] [/C]
// Compares two files (or sets of files) byte by byte and reports where
// they differ, up to ten mismatches; asks for the names it is not given.
#include <cstdio>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

// Reads both files of a pair into memory and reports bytes that differ, then offers another round.
// progcomp parses the options once, takes the two names from the command line or asks for them,
// and expands the first into a list; secondname derives the partner of each entry and compareone
// does the comparison. Results are 0 for equal, 1 for different and 2 for a file that can't be
// read, and a round keeps the highest. The exit code is that of the last round, or 2 when the
// switches are refused or input ends at a name prompt.
const char CompHelp[] =
    "Compares the contents of two files or sets of files.\n"
    "\n"
    "COMP [data1] [data2] [/D] [/A] [/L] [/N=number] [/C]\n"
    "\n"
    "  data1     Specifies location and name(s) of first file(s) to compare.\n"
    "  data2     Specifies location and name(s) of second files to compare.\n"
    "  /D        Displays differences in decimal format.\n"
    "  /A        Displays differences in ASCII characters.\n"
    "  /L        Displays line numbers for differences.\n"
    "  /N=number Compares only the first specified number of lines in each file.\n"
    "  /C        Disregards case of ASCII letters when comparing files.\n"
    "\n"
    "To compare sets of files, use wildcards in data1 and data2 parameters.\n";

struct CompOptions {
    bool Decimal = false, Chars = false, Lines = false, IgnoreCase = false;
    // Negative means no limit; 0 is a real limit that compares no lines.
    long Limit = -1;   // lines, with /N
};

// /A wins over /D when both are given. Hex has no leading zero, so byte 10 shows as "A".
static std::string shown(uint8_t c, const CompOptions &o)
{
    char buf[16];
    if (o.Chars) std::snprintf(buf, sizeof buf, "%c", c >= 32 && c < 127 ? c : '.');
    else if (o.Decimal) std::snprintf(buf, sizeof buf, "%u", c);
    else std::snprintf(buf, sizeof buf, "%X", c);
    return buf;
}

// The first part of a text holding at most n lines.
static std::string firstlines(const std::string &t, long n)
{
    // p moves past one newline a step: for "a\nb\nc" and n = 2 it goes 0, 2, 4 and the result is
    // "a\nb\n". A last line without a newline ends the scan at the end of the text.
    size_t p = 0;
    for (long i = 0; i < n && p < t.size(); i++) {
        size_t nl = t.find('\n', p);
        p = nl == std::string::npos ? t.size() : nl + 1;
    }
    return t.substr(0, p);
}

static int compareone(const std::string &f1, const std::string &f2, const CompOptions &o)
{
    std::string n1 = fullof(f1), n2 = fullof(f2);
    std::string a, b;
    if (!readwhole(f1, a)) {
        sayline("Can't find/open file: " + n1);
        return 2;
    }
    if (!readwhole(f2, b)) {
        sayline("Can't find/open file: " + n2);
        return 2;
    }
    sayline("Comparing " + n1 + " and " + n2 + "...");
    // With a limit the size test is skipped, as files of different length may still agree in their
    // first lines; the cut texts are checked for length after the loop.
    if (o.Limit >= 0) a = firstlines(a, o.Limit), b = firstlines(b, o.Limit);
    else if (a.size() != b.size()) {
        sayline("Files are different sizes");
        sayline("");
        return 1;
    }
    int mismatches = 0;
    long line = 1;
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        uint8_t x = uint8_t(a[i]), y = uint8_t(b[i]);
        bool same = o.IgnoreCase ? upcase(std::string(1, char(x))) == upcase(std::string(1, char(y))) : x == y;
        if (!same) {
            char off[32];
            // The offset follows /D alone, so /A without /D still prints it in hex.
            std::snprintf(off, sizeof off, o.Decimal ? "%zu" : "%zX", i);
            sayline(o.Lines ? "Compare error at LINE " + std::to_string(line) : std::string("Compare error at OFFSET ") + off);
            sayline("file1 = " + shown(x, o));
            sayline("file2 = " + shown(y, o));
            if (++mismatches == 10) {
                sayline("10 Mismatches - ending compare");
                sayline("");
                return 1;
            }
        }
        // Counted after the comparison, so a mismatch at the newline belongs to the line it ends.
        // The first file's newlines set the count.
        if (x == '\n') line++;
    }
    if (a.size() != b.size()) {
        sayline("Files are different sizes");
        mismatches++;
    }
    if (!mismatches) sayline("Files compare OK");
    sayline("");
    return mismatches ? 1 : 0;
}

// "*.TXT" against "BACK" or "BACK\*.BAK": the second name of each first file.
static std::string secondname(const std::string &first, const std::string &data2)
{
    // A directory as the second name means the same file name inside it.
    if (data2.empty() || isdosdir(data2)) return joinpath(data2, pathname(first));
    std::string pattern = pathname(data2), name = pathname(first);
    if (!haswildcards(data2)) return data2;
    // "*.BAK": the first file's stem with the pattern's extension
    size_t dot = pattern.find('.'), ndot = name.find('.');
    std::string stem = ndot == std::string::npos ? name : name.substr(0, ndot);
    std::string ext = ndot == std::string::npos ? "" : name.substr(ndot + 1);
    std::string pstem = dot == std::string::npos ? pattern : pattern.substr(0, dot);
    std::string pext = dot == std::string::npos ? "" : pattern.substr(dot + 1);
    // Stem and extension are chosen separately: "A.TXT" with "*.BAK" takes "A" from the file and
    // "BAK" from the pattern, giving "A.BAK". A pattern without an extension keeps the file's own.
    std::string s = pstem.find_first_of("*?") != std::string::npos ? stem : pstem;
    std::string e = pext.find_first_of("*?") != std::string::npos || pext.empty() ? ext : pext;
    return pathdir(data2) + s + (e.empty() ? "" : "." + e);
}

int progcomp(const Words &w)
{
    if (!checkswitches(w, {"/D", "/A", "/L", "/N", "/N:", "/C"})) return 2;
    CompOptions o;
    o.Decimal = hasswitch(w, "/D");
    o.Chars = hasswitch(w, "/A");
    o.Lines = hasswitch(w, "/L");
    o.IgnoreCase = hasswitch(w, "/C");
    Words args;
    // The words are walked by hand because the number after "/N" would otherwise be taken for a
    // file name.
    for (size_t i = 0; i < w.size(); i++) {
        std::string u = upcase(w[i]);
        // "/N=5" splits at "=" into "/N" and "5"
        if (u == "/N" && i + 1 < w.size()) {
            o.Limit = std::atol(w[++i].c_str());
            continue;
        }
        if (u.compare(0, 3, "/N:") == 0) o.Limit = std::atol(u.c_str() + 3);
        if (!isswitch(w[i])) args.push_back(w[i]);
    }
    for (;;) {
        std::string d1 = args.size() > 0 ? args[0] : "", d2 = args.size() > 1 ? args[1] : "";
        if (d1.empty()) {
            say("Name of first file to compare: ");
            if (!readanswerline(d1)) return 2;
            d1 = trim(d1);
        }
        if (d2.empty()) {
            say("Name of second file to compare: ");
            if (!readanswerline(d2)) return 2;
            d2 = trim(d2);
        }
        std::string dir, name;
        splitpattern(d1, dir, name);
        // Without wildcards the name goes through as typed, so a file that can't be read is
        // reported by compareone.
        std::vector<std::string> firsts = haswildcards(joinpath(dir, name)) ? matchingfiles(joinpath(dir, name))
                                                                           : std::vector<std::string>{d1};
        int worst = 0;
        if (firsts.empty()) {
            sayline("Can't find/open file: " + fullof(d1));
            worst = 2;
        }
        for (const std::string &f : firsts) worst = std::max(worst, compareone(f, secondname(f, d2), o));
        say("Compare more files (Y/N) ? ");
        if (askchoice("YN") != 'Y') return worst;
        // Dropping the names makes the next round ask for both; the options stay.
        args.clear();
    }
}
