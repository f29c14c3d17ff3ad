#include "commands/follow.h"

#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/refresh.h"
#include "dos.h"
#include "pc.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

bool changeswaiting() { return pcchangespending(); }

// A folder time equal to the cache's counts as later: the file system stamps
// times from a clock that moves in ticks of several milliseconds, so a folder
// changed in the tick the cache was written carries the very same time, and
// the two cannot be told apart.  Reading such a tree again costs one scan;
// trusting it could keep a removed directory in the tree for good.
static bool notolder(const timespec &a, const timespec &b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

// The folders the shell writes its own files in (the drive's root holds the
// tree cache, the home directory the settings and batch files) change at
// every start; there only a directory come or gone counts.
struct OwnFolders {
    std::string Root, Home;
    int RootKids, HomeKids;   // their subdirectories in the tree; -1 unknown
};

static int subdirsonhost(const std::string &host)
{
    DIR *d = opendir(host.c_str());
    if (!d) return -1;
    int n = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
        struct stat st;
        if (stat((host + "/" + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) n++;
    }
    closedir(d);
    return n;
}

static int kidsintree(int slot, int k)
{
    if (k == 0) return -1;
    TreeArray *t = slottree(slot);
    int n = Windows[treerec(slot)].Count, kids = 0;
    int d = treeat(t, k).Depth;
    for (int j = k + 1; j <= n && treeat(t, j).Depth > d; j++)
        if (treeat(t, j).Depth == d + 1) kids++;
    return kids;
}

// True when a folder at or below host changed after when, or in the same
// tick (its entries came, went or were renamed).  Links are not followed, as a scan guards
// against them.
static bool changedsince(const std::string &host, const timespec &when, const OwnFolders &own, int depth)
{
    struct stat st;
    if (lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (host == own.Root || host == own.Home) {
        int kids = host == own.Root ? own.RootKids : own.HomeKids;
        if (kids >= 0 && subdirsonhost(host) != kids) return true;
    } else if (notolder(st.st_mtim, when)) {
        return true;
    }
    if (depth >= 255) return false;
    DIR *d = opendir(host.c_str());
    if (!d) return false;
    bool changed = false;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
        if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) continue;
        if (changedsince(host + "/" + e->d_name, when, own, depth + 1)) {
            changed = true;
            break;
        }
    }
    closedir(d);
    return changed;
}

static std::string hostof(const std::string &dos)
{
    std::string host;
    if (doshostpath(dos.c_str(), host) != DOSE_OK) return "";
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

// The cache a tree was loaded from is older than the drive's folders.
static bool treeolderthandisk(int slot)
{
    char x = slotdrive(slot);
    struct stat st;
    std::string cache = hostof(rootcachename(x));
    if (cache.empty() || stat(cache.c_str(), &st) != 0) {
        cache = hostof(homecachename(x));
        if (cache.empty() || stat(cache.c_str(), &st) != 0) return false;   // no cache: just scanned
    }
    OwnFolders own;
    own.Root = hostof(std::string(1, x) + ":\\");
    own.RootKids = kidsintree(slot, 1);
    own.Home = toupper((unsigned char)HomeDir[0]) == x ? hostof(HomeDir) : "";
    std::string home = HomeDir.size() > 3 && HomeDir.back() == '\\' ? HomeDir.substr(2, HomeDir.size() - 3) : "\\";
    own.HomeKids = own.Home.empty() ? -1 : kidsintree(slot, findtreeentry(slot, home));
    if (own.Root.empty()) return false;
    return changedsince(own.Root, st.st_mtim, own, 0);
}

static bool samedirname(const std::string &a, const std::string &b)
{
    std::string x = upcase(a), y = upcase(b);
    while (x.size() > 3 && x.back() == '\\') x.pop_back();
    while (y.size() > 3 && y.back() == '\\') y.pop_back();
    return x == y;
}

void followchanges(bool atstart)
{
    bool first = atstart && pcfirststart();
    if (atstart) pcsyncchanges();   // what the program before us did is recorded
    if (!first && !pcchangespending()) return;
    FolderChanges c = pcfolderchanges();
    bool tree[3] = {false, false, false}, list[3] = {false, false, false};
    bool shared = samedrive();
    int last = shared ? 1 : 2;   // one drive: slot 2 loads what slot 1 saved
    for (int s = 1; s <= last; s++) {
        if (c.Everything || (first && treeolderthandisk(s))) {
            readtree(s);
            tree[s] = true;
        }
    }
    if (c.Everything) list[1] = list[2] = true;
    for (size_t i = 0; i < c.Folders.size(); i++) {
        std::string dos;
        if (dosfromhost(c.Folders[i].c_str(), dos) != DOSE_OK || dos.size() < 2) continue;
        for (int s = 1; s <= 2; s++) {
            if (samedirname(dos, slotdir(s))) list[s] = true;
            if (!c.Dirs[i] || s > last || tree[s] || toupper((unsigned char)dos[0]) != slotdrive(s)) continue;
            int k = findtreeentry(s, dos.size() > 2 ? dos.substr(2) : "\\");
            if (k == 0) continue;   // a folder the tree does not hold (cut off at its limit)
            if (!rescansubtree(s, k)) readtree(s);
            tree[s] = true;
        }
    }
    if (shared && tree[1]) {
        loadtree(2);
        tree[2] = true;
    }
    if (atstart) return;
    if (!tree[1] && !tree[2] && !list[1] && !list[2]) return;
    beginredraw();
    int moved = followremoved();   // a directory a window showed may be gone
    for (int s = 1; s <= 2; s++) {
        if (tree[s] && treewinshown(s)) drawtreewin(s);
        if (list[s] && !(moved & s) && fileswinshown(s)) drawfilewin(s);
    }
    endredraw();
}
