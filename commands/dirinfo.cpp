// Counting, listing and drawing directories for the menus' reports.
#include "commands/dirinfo.h"

#include <cstdio>
#include <set>
#include <utility>

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/refresh.h"
#include "dos.h"
#include "viewer/shofil.h"
#include "windows/tree.h"

// Gathers figures about directories and turns them into text reports. Directory totals come from a
// recursive walk that remembers the directories it has met; the DIR-style listing and the tree
// drawing are built as lines in memory. Those lines can then go to a file under HomeDir, be shown
// in the viewer and be deleted again. Numbers in the listing pass through the digit grouping,
// which puts a comma wherever the digits still to come are a multiple of three: 1234567 becomes
// 1,234,567.
std::string groupdigits(int64_t n)
{
    bool negative = n < 0;
    std::string digits = std::to_string(negative ? -n : n), out;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Directories already met, known by device and inode, so that one reached by two paths is still
// recognised as the same.
typedef std::set<std::pair<uint64_t, uint64_t>> Visited;

// Two searches over one directory: the first counts its files, the second finds its
// subdirectories. The caller enters dir itself in seen; the subdirectories are entered here.
static void countdir(const std::string &dir, bool below, DirFigures &f, Visited &seen)
{
    std::string pattern = addbackslash(dir) + "*.*";
    SearchRec s;
    for (int r = dosfindfirst(pattern.c_str(), FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE, s);
         r == DOSE_OK; r = dosfindnext(s)) {
        f.Files++;
        f.Bytes += (uint32_t)s.Size;
    }
    dosfindclose(s);
    if (!below) return;
    // The names are collected first and walked after the search is closed, so a deep tree does not
    // hold one search open per level.
    std::vector<std::string> subs;
    for (int r = dosfindfirst(pattern.c_str(), FA_DIRECTORY | FA_DIRSONLY | FA_HIDDEN | FA_SYSFILE, s);
         r == DOSE_OK; r = dosfindnext(s)) {
        std::string name = s.Name;
        if (name == "." || name == ".." || !(s.Attr & FA_DIRECTORY)) continue;
        if (!seen.insert({s.Dev, s.Ino}).second) continue;   // a link back up, or twice
        subs.push_back(addbackslash(dir) + name);
    }
    dosfindclose(s);
    for (const std::string &sub : subs) {
        // Counted by the parent, so the directory the walk started from is not part of Dirs.
        f.Dirs++;
        countdir(sub, true, f, seen);
    }
}

DirFigures dirfigures(const std::string &dir, bool below)
{
    DirFigures f;
    Visited seen;
    uint64_t dev, ino;
    // The start is marked as met, so a link below that leads back to it is not counted again. If
    // its identity cannot be read, the walk goes on without the mark.
    if (dosdirid(dir.c_str(), &dev, &ino) == DOSE_OK) seen.insert({dev, ino});
    countdir(dir, below, f, seen);
    return f;
}

// A packed date and time as DIR shows them: 07-04-93   6:00p.
static std::string dirstamp(uint32_t packed)
{
    // The date holds the years since 1980 from bit 9, the month from bit 5 and the day below; the
    // time holds the hour from bit 11 and the minutes from bit 5. For 07-04-93 6:00p the date is
    // 13*512 + 7*32 + 4 = 6884 and the time 18*2048 = 36864. Hours 0 and 12 both show as 12, with
    // a and p.
    int date = (int)(packed >> 16), time = (int)(packed & 0xFFFF);
    int hour = time >> 11, h12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[32];
    snprintf(buf, sizeof buf, "%02d-%02d-%02d  %2d:%02d%c", (date >> 5) & 15, date & 31,
             (1980 + (date >> 9)) % 100, h12, (time >> 5) & 63, hour < 12 ? 'a' : 'p');
    return buf;
}

std::vector<std::string> dirlisting(const std::string &dir)
{
    std::vector<std::string> out;
    char drive = dir.empty() ? 'C' : dir[0];
    std::string label = dosvolumelabel(drive);
    out.push_back(label.empty() ? std::string(" Volume in drive ") + drive + " has no label"
                                : std::string(" Volume in drive ") + drive + " is " + label);
    out.push_back(" Directory of " + dropbackslash(dir));
    out.push_back("");
    int64_t files = 0, bytes = 0;
    SearchRec s;
    std::string pattern = addbackslash(dir) + "*.*";
    // Hidden and system entries are not asked for here, though countdir does ask for them, so the
    // two totals can differ for one directory.
    for (int r = dosfindfirst(pattern.c_str(), FA_DIRECTORY | FA_READONLY | FA_ARCHIVE, s); r == DOSE_OK;
         r = dosfindnext(s)) {
        std::string name = s.Name, base = name, ext;
        size_t dot = name.find('.');
        // The entries . and .. are kept whole, as splitting at their dot would leave an empty
        // name.
        if (dot != std::string::npos && name != "." && name != "..") {
            base = name.substr(0, dot);
            ext = name.substr(dot + 1);
        }
        char buf[96];
        if (s.Attr & FA_DIRECTORY) {
            // Both row forms put 27 characters before the date for 8.3 names, so the dates line
            // up; a change of width in one needs the same in the other.
            snprintf(buf, sizeof buf, "%-8s %-3s    <DIR>      %s", base.c_str(), ext.c_str(), dirstamp(s.Time).c_str());
        } else {
            snprintf(buf, sizeof buf, "%-8s %-3s %13s %s", base.c_str(), ext.c_str(),
                     groupdigits((uint32_t)s.Size).c_str(), dirstamp(s.Time).c_str());
            files++;
            bytes += (uint32_t)s.Size;
        }
        out.push_back(buf);
    }
    dosfindclose(s);
    char buf[96];
    snprintf(buf, sizeof buf, "%9s file(s) %14s bytes", groupdigits(files).c_str(), groupdigits(bytes).c_str());
    out.push_back(buf);
    // Drives are numbered from 1 for A, so C gives 3. A negative answer is shown as 0 bytes free.
    int64_t free = dosdiskfree(upcase(std::string(1, drive))[0] - 'A' + 1);
    snprintf(buf, sizeof buf, "%32s bytes free", groupdigits(free < 0 ? 0 : free).c_str());
    out.push_back(buf);
    return out;
}

std::vector<std::string> treelines(int slot)
{
    // Each piece is four characters wide, so each level of depth indents by the same amount.
    static const char BAR[] = "\xB3   ", GAP[] = "    ", MID[] = "\xC3\xC4\xC4\xC4", END[] = "\xC0\xC4\xC4\xC4";
    std::vector<std::string> out;
    char drive = slotdrive(slot);
    std::string label = dosvolumelabel(drive);
    out.push_back("Directory PATH listing" + (label.empty() ? std::string() : " for Volume " + label));
    out.push_back(std::string(1, drive) + ":\\");
    TreeArray *tree = slottree(slot);
    int count = Windows[treerec(slot)].Count;
    // last[d]: the entry open at depth d is the last of its siblings, so
    // the rows below it draw no bar in that column.
    bool last[256] = {};
    // Starts at 2 because the root's row is already written above. Parents must come before their
    // children in the list, as a row reads the last[] values its ancestors set.
    for (int k = 2; k <= count; k++) {
        int d = treeat(tree, k).Depth;
        if (d < 1) continue;
        last[d] = lastsibling(tree, count, k, d);
        std::string row;
        // One column for each ancestor: at depth 3 below a last child at depth 1 and a middle one
        // at depth 2, the row gets a gap, a bar and then its own branch.
        for (int j = 1; j < d; j++) row += last[j] ? GAP : BAR;
        row += last[d] ? END : MID;
        out.push_back(row + namestr(treeat(tree, k).Name));
    }
    if (TreeIncomplete[slot]) out.push_back("(the tree holds only the first " + inttostr(TREE_MAX) + " directories)");
    return out;
}

// Returns the full path, or an empty string after the user has been told of the failure.
std::string writereport(const std::string &name, const std::vector<std::string> &lines)
{
    std::string path = HomeDir + name;
    DosFile f;
    int r = doscreatewhole(f, path.c_str(), DOSNEW_SCRATCH);
    bool opened = r == DOSE_OK;
    // The first failed write ends the loop and leaves its error in r for the message.
    for (size_t i = 0; r == DOSE_OK && i < lines.size(); i++) r = doswriteln(f, lines[i]);
    if (r != DOSE_OK) {
        // Only a file that was really created may be abandoned; after a failed create there is
        // none.
        if (opened) dosabandon(f);
        tell("Cannot write " + path, "DOS error " + inttostr(r));
        return "";
    }
    r = dosclose(f);
    if (r != DOSE_OK) {
        tell("Cannot write " + path, "DOS error " + inttostr(r));
        return "";
    }
    return path;
}

void showreport(const std::string &name, const std::vector<std::string> &lines)
{
    std::string path = writereport(name, lines);
    // The failure has been told already, so there is nothing to add.
    if (path.empty()) return;
    viewfile(path, false);
    // The report is only a scratch file for the viewer, so the delete must stay after viewfile.
    dosdelete(path.c_str());
}
