// FC [/A] [/C] [/L] [/LBn] [/N] [/T] [/W] [/nnnn] file1 file2
// FC /B file1 file2
// Compares two files line by line (text) or byte by byte (binary) and shows
// the differences.  Text differences are shown as blocks: for each file the
// last line both agree on, the lines that differ and the first line where
// they agree again, found when /nnnn lines (2 by default) match once more.
#include <cstdio>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

// Compares two files and returns 0 when they agree, 1 when they differ and 2 when the command line
// or a file cannot be used. progfc turns the words into an FcOptions and one or more pairs of
// names; compareone reads each pair and picks comparebinary or comparetext. The text path walks
// both line lists with an index each, compares lines through keyof, and at a mismatch asks resync
// where to go on before showlines prints the block. Case and blank folding touch only the compared
// keys, so the printed lines keep theirs.
const char FcHelp[] =
    "Compares two files or sets of files and displays the differences\n"
    "between them.\n"
    "\n"
    "FC [/A] [/C] [/L] [/LBn] [/N] [/T] [/W] [/nnnn] [drive1:][path1]filename1\n"
    "  [drive2:][path2]filename2\n"
    "FC /B [drive1:][path1]filename1 [drive2:][path2]filename2\n"
    "\n"
    "  /A     Displays only first and last lines for each set of differences.\n"
    "  /B     Performs a binary comparison.\n"
    "  /C     Disregards the case of letters.\n"
    "  /L     Compares files as ASCII text.\n"
    "  /LBn   Sets the maximum consecutive mismatches to the specified number of\n"
    "         lines.\n"
    "  /N     Displays the line numbers on an ASCII comparison.\n"
    "  /T     Does not expand tabs to spaces.\n"
    "  /W     Compresses white space (tabs and spaces) for comparison.\n"
    "  /nnnn  Specifies the number of consecutive lines that must match after a\n"
    "         mismatch.\n";

// Tabs means "expand tabs", so /T clears it. Buffer (/LBn) limits how many lines resync may skip
// in either file, and Resync (/nnnn) is how many must then match in a row.
struct FcOptions {
    bool Brief = false, IgnoreCase = false, Numbers = false, Tabs = true, Blanks = false;
    int Buffer = 100, Resync = 2;
};

// Goes by what follows the last dot, in either case; a name without a dot counts as text.
static bool binaryname(const std::string &name)
{
    std::string ext = upcase(name);
    size_t dot = ext.rfind('.');
    if (dot == std::string::npos) return false;
    ext = ext.substr(dot + 1);
    return ext == "EXE" || ext == "COM" || ext == "SYS" || ext == "OBJ" || ext == "LIB" || ext == "BIN";
}

// The line as it is compared: case folded with /C, runs of blanks one blank
// (and none at the ends) with /W.
static std::string keyof(const std::string &line, const FcOptions &o)
{
    std::string s = o.IgnoreCase ? upcase(line) : line;
    if (!o.Blanks) return s;
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        // A run of blanks is written only once another character follows, and only if something
        // came before it, so runs at both ends vanish: "  a   b " becomes "a b".
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

static std::string expandtabs(const std::string &line)
{
    std::string out;
    for (char c : line) {
        // Fills up to the next multiple of 8 columns: after "ab" a tab adds 8 - 2 = 6 spaces, at
        // column 8 it adds a full 8.
        if (c == '\t') out.append(8 - out.size() % 8, ' ');
        else out += c;
    }
    return out;
}

// Prints the lines from "from" up to but not including "to", counted from 0. "from" must not
// exceed "to", because the subtraction for /A is unsigned.
static void showlines(const std::string &name, const std::vector<std::string> &lines, size_t from, size_t to,
                      const FcOptions &o)
{
    sayline("***** " + name);
    auto one = [&](size_t i) {
        std::string text = o.Tabs ? expandtabs(lines[i]) : lines[i];
        if (o.Numbers) sayline(padleft(std::to_string(i + 1), 5) + ":  " + text);
        else sayline(text);
    };
    if (o.Brief && to - from > 2) {
        one(from);
        sayline("...");
        one(to - 1);
        return;
    }
    for (size_t i = from; i < to; i++) one(i);
}

// Where the two texts agree again after a difference at (i, j): the first
// pair of positions, nearest first, from which o.Resync lines match.
static bool resync(const std::vector<std::string> &a, const std::vector<std::string> &b, size_t i, size_t j,
                   const FcOptions &o, size_t &ri, size_t &rj)
{
    auto match = [&](size_t x, size_t y) {
        for (int k = 0; k < o.Resync; k++) {
            // Must come before the next test: when both texts run out together, fewer than Resync
            // matching lines are enough, so a difference close to the end can still be closed.
            if (x + k >= a.size() && y + k >= b.size()) return true;   // both end together
            if (x + k >= a.size() || y + k >= b.size()) return false;
            if (keyof(a[x + k], o) != keyof(b[y + k], o)) return false;
        }
        return true;
    };
    // d is the number of lines skipped in both files together, da the share of a. Starting at 1
    // makes each success advance i or j, which keeps comparetext from looping forever. With a = A
    // B C D, b = A X B C D and a mismatch at (1, 1), the first try is (1, 2), where B and C match.
    for (size_t d = 1; d <= size_t(o.Buffer) * 2; d++) {
        for (size_t da = 0; da <= d; da++) {
            size_t x = i + da, y = j + (d - da);
            // A position equal to size() is allowed, so the end of a file can be the meeting
            // point. Each side may skip Buffer lines at most, hence the doubled limit on d.
            if (x > a.size() || y > b.size() || da > size_t(o.Buffer) || d - da > size_t(o.Buffer)) continue;
            if (match(x, y)) {
                ri = x, rj = y;
                return true;
            }
        }
    }
    return false;
}

static int comparetext(const std::string &n1, const std::string &t1, const std::string &n2, const std::string &t2,
                       const FcOptions &o)
{
    std::vector<std::string> a = textlines(t1), b = textlines(t2);
    size_t i = 0, j = 0;
    bool differ = false;
    // Goes on while either file has lines left, so extra lines at the end of one are treated as a
    // difference too.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && keyof(a[i], o) == keyof(b[j], o)) {
            i++, j++;
            continue;
        }
        differ = true;
        size_t ri, rj;
        if (!resync(a, b, i, j, o, ri, rj)) {
            sayline("Resync failed.  Files are too different.");
            showlines(n1, a, i > 0 ? i - 1 : 0, a.size(), o);
            showlines(n2, b, j > 0 ? j - 1 : 0, b.size(), o);
            sayline("*****");
            sayline("");
            return 1;
        }
        // the line before, the differing lines, and the first line that agrees
        showlines(n1, a, i > 0 ? i - 1 : 0, std::min(ri + 1, a.size()), o);
        // rj may equal b.size() when the files meet only at their ends, hence the clamp. In the
        // example in resync, a shows A B and b shows A X B.
        showlines(n2, b, j > 0 ? j - 1 : 0, std::min(rj + 1, b.size()), o);
        sayline("*****");
        sayline("");
        // The matching lines are not skipped but compared again as ordinary equal lines.
        i = ri, j = rj;
    }
    if (!differ) {
        sayline("FC: no differences encountered");
        sayline("");
    }
    return differ ? 1 : 0;
}

static std::string hex(uint64_t v, int width)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*llX", width, static_cast<unsigned long long>(v));
    return buf;
}

static int comparebinary(const std::string &n1, const std::string &t1, const std::string &n2, const std::string &t2)
{
    size_t n = std::min(t1.size(), t2.size());
    bool differ = false;
    for (size_t i = 0; i < n; i++) {
        if (t1[i] == t2[i]) continue;
        differ = true;
        // The cast to uint8_t matters where char is signed: byte E9 would otherwise widen to
        // FFFFFFFFFFFFFFE9. "A" against "B" at offset 16 prints 00000010: 41 42.
        sayline(hex(i, 8) + ": " + hex(uint8_t(t1[i]), 2) + " " + hex(uint8_t(t2[i]), 2));
    }
    // Only the common length was compared above, so a file that is merely the start of the other
    // prints no byte lines but still returns 1.
    if (t1.size() != t2.size()) {
        sayline("FC: " + (t1.size() > t2.size() ? n1 + " longer than " + n2 : n2 + " longer than " + n1));
        sayline("");
        return 1;
    }
    if (!differ) sayline("FC: no differences encountered");
    sayline("");
    return differ ? 1 : 0;
}

static int compareone(const std::string &p1, const std::string &p2, bool binary, bool text, const FcOptions &o)
{
    std::string n1 = upcase(p1), n2 = upcase(p2);
    std::string b1, b2;
    int rc = 0;
    if (!readwhole(p1, b1, &rc)) {
        sayline("FC: cannot open " + n1 + " - No such file or directory");
        return 2;
    }
    if (!readwhole(p2, b2, &rc)) {
        sayline("FC: cannot open " + n2 + " - No such file or directory");
        return 2;
    }
    sayline("Comparing files " + n1 + " and " + n2);
    // /B wins over /L, and /L over the extensions; without either, one binary extension is enough
    // for a binary comparison.
    if (binary || (!text && (binaryname(p1) || binaryname(p2)))) return comparebinary(n1, b1, n2, b2);
    return comparetext(n1, b1, n2, b2, o);
}

int progfc(const Words &w)
{
    FcOptions o;
    bool binary = false, text = false;
    Words files;
    for (const std::string &x : w) {
        if (!isswitch(x)) {
            files.push_back(x);
            continue;
        }
        std::string u = upcase(x);
        // Both counts are raised to at least 1: with a Resync of 0 any position would match, and
        // with a Buffer of 0 resync would try none.
        if (u == "/A") o.Brief = true;
        else if (u == "/B") binary = true;
        else if (u == "/C") o.IgnoreCase = true;
        else if (u == "/L") text = true;
        else if (u == "/N") o.Numbers = true;
        else if (u == "/T") o.Tabs = false;
        else if (u == "/W") o.Blanks = true;
        else if (u.size() > 3 && u.compare(0, 3, "/LB") == 0 && u.find_first_not_of("0123456789", 3) == std::string::npos)
            o.Buffer = std::max(1, std::min(9999, std::stoi(u.substr(3))));
        else if (u.size() > 1 && u.size() <= 5 && u.find_first_not_of("0123456789", 1) == std::string::npos)
            o.Resync = std::max(1, std::stoi(u.substr(1)));
        else {
            sayline("FC: Invalid switch");
            return 2;
        }
    }
    if (files.size() < 2) {
        sayline("FC: Insufficient number of file specifications");
        return 2;
    }
    if (files.size() > 2) {
        sayline("FC: Too many file specifications");
        return 2;
    }
    // a wildcard first name compares each file it finds with its namesake
    // in the second place ("FC *.TXT BACK\*.TXT" or "FC *.TXT BACK")
    if (!haswildcards(files[0])) {
        std::string second = isdosdir(files[1]) ? joinpath(files[1], pathname(files[0])) : files[1];
        return compareone(files[0], second, binary, text, o);
    }
    std::vector<std::string> firsts = matchingfiles(files[0]);
    if (firsts.empty()) {
        sayline("FC: cannot open " + upcase(files[0]) + " - No such file or directory");
        return 2;
    }
    int worst = 0;
    for (const std::string &f : firsts) {
        // Only the directory part of the second name is used here; the file name comes from the
        // file found.
        std::string second = isdosdir(files[1]) ? joinpath(files[1], pathname(f)) : pathdir(files[1]) + pathname(f);
        // A file that cannot be opened makes the result 2, but the remaining pairs are still
        // compared.
        worst = std::max(worst, compareone(f, second, binary, text, o));
    }
    return worst;
}
