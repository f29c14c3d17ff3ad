// Command tails, DOS paths, numbers and the wording of DOS errors.
#include <cctype>

#include "dos.h"
#include "doscommon.h"

// Text helpers for commands: they split command tails into words, take DOS paths apart and join
// them, test what a path names through the DOS layer, and word numbers and result codes for the
// screen. The path tests build on each other: wildcards are looked for in the name part alone, and
// roots are told apart from other paths before attributes are asked for. The error wordings share
// one table of codes, which the device and copy variants fall back on. Nothing here keeps state
// between calls.
static bool isdelimiter(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

// Empty words are dropped, so runs of delimiters count as one. "dir/w,,b" gives "dir", "/w" and
// "b"; a lone "/" stays a word.
std::vector<std::string> splitargs(const std::string &tail)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : tail) {
        if (isdelimiter(c) || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else if (c == '/') {
            if (!word.empty()) words.push_back(word);
            word = "/";
        } else {
            word += c;
        }
    }
    // The last word has no delimiter after it to push it out.
    if (!word.empty()) words.push_back(word);
    return words;
}

bool isswitch(const std::string &word) { return !word.empty() && word[0] == '/'; }

// Each pass removes one switch, until the tail is empty or starts with something else. On false,
// rest still begins with the refused switch.
bool takeloadhighswitches(std::string &rest, std::string &bad)
{
    for (;;) {
        rest = trimleft(rest);
        if (rest.empty() || rest[0] != '/') return true;
        size_t p = rest.find_first_of(" \t");
        std::string sw = upcase(rest.substr(0, p));
        // The length test refuses "/L:" without a region.
        if (sw != "/S" && !(sw.size() > 3 && sw.compare(0, 3, "/L:") == 0)) {
            bad = sw;
            return false;
        }
        rest = p == std::string::npos ? "" : rest.substr(p);
    }
}

// A path ending in a backslash or colon gives an empty name, and pathdir then returns all of it.
std::string pathname(const std::string &path)
{
    size_t p = path.find_last_of("\\:");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string pathdir(const std::string &path)
{
    size_t p = path.find_last_of("\\:");
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string joinpath(const std::string &dir, const std::string &name)
{
    if (dir.empty()) return name;
    char last = dir.back();
    // Nothing is put after a colon: "C:" and "X" give "C:X", which stays relative to the drive's
    // current directory, where "C:\X" would mean the root.
    if (last == '\\' || last == ':') return dir + name;
    return dir + "\\" + name;
}

bool haswildcards(const std::string &path)
{
    return pathname(path).find_first_of("*?") != std::string::npos;
}

// A root ("C:\", "\", "C:") has no entry of its own to search for.
static bool isroot(const std::string &full)
{
    return full.size() <= 3 && full.size() >= 2 && full[1] == ':' &&
           (full.size() == 2 || full[2] == '\\');
}

bool isdosdir(const std::string &path)
{
    std::string full;
    if (dosfullpath(path.c_str(), full) != DOSE_OK) return false;
    // Drives are numbered from 1 here, so "C:\" asks for 3; a negative answer means the drive
    // cannot be used.
    if (isroot(full)) return dosdiskfree(full[0] - 'A' + 1) >= 0;
    int attr = 0;
    if (dosgetattr(full.c_str(), &attr) != DOSE_OK) return false;
    return (attr & FA_DIRECTORY) != 0;
}

bool dosexists(const std::string &path)
{
    if (haswildcards(path)) {
        SearchRec s;
        // The volume label is masked out, or a disk holding nothing but a label would seem to have
        // a match.
        bool found = dosfindfirst(path.c_str(), FA_ANYFILE & ~FA_VOLUMEID, s) == DOSE_OK;
        if (found) dosfindclose(s);
        return found;
    }
    std::string full;
    if (dosfullpath(path.c_str(), full) != DOSE_OK) return false;
    if (isroot(full)) return dosdiskfree(full[0] - 'A' + 1) >= 0;
    int attr = 0;
    return dosgetattr(full.c_str(), &attr) == DOSE_OK;
}

bool isdoslink(const std::string &path)
{
    bool link = false;
    return dosislink(path.c_str(), &link) == DOSE_OK && link;
}

char pathdrive(const std::string &path)
{
    // The cast keeps characters above 127 from reaching isalpha as negative values, which it does
    // not allow.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(uint8_t(path[0])))
        return char(std::toupper(uint8_t(path[0])));
    return char('A' + dosgetdrive());
}

std::string fullof(const std::string &path)
{
    std::string full;
    return dosfullpath(path.c_str(), full) == DOSE_OK ? full : upcase(path);
}

std::vector<std::string> matchingfiles(const std::string &pattern)
{
    std::vector<std::string> out;
    SearchRec s;
    if (dosfindfirst(pattern.c_str(), FA_READONLY | FA_ARCHIVE, s) != DOSE_OK) return out;
    do {
        // Found names carry no directory, so the pattern's is put in front: "C:\T\*.TXT" finding
        // A.TXT gives "C:\T\A.TXT".
        if (!(s.Attr & (FA_DIRECTORY | FA_VOLUMEID))) out.push_back(pathdir(pattern) + s.Name);
    } while (dosfindnext(s) == DOSE_OK);
    dosfindclose(s);
    return out;
}

std::string commas(int64_t n)
{
    bool negative = n < 0;
    // Adding 1 before negating keeps the lowest int64_t from overflowing; -5 goes through 4 back
    // to 5.
    uint64_t v = negative ? uint64_t(-(n + 1)) + 1 : uint64_t(n);
    std::string digits = std::to_string(v);
    std::string out;
    int count = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        // The i > 0 test stops a comma in front of the first digit, so 123456 becomes "123,456"
        // and not ",123,456".
        if (++count % 3 == 0 && i > 0) out.insert(out.begin(), ',');
    }
    return negative ? "-" + out : out;
}

std::string padleft(const std::string &s, size_t width)
{
    // Longer text is returned whole, as the subtraction would wrap around for it.
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string padright(const std::string &s, size_t width)
{
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string doserrortext(int code, char drive)
{
    std::string d(1, drive);
    switch (code) {
    case DOSE_FILENOTFOUND: return "File not found";
    case DOSE_PATHNOTFOUND: return "Path not found";
    case DOSE_TOOMANYOPEN: return "Too many open files";
    case DOSE_ACCESSDENIED: return "Access denied";
    case DOSE_INVALIDDRIVE: return "Invalid drive specification";
    case DOSE_CURRENTDIR: return "Attempt to remove current directory";
    case DOSE_NOTSAMEDEVICE: return "Not same device";
    case DOSE_NOMOREFILES: return "File not found";
    case DOSE_DISKFULL: return "Insufficient disk space";
    case DOSE_WRITEPROTECT: return "Write protect error writing drive " + d;
    case DOSE_NOTREADY:
        // a disk is there but carries no format: not the same trouble as an
        // empty drive, and FORMAT is the cure
        if (dosdiskunformatted(drive)) return "General failure reading drive " + d + ": the disk is not formatted";
        return "Not ready reading drive " + d;
    case DOSE_SELFCOPY: return "File cannot be copied onto itself";
    case DOSE_VERIFYFAILED: return "Verify error";
    case DOSE_NOATTRIBS:
        return "Drive " + d + " cannot keep hidden, system or archive attributes (no extended attributes)";
    case DOSE_DOTHIDDEN: return "A name starting with a dot is always hidden";
    }
    // A code without a wording keeps its number in the message.
    return "General failure on drive " + d + " (error " + std::to_string(code) + ")";
}

const char LabelTooLong[] = "Volume label too long: a label holds at most 11 characters";

bool labeltoolong(const std::string &label)
{
    size_t n = label.size();
    while (n > 0 && label[n - 1] == ' ') n--;
    // Trailing blanks are not counted: eleven letters and two blanks still fit.
    return n > 11;
}

std::vector<std::string> volumeheader(char drive)
{
    std::string d(1, drive), label = dosvolumelabel(drive);
    std::vector<std::string> lines;
    lines.push_back(label.empty() ? " Volume in drive " + d + " has no label" : " Volume in drive " + d + " is " + label);
    uint32_t serial;
    // serial is filled in by the call, so it is used just when that succeeds.
    if (dosvolumeserial(drive, serial)) lines.push_back(" Volume Serial Number is " + dosserialtext(serial));
    return lines;
}

std::string copysourcetext(int code, const std::string &path)
{
    if (code == DOSE_FILENOTFOUND || code == DOSE_PATHNOTFOUND) return "File not found - " + path;
    // A drive that is not ready is reported by its letter, since the file is not to blame.
    if (code == DOSE_NOTREADY) return doserrortext(code, pathdrive(path));
    return "Access denied - " + path;
}

std::string doserroron(int code, const std::string &path)
{
    std::string dev = dosdeviceof(path.c_str());
    // An empty device name means path is an ordinary file.
    if (dev.empty()) return doserrortext(code, pathdrive(path));
    if (code == DOSE_NOTREADY) return "Not ready error writing device " + dev;
    return "Write fault error writing device " + dev;
}
