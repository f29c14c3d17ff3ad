// The 8.3 view of host folders: which host names DOS can see as they are,
// the NAME~N.EXT aliases of all others, DOS wildcard matching, device names,
// and the per-process cache of each folder's alias table.
//
// Aliases must be the same every time a folder is read and must not move
// when files are added, because tree caches and saved settings hold them.
// So a name that fits 8.3 keeps its own name, and a long name's number is
// taken from a hash of the long name itself: only a second long name that
// lands on exactly the same number can push one to the next free number.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

#include "kernel.h"

// ASCII only: host names are UTF-8, and any byte above 127 needs an alias.
static bool doschar(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

static char up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// dosfits83 that also writes the upper-case form, the name the entry claims.
// A host name DOS would read as a device (con, aux.c, LPT1.TXT) cannot be
// its own 8.3 name, or it could never be opened: it gets an alias (CON~1).
static bool fitsupper(const std::string &name, char out[13])
{
    if (!dosfits83(name) || dosdevicename(name, nullptr)) return false;
    size_t i = 0;
    for (; i < name.size(); i++) out[i] = up(name[i]);
    out[i] = 0;
    return true;
}

bool dosfits83(const std::string &name)
{
    if (name.empty() || name.size() > 12) return false;
    size_t dot = name.find('.');
    size_t base = dot == std::string::npos ? name.size() : dot;
    if (base < 1 || base > 8) return false;
    if (dot != std::string::npos) {
        size_t ext = name.size() - dot - 1;
        if (ext < 1 || ext > 3 || name.find('.', dot + 1) != std::string::npos) return false;
    }
    for (size_t i = 0; i < name.size(); i++)
        if (i != dot && !doschar(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

std::string dosnormalname(const std::string &name)
{
    if (name == "." || name == "..") return name;
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || ext.find('.') != std::string::npos) return "";
    if (base.size() > 8) base.resize(8);   // DOS cuts long names silently
    if (ext.size() > 3) ext.resize(3);
    std::string out;
    for (char c : base) {
        if (!doschar(static_cast<unsigned char>(c))) return "";
        out += up(c);
    }
    if (!ext.empty()) out += '.';
    for (char c : ext) {
        if (!doschar(static_cast<unsigned char>(c))) return "";
        out += up(c);
    }
    return out;
}

bool dosdevicename(const std::string &name, int *dev)
{
    std::string base = name.substr(0, name.find('.'));
    for (auto &c : base) c = up(c);
    static const struct { const char *Name; int Dev; } devices[] = {
        {"NUL", DEV_NUL},   {"CON", DEV_CON},   {"PRN", DEV_LPT1},  {"AUX", DEV_COM1},
        {"LPT1", DEV_LPT1}, {"LPT2", DEV_LPT2}, {"LPT3", DEV_LPT3}, {"COM1", DEV_COM1},
        {"COM2", DEV_COM2}, {"COM3", DEV_COM3}, {"COM4", DEV_COM4},
    };
    for (auto &d : devices)
        if (base == d.Name) {
            if (dev) *dev = d.Dev;
            return true;
        }
    return false;
}

// ---- aliases ----

static uint32_t namehash(const std::string &s)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The characters of a long name part that DOS can hold: upper case, blanks
// and dots dropped, every refused character (and every UTF-8 sequence) one '_'.
static size_t cleanpart(const char *s, const char *end, char *out, size_t max)
{
    size_t n = 0;
    for (; s < end && n < max; s++) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == ' ' || c == '.') continue;
        if (c >= 0x80 && c < 0xC0) continue;   // UTF-8 continuation byte
        out[n++] = doschar(c) ? up(static_cast<char>(c)) : '_';
    }
    out[n] = 0;
    return n;
}

static void setshort(AliasEntry &e, const std::string &s)
{
    std::memset(e.Short, 0, sizeof e.Short);
    std::memcpy(e.Short, s.data(), std::min<size_t>(s.size(), 12));
}

// Numbers come in tiers as DOS makes them: ~1..~9 after six characters of
// the name, ~10..~99 after five, and so on; each name starts at its own
// hash-chosen number in a tier and takes the first that is free.  The
// numbers in use are kept per stem and tier, so a folder of thousands of
// look-alike names is still numbered in one pass.
struct AliasTier {
    std::vector<char> Used;
    uint32_t Count = 0;
};
// Two aliases are equal only when stem, tier, number and extension are, and
// each tier hands out each number once, so aliases never collide with each
// other: only a fitting name that holds a '~' can be in their way.  Those
// few are the taken set.
typedef std::unordered_map<std::string, AliasTier> AliasTiers;

static std::string makealias(const std::string &name, const std::unordered_set<std::string> &taken,
                             AliasTiers &tiers)
{
    const char *p = name.c_str(), *end = p + name.size();
    while (p < end && *p == '.') p++;
    const char *dot = end;
    for (const char *q = end; q > p;)
        if (*--q == '.') {
            dot = q;
            break;
        }
    char base[7], ext[4];
    if (cleanpart(p, dot, base, 6) == 0) std::strcpy(base, "_");
    if (dot < end) cleanpart(dot + 1, end, ext, 3);
    else ext[0] = 0;
    uint32_t h = namehash(name);
    uint32_t lo = 1, hi = 9;
    size_t baselen = std::strlen(base), extlen = std::strlen(ext);
    for (int stem = 6; stem >= 1; stem--, lo *= 10, hi = hi * 10 + 9) {
        uint32_t span = hi - lo + 1;
        size_t blen = std::min<size_t>(baselen, static_cast<size_t>(stem));
        // "STEM~" + the tier + "." + the extension: short enough to need no allocation
        std::string key(base, blen);
        key += '~';
        key += static_cast<char>('0' + stem);
        key += '.';
        key.append(ext, extlen);
        AliasTier &tier = tiers[key];
        if (tier.Used.empty()) tier.Used.assign(span, 0);
        for (uint32_t i = 0; i < span && tier.Count < span; i++) {
            uint32_t slot = (h + i) % span;
            if (tier.Used[slot]) continue;
            tier.Used[slot] = 1;
            tier.Count++;
            std::string cand(base, blen);
            cand += '~';
            char digits[8];
            int nd = 0;
            for (uint32_t v = lo + slot; v; v /= 10) digits[nd++] = static_cast<char>('0' + v % 10);
            while (nd) cand += digits[--nd];
            if (extlen) {
                cand += '.';
                cand.append(ext, extlen);
            }
            if (taken.empty() || !taken.count(cand)) return cand;
        }
    }
    return "";   // a million names share one stem: leave the entry out
}

// The alias remembered for a long name (see aliasstore.cpp), or null.
static const RememberedAlias *remembered(const AliasMemory *mem, const std::string &name)
{
    if (!mem || mem->ByLong.empty()) return nullptr;
    auto it = mem->ByLong.find(name);
    return it == mem->ByLong.end() ? nullptr : &it->second;
}

// Names that were given an alias before get it again, unless a fitting name
// now claims it; every other remembered alias (of a name that is gone) stays
// reserved, so no new name is given it.  The rest are numbered afresh after.
static void keepremembered(std::vector<AliasEntry> &entries, const std::vector<size_t> &rest,
                           const AliasMemory &mem, std::unordered_set<std::string> &taken,
                           std::vector<char> &kept)
{
    std::unordered_set<std::string> mine;
    for (size_t i : rest) {
        const RememberedAlias *r = remembered(&mem, entries[i].Long);
        if (!r) continue;
        mine.insert(entries[i].Long);
        if (taken.count(r->Short)) continue;
        setshort(entries[i], r->Short);
        taken.insert(r->Short);
        kept[i] = 1;
    }
    for (const auto &kv : mem.ByLong)
        if (!mine.count(kv.first)) taken.insert(kv.second.Short);
}

void dosassignaliases(std::vector<AliasEntry> &entries, const AliasMemory *mem)
{
    // Fitting names claim their upper-case form; among case-only twins the
    // one already in upper case wins, then the smallest in byte order.  A
    // name that was given an alias before (a twin that lost) keeps it.
    std::vector<size_t> fit, rest;
    std::vector<char> isupper(entries.size(), 0);
    fit.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        const RememberedAlias *r = remembered(mem, entries[i].Long);
        if (r && !r->GoneSince && dosfits83(entries[i].Long)) {
            rest.push_back(i);
            continue;
        }
        if (fitsupper(entries[i].Long, entries[i].Short)) {
            fit.push_back(i);
            isupper[i] = entries[i].Long == entries[i].Short;
        } else {
            rest.push_back(i);
        }
    }
    std::sort(fit.begin(), fit.end(), [&](size_t a, size_t b) {
        int c = std::strcmp(entries[a].Short, entries[b].Short);
        if (c) return c < 0;
        if (isupper[a] != isupper[b]) return isupper[a] > isupper[b];
        return entries[a].Long < entries[b].Long;
    });
    for (size_t k = 1; k < fit.size(); k++)
        if (std::strcmp(entries[fit[k]].Short, entries[fit[k - 1]].Short) == 0) rest.push_back(fit[k]);
    if (rest.empty()) return;   // the usual folder: every name fits

    std::unordered_set<std::string> taken;
    for (size_t i : fit)
        if (std::strchr(entries[i].Short, '~')) taken.insert(entries[i].Short);
    std::sort(rest.begin(), rest.end(),
              [&](size_t a, size_t b) { return entries[a].Long < entries[b].Long; });
    std::vector<char> kept(entries.size(), 0);
    if (mem && !mem->ByLong.empty()) keepremembered(entries, rest, *mem, taken, kept);
    AliasTiers tiers;
    for (size_t i : rest)
        if (!kept[i]) setshort(entries[i], makealias(entries[i].Long, taken, tiers));
}

// What an alias is made of: the first usable character of the name and its
// cleaned extension, as makealias takes them apart.  Two names whose keys
// differ can never meet in a tier, nor can case-only twins have different keys.
static uint32_t aliaskey(const std::string &name)
{
    const char *p = name.c_str(), *end = p + name.size();
    while (p < end && *p == '.') p++;
    const char *dot = end;
    for (const char *q = end; q > p;)
        if (*--q == '.') {
            dot = q;
            break;
        }
    char base[2], ext[4] = {0, 0, 0, 0};
    if (cleanpart(p, dot, base, 1) == 0) base[0] = '_';
    if (dot < end) cleanpart(dot + 1, end, ext, 3);
    return uint32_t(uint8_t(base[0])) << 24 | uint32_t(uint8_t(ext[0])) << 16 | uint32_t(uint8_t(ext[1])) << 8 |
           uint8_t(ext[2]);
}

// A directory, or a link or entry of unknown type not yet known to be none.
static bool maybedir(const AliasEntry &e)
{
    if (e.Type == DT_DIR) return true;
    if (e.Type != DT_LNK && e.Type != DT_UNKNOWN) return false;
    return !e.Target || (e.Target & TARGET_DIR);
}

void dosassigndiraliases(std::vector<AliasEntry> &entries, const AliasMemory *mem)
{
    // The names that can bear on a directory's 8.3 name: the directories
    // (and entries that may be one) and every plain name that shares a key
    // with one of them, which holds its case twins, the fitting names with
    // a '~' its alias must avoid and the long names that compete for its
    // numbers.  Every other plain name is left without an 8.3 name.
    std::vector<uint32_t> keys;
    for (const AliasEntry &e : entries)
        if (maybedir(e)) keys.push_back(aliaskey(e.Long));
    std::sort(keys.begin(), keys.end());
    std::vector<size_t> from;
    for (size_t i = 0; i < entries.size(); i++) {
        AliasEntry &e = entries[i];
        bool wanted = maybedir(e);
        if (!wanted && !keys.empty()) wanted = std::binary_search(keys.begin(), keys.end(), aliaskey(e.Long));
        if (!wanted) {
            e.Short[0] = 0;
            continue;
        }
        from.push_back(i);
    }
    if (from.size() == entries.size()) {   // a folder of directories: every name counts
        dosassignaliases(entries, mem);
        return;
    }
    std::vector<AliasEntry> part(from.size());
    for (size_t k = 0; k < from.size(); k++) part[k].Long.swap(entries[from[k]].Long);
    dosassignaliases(part, mem);
    for (size_t k = 0; k < from.size(); k++) {
        AliasEntry &e = entries[from[k]];
        e.Long.swap(part[k].Long);
        std::memcpy(e.Short, part[k].Short, sizeof e.Short);
    }
}

// ---- wildcards ----

// A name or pattern in the 11 characters of a DOS directory entry: the
// base padded to 8, the extension to 3; '*' fills the rest of its part with '?'.
static void fcbform(const char *s, char out[11])
{
    std::memset(out, ' ', 11);
    if (std::strcmp(s, ".") == 0 || std::strcmp(s, "..") == 0) {
        std::memcpy(out, s, std::strlen(s));
        return;
    }
    const char *dot = std::strrchr(s, '.');
    const char *end = dot ? dot : s + std::strlen(s);
    int n = 0;
    for (const char *p = s; p < end && n < 8; p++) {
        if (*p == '*') {
            while (n < 8) out[n++] = '?';
            break;
        }
        out[n++] = up(*p);
    }
    if (!dot) return;
    n = 8;
    for (const char *p = dot + 1; *p && n < 11; p++) {
        if (*p == '*') {
            while (n < 11) out[n++] = '?';
            break;
        }
        out[n++] = up(*p);
    }
}

bool doswildmatch(const char *pattern, const char *name)
{
    char p[11], n[11];
    fcbform(pattern, p);
    fcbform(name, n);
    for (int i = 0; i < 11; i++)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

// ---- the folder cache ----
//
// A table is trusted without asking the host for a short while after it was
// checked, so that resolving C:\A\B\C does not stat A and B for every search
// of a tree walk; after that it is checked against the folder's mtime.  A
// folder changed within the last two seconds is listed afresh every time,
// since an mtime that fresh cannot tell two changes apart.

// The cache is bounded by folders and by the names they hold together, so
// walking a few huge folders cannot grow it without end.
enum { TRUST_MS = 200, RACY_SEC = 2, CACHE_MAX = 1024, CACHE_NAMES = 200000 };

static std::unordered_map<std::string, std::shared_ptr<FolderTable>> Cache;
static uint64_t UseClock;
static size_t CachedNames;

static void uncache(std::unordered_map<std::string, std::shared_ptr<FolderTable>>::iterator &it)
{
    CachedNames -= it->second->Entries.size();
    it = Cache.erase(it);
}

static void evict()
{
    if (Cache.size() <= CACHE_MAX && CachedNames <= CACHE_NAMES) return;
    // the less recently used half goes
    std::vector<uint64_t> stamps;
    for (auto &kv : Cache) stamps.push_back(kv.second->Used);
    size_t half = stamps.size() / 2;
    std::nth_element(stamps.begin(), stamps.begin() + static_cast<long>(half), stamps.end());
    uint64_t cut = stamps[half];
    for (auto it = Cache.begin(); it != Cache.end();)
        if (it->second->Used < cut) uncache(it);
        else ++it;
}

static int64_t mtimens(const struct stat &st)
{
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

static bool racy(const struct stat &st)
{
    return st.st_mtim.tv_sec + RACY_SEC >= std::time(nullptr);
}

// The 8.3 names of the table: of every entry, or (dirsonly) of the entries
// that may be directories, for a search that looks at nothing else.  Only
// a complete listing is remembered: names left out are not gone.
static void assignnames(FolderTable &t, bool dirsonly)
{
    const AliasMemory *mem = dosaliasmemory(t.Dev, t.Ino);
    if (dirsonly) {
        dosassigndiraliases(t.Entries, mem);
    } else {
        dosassignaliases(t.Entries, mem);
        dosrememberaliases(t.Dev, t.Ino, t.Entries);
    }
    t.DirsOnly = dirsonly;
    t.ByShort.clear();
    for (size_t i = 0; i < t.Entries.size(); i++)
        if (t.Entries[i].Short[0]) t.ByShort.push_back(static_cast<int>(i));
    std::sort(t.ByShort.begin(), t.ByShort.end(), [&](int a, int b) {
        return std::strcmp(t.Entries[a].Short, t.Entries[b].Short) < 0;
    });
}

// Reads the folder through fd with getdents64 directly: no DIR stream to
// allocate, and the descriptor stays open for the search that asked.
static std::shared_ptr<FolderTable> listfolder(const std::string &host, int fd, bool dirsonly,
                                              const struct stat *self)
{
    struct stat st;
    if (self) st = *self;
    else if (fstat(fd, &st) != 0) return nullptr;   // a fresh descriptor: read from its start
    auto t = std::make_shared<FolderTable>();
    t->Host = host;
    t->Dev = st.st_dev;
    t->Ino = st.st_ino;
    t->SelfTime = dospacktime(st.st_mtim.tv_sec);
    t->MtimeNs = racy(st) ? -1 : mtimens(st);
    alignas(8) char buf[32768];
    for (;;) {
        long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
        if (n < 0) return nullptr;
        if (n == 0) break;
        for (long off = 0; off < n;) {
            auto *e = reinterpret_cast<struct dirent64 *>(buf + off);
            off += e->d_reclen;
            const char *name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            t->Entries.emplace_back();
            AliasEntry &a = t->Entries.back();
            a.Long = name;
            a.Type = e->d_type;
        }
    }
    // Only directories will be asked for: what the links (and entries of
    // unknown type) lead to is looked up now, so only those that lead to a
    // directory need 8.3 names and a search can pass the others by.
    if (dirsonly)
        for (AliasEntry &e : t->Entries) {
            if (e.Type != DT_LNK && e.Type != DT_UNKNOWN) continue;
            struct stat target;
            bool link = e.Type == DT_LNK;
            if (!link && fstatat(fd, e.Long.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0)
                link = S_ISLNK(target.st_mode);
            bool isdir = fstatat(fd, e.Long.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode);
            e.Target = static_cast<uint8_t>((isdir ? TARGET_DIR : TARGET_OTHER) | (link ? TARGET_LINK : 0));
        }
    assignnames(*t, dirsonly);
    return t;
}

std::shared_ptr<FolderTable> dosfoldertable(const std::string &host, int fd, bool dirsonly,
                                            const struct stat *self)
{
    int64_t now = dosnowms();
    auto it = Cache.find(host);
    if (it != Cache.end()) {
        FolderTable &t = *it->second;
        // a table of directory names only gets the rest when someone asks
        if (t.DirsOnly && !dirsonly) assignnames(t, false);
        if (t.MtimeNs >= 0 && now - t.Checked < TRUST_MS) {
            t.Used = ++UseClock;
            return it->second;
        }
        // the caller's open descriptor answers without walking the path again
        struct stat st;
        if (self) st = *self;
        bool looked = self || (fd >= 0 ? fstat(fd, &st) == 0 : stat(host.c_str(), &st) == 0);
        if (t.MtimeNs >= 0 && looked && st.st_dev == t.Dev &&
            st.st_ino == t.Ino && mtimens(st) == t.MtimeNs && !racy(st)) {
            t.Checked = now;
            t.Used = ++UseClock;
            return it->second;
        }
        uncache(it);
    }
    int own = fd < 0 ? open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (fd < 0 && own < 0) return nullptr;
    auto t = listfolder(host, fd >= 0 ? fd : own, dirsonly, fd >= 0 ? self : nullptr);
    if (own >= 0) close(own);
    if (!t) return nullptr;
    t->Checked = now;
    t->Used = ++UseClock;
    Cache[host] = t;
    CachedNames += t->Entries.size();
    evict();
    return t;
}

void dosforgetfolder(const std::string &host)
{
    auto it = Cache.find(host);
    if (it != Cache.end()) uncache(it);
}

void dosforgetall()
{
    Cache.clear();
    CachedNames = 0;
    dosforgetaliaslisting();
}

int dosfindshort(const FolderTable &t, const char *name)
{
    auto it = std::lower_bound(t.ByShort.begin(), t.ByShort.end(), name, [&](int i, const char *n) {
        return std::strcmp(t.Entries[i].Short, n) < 0;
    });
    if (it != t.ByShort.end() && std::strcmp(t.Entries[*it].Short, name) == 0) return *it;
    return -1;
}

int dosfindlong(const FolderTable &t, const std::string &name)
{
    for (size_t i = 0; i < t.Entries.size(); i++)
        if (strcasecmp(t.Entries[i].Long.c_str(), name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}
