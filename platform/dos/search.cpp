// Find first / find next: DOS's directory search over a folder's 8.3 table.
// Each search holds a slot with the table it walks and the folder open, so
// a listing costs one readdir and one fstatat per entry returned.  Programs
// seldom end their searches, so the oldest slot is taken when all are busy.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>

#include "kernel.h"

enum { SEARCH_SLOTS = 64 };

struct SearchSlot {
    bool Used;
    uint64_t Stamp;
    int Serial;         // tells a stale handle from the slot's new search
    std::shared_ptr<FolderTable> Table;
    std::shared_ptr<FolderTable> Parent;   // the DOS parent, for ".."
    int Fd;
    int Attr;
    char Pattern[13];
    bool MatchAll;      // the pattern is *.*: every name matches
    int Pos;            // -3 label, -2 ".", -1 "..", then table entries
    bool Root;
    bool Label;
    char LabelName[13];
    // Big folders are looked at by several threads before the first entry
    // is returned: the records of the entries that can match, by index.
    std::vector<EntryInfo> Info;
    std::vector<char> Have;     // 0 not looked at, 1 good, 2 gone
};

static SearchSlot Slots[SEARCH_SLOTS];
static uint64_t SlotClock;
static int SerialClock;

static int handleof(int slot) { return Slots[slot].Serial << 6 | slot; }

static int slotof(int handle)
{
    if (handle < 0) return -1;
    int slot = handle & 63;
    if (!Slots[slot].Used || Slots[slot].Serial != handle >> 6) return -1;
    return slot;
}

static void freeslot(int i)
{
    SearchSlot &s = Slots[i];
    if (s.Fd >= 0) close(s.Fd);
    s = SearchSlot{};
    s.Fd = -1;
}

static int takeslot()
{
    int best = 0;
    for (int i = 0; i < SEARCH_SLOTS; i++) {
        if (!Slots[i].Used) {
            best = i;
            break;
        }
        if (Slots[i].Stamp < Slots[best].Stamp) best = i;
    }
    if (Slots[best].Used) freeslot(best);
    Slots[best].Used = true;
    Slots[best].Stamp = ++SlotClock;
    Slots[best].Fd = -1;
    SerialClock = (SerialClock + 1) & 0xFFFFFF;
    Slots[best].Serial = SerialClock;
    return best;
}

static bool haswildcards(const char *pattern)
{
    return std::strpbrk(pattern, "*?") != nullptr;
}

// DOS keeps a label of up to 11 characters as name and extension.
static void labelname(const char *label, char out[13])
{
    size_t n = std::strlen(label);
    std::memset(out, 0, 13);
    if (n <= 8) {
        std::memcpy(out, label, n);
        return;
    }
    std::memcpy(out, label, 8);
    out[8] = '.';
    std::memcpy(out + 9, label + 8, n - 8);
}

static void fillrec(SearchRec &r, const char *name, const EntryInfo &info)
{
    std::memset(r.Name, 0, sizeof r.Name);
    std::memcpy(r.Name, name, std::min<size_t>(std::strlen(name), 12));
    r.Attr = info.Attr;
    r.Time = info.Time;
    r.Size = info.Size;
    r.IsLink = info.IsLink;
    r.Dev = info.Dev;
    r.Ino = info.Ino;
}

// What can be decided from the name and the folder listing alone.
static bool candidate(const SearchSlot &s, const AliasEntry &a)
{
    if (!a.Short[0] || (!s.MatchAll && !doswildmatch(s.Pattern, a.Short))) return false;
    if (a.Long[0] == '.' && !(s.Attr & FA_HIDDEN)) return false;
    if (a.Type == DT_DIR && !(s.Attr & FA_DIRECTORY)) return false;
    bool dirsonly = (s.Attr & FA_DIRSONLY) && (s.Attr & FA_DIRECTORY);
    if (!dirsonly || a.Type == DT_DIR) return true;
    // a link already known to lead elsewhere than to a directory is passed by
    return (a.Type == DT_LNK || a.Type == DT_UNKNOWN) && (!a.Target || (a.Target & TARGET_DIR));
}

// One stat a candidate is most of a listing's time, all of it waiting on
// the kernel; a folder the size of a full file window is split among a few
// threads, which are done before the search returns.
enum { PRESTAT_MIN = 512, PRESTAT_THREADS = 4 };

struct PrestatPart {
    SearchSlot *Slot;
    const std::vector<size_t> *Todo;
    size_t First;
};

static void *prestatpart(void *arg)
{
    auto *p = static_cast<PrestatPart *>(arg);
    SearchSlot &s = *p->Slot;
    const auto &entries = s.Table->Entries;
    for (size_t k = p->First; k < p->Todo->size(); k += PRESTAT_THREADS) {
        size_t i = (*p->Todo)[k];
        bool ok = dosstatentry(s.Fd, s.Table->Host.c_str(), entries[i].Long.c_str(), s.Info[i], entries[i].Type);
        s.Have[i] = ok ? 1 : 2;
    }
    return nullptr;
}

static void prestat(SearchSlot &s)
{
    const auto &entries = s.Table->Entries;
    std::vector<size_t> todo;
    for (size_t i = 0; i < entries.size(); i++)
        if (candidate(s, entries[i])) todo.push_back(i);
    if (todo.size() < PRESTAT_MIN) return;
    s.Info.assign(entries.size(), EntryInfo{});
    s.Have.assign(entries.size(), 0);
    PrestatPart parts[PRESTAT_THREADS];
    pthread_t threads[PRESTAT_THREADS];
    bool started[PRESTAT_THREADS] = {};
    for (size_t t = 0; t < PRESTAT_THREADS; t++) {
        parts[t] = PrestatPart{&s, &todo, t};
        // a thread that cannot start leaves its part to this one
        started[t] = t > 0 && pthread_create(&threads[t], nullptr, prestatpart, &parts[t]) == 0;
    }
    for (size_t t = 0; t < PRESTAT_THREADS; t++)
        if (!started[t]) prestatpart(&parts[t]);
    for (size_t t = 1; t < PRESTAT_THREADS; t++)
        if (started[t]) pthread_join(threads[t], nullptr);
}

// Hidden, system and directory entries only when the mask asks for them.
static bool wanted(int attr, uint8_t entry)
{
    return (entry & (FA_HIDDEN | FA_SYSFILE | FA_DIRECTORY) & ~attr) == 0;
}

static int nextmatch(int slot, SearchRec &r)
{
    SearchSlot &s = Slots[slot];
    s.Stamp = ++SlotClock;
    bool dirsonly = (s.Attr & FA_DIRSONLY) && (s.Attr & FA_DIRECTORY);
    if (s.Pos == -3) {
        s.Pos = -2;
        if (s.Label && doswildmatch(s.Pattern, s.LabelName)) {
            EntryInfo info{};
            info.Attr = FA_VOLUMEID;
            info.Time = s.Table->SelfTime;   // steady, so sorting by date keeps it in place
            fillrec(r, s.LabelName, info);
            return DOSE_OK;
        }
    }
    if (s.Attr == FA_VOLUMEID) return DOSE_NOMOREFILES;   // DOS: the label alone
    while (s.Pos < 0) {
        const char *name = s.Pos == -2 ? "." : "..";
        s.Pos++;
        if (s.Root || !(s.Attr & FA_DIRECTORY) || !doswildmatch(s.Pattern, name)) continue;
        // the folder and its parent were read already: no need to ask again
        const FolderTable *t = name[1] ? s.Parent.get() : s.Table.get();
        if (!t) continue;
        EntryInfo info{};
        info.Attr = FA_DIRECTORY;
        info.Time = t->SelfTime;
        info.Dev = t->Dev;
        info.Ino = t->Ino;
        fillrec(r, name, info);
        return DOSE_OK;
    }
    const auto &entries = s.Table->Entries;
    while (s.Pos < static_cast<int>(entries.size())) {
        size_t i = static_cast<size_t>(s.Pos++);
        const AliasEntry &a = entries[i];
        if (!candidate(s, a)) continue;
        EntryInfo info;
        if (!s.Have.empty() && s.Have[i]) {
            if (s.Have[i] != 1) continue;
            info = s.Info[i];
        } else if (!dosstatentry(s.Fd, s.Table->Host.c_str(), a.Long.c_str(), info, a.Type)) {
            continue;
        }
        if (!wanted(s.Attr, info.Attr)) continue;
        if (dirsonly && !(info.Attr & FA_DIRECTORY)) continue;
        fillrec(r, a.Short, info);
        return DOSE_OK;
    }
    return DOSE_NOMOREFILES;
}

// A device named as the pattern is found in any folder, which is how
// "IF EXIST C:\DIR\NUL" tells that a directory exists.
static int founddevice(const char *name, SearchRec &r)
{
    EntryInfo info{};
    info.Time = dospacktime(std::time(nullptr));
    fillrec(r, name, info);
    r.Handle = -1;
    return DOSE_OK;
}

// The folder of a search, opened relative to its parent when a search of
// the parent is under way (a tree scan searches each folder from inside
// the search of its parent), so the host does not walk the path from the
// root again.
static int openfolder(const HostEntry &h)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (!h.Name.empty())
        for (int i = 0; i < SEARCH_SLOTS; i++) {
            const SearchSlot &s = Slots[i];
            if (s.Used && s.Fd >= 0 && s.Table && s.Table->Host == h.Dir) {
                int fd = openat(s.Fd, h.Name.c_str(), flags);
                if (fd >= 0) return fd;
                break;
            }
        }
    return open(hostjoin(h.Dir, h.Name).c_str(), flags);
}

int dosfindfirst(const char *path, int attr, SearchRec &r)
{
    std::memset(&r, 0, sizeof r);
    r.Handle = -1;
    std::string s = path ? path : "";
    size_t cut = s.find_last_of("\\/:");
    std::string dir = cut == std::string::npos ? "" : s.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? s : s.substr(cut + 1);
    while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
    DosPath p;
    int e = dosparsepath(dir.c_str(), p);
    if (e) return e;
    if ((e = dosdriveready(p.Drive))) return e;
    if (pattern.empty()) return DOSE_PATHNOTFOUND;
    if (dosisimage(p.Drive)) return imgfindfirst(p, pattern, attr, r);
    // A search for directories only needs the 8.3 names of directories.
    bool dirsonly = (attr & FA_DIRSONLY) && (attr & FA_DIRECTORY);
    HostEntry h;
    std::shared_ptr<FolderTable> parent;
    if ((e = dosresolve(p, h, dirsonly, &parent))) return e;
    if (!h.Exists || !h.IsDir) return DOSE_PATHNOTFOUND;
    std::string folder = hostjoin(h.Dir, h.Name);
    int fd = openfolder(h);
    auto table = fd >= 0 ? dosfoldertable(folder, fd, dirsonly) : nullptr;
    if (!table) {
        bool denied = fd < 0 && errno == EACCES;   // there, but not ours to read
        if (fd >= 0) close(fd);
        return denied ? DOSE_ACCESSDENIED : DOSE_PATHNOTFOUND;
    }

    pattern = upcase(pattern);
    int dev;
    if (!haswildcards(pattern.c_str()) && dosdevicename(pattern, &dev)) {
        close(fd);
        return founddevice(pattern.substr(0, pattern.find('.')).c_str(), r);
    }
    std::string pat = pattern;
    if (!haswildcards(pat.c_str()) && !dosfits83(pat)) {
        // a long host name given in full finds its entry
        int n = dosfindlong(*table, pattern);
        pat = n >= 0 ? table->Entries[static_cast<size_t>(n)].Short : dosnormalname(pat);
        if (pat.empty()) {
            close(fd);
            return DOSE_FILENOTFOUND;
        }
    }

    int slot = takeslot();
    SearchSlot &ss = Slots[slot];
    ss.Table = table;
    ss.Fd = fd;
    ss.Attr = attr;
    std::memcpy(ss.Pattern, pat.c_str(), std::min<size_t>(pat.size(), 12));
    ss.MatchAll = pat == "*.*";
    ss.Pos = -3;
    ss.Root = p.Parts.empty();
    if (!ss.Root) ss.Parent = parent;   // for its time and identity only
    const KernelDrive &d = doskernel()->Drives[p.Drive];
    ss.Label = ss.Root && (attr & FA_VOLUMEID) && d.Label[0];
    labelname(d.Label, ss.LabelName);
    if (attr != FA_VOLUMEID) prestat(ss);
    e = nextmatch(slot, r);
    if (e) {
        freeslot(slot);
        return e;
    }
    r.Handle = handleof(slot);
    return DOSE_OK;
}

int dosfindnext(SearchRec &r)
{
    if (imgsearchhandle(r.Handle)) return imgfindnext(r);
    int slot = slotof(r.Handle);
    if (slot < 0) return DOSE_NOMOREFILES;
    int e = nextmatch(slot, r);
    if (e) {
        freeslot(slot);
        r.Handle = -1;
    }
    return e;
}

void dosfindclose(SearchRec &r)
{
    if (imgsearchhandle(r.Handle)) return imgfindclose(r);
    int slot = slotof(r.Handle);
    if (slot >= 0) freeslot(slot);
    r.Handle = -1;
}

int dosdirid(const char *path, uint64_t *dev, uint64_t *ino)
{
    DosPath p;
    if (imagepath(path, p)) {
        int attr = 0, e = imggetattr(p, &attr);
        if (e) return e == DOSE_FILENOTFOUND ? DOSE_PATHNOTFOUND : e;
        if (!(attr & FA_DIRECTORY)) return DOSE_PATHNOTFOUND;
        return imgentryid(p, dev, ino);
    }
    std::string host;
    int e = doshostpath(path, host);
    if (e) return e;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return DOSE_PATHNOTFOUND;
    if (!S_ISDIR(st.st_mode)) return DOSE_PATHNOTFOUND;
    *dev = st.st_dev;
    *ino = st.st_ino;
    return DOSE_OK;
}

int dosislink(const char *path, bool *islink)
{
    DosPath p;
    if (imagepath(path, p)) {   // a FAT disk has no links
        int attr;
        *islink = false;
        return imggetattr(p, &attr);
    }
    std::string host;
    int e = doshostpath(path, host);
    if (e) return e;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return DOSE_FILENOTFOUND;
    *islink = S_ISLNK(st.st_mode);
    return DOSE_OK;
}
