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
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

#include "kernel.h"

static bool doschar(unsigned char c)
{
    if (std::isalnum(c)) return c < 128;
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != 0;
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
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (!ext.empty()) out += '.';
    for (char c : ext) {
        if (!doschar(static_cast<unsigned char>(c))) return "";
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool dosdevicename(const std::string &name, int *dev)
{
    std::string base = name.substr(0, name.find('.'));
    for (auto &c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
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
static std::string cleanpart(const std::string &s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c == ' ' || c == '.') continue;
        if (c >= 0x80 && c < 0xC0) continue;   // UTF-8 continuation byte
        out += doschar(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return out;
}

// Upper case form of a fitting name: the name it claims.
static std::string upperof(const std::string &s)
{
    std::string out = s;
    for (auto &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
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
typedef std::unordered_map<std::string, AliasTier> AliasTiers;

static std::string makealias(const std::string &name, std::unordered_set<std::string> &taken,
                             AliasTiers &tiers)
{
    std::string n = name;
    size_t lead = n.find_first_not_of('.');
    n = lead == std::string::npos ? "" : n.substr(lead);
    size_t dot = n.rfind('.');
    std::string base = cleanpart(dot == std::string::npos ? n : n.substr(0, dot));
    std::string ext = cleanpart(dot == std::string::npos ? "" : n.substr(dot + 1));
    if (base.empty()) base = "_";
    if (ext.size() > 3) ext.resize(3);
    uint32_t h = namehash(name);
    uint32_t lo = 1, hi = 9;
    for (int stem = 6; stem >= 1; stem--, lo *= 10, hi = hi * 10 + 9) {
        uint32_t span = hi - lo + 1;
        std::string b = base.substr(0, static_cast<size_t>(stem));
        AliasTier &tier = tiers[b + "~" + std::to_string(stem) + "." + ext];
        if (tier.Used.empty()) tier.Used.assign(span, 0);
        for (uint32_t i = 0; i < span && tier.Count < span; i++) {
            uint32_t slot = (h + i) % span;
            if (tier.Used[slot]) continue;
            tier.Used[slot] = 1;
            tier.Count++;
            std::string cand = b + "~" + std::to_string(lo + slot);
            if (!ext.empty()) cand += "." + ext;
            if (taken.insert(cand).second) return cand;
        }
    }
    return "";   // a million names share one stem: leave the entry out
}

void dosassignaliases(std::vector<AliasEntry> &entries)
{
    // Fitting names claim their upper-case form; among case-only twins the
    // one already in upper case wins, then the smallest in byte order.
    std::unordered_map<std::string, size_t> claim;
    for (size_t i = 0; i < entries.size(); i++) {
        const std::string &name = entries[i].Long;
        if (!dosfits83(name)) continue;
        std::string up = upperof(name);
        auto it = claim.find(up);
        if (it == claim.end()) {
            claim.emplace(up, i);
            continue;
        }
        const std::string &other = entries[it->second].Long;
        bool better = (name == up) != (other == up) ? name == up : name < other;
        if (better) it->second = i;
    }
    std::unordered_set<std::string> taken;
    std::vector<size_t> rest;
    for (size_t i = 0; i < entries.size(); i++) {
        std::string up = dosfits83(entries[i].Long) ? upperof(entries[i].Long) : "";
        if (!up.empty() && claim[up] == i) {
            setshort(entries[i], up);
            taken.insert(up);
        } else {
            rest.push_back(i);
        }
    }
    std::sort(rest.begin(), rest.end(),
              [&](size_t a, size_t b) { return entries[a].Long < entries[b].Long; });
    AliasTiers tiers;
    for (size_t i : rest) setshort(entries[i], makealias(entries[i].Long, taken, tiers));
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
        out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    if (!dot) return;
    n = 8;
    for (const char *p = dot + 1; *p && n < 11; p++) {
        if (*p == '*') {
            while (n < 11) out[n++] = '?';
            break;
        }
        out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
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

enum { TRUST_MS = 200, RACY_SEC = 2, CACHE_MAX = 1024 };

static std::unordered_map<std::string, std::shared_ptr<FolderTable>> Cache;
static uint64_t UseClock;

static void evict()
{
    if (Cache.size() <= CACHE_MAX) return;
    std::vector<uint64_t> stamps;
    for (auto &kv : Cache) stamps.push_back(kv.second->Used);
    std::nth_element(stamps.begin(), stamps.begin() + CACHE_MAX / 2, stamps.end());
    uint64_t cut = stamps[CACHE_MAX / 2];
    for (auto it = Cache.begin(); it != Cache.end();)
        it = it->second->Used < cut ? Cache.erase(it) : std::next(it);
}

static int64_t mtimens(const struct stat &st)
{
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

static bool racy(const struct stat &st)
{
    return st.st_mtim.tv_sec + RACY_SEC >= std::time(nullptr);
}

static std::shared_ptr<FolderTable> listfolder(const std::string &host)
{
    int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return nullptr;
    }
    DIR *d = fdopendir(fd);
    if (!d) {
        close(fd);
        return nullptr;
    }
    auto t = std::make_shared<FolderTable>();
    t->Host = host;
    t->Dev = st.st_dev;
    t->Ino = st.st_ino;
    t->MtimeNs = racy(st) ? -1 : mtimens(st);
    while (struct dirent *e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        AliasEntry a;
        a.Long = e->d_name;
        a.Type = e->d_type;
        t->Entries.push_back(std::move(a));
    }
    closedir(d);
    dosassignaliases(t->Entries);
    for (size_t i = 0; i < t->Entries.size(); i++)
        if (t->Entries[i].Short[0]) t->ByShort.push_back(static_cast<int>(i));
    std::sort(t->ByShort.begin(), t->ByShort.end(), [&](int a, int b) {
        return std::strcmp(t->Entries[a].Short, t->Entries[b].Short) < 0;
    });
    return t;
}

std::shared_ptr<FolderTable> dosfoldertable(const std::string &host)
{
    int64_t now = dosnowms();
    auto it = Cache.find(host);
    if (it != Cache.end()) {
        FolderTable &t = *it->second;
        if (t.MtimeNs >= 0 && now - t.Checked < TRUST_MS) {
            t.Used = ++UseClock;
            return it->second;
        }
        struct stat st;
        if (t.MtimeNs >= 0 && stat(host.c_str(), &st) == 0 && st.st_dev == t.Dev &&
            st.st_ino == t.Ino && mtimens(st) == t.MtimeNs && !racy(st)) {
            t.Checked = now;
            t.Used = ++UseClock;
            return it->second;
        }
        Cache.erase(it);
    }
    auto t = listfolder(host);
    if (!t) return nullptr;
    t->Checked = now;
    t->Used = ++UseClock;
    Cache[host] = t;
    evict();
    return t;
}

void dosforgetfolder(const std::string &host) { Cache.erase(host); }

void dosforgetall() { Cache.clear(); }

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
