// The aliases a folder has given, kept so that an alias, once given, names
// the same host entry for as long as that entry exists: across deletes and
// creations of its siblings, across programs and restarts.  Without this an
// alias is chosen afresh at every listing, and when a sibling goes the next
// name of the same stem moves up into its number: the next DEL of that
// alias would remove another file.
//
// Each folder (by host device and inode, so two drives on one folder
// agree) has a small table in the machine folder, aliases/DEV-INO.dat: the
// long names that needed an alias with the alias each got, and for names
// that are gone, since when.  A freed alias stays reserved for its old name
// for a week (a program, a tree cache or vtx.ini may still hold it), so it
// is never handed to another entry meanwhile, and a file deleted and made
// again under the same name gets its alias back.  Without a machine folder
// the table lives only as long as the process.
//
// The file: "VXAL", u32 count, then per name u16 length, the name's bytes,
// the 12 bytes of the alias (NUL padded) and the i64 time it went (0 while
// it exists), all little-endian.  It is replaced by rename, owner-only.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <strings.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "kernel.h"

enum { RESERVE_SEC = 7 * 24 * 3600, GONE_MAX = 4096, STORE_NAMES_MAX = 1000000 };

struct StoredFolder {
    AliasMemory Memory;
    int64_t FileMtimeNs = -2;   // of the table file as last read or written; -1: none
};

static std::map<std::pair<uint64_t, uint64_t>, StoredFolder> Folders;

static std::string storedir()
{
    const char *m = doskernel()->MachineDir;
    return m[0] ? std::string(m) + "/aliases" : std::string();
}

static std::string storename(uint64_t dev, uint64_t ino)
{
    char name[64];
    std::snprintf(name, sizeof name, "%llx-%llx.dat", static_cast<unsigned long long>(dev),
                  static_cast<unsigned long long>(ino));
    return name;
}

static std::string storefile(uint64_t dev, uint64_t ino)
{
    std::string dir = storedir();
    if (dir.empty()) return "";
    return dir + "/" + storename(dev, ino);
}

// Most folders never gave an alias and have no table.  Whether one has is
// answered from a listing of the aliases folder, trusted for a moment after
// a check of that folder's time (as the folder cache trusts its tables), so
// a tree scan does not look for a missing file in every folder it reads.
// A folder changed within the last two seconds is listed again at every
// check: its time cannot tell two changes apart.
enum { LISTING_TRUST_MS = 200, LISTING_RACY_SEC = 2 };

struct StoreListing {
    std::string Dir;
    bool Good = false;
    bool Racy = false;     // listed within two seconds of a change
    int64_t MtimeNs = 0;   // of the folder when listed; 0 when there was none
    int64_t Checked = 0;   // dosnowms of the last check
    std::unordered_set<std::string> Names;
};
static StoreListing Listing;

// False only when the folder surely has no table file.
static bool mayhavestore(const std::string &dir, const std::string &name)
{
    StoreListing &l = Listing;
    int64_t now = dosnowms();
    if (!l.Good || l.Dir != dir || now - l.Checked >= LISTING_TRUST_MS) {
        struct stat st;
        bool there = stat(dir.c_str(), &st) == 0;
        int64_t m = there ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
        if (!l.Good || l.Dir != dir || l.Racy || m != l.MtimeNs) {
            l.Names.clear();
            if (DIR *d = there ? opendir(dir.c_str()) : nullptr) {
                while (const dirent *e = readdir(d)) l.Names.insert(e->d_name);
                closedir(d);
            }
            l.Dir = dir;
            l.MtimeNs = m;
        }
        l.Racy = there && st.st_mtim.tv_sec + LISTING_RACY_SEC >= std::time(nullptr);
        l.Good = true;
        l.Checked = now;
    }
    return l.Names.count(name) != 0;
}

void dosforgetaliaslisting() { Listing.Good = false; }

static void put16(std::string &out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}
static void put32(std::string &out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
static void put64(std::string &out, uint64_t v)
{
    put32(out, static_cast<uint32_t>(v));
    put32(out, static_cast<uint32_t>(v >> 32));
}
static uint64_t get(const unsigned char *p, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

std::string dosencodealiases(const AliasMemory &m)
{
    std::string out = "VXAL";
    put32(out, static_cast<uint32_t>(m.ByLong.size()));
    for (const auto &kv : m.ByLong) {
        put16(out, static_cast<uint32_t>(kv.first.size()));
        out += kv.first;
        out.append(kv.second.Short, 12);
        put64(out, static_cast<uint64_t>(kv.second.GoneSince));
    }
    return out;
}

// A remembered alias must be one an alias could be: 8.3, with a '~'.
static bool validalias(const char *s)
{
    return std::strchr(s, '~') && dosfits83(s) && !dosdevicename(s, nullptr);
}

bool dosdecodealiases(const std::string &bytes, AliasMemory &m)
{
    m.ByLong.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    size_t n = bytes.size(), at = 8;
    if (n < 8 || std::memcmp(p, "VXAL", 4) != 0) return false;
    uint64_t count = get(p + 4, 4);
    if (count > STORE_NAMES_MAX) return false;
    for (uint64_t i = 0; i < count; i++) {
        if (n - at < 2) return false;
        size_t len = get(p + at, 2);
        at += 2;
        if (len == 0 || len > 255 || n - at < len + 12 + 8) return false;
        std::string name(bytes, at, len);
        at += len;
        RememberedAlias r{};
        std::memcpy(r.Short, p + at, 12);
        r.Short[12] = 0;
        at += 12;
        r.GoneSince = static_cast<int64_t>(get(p + at, 8));
        at += 8;
        if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
            !validalias(r.Short) || r.GoneSince < 0)
            return false;
        m.ByLong[name] = r;
    }
    return at == n;
}

static int64_t mtimeof(const std::string &path)
{
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

static void loadfolder(StoredFolder &f, const std::string &path)
{
    f.Memory.ByLong.clear();
    f.FileMtimeNs = -1;
    if (path.empty()) return;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    std::string bytes;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (64 << 20)) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t k = read(fd, &bytes[got], bytes.size() - got);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) break;
            got += static_cast<size_t>(k);
        }
        bytes.resize(got);
        f.FileMtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    close(fd);
    if (!dosdecodealiases(bytes, f.Memory)) f.Memory.ByLong.clear();   // a broken table: start afresh
}

static void savefolder(StoredFolder &f, const std::string &path)
{
    if (path.empty()) return;
    std::string dir = storedir();
    mkdir(dir.c_str(), 0700);
    std::string temp = path + "." + std::to_string(getpid()) + ".new";
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::string bytes = dosencodealiases(f.Memory);
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return;
    }
    f.FileMtimeNs = mtimeof(path);
    // the listing holds it now; the folder is listed again at the next check
    Listing.Names.insert(path.substr(path.rfind('/') + 1));
    Listing.Racy = true;
}

const AliasMemory *dosaliasmemory(uint64_t dev, uint64_t ino)
{
    std::string dir = storedir();
    if (!dir.empty() && !mayhavestore(dir, storename(dev, ino))) {
        // no table file: a memory read from one is gone with it
        static const AliasMemory none;
        auto it = Folders.find({dev, ino});
        if (it == Folders.end()) return &none;
        if (it->second.FileMtimeNs != -1) {
            it->second.Memory.ByLong.clear();
            it->second.FileMtimeNs = -1;
        }
        return &it->second.Memory;
    }
    StoredFolder &f = Folders[{dev, ino}];
    std::string path = storefile(dev, ino);
    if (path.empty()) return &f.Memory;   // no machine folder: this process's memory only
    // another program may have given aliases since: read its table again
    if (f.FileMtimeNs == -2 || mtimeof(path) != f.FileMtimeNs) loadfolder(f, path);
    return &f.Memory;
}

void dosrememberaliases(uint64_t dev, uint64_t ino, const std::vector<AliasEntry> &entries)
{
    StoredFolder &f = Folders[{dev, ino}];
    AliasMemory &m = f.Memory;
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    bool changed = false;
    std::unordered_map<std::string, char> present;
    for (const AliasEntry &e : entries) {
        if (!e.Short[0] || !std::strchr(e.Short, '~') || !dosfits83(e.Short)) continue;
        if (dosfits83(e.Long) && !dosdevicename(e.Long, nullptr) && strcasecmp(e.Short, e.Long.c_str()) == 0)
            continue;   // a name that is its own
        present[e.Long] = 1;
        auto it = m.ByLong.find(e.Long);
        if (it == m.ByLong.end() || std::strcmp(it->second.Short, e.Short) != 0 || it->second.GoneSince) {
            RememberedAlias r{};
            std::memcpy(r.Short, e.Short, 13);
            m.ByLong[e.Long] = r;
            changed = true;
        }
    }
    if (m.ByLong.empty()) return;
    std::unordered_map<std::string, char> listed;
    for (const AliasEntry &e : entries) listed[e.Long] = 1;
    size_t gone = 0;
    for (auto it = m.ByLong.begin(); it != m.ByLong.end();) {
        RememberedAlias &r = it->second;
        if (!r.GoneSince && !present.count(it->first) && !listed.count(it->first)) {
            r.GoneSince = now;   // the entry went: its alias stays reserved for it
            changed = true;
        }
        if (r.GoneSince && now - r.GoneSince > RESERVE_SEC) {
            it = m.ByLong.erase(it);
            changed = true;
            continue;
        }
        if (r.GoneSince) gone++;
        ++it;
    }
    while (gone > GONE_MAX) {   // a folder of endless churn: the oldest reservations go first
        auto oldest = m.ByLong.end();
        for (auto it = m.ByLong.begin(); it != m.ByLong.end(); ++it)
            if (it->second.GoneSince && (oldest == m.ByLong.end() || it->second.GoneSince < oldest->second.GoneSince))
                oldest = it;
        m.ByLong.erase(oldest);
        gone--;
        changed = true;
    }
    if (changed) savefolder(f, storefile(dev, ino));
}

void dosforgetaliasmemory()
{
    Folders.clear();
    Listing.Good = false;
}
