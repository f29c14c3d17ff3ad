// DIR with /W (wide), /P (pause each screen), /S (subdirectories), /B (bare
// names), /A[:attrs] (which attributes to show), /O[:order] and /L.
#include <algorithm>
#include <cstdio>

#include "command.h"
#include "dos.h"
#include "doscommon.h"

// Lists directories in long, wide or bare form. cmddir reads the switches into a DirOptions,
// splits its argument into a directory and a mask, and checks the directory before printing. It
// then calls listone, or listtree for /S, which runs listone on each directory it enters;
// listentries does the searching, filtering and sorting. The same DirOptions is passed down by
// reference because it also holds the paging count and the Stopped flag, which dirline updates and
// the callers test.
struct DirOptions {
    bool Wide = false, Pause = false, Subdirs = false, Bare = false, Lower = false;
    int Must = 0, MustNot = FA_HIDDEN | FA_SYSFILE;   // attribute rules
    std::string Order;                                  // letters of /O, "-" reverses the next
    int Lines = 0;                                      // lines shown since the last pause
    bool Stopped = false;                               // Ctrl+C: nothing more is shown
};

// Sums over the directories listed by one command; cmddir prints them only for /S without /B.
struct DirTotals {
    int64_t Files = 0, Bytes = 0;
};

static void dirline(DirOptions &o, std::string text)
{
    // Stopped stays set once a break is seen, so the remaining lines are dropped without asking
    // userbreak again, which would show "^C" another time.
    if (o.Stopped || (o.Stopped = userbreak())) return;
    while (!text.empty() && text.back() == ' ') text.pop_back();   // the last wide column
    sayline(text);
    if (o.Pause && ++o.Lines >= 23) {
        say("Press any key to continue . . .");
        pausekey();
        say("\n");
        o.Lines = 0;
    }
}

// Clears both masks first, so a plain /A drops the default rule and shows hidden and system
// entries too. "D-H" sets Must to FA_DIRECTORY and MustNot to FA_HIDDEN.
static bool parseattrs(const std::string &spec, DirOptions &o)
{
    o.Must = 0;
    o.MustNot = 0;
    bool negate = false;
    for (char c : spec) {
        int bit = 0;
        switch (c) {
        case ':': continue;
        case '-': negate = true; continue;
        case 'D': bit = FA_DIRECTORY; break;
        case 'H': bit = FA_HIDDEN; break;
        case 'S': bit = FA_SYSFILE; break;
        case 'R': bit = FA_READONLY; break;
        case 'A': bit = FA_ARCHIVE; break;
        default: return false;
        }
        (negate ? o.MustNot : o.Must) |= bit;
        // A minus covers only the letter after it.
        negate = false;
    }
    return true;
}

// Expects the switch in upper case. One-letter switches must match whole, so "/WP" is refused. The
// letters of /O are not checked; lessthan passes over those it doesn't know.
static bool parsedirswitch(const std::string &sw, DirOptions &o)
{
    std::string s = sw.substr(1);
    if (s == "W") o.Wide = true;
    else if (s == "P") o.Pause = true;
    else if (s == "S") o.Subdirs = true;
    else if (s == "B") o.Bare = true;
    else if (s == "L") o.Lower = true;
    else if (!s.empty() && s[0] == 'A') return parseattrs(s.substr(1), o);
    else if (!s.empty() && s[0] == 'O') o.Order = s.size() > 1 ? s.substr(1) : "GN";
    else return false;
    return true;
}

static std::string datetext(uint32_t packed)
{
    // The date is the high word: 7 bits of years since 1980, 4 of month, 5 of day. The low word
    // has 5 bits of hour and 6 of minutes; the seconds below them are not shown. 0x1C6F73C0 is
    // 03-15-94, 2:30p.
    unsigned date = packed >> 16, time = packed & 0xFFFF;
    unsigned year = 1980 + (date >> 9), month = (date >> 5) & 15, day = date & 31;
    unsigned hour = time >> 11, minute = (time >> 5) & 63;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u-%02u-%02u  %2u:%02u%c", month, day, year % 100,
                  hour % 12 == 0 ? 12 : hour % 12, minute, hour < 12 ? 'a' : 'p');
    return buf;
}

static std::string entryline(const SearchRec &s)
{
    std::string name = s.Name, base = name, ext;
    size_t dot = name.find('.');
    // "." and ".." stay whole; split at the dot, they would have an empty base name.
    if (dot != std::string::npos && name != "." && name != "..") {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    // Both forms are 14 wide, which keeps the date column aligned.
    std::string field = (s.Attr & FA_DIRECTORY) ? " <DIR>        " : padleft(commas(s.Size), 14);
    return padright(base, 8) + " " + padright(ext, 3) + field + " " + datetext(s.Time);
}

static std::string extof(const std::string &name)
{
    size_t dot = name.find('.');
    return dot == std::string::npos || name == "." || name == ".." ? std::string() : name.substr(dot + 1);
}

// Goes through the order letters until one tells the entries apart. With "GN", directories come
// before files, and names decide within each group.
static bool lessthan(const SearchRec &a, const SearchRec &b, const std::string &order)
{
    bool reverse = false;
    for (char c : order) {
        if (c == ':') continue;
        if (c == '-') {
            reverse = true;
            continue;
        }
        int cmp = 0;
        std::string an = a.Name, bn = b.Name;
        switch (c) {
        case 'N': cmp = an.compare(bn); break;
        case 'E': cmp = extof(an).compare(extof(bn)); break;
        case 'S': cmp = a.Size < b.Size ? -1 : a.Size > b.Size; break;
        // The date sits above the time in the packed value, so a plain comparison is
        // chronological.
        case 'D': cmp = a.Time < b.Time ? -1 : a.Time > b.Time; break;
        case 'G': cmp = ((b.Attr & FA_DIRECTORY) != 0) - ((a.Attr & FA_DIRECTORY) != 0); break;
        }
        // Reversing tests for cmp > 0 and equal keys go on to the next letter, so two equal
        // entries are never less than each other, as the sort requires.
        if (cmp != 0) return reverse ? cmp > 0 : cmp < 0;
        reverse = false;
    }
    return false;
}

// The entries a pattern finds; *rc is the search's first result (0, no
// match, or why the folder could not be read).
static std::vector<SearchRec> listentries(const std::string &pattern, const DirOptions &o, int *rc)
{
    std::vector<SearchRec> entries;
    SearchRec s;
    // The search asks for hidden, system and directory entries as well; the /A rules are applied
    // to the results below.
    int mask = FA_ANYFILE & ~FA_VOLUMEID;
    *rc = dosfindfirst(pattern.c_str(), mask, s);
    if (*rc != DOSE_OK) return entries;
    do {
        // An entry needs all the Must bits and none of the MustNot bits. In a do-while, continue
        // still evaluates the condition, so the search moves on.
        if ((s.Attr & o.Must) != o.Must || (s.Attr & o.MustNot)) continue;
        entries.push_back(s);
    } while (dosfindnext(s) == DOSE_OK);
    dosfindclose(s);
    if (!o.Order.empty()) {
        // A stable sort leaves entries that tie on every key in the order the search found them.
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const SearchRec &a, const SearchRec &b) { return lessthan(a, b, o.Order); });
    }
    return entries;
}

// Lists one directory; returns the number of entries shown.
static int listone(const std::string &dir, const std::string &mask, DirOptions &o, DirTotals &t)
{
    int rc;
    std::vector<SearchRec> entries = listentries(joinpath(dir, mask), o, &rc);
    if (rc == DOSE_ACCESSDENIED && o.Subdirs) {   // a folder DIR /S cannot enter is named, not skipped
        dirline(o, "Access denied - " + dir);
        return 0;
    }
    // Returning before the heading keeps directories without a match out of a /S listing.
    if (entries.empty()) return 0;
    int64_t files = 0, bytes = 0;
    if (!o.Bare) {
        dirline(o, " Directory of " + dir);
        dirline(o, "");
    }
    std::string wide;
    int column = 0;
    for (const SearchRec &s : entries) {
        std::string name = s.Name;
        bool isdir = (s.Attr & FA_DIRECTORY) != 0;
        files++;
        if (!isdir) bytes += s.Size;
        if (o.Bare) {
            if (name == "." || name == "..") {
                // Takes back the count made above, so a bare listing of an otherwise empty
                // directory returns 0 and cmddir reports "File not found".
                files--;
                continue;
            }
            std::string shown = o.Subdirs ? joinpath(dir, name) : name;
            dirline(o, o.Lower ? lowcase(shown) : shown);
        } else if (o.Wide) {
            std::string shown = isdir ? "[" + name + "]" : name;
            wide += padright(o.Lower ? lowcase(shown) : shown, 16);
            // Five columns of 16 fill an 80-column row; a shorter last row is printed after the
            // loop.
            if (++column == 5) {
                dirline(o, wide);
                wide.clear();
                column = 0;
            }
        } else {
            std::string line = entryline(s);
            dirline(o, o.Lower ? lowcase(line) : line);
        }
    }
    if (!wide.empty()) dirline(o, wide);
    if (!o.Bare) dirline(o, padleft(commas(files), 9) + " file(s) " + padleft(commas(bytes), 14) + " bytes");
    t.Files += files;
    t.Bytes += bytes;
    return int(files);
}

// Subdirectories of dir that DIR /S enters: not "." or "..", and never
// through a link, so a tree that links back into itself is listed once.
static std::vector<std::string> subdirs(const std::string &dir)
{
    std::vector<std::string> out;
    SearchRec s;
    // Searches "*.*" rather than the user's mask, since a directory whose own name doesn't match
    // may still hold files that do. The /A rules don't apply either, so hidden directories are
    // entered.
    if (dosfindfirst(joinpath(dir, "*.*").c_str(), FA_ANYFILE & ~FA_VOLUMEID, s) != DOSE_OK) return out;
    do {
        std::string name = s.Name;
        if (!(s.Attr & FA_DIRECTORY) || s.IsLink || name == "." || name == "..") continue;
        out.push_back(joinpath(dir, name));
    } while (dosfindnext(s) == DOSE_OK);
    // The search is closed before listtree recurses, so deep trees don't pile up open searches.
    dosfindclose(s);
    std::sort(out.begin(), out.end());
    return out;
}

static int listtree(const std::string &dir, const std::string &mask, DirOptions &o, DirTotals &t)
{
    if (o.Stopped) return 0;
    int shown = listone(dir, mask, o, t);
    if (shown && !o.Bare) dirline(o, "");
    for (const std::string &sub : subdirs(dir)) shown += listtree(sub, mask, o, t);
    return shown;
}

void cmddir(const std::string &tail)
{
    DirOptions o;
    std::string arg;
    for (const std::string &w : splitargs(tail)) {
        if (isswitch(w)) {
            if (!parsedirswitch(upcase(w), o)) {
                sayerror("Invalid switch - " + w);
                return;
            }
        } else if (arg.empty()) {
            arg = w;
        } else {
            sayerror("Too many parameters - " + w);
            return;
        }
    }
    if (o.Bare) o.Wide = false;
    std::string dir, mask;
    if (arg.empty() || arg.back() == '\\' || arg.back() == ':' || (!haswildcards(arg) && isdosdir(arg))) {
        dir = arg.empty() ? "." : arg;
        mask = "*.*";
    } else {
        dir = pathdir(arg).empty() ? "." : pathdir(arg);
        mask = pathname(arg);
        // A mask without a dot matches any extension: "README" becomes "README.*".
        if (mask.find('.') == std::string::npos) mask += ".*";
    }
    std::string full;
    int rc = dosfullpath(dir.c_str(), full);
    // rc is reused for the second test, so a path that resolves but is no directory also lands
    // here. The drive is examined first, to give the more exact message.
    if (rc != DOSE_OK || (rc = (isdosdir(full) ? DOSE_OK : DOSE_PATHNOTFOUND)) != DOSE_OK) {
        char drive = pathdrive(dir);
        DriveInfo info;
        if (!dosdriveinfo(drive, info) || (!info.Mapped && !info.Floppy)) sayerror("Invalid drive specification");
        else if (dosdiskfree(drive - 'A' + 1) < 0) sayerror(doserrortext(DOSE_NOTREADY, drive));
        else sayerror(haswildcards(arg) || arg.empty() ? "Path not found" : "File not found");
        return;
    }
    char drive = full[0];
    if (!o.Bare) {
        for (const std::string &line : volumeheader(drive)) {
            sayline(line);
            // These lines bypass dirline, so they are counted by hand to make the first /P page
            // pause on time.
            o.Lines++;
        }
    }
    DirTotals t;
    int shown = o.Subdirs ? listtree(full, mask, o, t) : listone(full, mask, o, t);
    if (o.Stopped) return;
    if (shown == 0) {
        // the directory is named even when nothing in it matches
        if (!o.Bare && !o.Subdirs) dirline(o, " Directory of " + full);
        if (!o.Bare) dirline(o, "");
        sayerror("File not found");
        return;
    }
    if (o.Bare) return;
    if (o.Subdirs) {
        dirline(o, "Total files listed:");
        dirline(o, padleft(commas(t.Files), 9) + " file(s) " + padleft(commas(t.Bytes), 14) + " bytes");
    }
    // Drives are numbered from 1 here, so C is 3. A negative result means failure and is shown as
    // 0.
    int64_t freebytes = dosdiskfree(drive - 'A' + 1);
    dirline(o, padleft(commas(freebytes < 0 ? 0 : freebytes), 32) + " bytes free");
}
