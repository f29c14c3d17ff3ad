// ATTRIB [+R|-R] [+A|-A] [+S|-S] [+H|-H] [[drive:][path]filename] [/S]
// Shows or changes the attributes of files.  Read-only is the owner's write
// bit; hidden, system and archive are what the DOS layer keeps for them.
#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

// Turns the command line into two masks, bits to set and bits to clear, then runs one lambda over
// the files the pattern matches. With both masks empty the lambda prints a line for each file;
// otherwise it works out the new attributes and stores them if they differ. The lambda shares the
// masks and the failure count with the code around it, so the words must all be parsed before the
// walk starts. A run that finds nothing, or in which a store fails, ends with 1.
const char AttribHelp[] =
    "Displays or changes file attributes.\n"
    "\n"
    "ATTRIB [+R | -R] [+A | -A] [+S | -S] [+H | -H] [[drive:][path]filename] [/S]\n"
    "\n"
    "  +   Sets an attribute.\n"
    "  -   Clears an attribute.\n"
    "  R   Read-only file attribute.\n"
    "  A   Archive file attribute.\n"
    "  S   System file attribute.\n"
    "  H   Hidden file attribute.\n"
    "  /S  Processes files in all directories in the specified path.\n";

// Expects a capital letter, so progattrib upcases first. Zero stands for an unknown letter, which
// progattrib reports as a format error.
static int bitof(char c)
{
    switch (c) {
    case 'R': return FA_READONLY;
    case 'A': return FA_ARCHIVE;
    case 'S': return FA_SYSFILE;
    case 'H': return FA_HIDDEN;
    }
    return 0;
}

// "A    SHR     C:\PATH\NAME"
static std::string attrline(int attr, const std::string &path)
{
    // Eleven blanks, so the path starts at the same column whichever letters are filled in.
    std::string col = "           ";
    if (attr & FA_ARCHIVE) col[0] = 'A';
    if (attr & FA_SYSFILE) col[5] = 'S';
    if (attr & FA_HIDDEN) col[6] = 'H';
    if (attr & FA_READONLY) col[7] = 'R';
    return col + path;
}

int progattrib(const Words &w)
{
    if (!checkswitches(w, {"/S"})) return 1;
    bool subdirs = hasswitch(w, "/S");
    int set = 0, clear = 0;
    std::string pattern;
    for (const std::string &word : plainwords(w)) {
        if (word[0] == '+' || word[0] == '-') {
            // "+R", or several at once: "+R-H"
            for (size_t i = 0; i < word.size(); i += 2) {
                // A sign with no letter after it gives bit 0 and fails the test below: "+R-" is
                // refused at its second step.
                int bit = i + 1 < word.size() ? bitof(char(upcase(word.substr(i + 1, 1))[0])) : 0;
                if ((word[i] != '+' && word[i] != '-') || !bit) {
                    sayline("Parameter format not correct - " + upcase(word));
                    return 1;
                }
                // The later setting wins, since each one takes its bit out of the other mask: "+R
                // -R" leaves the bit in clear alone.
                if (word[i] == '+') set |= bit, clear &= ~bit;
                else clear |= bit, set &= ~bit;
            }
        } else if (!pattern.empty()) {
            sayline("Too many parameters - " + word);
            return 1;
        } else {
            pattern = word;
        }
    }
    bool change = set || clear;
    int searchattr = FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE;
    // a directory named alone (no wildcards, not /S) is itself changed or shown
    bool wholedir = !pattern.empty() && !haswildcards(pattern) && isdosdir(pattern) && !subdirs && change;
    int failures = 0;
    auto one = [&](const std::string &path, int attr) {
        std::string full = fullof(path);
        if (!change) {
            sayline(attrline(attr, full));
            return;
        }
        // DOS leaves the other attributes of a hidden or system file alone
        // unless the command changes those attributes too
        int hs = attr & (FA_HIDDEN | FA_SYSFILE);
        // Bits the command doesn't mention hold a file back: for a file both hidden and system,
        // "-H" alone leaves system uncovered, so the file is skipped with the system message. A
        // skip isn't a failure, and the file still counts as found.
        if (hs & ~((set | clear) & (FA_HIDDEN | FA_SYSFILE))) {
            sayline(std::string((attr & FA_SYSFILE) && !((set | clear) & FA_SYSFILE) ? "Not resetting system file - "
                                                                                       : "Not resetting hidden file - ") +
                    full);
            return;
        }
        int want = ((attr | set) & ~clear) & (FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE);
        // Nothing is stored when the result equals what is there; FA_DIRECTORY is masked off
        // because want never carries it.
        if (want == (attr & ~FA_DIRECTORY)) return;
        int rc = dossetattr(path.c_str(), want);
        if (rc != DOSE_OK) {
            sayline(doserrortext(rc, pathdrive(path)) + " - " + full);
            failures++;
        }
    };
    int found = 0;
    if (wholedir) {
        int attr = 0;
        int rc = dosgetattr(pattern.c_str(), &attr);
        if (rc == DOSE_OK) one(pattern, attr), found = 1;
    } else {
        walkfiles(pattern, searchattr, subdirs, [&](const std::string &path, const SearchRec &s) {
            if (s.Attr & FA_DIRECTORY) return;
            one(path, s.Attr);
            found++;
        });
    }
    if (!found) {
        sayline("File not found - " + (pattern.empty() ? fullof("*.*") : fullof(pattern)));
        return 1;
    }
    return failures ? 1 : 0;
}
