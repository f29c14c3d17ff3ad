// DOS path syntax over the drive table: drive letters, backslashes or
// slashes, "." and "..", relative paths against each drive's current
// directory; and their resolution to host entries through the 8.3 tables.
// A DOS path never climbs above its drive's root, whatever ".." it holds.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel.h"

int doserrno(int err)
{
    switch (err) {
    case 0: return DOSE_OK;
    case ENOENT: return DOSE_FILENOTFOUND;
    case ENOTDIR: return DOSE_PATHNOTFOUND;
    case EMFILE: case ENFILE: return DOSE_TOOMANYOPEN;
    case EROFS: return DOSE_WRITEPROTECT;
    case ENOSPC: case EDQUOT: case EFBIG: return DOSE_DISKFULL;
    case EXDEV: return DOSE_NOTSAMEDEVICE;
    default: return DOSE_ACCESSDENIED;
    }
}

static void splitinto(const std::string &s, std::vector<std::string> &parts)
{
    size_t start = 0;
    while (start <= s.size()) {
        size_t sep = s.find_first_of("\\/", start);
        std::string part = s.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
        start = sep == std::string::npos ? s.size() + 1 : sep + 1;
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(upcase(part));
    }
}

int dosparsepath(const char *path, DosPath &p)
{
    DosKernelState *k = doskernel();
    std::string s = path ? path : "";
    p.Parts.clear();
    p.Drive = static_cast<int>(k->CurDrive);
    if (s.size() >= 2 && s[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(s[0]))) return DOSE_INVALIDDRIVE;
        p.Drive = std::toupper(static_cast<unsigned char>(s[0])) - 'A';
        s = s.substr(2);
    }
    if (p.Drive < 0 || p.Drive >= 26 || !k->Drives[p.Drive].Mapped) return DOSE_INVALIDDRIVE;
    if (s.empty() || (s[0] != '\\' && s[0] != '/')) splitinto(k->Drives[p.Drive].CurDir, p.Parts);
    splitinto(s, p.Parts);
    size_t len = 3;
    for (auto &part : p.Parts) len += part.size() + 1;
    if (len > DOS_PATHMAX) return DOSE_PATHNOTFOUND;
    return DOSE_OK;
}

std::string hostjoin(const std::string &dir, const std::string &name)
{
    if (name.empty()) return dir;
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}


// Finds one DOS name in a host folder: its 8.3 name, or failing that the
// host name itself (so long names typed in full still work), or the name
// cut to 8.3 as DOS cuts it ("LONGFILENAME.TXT" is LONGFILE.TXT).
static int lookup(const FolderTable &t, const std::string &name)
{
    int i = dosfindshort(t, name.c_str());
    if (i >= 0 || dosfits83(name)) return i;
    i = dosfindlong(t, name);
    if (i >= 0) return i;
    std::string cut = dosnormalname(name);
    return cut.empty() ? -1 : dosfindshort(t, cut.c_str());
}

// Whether an entry is a directory (after following a link).  What a link or
// an entry of unknown type is found to be is kept in the table with it, so
// a path through a link (a tree scan below one) does not look it up, from
// the root, for every search under it.
static bool isdirentry(const std::string &dir, AliasEntry &a, bool *islink)
{
    *islink = a.Type == DT_LNK;
    if (a.Type == DT_DIR) return true;
    if (a.Type != DT_LNK && a.Type != DT_UNKNOWN) return false;
    if (!a.Target) {
        struct stat st;
        std::string host = hostjoin(dir, a.Long);
        bool link = a.Type == DT_LNK;
        if (a.Type == DT_UNKNOWN && lstat(host.c_str(), &st) == 0) link = S_ISLNK(st.st_mode);
        bool isdir = stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        a.Target = static_cast<uint8_t>((isdir ? TARGET_DIR : TARGET_OTHER) | (link ? TARGET_LINK : 0));
    }
    *islink = (a.Target & TARGET_LINK) != 0;
    return (a.Target & TARGET_DIR) != 0;
}

int dosresolve(const DosPath &p, HostEntry &e, bool dirsonly, std::shared_ptr<FolderTable> *dirtable)
{
    const KernelDrive &d = doskernel()->Drives[p.Drive];
    e = HostEntry{};
    e.Dir = d.Host;
    e.DosDir = "\\";
    if (p.Parts.empty()) {
        e.Exists = e.IsDir = true;
        return DOSE_OK;
    }
    for (size_t i = 0; i + 1 < p.Parts.size(); i++) {
        auto t = dosfoldertable(e.Dir, -1, true);   // the parts on the way are directories
        if (!t) return DOSE_PATHNOTFOUND;
        int n = lookup(*t, p.Parts[i]);
        bool link;
        if (n < 0 || !isdirentry(e.Dir, t->Entries[n], &link)) return DOSE_PATHNOTFOUND;
        e.Dir = hostjoin(e.Dir, t->Entries[n].Long);
        if (e.DosDir.size() > 1) e.DosDir += '\\';
        e.DosDir += t->Entries[n].Short;
    }
    auto t = dosfoldertable(e.Dir, -1, dirsonly);
    if (!t) return DOSE_PATHNOTFOUND;
    if (dirtable) *dirtable = t;
    const std::string &last = p.Parts.back();
    int n = lookup(*t, last);
    if (n >= 0) {
        e.Exists = true;
        e.Name = t->Entries[n].Long;
        e.Short = t->Entries[n].Short;
        e.IsDir = isdirentry(e.Dir, t->Entries[n], &e.IsLink);
    } else {
        e.Short = dosnormalname(last);
        e.Name = lowcase(e.Short);
    }
    return DOSE_OK;
}

int doslocate(const char *path, DosPath &p, HostEntry &e)
{
    int r = dosparsepath(path, p);
    if (r) return r;
    if ((r = dosdriveready(p.Drive))) return r;
    return dosresolve(p, e);
}

int dosfullpath(const char *path, std::string &full)
{
    DosPath p;
    int r = dosparsepath(path, p);
    if (r) return r;
    full = std::string(1, static_cast<char>('A' + p.Drive)) + ":";
    if (p.Parts.empty()) full += '\\';
    for (auto &part : p.Parts) full += "\\" + part;
    return DOSE_OK;
}

int doshostpath(const char *path, std::string &host)
{
    DosPath p;
    // an entry inside a disk image has no host path of its own
    if (imagepath(path, p)) return dosdriveready(p.Drive) ? dosdriveready(p.Drive) : DOSE_ACCESSDENIED;
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (!e.Exists && e.Name.empty()) return DOSE_PATHNOTFOUND;
    host = hostjoin(e.Dir, e.Name);
    return DOSE_OK;
}

// ---- entries ----

uint32_t dospacktime(int64_t unixsec)
{
    time_t t = static_cast<time_t>(unixsec);
    struct tm tm;
    if (!localtime_r(&t, &tm)) return (0u << 25) | (1u << 21) | (1u << 16);
    int year = tm.tm_year + 1900;
    if (year < 1980) return (0u << 25) | (1u << 21) | (1u << 16);   // 1980-01-01 00:00:00
    if (year > 2107)
        return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    uint32_t time = static_cast<uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    return date << 16 | time;
}

// Read-only means "we may not write it".  The owner's write bit decides for
// the owner and for root (who could write anything), so a file made
// read-only by chmod looks read-only to every user of the machine.
bool dosreadonlymode(uint32_t mode, uint32_t uid, uint32_t gid)
{
    static const uid_t me = geteuid();
    static const gid_t group = getegid();
    if (me == 0 || me == uid) return !(mode & S_IWUSR);
    if (group == gid) return !(mode & S_IWGRP);
    return !(mode & S_IWOTH);
}

bool dosstatentry(int dirfd, const char *dir, const char *name, EntryInfo &info, uint8_t type)
{
    struct stat st, lst;
    std::string host = dirfd >= 0 ? std::string() : hostjoin(dir, name);
    auto look = [&](struct stat &out, bool follow) {
        int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
        return dirfd >= 0 ? fstatat(dirfd, name, &out, flags) == 0
                          : (follow ? stat(host.c_str(), &out) : lstat(host.c_str(), &out)) == 0;
    };
    // a link known from the listing: its target says everything
    if (type == DT_LNK && look(st, true)) {
        info.IsLink = true;
    } else {
        if (!look(lst, false)) return false;
        info.IsLink = S_ISLNK(lst.st_mode);
        st = lst;
        if (info.IsLink && !look(st, true)) st = lst;   // a dangling link shows as a plain file
    }
    uint8_t attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= FA_DIRECTORY;
    else attr |= FA_ARCHIVE;
    int kept = dosreadattrib(dirfd, dir, name, st);
    if (kept >= 0) attr = static_cast<uint8_t>((attr & ~(FA_ARCHIVE | FA_HIDDEN | FA_SYSFILE)) | kept);
    if (name[0] == '.') attr |= FA_HIDDEN;
    if (dosreadonlymode(st.st_mode, st.st_uid, st.st_gid)) attr |= FA_READONLY;
    info.Attr = attr;
    info.Time = dospacktime(st.st_mtim.tv_sec);
    int64_t size = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    info.Size = size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
    info.Dev = st.st_dev;
    info.Ino = st.st_ino;
    return true;
}

int dosfromhost(const char *hostpath, std::string &dospath)
{
    // The folder is resolved, the last name is kept: a link such as
    // Z:\COMMAND.COM is itself on a drive, whatever it points to.
    std::string given = hostpath;
    while (given.size() > 1 && given.back() == '/') given.pop_back();
    size_t slash = given.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : given.substr(0, slash);
    std::string last = slash == std::string::npos ? given : given.substr(slash + 1);
    char real[4096];
    if (!realpath(folder.c_str(), real)) return DOSE_PATHNOTFOUND;
    if (last == "..") {
        if (!realpath(given.c_str(), real)) return DOSE_PATHNOTFOUND;
    } else if (!last.empty() && last != ".") {
        std::string joined = hostjoin(real, last);
        struct stat st;
        if (joined.size() >= sizeof real || lstat(joined.c_str(), &st) != 0) return DOSE_PATHNOTFOUND;
        std::strcpy(real, joined.c_str());
    }
    DosKernelState *k = doskernel();
    int best = -1;
    size_t bestlen = 0;
    std::string path = real;
    for (int i = 0; i < 26; i++) {
        const KernelDrive &d = k->Drives[i];
        if (!d.Mapped || !d.Host[0] || d.Image) continue;
        char root[4096];
        if (!realpath(d.Host, root)) continue;
        std::string r = root;
        bool inside = path == r || (path.compare(0, r.size(), r) == 0 &&
                                    (r == "/" || path[r.size()] == '/'));
        if (inside && r.size() >= bestlen) best = i, bestlen = r.size();
    }
    if (best < 0) return DOSE_PATHNOTFOUND;
    std::string dir = k->Drives[best].Host;
    dospath = std::string(1, static_cast<char>('A' + best)) + ":";
    std::string rest = path.substr(bestlen);
    size_t start = 0;
    while (start < rest.size()) {
        size_t slash = rest.find('/', start);
        std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? rest.size() : slash + 1;
        if (part.empty()) continue;
        auto t = dosfoldertable(dir);
        if (!t) return DOSE_PATHNOTFOUND;
        int n = -1;
        for (size_t i = 0; i < t->Entries.size(); i++)
            if (t->Entries[i].Long == part) n = static_cast<int>(i);
        if (n < 0 || !t->Entries[static_cast<size_t>(n)].Short[0]) return DOSE_PATHNOTFOUND;
        dospath += "\\" + std::string(t->Entries[static_cast<size_t>(n)].Short);
        dir = hostjoin(dir, part);
    }
    if (dospath.size() == 2) dospath += '\\';
    return DOSE_OK;
}
