// Find file.  The search walks each drive depth first with one DOS search
// per directory, as the tree scan does, under the "Working..." box; the
// drives in letter order, each in its tree's order.
#include "commands/findfile.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/paths.h"
#include "base/winstate.h"
#include "commands/filetags.h"
#include "commands/hitlist.h"
#include "commands/refresh.h"
#include "dos.h"
#include "commands/rundialog.h"
#include "gui/checks.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "windows/filelist.h"
#include "windows/layout.h"

enum { HITMAX = 1000, DEPTHMAX = 64 };

typedef std::vector<std::pair<uint64_t, uint64_t>> DirPath;

// The hits come in the order of the tree as DOS draws it: a directory's
// files by name, then each subdirectory by name with everything below it.
// The order the host keeps a directory in is no order a user knows, and
// a search cut short at the limit keeps the first of the tree.
static void walk(const std::string &dir, const std::string &pattern, std::vector<std::string> &hits, size_t max,
                 DirPath &path)
{
    SearchRec s;
    std::vector<std::string> subdirs, files;
    std::string base = addbackslash(dir);
    for (int r = dosfindfirst((base + "*.*").c_str(), FA_ANYFILE & ~FA_VOLUMEID, s); r == DOSE_OK; r = dosfindnext(s)) {
        std::string name = s.Name;
        if (name == "." || name == "..")
            continue;
        if (s.Attr & FA_DIRECTORY) {
            bool onpath = false;
            for (auto &p : path)
                onpath |= p.first == s.Dev && p.second == s.Ino;
            if (!onpath)
                subdirs.push_back(name);
        } else if (doswildmatch(pattern.c_str(), name.c_str())) {
            files.push_back(name);
        }
    }
    dosfindclose(s);
    std::sort(files.begin(), files.end());
    std::sort(subdirs.begin(), subdirs.end());
    for (const std::string &f : files)
        if (hits.size() < max)
            hits.push_back(base + f);
    if (path.size() >= DEPTHMAX)
        return;
    for (const std::string &d : subdirs) {
        if (hits.size() >= max)
            return;
        uint64_t dev = 0, ino = 0;
        dosdirid((base + d).c_str(), &dev, &ino);
        path.push_back({dev, ino});
        walk(base + d, pattern, hits, max, path);
        path.pop_back();
    }
}

void findondrive(char drive, const std::string &pattern, std::vector<std::string> &hits, size_t max)
{
    std::string root = std::string(1, drive) + ":\\";
    uint64_t dev = 0, ino = 0;
    dosdirid(root.c_str(), &dev, &ino);
    DirPath path{{dev, ino}};
    walk(root, pattern, hits, max, path);
}

std::string readydrives()
{
    std::string out;
    for (char d = 'A'; d <= 'Z'; d++) {
        DriveInfo info;
        if (!dosdriveinfo(d, info))
            continue;
        if (info.Mapped && !info.Unformatted && dosdiskfree(d - 'A' + 1) >= 0)
            out += d;
    }
    return out;
}

std::string drivesnamed(const std::string &letters)
{
    std::string out = letters.size() == 1 ? "drive " : "drives ";
    for (size_t i = 0; i < letters.size(); i++)
        out += std::string(i == 0 ? "" : i + 1 == letters.size() ? " and " : ", ") + letters[i] + ":";
    return letters.empty() ? "no drive" : out;
}

// A pattern is one name, wildcards allowed: no drive, no directory.
static bool patternok(const std::string &p)
{
    if (p.empty() || p.find_first_of(":\\/") != std::string::npos)
        return false;
    std::string probe = p;
    for (char &c : probe)
        if (c == '*' || c == '?') c = 'X';
    return dosfilename(probe.substr(0, std::min<size_t>(probe.size(), 12)));
}

// The window shows the hit's directory, scrolled to the file and the file
// tagged, so it stands out.
static void gotohit(int slot, const std::string &hit)
{
    std::string dir = hit.substr(0, hit.rfind('\\'));
    if (dir.size() == 2) dir += "\\";
    std::string name = hit.substr(hit.rfind('\\') + 1);
    if (!drivecheck(dir[0]))
        return;
    setslotdir(slot, dir);
    if (fileswinshown(slot))
        drawfilewin(slot);
    else
        readfiles(slot), sortfiles(slot);
    if (treewinshown(slot))
        drawtreerows(slot);
    WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    for (int k = 1; k <= w.Count; k++) {
        FileEntry &e = fileatk(a, k);
        if (std::string((const char *)e.Name + 1, e.Name[0]) != name)
            continue;
        w.Top = (int16_t)std::max(0, std::min(k - 1, w.Count - filevisible(slot)));
        e.Tagged = 1;
        counttags(slot);
        if (fileswinshown(slot)) {
            drawstatus(slot);
            drawlistthumb(slot, false);
            drawfilerows(slot);
        }
        break;
    }
}

void findfile(int slot)
{
    std::string pattern;
    for (;;) {
        pattern = upcase(trim(askline("Find file (wildcards allowed) on every drive")));
        if (pattern.empty())
            return;
        if (patternok(pattern))
            break;
        tell("\"" + pattern + "\" is not a file name", "A name such as README.TXT or *.BAT, without drive or directory");
    }
    showworking();
    std::vector<std::string> hits;
    std::string drives = readydrives();
    for (char d : drives)
        findondrive(d, pattern, hits, HITMAX);
    hideworking();
    if (hits.empty()) {
        tell("No file " + pattern + " on " + drivesnamed(drives));
        return;
    }
    std::string count = hits.size() >= HITMAX ? inttostr((long)hits.size()) + "+ files" : counted((long)hits.size(), "file", "files");
    int c = picklist(count + " " + pattern, hits);
    if (c >= 0)
        gotohit(slot, hits[c]);
}
