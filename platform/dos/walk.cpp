// Directory-only walks: what a tree scan reads.  A search of each folder
// would resolve its path from the drive's root, take a search slot and stat
// every subdirectory for attributes, times and sizes that a tree never
// shows.  A walk opens each subdirectory relative to its parent's open
// descriptor, once, and its one fstat gives the identity the scan needs to
// stay out of loops; the names come from the same directory-only folder
// table a search uses, so they are the search's names.
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel.h"

static void setwalkname(DirWalk &w, const char *name)
{
    std::memset(w.Name, 0, sizeof w.Name);
    std::memcpy(w.Name, name, std::min<size_t>(std::strlen(name), 12));
}

void dosclosedirs(DirWalk &w)
{
    if (w.Fd >= 0) close(w.Fd);
    if (w.Searching) dosfindclose(w.Search);
    w.Fd = -1;
    w.Table.reset();
    w.Host.clear();
    w.Path.clear();
    w.Pos = 0;
    w.Image = false;
    w.Searching = false;
    w.Dev = w.Ino = 0;
    w.Name[0] = 0;
}

int dosopendirs(const char *path, DirWalk &w)
{
    dosclosedirs(w);
    DosPath p;
    int e = dosparsepath(path, p);
    if (e) return e;
    if ((e = dosdriveready(p.Drive))) return e;
    if (dosisimage(p.Drive)) {
        if ((e = dosdirid(path, &w.Dev, &w.Ino))) return e;
        w.Image = true;
        w.Path = std::string(1, static_cast<char>('A' + p.Drive)) + ":";
        for (const std::string &part : p.Parts) w.Path += "\\" + part;
        if (!p.Parts.empty()) setwalkname(w, p.Parts.back().c_str());
        return DOSE_OK;
    }
    HostEntry h;
    if ((e = dosresolve(p, h, true))) return e;
    if (!h.Exists || !h.IsDir) return DOSE_PATHNOTFOUND;
    w.Host = hostjoin(h.Dir, h.Name);
    struct stat st;
    w.Fd = open(w.Host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (w.Fd >= 0 ? fstat(w.Fd, &st) != 0 : stat(w.Host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        dosclosedirs(w);
        return DOSE_PATHNOTFOUND;
    }
    w.Dev = st.st_dev;
    w.Ino = st.st_ino;
    if (w.Fd >= 0) w.Table = dosfoldertable(w.Host, w.Fd, true, &st);
    if (!p.Parts.empty()) setwalkname(w, h.Short.c_str());
    return DOSE_OK;
}

// On an image drive the walk is a directory-only search of each folder.
static int nextimagedir(DirWalk &w, DirWalk &sub)
{
    for (;;) {
        int rc = w.Searching ? dosfindnext(w.Search)
                             : dosfindfirst((w.Path + "\\*.*").c_str(), FA_ANYFILE | FA_DIRSONLY, w.Search);
        w.Searching = rc == DOSE_OK;
        if (rc) return DOSE_NOMOREFILES;
        const SearchRec &s = w.Search;
        if (!(s.Attr & FA_DIRECTORY) || std::strcmp(s.Name, ".") == 0 || std::strcmp(s.Name, "..") == 0) continue;
        sub.Image = true;
        sub.Path = w.Path + "\\" + s.Name;
        sub.Dev = s.Dev;
        sub.Ino = s.Ino;
        setwalkname(sub, s.Name);
        return DOSE_OK;
    }
}

// Whether a listed entry leads to a directory.  A table of directory names
// has looked at its links already; a full table from the cache may not have.
static bool leadstodir(int fd, AliasEntry &a)
{
    if (a.Type == DT_DIR) return true;
    if (a.Type != DT_LNK && a.Type != DT_UNKNOWN) return false;
    if (!a.Target) {
        struct stat st;
        bool link = a.Type == DT_LNK;
        if (!link && fstatat(fd, a.Long.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) link = S_ISLNK(st.st_mode);
        bool isdir = fstatat(fd, a.Long.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        a.Target = static_cast<uint8_t>((isdir ? TARGET_DIR : TARGET_OTHER) | (link ? TARGET_LINK : 0));
    }
    return (a.Target & TARGET_DIR) != 0;
}

int dosnextdir(DirWalk &w, DirWalk &sub)
{
    dosclosedirs(sub);
    if (w.Image) return nextimagedir(w, sub);
    if (!w.Table) return DOSE_NOMOREFILES;
    auto &entries = w.Table->Entries;
    while (w.Pos < entries.size()) {
        AliasEntry &a = entries[w.Pos++];
        if (!a.Short[0] || !leadstodir(w.Fd, a)) continue;
        // the folder is opened and read now: its descriptor's one fstat
        // gives its identity and the table's times, and the walk goes on
        // inside it from there
        struct stat st;
        sub.Fd = openat(w.Fd, a.Long.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool known = sub.Fd >= 0 ? fstat(sub.Fd, &st) == 0
                                 : fstatat(w.Fd, a.Long.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        if (!known) {   // gone meanwhile, or not ours to look at
            dosclosedirs(sub);
            continue;
        }
        sub.Dev = st.st_dev;
        sub.Ino = st.st_ino;
        sub.Host = hostjoin(w.Host, a.Long);
        if (sub.Fd >= 0) sub.Table = dosfoldertable(sub.Host, sub.Fd, true, &st);
        setwalkname(sub, a.Short);
        return DOSE_OK;
    }
    return DOSE_NOMOREFILES;
}
