// The one way files are copied: COPY, XCOPY, MOVE across drives and the
// shell's copy commands all come here.  A copy is written to a new hidden
// name beside its target, flushed to the disk and renamed into place only
// when it is whole, so neither a full disk, a kill nor a power loss leaves a
// partial file under the target's name, and the old target stays until the
// new one replaces it.  Host identities (device and inode) are compared
// before anything is opened for writing, so a file reached through two
// drives on one folder, a subfolder drive or a link is never truncated by
// copying it onto itself.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel.h"

static const char TEMP_PREFIX[] = ".vtxcopy-";
// Bytes handed to the kernel at a time, each then started on its way to the disk.
static const size_t KERNEL_CHUNK = size_t(8) << 20;

// A source or target in host terms: a device, an existing entry, or a name
// that is still free.
struct CopyEnd {
    DosPath P;
    HostEntry E;
    int Dev;
    std::string Host;
    struct stat St;
    bool Stat;     // St is valid (the entry exists and could be looked at)
};

static int locateend(const char *path, CopyEnd &c)
{
    c.Dev = DEV_NONE;
    c.Stat = false;
    int r = doslocate(path, c.P, c.E);
    if (r) return r;
    if (!c.P.Parts.empty() && dosdevicename(c.P.Parts.back(), &c.Dev)) return DOSE_OK;
    if (c.P.Parts.empty()) return DOSE_ACCESSDENIED;   // a drive's root is no file
    c.Host = hostjoin(c.E.Dir, c.E.Name);
    c.Stat = c.E.Exists && stat(c.Host.c_str(), &c.St) == 0;
    return DOSE_OK;
}

static bool sameentry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A path on an image drive names a device or an entry of the image.
static int imageidentity(const char *path, int *dev, uint64_t *d, uint64_t *i)
{
    DosPath p;
    *dev = DEV_NONE;
    *d = *i = 0;
    int r = dosparsepath(path, p);
    if (r) return r;
    if (!p.Parts.empty() && dosdevicename(p.Parts.back(), dev)) return DOSE_OK;
    if (!dosisimage(p.Drive)) return DOSE_OK;
    r = imgentryid(p, d, i);
    return r == DOSE_FILENOTFOUND ? DOSE_OK : r;
}

int dossamefile(const char *a, const char *b, bool *same)
{
    *same = false;
    DosPath pa, pb;
    if (imagepath(a, pa) || imagepath(b, pb)) {
        int da, db;
        uint64_t xa, ya, xb, yb;
        int r = imageidentity(a, &da, &xa, &ya);
        if (r || (r = imageidentity(b, &db, &xb, &yb))) return r;
        *same = da || db ? da == db : xa && xa == xb && ya == yb;
        return DOSE_OK;
    }
    CopyEnd x, y;
    int r = locateend(a, x);
    if (r) return r;
    if ((r = locateend(b, y))) return r;
    if (x.Dev || y.Dev) {
        *same = x.Dev && x.Dev == y.Dev;
        return DOSE_OK;
    }
    *same = x.Stat && y.Stat && sameentry(x.St, y.St);
    return DOSE_OK;
}

// Writes all of buf to fd; DOSE_DISKFULL when the disk takes less.
static int writeall(int fd, const char *buf, size_t n)
{
    size_t done = 0;
    while (done < n) {
        dosfileevent();
        ssize_t k = write(fd, buf + done, n - done);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0 && errno != ENOSPC && errno != EDQUOT && errno != EFBIG) return DOSE_ACCESSDENIED;
        if (k <= 0) return DOSE_DISKFULL;   // a short write is a full disk
        done += static_cast<size_t>(k);
    }
    return DOSE_OK;
}

// The bytes of a plain file handed over inside the kernel (copy_file_range:
// no trip through our memory, a shared extent where the file system can),
// as fast as cp.  False when the kernel cannot do it for this pair (another
// file system on an old kernel, a special file): then nothing was written
// and the caller copies through a buffer.  *r is the outcome otherwise.
// The heap budget a command counts for its copy buffer is its own; the
// bytes never pass through it.
static bool pourkernel(DosFile &in, int out, int *r)
{
    if (in.Device || in.BufPos < in.BufLen) return false;
    // Only a regular file that tells its size: a virtual one (/proc) says 0
    // and must be read.
    struct stat st;
    if (fstat(in.Fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
    bool any = false;
    off_t done = lseek(out, 0, SEEK_CUR);
    for (;;) {
        dosfileevent();
        ssize_t k = copy_file_range(in.Fd, nullptr, out, nullptr, KERNEL_CHUNK, 0);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0 && !any && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                              errno == EBADF || errno == ETXTBSY))
            return false;
        if (k < 0) {
            *r = (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) ? DOSE_DISKFULL : DOSE_ACCESSDENIED;
            return true;
        }
        if (k == 0) {
            *r = DOSE_OK;
            return true;
        }
        any = true;
        // The disk starts writing each piece while the next is copied, so
        // the fsync before the rename finds little left to wait for.
        sync_file_range(out, done, k, SYNC_FILE_RANGE_WRITE);
        done += k;
    }
}

// Appends one source to the open host file out.
static int pour(DosFile &in, int out)
{
    int r;
    if (pourkernel(in, out, &r)) return r;
    static char buf[65536];
    for (;;) {
        uint32_t got = 0;
        int r = dosread(in, buf, sizeof buf, &got);
        if (r == DOSE_READPASTEOF) r = DOSE_OK;
        if (r) return r;
        if (got == 0) return DOSE_OK;
        if (in.Device == DEV_CON) {   // typed text ends at Ctrl-Z
            const char *z = static_cast<const char *>(std::memchr(buf, 0x1A, got));
            if (z) return writeall(out, buf, static_cast<size_t>(z - buf));
        }
        if ((r = writeall(out, buf, got))) return r;
    }
}

// Streams the sources to a device target (PRN, CON, NUL ...): nothing to
// replace, so nothing to rename.
static int todevice(const std::vector<std::string> &from, const char *to, int *failed)
{
    DosFile out;
    int r = dosopen(out, to, OPEN_WRITE);
    if (r) {
        *failed = -1;
        return r;
    }
    static char buf[65536];
    for (size_t i = 0; i < from.size() && r == DOSE_OK; i++) {
        DosFile in;
        if ((r = dosopen(in, from[i].c_str(), OPEN_READ))) {
            *failed = static_cast<int>(i);
            break;
        }
        for (;;) {
            uint32_t got = 0;
            r = dosread(in, buf, sizeof buf, &got);
            if (r == DOSE_READPASTEOF) r = DOSE_OK;
            if (r) *failed = static_cast<int>(i);
            if (r || got == 0) break;
            if ((r = doswrite(out, buf, got))) {
                *failed = -1;
                break;
            }
        }
        dosclose(in);
    }
    int c = dosclose(out);
    if (!r && c) *failed = -1;
    return r ? r : c;
}

// True when the open file holds exactly the bytes of the source.
static bool sameas(int fd, const char *source)
{
    DosFile in;
    if (dosopen(in, source, OPEN_READ)) return false;
    if (lseek(fd, 0, SEEK_SET) != 0) {
        dosclose(in);
        return false;
    }
    static char a[32768], b[32768];
    bool same = true;
    for (;;) {
        uint32_t ga = 0;
        dosread(in, a, sizeof a, &ga);
        size_t gb = 0;
        while (gb < ga) {
            ssize_t k = read(fd, b + gb, ga - gb);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) break;
            gb += static_cast<size_t>(k);
        }
        if (ga == 0) {
            char extra;
            same = read(fd, &extra, 1) == 0;
            break;
        }
        if (gb != ga || std::memcmp(a, b, ga) != 0) {
            same = false;
            break;
        }
    }
    dosclose(in);
    return same;
}

// A new hidden file beside the target, opened exclusively (never through a
// link someone planted there).
static int maketemp(const std::string &dir, std::string &name)
{
    static unsigned serial;
    for (int tries = 0; tries < 100; tries++) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%d-%u.tmp", TEMP_PREFIX, static_cast<int>(getpid()),
                      serial++ * 2654435761u + static_cast<unsigned>(dosnowms()));
        name = buf;
        dosfileevent();
        int fd = open(hostjoin(dir, name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

static void syncdir(const std::string &dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The time of a file as DOS packs it; 0 when it cannot be found.
static uint32_t packedtime(const char *path)
{
    SearchRec r;
    if (dosfindfirst(path, FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE, r)) return 0;
    dosfindclose(r);
    return r.Time;
}

// A copy onto an image drive: the target is written through a handle of
// the image, whose bytes reach the disk only at its close (the old target
// stays until then), so the same promises hold as for a folder.
static int joinontoimage(const std::vector<std::string> &from, const char *to, int flags, int *failed,
                         std::vector<size_t> *lost)
{
    std::vector<char> self(from.size(), 0);
    for (size_t i = 0; i < from.size(); i++) {
        bool same = false;
        if (dossamefile(from[i].c_str(), to, &same) == DOSE_OK && same) self[i] = 1;
    }
    if (from.size() == 1 && self[0]) return DOSE_SELFCOPY;
    DosFile out;
    // a first source that is the target keeps its bytes: the target opened
    // as it is (COPY a+b a appends b to a)
    int r = self[0] ? dosopen(out, to, OPEN_READWRITE) : doscreate(out, to);
    if (r) return r;
    if (self[0]) {
        uint32_t size = 0;
        dosfilesize(out, &size);
        dosseek(out, size);
    }
    static char buf[65536];
    for (size_t i = self[0] ? 1 : 0; i < from.size() && r == DOSE_OK; i++) {
        if (self[i]) {
            if (lost) lost->push_back(i);
            continue;
        }
        DosFile in;
        if ((r = dosopen(in, from[i].c_str(), OPEN_READ))) {
            *failed = static_cast<int>(i);
            break;
        }
        for (;;) {
            uint32_t got = 0;
            r = dosread(in, buf, sizeof buf, &got);
            if (r == DOSE_READPASTEOF) r = DOSE_OK;
            if (r) *failed = static_cast<int>(i);
            if (r || got == 0) break;
            if (in.Device == DEV_CON) {   // typed text ends at Ctrl-Z
                const char *z = static_cast<const char *>(std::memchr(buf, 0x1A, got));
                if (z) {
                    r = doswrite(out, buf, static_cast<uint32_t>(z - buf));
                    break;
                }
            }
            if ((r = doswrite(out, buf, got))) break;
        }
        dosclose(in);
    }
    if (r == DOSE_OK && (flags & DOSCOPY_VERIFY) && from.size() == 1) {
        // the copy's bytes, still in the handle, against the source's
        DosFile in;
        static char back[65536];
        bool same = dosopen(in, from[0].c_str(), OPEN_READ) == DOSE_OK && dosseek(out, 0) == DOSE_OK;
        while (same) {
            uint32_t ga = 0, gb = 0;
            dosread(in, buf, sizeof buf, &ga);
            dosread(out, back, ga ? ga : 1, &gb);
            same = ga == gb && std::memcmp(buf, back, ga) == 0;
            if (ga == 0) break;
        }
        dosclose(in);
        if (!same) r = DOSE_VERIFYFAILED;
    }
    if (r == DOSE_OK && from.size() == 1 && !(flags & DOSCOPY_NOWTIME))
        if (uint32_t t = packedtime(from[0].c_str())) imgsettime(out, t);
    if (r != DOSE_OK) {
        dosabandon(out);
        return r;
    }
    r = dosclose(out);
    if (r) *failed = -1;
    return r;
}

int dosjoinfiles(const std::vector<std::string> &from, const char *to, int flags,
                 int *failedsource, std::vector<size_t> *lost)
{
    {
        DosPath tp;
        int dev;
        if (!from.empty() && imagepath(to, tp) && !(!tp.Parts.empty() && dosdevicename(tp.Parts.back(), &dev))) {
            int dummy;
            int *failed = failedsource ? failedsource : &dummy;
            *failed = -1;
            if (lost) lost->clear();
            return joinontoimage(from, to, flags, failed, lost);
        }
    }
    int dummy;
    int *failed = failedsource ? failedsource : &dummy;
    *failed = -1;
    if (lost) lost->clear();
    if (from.empty()) return DOSE_FILENOTFOUND;
    CopyEnd t;
    int r = locateend(to, t);
    if (r) return r;
    if (t.Dev) return todevice(from, to, failed);

    // Which sources are the target itself, before anything is written.
    std::vector<char> self(from.size(), 0);
    for (size_t i = 0; i < from.size(); i++) {
        CopyEnd s;
        if (locateend(from[i].c_str(), s) == DOSE_OK && !s.Dev && s.Stat && t.Stat &&
            sameentry(s.St, t.St))
            self[i] = 1;
    }
    if (from.size() == 1 && self[0]) return DOSE_SELFCOPY;

    if (!t.E.Exists && t.E.Short.empty()) return DOSE_PATHNOTFOUND;   // a name DOS refuses
    if ((r = doswritable(t.P.Drive))) return r;
    if (t.E.Exists) {
        EntryInfo info;
        if (t.E.IsDir) return DOSE_ACCESSDENIED;
        if (dosstatentry(-1, t.E.Dir.c_str(), t.E.Name.c_str(), info) && (info.Attr & FA_READONLY))
            return DOSE_ACCESSDENIED;
    }

    std::string temp;
    int fd = maketemp(t.E.Dir, temp);
    if (fd < 0) return doserrno(errno);
    std::string temphost = hostjoin(t.E.Dir, temp);
    for (size_t i = 0; i < from.size() && r == DOSE_OK; i++) {
        if (self[i] && i > 0) {   // its old bytes would be the copy's own: DOS drops them
            if (lost) lost->push_back(i);
            continue;
        }
        DosFile in;
        if ((r = dosopen(in, from[i].c_str(), OPEN_READ))) {
            *failed = static_cast<int>(i);
            break;
        }
        r = pour(in, fd);
        if (r && r != DOSE_DISKFULL) *failed = static_cast<int>(i);
        dosclose(in);
    }
    if (r == DOSE_OK && (flags & DOSCOPY_VERIFY) && from.size() == 1 && !sameas(fd, from[0].c_str()))
        r = DOSE_VERIFYFAILED;
    if (r == DOSE_OK && from.size() == 1 && !(flags & DOSCOPY_NOWTIME)) {   // the copy keeps the source's time, as DOS keeps the date
        CopyEnd s;
        if (locateend(from[0].c_str(), s) == DOSE_OK && s.Stat) {
            struct timespec times[2] = {s.St.st_atim, s.St.st_mtim};
            futimens(fd, times);
        }
    }
    if (r == DOSE_OK) dosfileevent();
    if (r == DOSE_OK && fsync(fd) != 0 && errno != EINVAL && errno != EROFS) r = DOSE_DISKFULL;
    if (close(fd) != 0 && r == DOSE_OK) r = DOSE_DISKFULL;
    if (r == DOSE_OK) {
        dosfileevent();
        int k = t.E.Exists ? rename(temphost.c_str(), t.Host.c_str())
                           : renameat2(AT_FDCWD, temphost.c_str(), AT_FDCWD, t.Host.c_str(), RENAME_NOREPLACE);
        if (k != 0 && !t.E.Exists && (errno == EINVAL || errno == ENOSYS))
            k = link(temphost.c_str(), t.Host.c_str()) == 0 ? unlink(temphost.c_str()) : -1;
        if (k != 0) {
            r = errno == EEXIST ? DOSE_ACCESSDENIED : doserrno(errno);
            *failed = -1;
        } else {
            syncdir(t.E.Dir);
            dosnotewritten(t.Host);
            dosnotewritten(t.E.Dir);
        }
    }
    if (r != DOSE_OK) unlink(temphost.c_str());
    dosforgetfolder(t.E.Dir);
    return r;
}

int doscopyfile(const char *from, const char *to, int flags, int *failedsource)
{
    return dosjoinfiles({from}, to, flags, failedsource, nullptr);
}

bool doscopytempname(const std::string &hostname)
{
    return hostname.compare(0, sizeof TEMP_PREFIX - 1, TEMP_PREFIX) == 0;
}

// The temporary name carries the writer's process id; a writer that no
// longer exists was killed mid-copy, and its bytes are nobody's.  A pid
// that cannot be read, or that lives (perhaps reused), keeps the file.
bool doscopytempstale(const std::string &hostname)
{
    if (!doscopytempname(hostname)) return false;
    const char *digits = hostname.c_str() + sizeof TEMP_PREFIX - 1;
    char *end;
    long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || pid <= 0) return false;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
