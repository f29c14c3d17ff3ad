// File lists: the two passes over a directory, the file types, the ten sort
// orders and the sort that puts them in place as the exchange sort would.
#include "windows/filelist.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "gui/draw.h"
#include "gui/popup.h"
#include "gui/screensave.h"
#include "windows/notice.h"
#include "windows/tree.h"

bool FilesIncomplete[3];
static std::string ToldFull[3];   // the listing last reported as cut short

FileArray *slotfiles(int slot) { return (FileArray *)Windows[filerec(slot)].List; }

int32_t addbytes(int32_t total, int32_t size)
{
    int64_t sum = (int64_t)total + size;
    if (sum > INT32_MAX)
        return INT32_MAX;
    if (sum < 0)
        return 0;
    return (int32_t)sum;
}

void counttags(int slot)
{
    WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    int16_t n = 0;
    int32_t bytes = 0;
    for (int k = 1; k <= w.Count; k++) {
        const FileEntry &e = fileatk(a, k);
        if (e.Tagged) {
            n++;
            bytes = addbytes(bytes, e.Size);
        }
    }
    w.TagCount = n;
    w.TagBytes = bytes;
}

std::string fileext(const std::string &name)
{
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool isprogram(const FileEntry &e)
{
    int n = std::min<int>(e.Name[0], NAME_MAX12), d = 0;
    for (int i = n; i >= 1 && d == 0; i--)
        if (e.Name[i] == '.')
            d = i;
    if (d == 0 || n - d != 3)
        return false;
    char ext[4];
    for (int i = 0; i < 3; i++) {
        char c = (char)e.Name[d + 1 + i];
        ext[i] = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
    }
    ext[3] = 0;
    return strcmp(ext, "COM") == 0 || strcmp(ext, "EXE") == 0 || strcmp(ext, "BAT") == 0;
}

// ---- reading ----

static void storeentry(FileEntry &e, const SearchRec &s)
{
    setname(e.Name, strcmp(s.Name, ".") == 0 ? "\\" : s.Name);
    e.Attr = s.Attr;
    e.Size = s.Size;
    e.Time = s.Time;
    e.Tagged = 0;
    e.SeqNumber = 0;
}

// One pass over a search pattern; directories or files only.  False when
// the list is full and an entry was left out.  Each pass asks the search
// for its own kind only, so the DOS layer looks up (stats) no entry that
// the pass would throw away: the directory pass never looks at plain files,
// the file pass never at directories.
static bool readpass(int slot, const std::string &pattern, bool dirs, int *first = nullptr)
{
    WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    bool fits = true;
    SearchRec s;
    int attr = dirs ? FA_ANYFILE | FA_DIRSONLY : FA_ANYFILE & ~FA_DIRECTORY;
    int rc = dosfindfirst(pattern.c_str(), attr, s);
    if (first)
        *first = rc;
    while (rc == DOSE_OK) {
        if (((s.Attr & FA_DIRECTORY) != 0) == dirs) {
            if (w.Count >= FILE_MAX) {
                fits = false;
                break;
            }
            w.Count++;
            storeentry(fileatk(a, w.Count), s);
            if (!dirs)
                w.TotalBytes = addbytes(w.TotalBytes, s.Size);
        }
        rc = dosfindnext(s);
    }
    dosfindclose(s);
    return fits;
}

static std::string ToldUnreadable[3];

// A directory that is there but cannot be listed (no permission, links
// nested too deep): its list holds the way back, the root and the parent,
// and one line says why it is empty.
static void unreadable(int slot, int rc)
{
    WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    SearchRec self;
    uint32_t time = 0;
    if (w.Dir.size() > 3 && dosfindfirst(dropbackslash(w.Dir).c_str(), FA_ANYFILE | FA_DIRECTORY, self) == DOSE_OK)
        time = self.Time;
    dosfindclose(self);
    for (const char *name : {"\\", ".."}) {
        if (w.Dir.size() <= 3 && name[0] == '.')
            break;   // a root has no parent
        FileEntry &e = fileatk(a, ++w.Count);
        e = {};
        setname(e.Name, name);
        e.Attr = FA_DIRECTORY;
        e.Time = time;
    }
    FilesIncomplete[slot] = false;
    if (ToldUnreadable[slot] == w.Dir)
        return;   // said once, not at every redraw of the same directory
    ToldUnreadable[slot] = w.Dir;
    postnotice("Directory " + w.Dir + " cannot be listed: " +
                   (rc == DOSE_ACCESSDENIED ? "access denied" : "it cannot be opened"),
               "", "");
}

void readfiles(int slot)
{
    WindowState &w = Windows[filerec(slot)];
    w.Top = 0;
    w.SeqCounter = 0;
    w.TagCount = 0;
    w.TagBytes = 0;
    w.TotalBytes = 0;
    w.Count = 0;
    std::string base = addbackslash(w.Dir);
    int first = DOSE_OK;
    bool fits = readpass(slot, base + "*.*", true, &first);
    if (first != DOSE_OK && first != DOSE_NOMOREFILES && first != DOSE_FILENOTFOUND && pathexists(w.Dir)) {
        unreadable(slot, first);
        return;
    }
    ToldUnreadable[slot].clear();
    if (fits)
        fits = readpass(slot, base + w.Filespec, false);
    FilesIncomplete[slot] = !fits;

    // Said once for a listing, not at every redraw of the same one.
    std::string listing = base + w.Filespec;
    if (fits) {
        if (ToldFull[slot] == listing)
            ToldFull[slot].clear();
    } else if (ToldFull[slot] != listing) {
        ToldFull[slot] = listing;
        postnotice("Directory " + w.Dir + " holds more entries",
                   "than a window can list; only the first " + std::to_string(FILE_MAX), "are shown.");
    }
}

// ---- sorting ----

// Parts of a name without copying: the comparisons run millions of times.
struct NamePart {
    const uint8_t *P;
    int N;
};

static int partcmp(NamePart a, NamePart b)
{
    int c = memcmp(a.P, b.P, std::min(a.N, b.N));
    if (c != 0)
        return c;
    return a.N - b.N;
}

static int lastdot(const uint8_t *name)
{
    int n = std::min<int>(name[0], NAME_MAX12);
    for (int i = n; i >= 1; i--)
        if (name[i] == '.')
            return i;
    return 0;
}

// What the comparisons need of an entry, found once per entry rather than
// in each of the millions of comparisons of a long list.
struct SortKey {
    uint8_t Dot;    // position of the last dot in Name, 0 when none
    bool Dir, RootLink, Program;
};

static SortKey sortkey(const FileEntry &e)
{
    SortKey k;
    k.Dot = (uint8_t)lastdot(e.Name);
    k.Dir = (e.Attr & FA_DIRECTORY) != 0;
    k.RootLink = e.Name[0] == 1 && e.Name[1] == '\\';
    k.Program = isprogram(e);
    return k;
}

// The extension with its dot (withdot) or without it; empty when none.
static NamePart extpart(const uint8_t *name, int dot, bool withdot)
{
    int n = std::min<int>(name[0], NAME_MAX12);
    if (dot == 0)
        return {name + 1, 0};
    int from = withdot ? dot : dot + 1;
    return {name + from, n - from + 1};
}

// The name before its last dot.
static NamePart basepart(const uint8_t *name, int dot)
{
    int n = std::min<int>(name[0], NAME_MAX12);
    return {name + 1, dot == 0 ? n : dot - 1};
}

static bool keybefore(const FileEntry &a, const SortKey &ka, const FileEntry &b, const SortKey &kb)
{
    // The list's own link "\" stands first among the directories, so no
    // name may be put before it, though most names sort lower than "\".
    if (ka.Dir && kb.Dir) {
        if (ka.RootLink != kb.RootLink)
            return ka.RootLink;
        return namecmp(a.Name, b.Name) < 0;
    }
    if (ka.Dir)
        return true;
    if (kb.Dir)
        return false;
    switch (SortType) {
    case 2: return namecmp(a.Name, b.Name) < 0;
    case 6: return namecmp(a.Name, b.Name) > 0;
    case 3: return partcmp(extpart(a.Name, ka.Dot, true), extpart(b.Name, kb.Dot, true)) < 0;
    case 7: return partcmp(extpart(a.Name, ka.Dot, true), extpart(b.Name, kb.Dot, true)) > 0;
    case 4: return a.Time > b.Time;   // unsigned: years from 2044 set the top bit
    case 8: return a.Time < b.Time;
    case 5: return a.Size > b.Size;
    case 9: return a.Size < b.Size;
    case 10: {
        if (ka.Program != kb.Program)
            return ka.Program;
        int c = partcmp(extpart(a.Name, ka.Dot, false), extpart(b.Name, kb.Dot, false));
        if (c != 0)
            return c < 0;
        return partcmp(basepart(a.Name, ka.Dot), basepart(b.Name, kb.Dot)) < 0;
    }
    default: return false;
    }
}

bool filebefore(const FileEntry &a, const FileEntry &b) { return keybefore(a, sortkey(a), b, sortkey(b)); }

// The order the exchange sort gives (for each i, every later entry that
// must stand before entry i trades places with it), reached in O(n log n).
//
// Entries that compare equal form a class; the classes come out in order,
// and only the order inside a class needs working out.  The exchange moves
// an entry of class c only past entries of smaller classes, so the order of
// class c is fixed by where its entries stand among the smaller ones alone:
// walking class c's entries in list order, each one is appended to the class's
// list, which is then turned left by the number of smaller-class entries
// between it and the next entry of class c (or the end).  Those counts come
// from a Fenwick tree over the positions of the smaller classes, and the
// turns from an implicit treap, so neither costs more than a logarithm.
// tests/windows/filelogic_test.cpp keeps the exchange procedure itself and
// compares the two on random lists with many equal keys.

// Positions of entries of smaller classes, counted by prefix.
static int Fenwick[FILE_MAX + 1];

static void fenwickadd(int n, int pos)
{
    for (int i = pos + 1; i <= n; i += i & -i)
        Fenwick[i]++;
}

static int fenwickcount(int pos)   // entries at positions 0..pos-1
{
    int c = 0;
    for (int i = pos; i > 0; i -= i & -i)
        c += Fenwick[i];
    return c;
}

// The implicit treap: one node per entry of the class being ordered; a
// node's place is the count of nodes before it.
static int TreapLeft[FILE_MAX], TreapRight[FILE_MAX], TreapSize[FILE_MAX];
static uint32_t TreapPrio[FILE_MAX];

static int treapsize(int t) { return t < 0 ? 0 : TreapSize[t]; }

static void treapfix(int t) { TreapSize[t] = 1 + treapsize(TreapLeft[t]) + treapsize(TreapRight[t]); }

static int treapmerge(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    if (TreapPrio[a] > TreapPrio[b]) {
        TreapRight[a] = treapmerge(TreapRight[a], b);
        treapfix(a);
        return a;
    }
    TreapLeft[b] = treapmerge(a, TreapLeft[b]);
    treapfix(b);
    return b;
}

// The first k nodes of t into *a, the rest into *b.
static void treapsplit(int t, int k, int *a, int *b)
{
    if (t < 0) {
        *a = *b = -1;
        return;
    }
    if (treapsize(TreapLeft[t]) < k) {
        treapsplit(TreapRight[t], k - treapsize(TreapLeft[t]) - 1, &TreapRight[t], b);
        treapfix(t);
        *a = t;
    } else {
        treapsplit(TreapLeft[t], k, a, &TreapLeft[t]);
        treapfix(t);
        *b = t;
    }
}

static void treapwalk(int t, std::vector<int> &out)
{
    while (t >= 0) {
        treapwalk(TreapLeft[t], out);
        out.push_back(t);
        t = TreapRight[t];
    }
}

void sortentries(FileArray *a, int count)
{
    if (count < 2)
        return;
    std::vector<SortKey> keys(count);
    for (int i = 0; i < count; i++)
        keys[i] = sortkey(a->Entry[i]);
    auto before = [&](int x, int y) {
        return x != y && keybefore(a->Entry[x], keys[x], a->Entry[y], keys[y]);
    };
    // Classes in order, each class's entries in list order.
    std::vector<int> byclass(count);
    for (int i = 0; i < count; i++)
        byclass[i] = i;
    std::stable_sort(byclass.begin(), byclass.end(), before);

    std::vector<int> order, classorder;
    order.reserve(count);
    memset(Fenwick, 0, sizeof(int) * (count + 1));
    uint32_t prio = 2463534242u;
    for (int first = 0; first < count;) {
        int last = first + 1;
        while (last < count && !before(byclass[first], byclass[last]))
            last++;
        int root = -1;
        for (int j = first; j < last; j++) {
            int node = byclass[j];
            prio ^= prio << 13;
            prio ^= prio >> 17;
            prio ^= prio << 5;
            TreapLeft[node] = TreapRight[node] = -1;
            TreapSize[node] = 1;
            TreapPrio[node] = prio;
            root = treapmerge(root, node);
            int next = j + 1 < last ? byclass[j + 1] : count;
            int smaller = fenwickcount(next) - fenwickcount(node + 1);
            int turn = smaller % TreapSize[root];
            if (turn != 0) {
                int head, tail;
                treapsplit(root, turn, &head, &tail);
                root = treapmerge(tail, head);
            }
        }
        classorder.clear();
        treapwalk(root, classorder);
        order.insert(order.end(), classorder.begin(), classorder.end());
        for (int j = first; j < last; j++)
            fenwickadd(count, byclass[j]);
        first = last;
    }
    std::vector<FileEntry> old(a->Entry, a->Entry + count);
    for (int i = 0; i < count; i++)
        a->Entry[i] = old[order[i]];
}

void sortfiles(int slot)
{
    if (SortType == 1)
        return;
    GrafImage box = grafget(400, 450, 600, 550);
    button150(425, 475, Colors[CS_MENUTEXT], Colors[CS_MENUS], "Sorting...", false);
    sortentries(slotfiles(slot), Windows[filerec(slot)].Count);
    grafput(400, 450, box);
    graffree(box);
}
