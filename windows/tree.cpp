// Directory trees: scanning a drive, sorting the tree, the cache file, and
// walking the pre-order list (paths of entries, sibling lines).
#include "windows/tree.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/fatal.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "gui/draw.h"
#include "gui/popup.h"
#include "gui/screensave.h"
#include "windows/notice.h"

bool TreeIncomplete[3];

// The source's number in the location of a run-time error.

TreeArray *slottree(int slot) { return (TreeArray *)Windows[treerec(slot)].List; }

// ---- names ----

std::string namestr(const uint8_t *name)
{
    int n = std::min<int>(name[0], NAME_MAX12);
    return std::string((const char *)name + 1, n);
}

void setname(uint8_t *name, const std::string &text)
{
    int n = std::min<int>((int)text.size(), NAME_MAX12);
    memset(name, 0, 13);
    name[0] = (uint8_t)n;
    memcpy(name + 1, text.data(), n);
}

int namecmp(const uint8_t *a, const uint8_t *b)
{
    int la = std::min<int>(a[0], NAME_MAX12), lb = std::min<int>(b[0], NAME_MAX12);
    int c = memcmp(a + 1, b + 1, std::min(la, lb));
    if (c != 0)
        return c;
    return la - lb;
}

static char treedrive(int slot)
{
    const std::string &dir = Windows[treerec(slot)].Dir;
    char x = dir.empty() ? 'C' : dir[0];
    if (x >= 'a' && x <= 'z')
        x = (char)(x - 'a' + 'A');
    return x;
}

std::string rootcachename(char drive) { return std::string(1, drive) + ":\\vtxtree.dat"; }
std::string homecachename(char drive) { return HomeDir + "vtxtree" + std::string(1, drive) + ".dat"; }

// ---- scanning ----

// One scan: the tree being filled and what stops it from looping or
// overflowing.  A folder already on the current path (a link back to an
// ancestor) is not entered again.
struct DirId {
    uint64_t Dev, Ino;
};
struct TreeScan {
    TreeArray *Tree;
    int Count;
    bool Full;                 // more directories than the tree holds
    std::vector<DirId> Path;   // host identities of the folders being scanned
};

// A folder already on the path being scanned (a link back to an ancestor)
// is not entered again: the scan would never end.
static bool onpath(const TreeScan &sc, uint64_t dev, uint64_t ino)
{
    for (const DirId &a : sc.Path)
        if (a.Dev == dev && a.Ino == ino)
            return true;
    return false;
}

// Scans the folder w, listed under name, at depth d: a directory-only walk,
// each subfolder opened from inside its parent.
static void scantreedir(TreeScan &sc, DirWalk &w, const char *name, int depth)
{
    if (sc.Count >= TREE_MAX) {
        sc.Full = true;
        return;
    }
    sc.Count++;
    TreeEntry &e = treeat(sc.Tree, sc.Count);
    setname(e.Name, name);
    e.Depth = (uint8_t)depth;
    e.Tagged = 0;

    // The depth is a byte: a deeper folder is not entered.
    if (depth >= 255)
        return;
    sc.Path.push_back(DirId{w.Dev, w.Ino});
    DirWalk sub;
    while (!sc.Full && dosnextdir(w, sub) == DOSE_OK)
        if (!onpath(sc, sub.Dev, sub.Ino))
            scantreedir(sc, sub, sub.Name, depth + 1);
    dosclosedirs(sub);
    sc.Path.pop_back();
}

// Says, once the screen is drawn, that the tree shows only part of the drive.
static void tellincomplete(char drive, bool fromcache)
{
    std::string why = fromcache ? "The tree file holds more than " : "The drive has more than ";
    postnotice("Tree of drive " + std::string(1, drive) + ": is incomplete",
               why + std::to_string(TREE_MAX) + " directories;",
               "only the first " + std::to_string(TREE_MAX) + " are shown.");
}

void readtree(int slot)
{
    WindowState &w = Windows[treerec(slot)];
    char x = treedrive(slot);
    GrafImage box = grafget(400, 450, 600, 550);
    button150(425, 475, Colors[CS_MENUTEXT], Colors[CS_MENUS], "Reading tree", false);

    w.Count = 0;
    w.Top = 0;
    dossetdrive(x - 'A');
    TreeScan sc;
    sc.Tree = slottree(slot);
    sc.Count = 0;
    sc.Full = false;
    DirWalk root;
    dosopendirs((std::string(1, x) + ":\\").c_str(), root);   // an unreadable root is a tree of one
    scantreedir(sc, root, "\\", 0);
    dosclosedirs(root);
    w.Count = (int16_t)sc.Count;
    TreeIncomplete[slot] = sc.Full;
    sorttree(slot);
    savetree(slot);

    grafput(400, 450, box);
    graffree(box);
    if (sc.Full)
        tellincomplete(x, false);
}

// ---- one part of the tree again ----

int findtreeentry(int slot, const std::string &path)
{
    TreeArray *t = slottree(slot);
    int n = Windows[treerec(slot)].Count;
    std::string want = upcase(path.empty() ? "\\" : path);
    for (int k = 1; k <= n; k++)
        if (upcase(treepath(t, k)) == want)
            return k;
    return 0;
}

static int subtreeend(TreeArray *t, int count, int k);

bool rescansubtree(int slot, int k)
{
    WindowState &w = Windows[treerec(slot)];
    TreeArray *t = slottree(slot);
    int count = w.Count;
    if (k < 1 || k > count)
        return false;
    char x = treedrive(slot);
    std::string dir = std::string(1, x) + ":" + treepath(t, k);
    std::vector<TreeEntry> fresh(TREE_MAX);
    TreeScan sc;
    sc.Tree = (TreeArray *)fresh.data();
    sc.Count = 0;
    sc.Full = false;
    // the folders above it are on the path: a link inside back to one of
    // them is not entered
    for (int a = k, level = treeat(t, k).Depth; a >= 1 && level > 0; a--) {
        if (treeat(t, a).Depth >= level)
            continue;
        level = treeat(t, a).Depth;
        DirId id = {0, 0};
        dosdirid((std::string(1, x) + ":" + treepath(t, a)).c_str(), &id.Dev, &id.Ino);
        sc.Path.push_back(id);
    }
    DirWalk top;
    if (dosopendirs(dir.c_str(), top) != DOSE_OK)
        return false;   // gone: the caller rescans from its parent
    scantreedir(sc, top, namestr(treeat(t, k).Name).c_str(), treeat(t, k).Depth);
    dosclosedirs(top);
    int end = subtreeend(t, count, k);
    int total = count - (end - k) + sc.Count;
    if (sc.Full || total > TREE_MAX)
        return false;
    std::vector<TreeEntry> joined(t->Entry, t->Entry + (k - 1));
    joined.insert(joined.end(), fresh.begin(), fresh.begin() + sc.Count);
    joined.insert(joined.end(), t->Entry + (end - 1), t->Entry + count);
    // the folder keeps its name as listed
    memcpy(joined[k - 1].Name, treeat(t, k).Name, 13);
    std::copy(joined.begin(), joined.end(), t->Entry);
    w.Count = (int16_t)total;
    sortentries(t, total);
    savetree(slot);
    return true;
}

// ---- sorting ----

// The children of every directory in ascending name order, each child with
// its whole subtree.  Equivalent to exchanging subtrees pairwise, but each
// directory's children are sorted once, so a full tree sorts in a moment.
static int subtreeend(TreeArray *t, int count, int k)
{
    int e = k + 1;
    while (e <= count && treeat(t, e).Depth > treeat(t, k).Depth)
        e++;
    return e;   // one past the subtree of k
}

// Writes the sorted subtree of entry k (of the old tree) into out from position
// *pos on; returns one past the old subtree's end.
static int sortsubtree(TreeArray *old, int count, int k, TreeArray *out, int *pos)
{
    treeat(out, (*pos)++) = treeat(old, k);
    std::vector<int> kids;
    int e = k + 1;
    while (e <= count && treeat(old, e).Depth > treeat(old, k).Depth) {
        kids.push_back(e);
        e = subtreeend(old, count, e);
    }
    std::stable_sort(kids.begin(), kids.end(), [old](int a, int b) {
        return namecmp(treeat(old, a).Name, treeat(old, b).Name) < 0;
    });
    for (int c : kids)
        sortsubtree(old, count, c, out, pos);
    return e;
}

void sorttree(int slot) { sortentries(slottree(slot), Windows[treerec(slot)].Count); }

void sortentries(TreeArray *t, int count)
{
    if (count < 2)
        return;
    std::vector<TreeEntry> copy(t->Entry, t->Entry + count);
    TreeArray *old = (TreeArray *)copy.data();
    int pos = 1;
    int k = 1;
    // Normally one root; a damaged list of several top-level runs sorts each.
    while (k <= count)
        k = sortsubtree(old, count, k, t, &pos);
}

// ---- the cache file ----

// The entries as the file holds them: 15 bytes each, field by field.
void packtree(TreeArray *t, int n, std::vector<uint8_t> &bytes)
{
    bytes.resize((size_t)n * TREE_RECORD);
    for (int k = 1; k <= n; k++) {
        uint8_t *b = &bytes[(size_t)(k - 1) * TREE_RECORD];
        const TreeEntry &e = treeat(t, k);
        memcpy(b, e.Name, 13);
        b[13] = e.Depth;
        b[14] = e.Tagged;
    }
}

// Creates and writes one cache file; false when it cannot be created.  A
// write that fails after the file was made is fatal; the old cache stays as
// it was, so no later load trusts half a file.
static bool writetreefile(const std::string &name, const std::vector<uint8_t> &bytes)
{
    DosFile f;
    // whole or not at all, and never through a link planted in a drive's root
    if (doscreatewhole(f, name.c_str(), DOSNEW_SCRATCH) != DOSE_OK)
        return false;
    int rc = doswrite(f, bytes.data(), (uint32_t)bytes.size());
    if (rc != DOSE_OK)
        dosabandon(f);
    else
        rc = dosclose(f);
    if (rc != DOSE_OK)
        runerror(rc, FILE_TREE, __LINE__);
    return true;
}

void savetree(int slot)
{
    int n = Windows[treerec(slot)].Count;
    char x = treedrive(slot);
    int64_t need = (int64_t)TREE_RECORD * n;
    std::vector<uint8_t> bytes;
    packtree(slottree(slot), n, bytes);
    if (dosdiskfree(x - 'A' + 1) > need && writetreefile(rootcachename(x), bytes))
        return;
    if (dosdiskfree(x - 'A' + 1) > need)
        writetreefile(homecachename(x), bytes);
}

static bool fileexists(const std::string &name)
{
    SearchRec s;
    int rc = dosfindfirst(name.c_str(), FA_ANYFILE, s);
    dosfindclose(s);
    return rc == DOSE_OK && !(s.Attr & (FA_DIRECTORY | FA_VOLUMEID));
}

// A name a scan could have stored: the root is "\", every other entry one
// DOS directory name.  A damaged cache must not turn a row into another
// path (".." or "DOS\TEMP" in one name, or an empty one: the drive's
// current directory).
static bool goodname(const uint8_t *name, bool root)
{
    std::string n = namestr(name);
    if (root)
        return n == "\\";
    if (n.empty() || n == "." || n == "..")
        return false;
    for (unsigned char c : n)
        if (c < 0x20 || strchr("\\/:*?\"<>|", c))
            return false;
    return true;
}

// A tree read from a file must keep the invariants every walk relies on:
// entry 1 the root at depth 0, no other entry at depth 0, and no entry more
// than one level below the one before it.
bool treevalid(TreeArray *t, int n)
{
    if (n < 1 || treeat(t, 1).Depth != 0)
        return false;
    for (int k = 1; k <= n; k++) {
        const TreeEntry &e = treeat(t, k);
        if (e.Name[0] > NAME_MAX12 || !goodname(e.Name, k == 1))
            return false;
        if (k > 1 && (e.Depth == 0 || e.Depth > treeat(t, k - 1).Depth + 1))
            return false;
    }
    return true;
}

bool unpacktree(const uint8_t *bytes, uint32_t n, TreeArray *t)
{
    if (n > TREE_MAX)
        return false;
    for (uint32_t k = 1; k <= n; k++) {
        const uint8_t *b = &bytes[(size_t)(k - 1) * TREE_RECORD];
        TreeEntry &e = treeat(t, (int)k);
        memcpy(e.Name, b, 13);
        e.Depth = b[13];
        e.Tagged = 0;   // tags live only in memory
    }
    return treevalid(t, (int)n);
}

// Reads a cache file; returns false when it is damaged or cannot be read
// (the caller rescans): a cache is only a copy of what the disk holds, so
// no fault of it may keep the user out of the shell.
static bool readtreefile(int slot, const std::string &name)
{
    WindowState &w = Windows[treerec(slot)];
    TreeArray *t = slottree(slot);
    DosFile f;
    if (dosopen(f, name.c_str(), OPEN_READ) != DOSE_OK)
        return false;
    uint32_t size = 0;
    dosfilesize(f, &size);
    uint32_t records = size / TREE_RECORD;
    uint32_t n = std::min<uint32_t>(records, TREE_MAX);
    std::vector<uint8_t> bytes((size_t)n * TREE_RECORD);
    uint32_t got = 0;
    int rc = dosread(f, bytes.data(), (uint32_t)bytes.size(), &got);
    dosclose(f);
    if (rc != DOSE_OK || got != bytes.size() || size % TREE_RECORD != 0)
        return false;
    if (!unpacktree(bytes.data(), n, t))
        return false;
    w.Count = (int16_t)n;
    w.Top = 0;
    TreeIncomplete[slot] = records > TREE_MAX;
    if (records > TREE_MAX)
        tellincomplete(treedrive(slot), true);
    return true;
}

void loadtree(int slot)
{
    char x = treedrive(slot);
    std::string name = rootcachename(x);
    if (!fileexists(name)) {
        name = homecachename(x);
        if (!fileexists(name)) {
            readtree(slot);
            return;
        }
    }
    if (!readtreefile(slot, name)) {
        // Told once the screen is drawn, like the other window notices.
        postnotice("The tree file " + name, "is damaged or cannot be read;",
                   "drive " + std::string(1, x) + ": is read again.");
        readtree(slot);
    }
}

// ---- walking the tree ----

std::string treepath(TreeArray *tree, int k)
{
    std::string path = namestr(treeat(tree, k).Name);
    int level = treeat(tree, k).Depth;
    while (level > 0 && k > 1) {
        k--;
        const TreeEntry &e = treeat(tree, k);
        if (e.Depth < level) {
            std::string up = namestr(e.Name);
            if (up.empty() || up.back() != '\\')
                up += '\\';
            path = up + path;
            level--;
        }
    }
    return path;
}

bool lastsibling(TreeArray *tree, int count, int k, int d)
{
    for (int j = k + 1; j <= count; j++) {
        int dj = treeat(tree, j).Depth;
        if (dj < d)
            return true;
        if (dj == d)
            return false;
    }
    return true;
}
