// The files of two directories side by side.
#include "commands/compare.h"

#include <cstring>
#include <map>

#include "base/paths.h"
#include "commands/dirinfo.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/popup.h"
#include "viewer/shofil.h"

// Lists both directory trees into maps keyed by path relative to their start, then matches the
// maps key by key and sorts every path worth reporting into four groups that become the report's
// lines. Files are opened only when both sides have the path with equal sizes, so most of the
// reading is spent on likely matches. The relative keys are what make the two sides comparable,
// and their trailing backslash is the only mark that tells a directory from a file. The
// interactive entry checks both paths first, then builds the report and passes it to the viewer.
struct CompareFile {
    int32_t Size;
    uint32_t Time;
};

// Every file below dir by its path inside it ("SUB\\A.TXT"), and every
// directory with a backslash after its path ("SUB\\"); hidden and system
// ones too.
static void treefiles(const std::string &dir, const std::string &rel, std::map<std::string, CompareFile> &out,
                      int depth)
{
    // The starting directory is depth 0, so a directory 65 levels down still gets its own entry
    // but is not read.
    if (depth > 64) return;   // a link loop
    SearchRec s;
    std::string pattern = addbackslash(dir) + "*.*";
    std::vector<std::string> subs;
    for (int r = dosfindfirst(pattern.c_str(), FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE | FA_DIRECTORY, s);
         r == DOSE_OK; r = dosfindnext(s)) {
        std::string name = s.Name;
        if (name == "." || name == "..") continue;
        if (s.Attr & FA_DIRECTORY) {
            // The -1 is a filler: directory entries are skipped before sizes are compared.
            out[rel + name + "\\"] = {-1, 0};
            subs.push_back(name);
        } else {
            out[rel + name] = {s.Size, s.Time};
        }
    }
    dosfindclose(s);
    // Recursing only after the search is closed keeps a single search open at a time, however deep
    // the tree.
    for (const std::string &sub : subs) treefiles(addbackslash(dir) + sub, rel + sub + "\\", out, depth + 1);
}

static bool isdirentry(const std::string &name) { return !name.empty() && name.back() == '\\'; }

// A name inside a directory that is itself only on one side: the directory
// alone is reported.
static bool belowonly(const std::string &name, const std::map<std::string, CompareFile> &other)
{
    // With "SUB\A\B.TXT" this looks up "SUB\" and then "SUB\A\". A backslash at the very end stops
    // the loop, so a directory's own entry is tested only against its parents and still gets
    // reported.
    for (size_t cut = name.find('\\'); cut != std::string::npos && cut + 1 < name.size(); cut = name.find('\\', cut + 1))
        if (!other.count(name.substr(0, cut + 1))) return true;
    return false;
}

// 0 the same bytes, 1 they differ, -1 one could not be read.
static int samebytes(const std::string &a, const std::string &b)
{
    DosFile fa, fb;
    if (dosopen(fa, a.c_str(), OPEN_READ) != DOSE_OK) return -1;
    if (dosopen(fb, b.c_str(), OPEN_READ) != DOSE_OK) {
        dosclose(fa);
        return -1;
    }
    // Static keeps these 64 KB off the stack; each call overwrites them.
    static char ba[32768], bb[32768];
    int result = 0;
    for (;;) {
        uint32_t ga = 0, gb = 0;
        if (dosread(fa, ba, sizeof ba, &ga) != DOSE_OK || dosread(fb, bb, sizeof bb, &gb) != DOSE_OK) {
            result = -1;
            break;
        }
        if (ga != gb || memcmp(ba, bb, ga) != 0) {
            result = 1;
            break;
        }
        // Both reads gave equal counts here, so zero means both files ended together.
        if (ga == 0) break;
    }
    dosclose(fa);
    dosclose(fb);
    return result;
}

std::vector<std::string> comparelines(const std::string &a, const std::string &b)
{
    std::map<std::string, CompareFile> fa, fb;
    treefiles(a, "", fa, 0);
    treefiles(b, "", fb, 0);
    std::vector<std::string> onlya, onlyb, differ, same;
    for (const auto &e : fa) {
        auto other = fb.find(e.first);
        if (other == fb.end()) {
            if (!belowonly(e.first, fb)) onlya.push_back(e.first);
            continue;
        }
        // A directory on both sides needs no line, since its contents have entries of their own.
        if (isdirentry(e.first)) continue;
        if (e.second.Size != other->second.Size) {
            differ.push_back(e.first + " (" + groupdigits((uint32_t)e.second.Size) + " and " +
                             groupdigits((uint32_t)other->second.Size) + " bytes)");
            continue;
        }
        int c = samebytes(addbackslash(a) + e.first, addbackslash(b) + e.first);
        // Dates never make files different; a failed read does, so the heading cannot claim
        // equality for unread bytes.
        if (c == 0) same.push_back(e.first + (e.second.Time != other->second.Time ? " (dated differently)" : ""));
        else differ.push_back(e.first + (c < 0 ? " (cannot be read)" : " (same size, other bytes)"));
    }
    // Paths on both sides were settled above; only those missing from a remain.
    for (const auto &e : fb)
        if (!fa.count(e.first) && !belowonly(e.first, fa)) onlyb.push_back(e.first);

    std::vector<std::string> out;
    // Two empty directories count as alike.
    bool alike = onlya.empty() && onlyb.empty() && differ.empty();
    out.push_back(alike ? dropbackslash(a) + " and " + dropbackslash(b) + " hold the same files"
                        : dropbackslash(a) + " and " + dropbackslash(b) + " differ");
    out.push_back("Subdirectories are compared too; a name ending in \\ is a directory.");
    out.push_back("");
    auto group = [&](const std::string &head, const std::vector<std::string> &names) {
        if (names.empty()) return;
        out.push_back(head + " (" + groupdigits((int64_t)names.size()) + "):");
        for (const std::string &n : names) out.push_back("    " + n);
        out.push_back("");
    };
    group("Only in " + dropbackslash(a), onlya);
    group("Only in " + dropbackslash(b), onlyb);
    group("Different", differ);
    group("The same", same);
    return out;
}

void comparedirs(const std::string &a, const std::string &b)
{
    if (!pathcheck(a) || !pathcheck(b)) return;
    // "C:\DIR\" and "c:\dir" count as one directory here.
    if (upcase(dropbackslash(a)) == upcase(dropbackslash(b))) {
        tell("Both windows show " + dropbackslash(a), "there is nothing to compare it with");
        return;
    }
    showworking();
    std::vector<std::string> lines = comparelines(a, b);
    hideworking();
    showreport("compare.txt", lines);
}
