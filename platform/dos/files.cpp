// Files: create, open, read, write, seek, append and close, untyped or as
// text with CR LF lines.  Write-protection, read-only entries and devices
// are decided here, before the host is asked, so the result codes are the
// ones DOS gives whatever the host's own permissions (root can write
// anything).
#include <cerrno>
#include <cstring>
#include <string>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel.h"
#include "pc.h"

enum { DOS_MAXFILES = 255 };   // FILES= of CONFIG.SYS at its largest

static int OpenFiles;
static bool isdeviceorroot(const DosPath &p);

static void resetfile(DosFile &f)
{
    f.Fd = -1;
    f.Mode = OPEN_READ;
    f.Device = DEV_NONE;
    f.ReadOnly = 0;
    f.Pos = 0;
    f.Image = 0;
    f.BufLen = f.BufPos = 0;
}

static int openflags(int mode)
{
    if (mode == OPEN_WRITE) return O_WRONLY;
    if (mode == OPEN_READWRITE) return O_RDWR;
    return O_RDONLY;
}

static int hostopen(DosFile &f, const std::string &host, int flags, int mode)
{
    if (OpenFiles >= DOS_MAXFILES) return DOSE_TOOMANYOPEN;
    if (mode != OPEN_READ) dosfileevent();
    int fd = open(host.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return doserrno(errno);
    OpenFiles++;
    if (mode != OPEN_READ) {
        dosnotewritten(host);
        dosmarkarchive(fd);
    }
    f.Fd = fd;
    f.Mode = mode;
    f.ReadOnly = mode == OPEN_READ;
    return DOSE_OK;
}

// The common first steps: the path, the drive, a device in any folder, the
// folder on the host.  Returns 0 with the entry, or a result code; *dev is
// set when the name is a device.
static int prepare(const char *path, DosPath &p, HostEntry &e, int *dev)
{
    *dev = DEV_NONE;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (!p.Parts.empty()) dosdevicename(p.Parts.back(), dev);
    return DOSE_OK;
}

static bool readonlyentry(const HostEntry &e)
{
    EntryInfo info;
    return dosstatentry(-1, e.Dir.c_str(), e.Name.c_str(), info) && (info.Attr & FA_READONLY);
}

int dosopen(DosFile &f, const char *path, int mode)
{
    resetfile(f);
    DosPath p;
    if (imagepath(path, p)) return imgopen(f, p, mode);
    HostEntry e;
    int dev;
    int r = prepare(path, p, e, &dev);
    if (r) return r;
    if (dev) return dosopendevice(f, dev, mode);
    if (!e.Exists) return mode == OPEN_READ ? dosopenappended(f, path) : DOSE_FILENOTFOUND;
    if (e.IsDir) return DOSE_ACCESSDENIED;
    if (mode != OPEN_READ) {
        if ((r = doswritable(p.Drive))) return r;
        if (readonlyentry(e)) return DOSE_ACCESSDENIED;
    }
    return hostopen(f, hostjoin(e.Dir, e.Name), openflags(mode), mode);
}

int doscreate(DosFile &f, const char *path)
{
    resetfile(f);
    DosPath p;
    if (imagepath(path, p)) return imgcreate(f, p);
    HostEntry e;
    int dev;
    int r = prepare(path, p, e, &dev);
    if (r) return r;
    if (dev) return dosopendevice(f, dev, OPEN_READWRITE);
    if (p.Parts.empty()) return DOSE_ACCESSDENIED;
    if (!e.Exists && e.Short.empty()) return DOSE_PATHNOTFOUND;   // a name DOS refuses
    if ((r = doswritable(p.Drive))) return r;
    if (e.Exists && (e.IsDir || readonlyentry(e))) return DOSE_ACCESSDENIED;
    int flags = O_RDWR | O_CREAT | O_TRUNC | (e.Exists ? 0 : O_EXCL);
    r = hostopen(f, hostjoin(e.Dir, e.Name), flags, OPEN_READWRITE);
    if (!e.Exists) {
        dosforgetfolder(e.Dir);
        if (r == DOSE_OK) dosnotewritten(e.Dir);
    }
    return r;
}

int dosappend(DosFile &f, const char *path)
{
    int r = dosopen(f, path, OPEN_WRITE);
    if (r || f.Device) return r;
    if (f.Image) {
        f.Pos = imgfilesize(f);
        return imgrawseek(f, f.Pos);
    }
    off_t end = lseek(f.Fd, 0, SEEK_END);
    f.Pos = end > 0 ? static_cast<uint32_t>(end) : 0;
    return DOSE_OK;
}

// ---- whole files ----
//
// The handles of doscreatewhole that wait for their close: the hidden name
// written and the name it replaces.
struct PendingWhole {
    int Fd = -1;
    bool Sync = true;
    std::string Temp, Final, Dir;
};
enum { PENDING_MAX = 16 };
static PendingWhole Pending[PENDING_MAX];

static PendingWhole *pendingof(int fd)
{
    for (PendingWhole &p : Pending)
        if (fd >= 0 && p.Fd == fd) return &p;
    return nullptr;
}

int doscreatewhole(DosFile &f, const char *path, int flags)
{
    resetfile(f);
    DosPath p;
    // an image file is always written whole at its close
    if (imagepath(path, p)) return isdeviceorroot(p) ? DOSE_ACCESSDENIED : imgcreate(f, p);
    HostEntry e;
    int dev;
    int r = prepare(path, p, e, &dev);
    if (r) return r;
    if (dev || p.Parts.empty()) return DOSE_ACCESSDENIED;
    if (!e.Exists && e.Short.empty()) return DOSE_PATHNOTFOUND;
    if ((r = doswritable(p.Drive))) return r;
    if (e.Exists && ((e.IsDir && !e.IsLink) || (!e.IsLink && readonlyentry(e)))) return DOSE_ACCESSDENIED;
    PendingWhole *slot = nullptr;
    for (PendingWhole &q : Pending)
        if (q.Fd < 0) slot = &q;
    if (!slot || OpenFiles >= DOS_MAXFILES) return DOSE_TOOMANYOPEN;
    static unsigned serial;
    std::string temp;
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; tries++) {
        temp = hostjoin(e.Dir, ".vtxnew-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp");
        dosfileevent();
        fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  (flags & DOSNEW_PRIVATE) ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return doserrno(errno);
    }
    if (fd < 0) return DOSE_ACCESSDENIED;
    OpenFiles++;
    f.Fd = fd;
    f.Mode = OPEN_READWRITE;
    slot->Fd = fd;
    slot->Sync = !(flags & DOSNEW_SCRATCH);
    slot->Temp = temp;
    slot->Final = hostjoin(e.Dir, e.Name);
    slot->Dir = e.Dir;
    return DOSE_OK;
}

void dosabandon(DosFile &f)
{
    if (f.Image) {
        imgabandon(f);
        resetfile(f);
        return;
    }
    PendingWhole *w = pendingof(f.Fd);
    if (!w) return;
    close(f.Fd);
    unlink(w->Temp.c_str());
    w->Fd = -1;
    OpenFiles--;
    resetfile(f);
}

// A scratch file takes its name by trading places with the file it
// replaces, which then goes under the hidden name: a plain rename over a
// file makes ext4 start writing the new file's data out at once (its guard
// for files renamed in without a flush), which cost each of the shell's
// batch files and its history up to a millisecond, for data that is never
// needed on the disk.  The name holds the old file or the new one, whole,
// at every moment, as with the rename; a link planted there is the one
// that goes, never followed, and a folder made there meanwhile is traded
// back and refused, as the rename refuses it.  With nothing at the name
// yet, or on a file system without the exchange, it is renamed in.
static int putinplace(const PendingWhole &w)
{
    const char *temp = w.Temp.c_str(), *final = w.Final.c_str();
    if (!w.Sync && renameat2(AT_FDCWD, temp, AT_FDCWD, final, RENAME_EXCHANGE) == 0) {
        dosfileevent();
        if (unlink(temp) == 0) return DOSE_OK;
        int err = errno;
        if (renameat2(AT_FDCWD, temp, AT_FDCWD, final, RENAME_EXCHANGE) != 0) return doserrno(err);
        return DOSE_ACCESSDENIED;   // the caller removes its file from the hidden name
    }
    return rename(temp, final) == 0 ? DOSE_OK : doserrno(errno);
}

// The close of a whole file: flushed, then renamed into place.
static int commitwhole(DosFile &f, PendingWhole &w)
{
    dosfileevent();
    int r = !w.Sync || fsync(f.Fd) == 0 || errno == EINVAL || errno == EROFS ? DOSE_OK : DOSE_DISKFULL;
    if (close(f.Fd) != 0 && r == DOSE_OK) r = DOSE_DISKFULL;
    OpenFiles--;
    w.Fd = -1;
    if (r == DOSE_OK) dosfileevent();
    if (r == DOSE_OK) r = putinplace(w);
    if (r != DOSE_OK) unlink(w.Temp.c_str());
    dosforgetfolder(w.Dir);
    if (r == DOSE_OK) {
        // A file flushed before its rename is on the disk already: only the
        // folder's new entry is left for the cache flush.  A scratch file,
        // its name included, is one its program does not need on the disk.
        if (w.Sync) dosnotewritten(w.Dir);
    }
    resetfile(f);
    return r;
}

int dosappendown(DosFile &f, const char *path, int flags)
{
    resetfile(f);
    DosPath p;
    if (imagepath(path, p)) {
        if (isdeviceorroot(p)) return DOSE_ACCESSDENIED;
        int r = imgopen(f, p, OPEN_WRITE);
        if (r == DOSE_FILENOTFOUND) r = imgcreate(f, p);
        if (r) return r;
        f.Mode = OPEN_WRITE;
        f.Pos = imgfilesize(f);
        return imgrawseek(f, f.Pos);
    }
    HostEntry e;
    int dev;
    int r = prepare(path, p, e, &dev);
    if (r) return r;
    if (dev || p.Parts.empty() || (e.Exists && (e.IsDir || e.IsLink))) return DOSE_ACCESSDENIED;
    if (!e.Exists && e.Short.empty()) return DOSE_PATHNOTFOUND;
    if ((r = doswritable(p.Drive))) return r;
    if (e.Exists && readonlyentry(e)) return DOSE_ACCESSDENIED;
    int oflags = O_WRONLY | O_APPEND | O_NOFOLLOW | (e.Exists ? 0 : O_CREAT | O_EXCL);
    if (OpenFiles >= DOS_MAXFILES) return DOSE_TOOMANYOPEN;
    std::string host = hostjoin(e.Dir, e.Name);
    dosfileevent();
    int fd = open(host.c_str(), oflags | O_CLOEXEC, (flags & DOSNEW_PRIVATE) ? 0600 : 0666);
    if (fd < 0) return errno == ELOOP ? DOSE_ACCESSDENIED : doserrno(errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {   // a FIFO or device planted there
        close(fd);
        return DOSE_ACCESSDENIED;
    }
    OpenFiles++;
    dosnotewritten(host);
    if (!e.Exists) dosforgetfolder(e.Dir);
    f.Fd = fd;
    f.Mode = OPEN_WRITE;
    f.Pos = st.st_size > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(st.st_size);
    return DOSE_OK;
}

int dosclose(DosFile &f)
{
    if (f.Device) {
        int r = dosdeviceclose(f);
        resetfile(f);
        return r;
    }
    if (f.Image) {
        int r = imgclose(f);
        resetfile(f);
        return r;
    }
    if (f.Fd < 0) return DOSE_NOTOPEN;
    if (PendingWhole *w = pendingof(f.Fd)) return commitwhole(f, *w);
    int r = close(f.Fd) == 0 ? DOSE_OK : DOSE_DISKFULL;   // NFS and friends report late
    OpenFiles--;
    resetfile(f);
    return r;
}

static bool isopen(const DosFile &f) { return f.Fd >= 0 || f.Device || f.Image; }

static bool isdeviceorroot(const DosPath &p)
{
    return p.Parts.empty() || dosdevicename(p.Parts.back(), nullptr);
}

// read, write and lseek on the file's descriptor, or their image forms
static ssize_t rawread(DosFile &f, void *buf, size_t n)
{
    if (!f.Image) return read(f.Fd, buf, n);
    uint32_t got = 0;
    return imgrawread(f, buf, uint32_t(n), &got) ? -1 : ssize_t(got);
}

static off_t rawseek(DosFile &f, off_t pos)
{
    if (!f.Image) return lseek(f.Fd, pos, SEEK_SET);
    return pos > INT32_MAX || imgrawseek(f, uint32_t(pos)) ? -1 : pos;
}

// Gives back bytes read ahead for text input, so the host position is the
// one the program believes in.
static void dropbuffer(DosFile &f)
{
    if (f.BufPos < f.BufLen && (f.Fd >= 0 || f.Image) && f.Device != DEV_STDFD)
        rawseek(f, static_cast<off_t>(f.Pos));
    f.BufLen = f.BufPos = 0;
}

int dosread(DosFile &f, void *buf, uint32_t n, uint32_t *got)
{
    if (got) *got = 0;
    if (!isopen(f)) return DOSE_NOTOPEN;
    if (f.Mode == OPEN_WRITE) return DOSE_ACCESSDENIED;
    uint32_t total = 0;
    auto *out = static_cast<uint8_t *>(buf);
    while (total < n && f.BufPos < f.BufLen) out[total++] = f.Buf[f.BufPos++];
    if (f.Device && f.Device != DEV_STDFD) {
        uint32_t more = 0;
        int r = dosdeviceread(f, out + total, n - total, &more);
        total += more;
        if (r) return r;
    } else {
        while (total < n) {
            ssize_t k = rawread(f, out + total, n - total);
            if (k < 0 && errno == EINTR && !f.Image) continue;
            if (k < 0) return DOSE_ACCESSDENIED;
            if (k == 0) break;
            total += static_cast<uint32_t>(k);
        }
    }
    f.Pos += total;
    if (got) *got = total;
    else if (total < n) return DOSE_READPASTEOF;
    return DOSE_OK;
}

int doswrite(DosFile &f, const void *buf, uint32_t n)
{
    if (!isopen(f)) return DOSE_NOTOPEN;
    if (f.Mode == OPEN_READ) return DOSE_ACCESSDENIED;
    if (f.Device && f.Device != DEV_STDFD) return dosdevicewrite(f, buf, n);
    dropbuffer(f);
    if (f.Image) {
        dosfileevent();
        uint32_t done = 0;
        int r = imgrawwrite(f, buf, n, &done);   // a full disk takes what fits
        f.Pos += done;
        return r;
    }
    const auto *in = static_cast<const uint8_t *>(buf);
    uint32_t done = 0;
    while (done < n) {
        dosfileevent();
        ssize_t k = write(f.Fd, in + done, n - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) {
            f.Pos += done;
            return k < 0 && errno != ENOSPC && errno != EDQUOT && errno != EFBIG
                       ? DOSE_ACCESSDENIED : DOSE_DISKFULL;
        }
        done += static_cast<uint32_t>(k);
    }
    f.Pos += done;
    return DOSE_OK;
}

int dosseek(DosFile &f, uint32_t pos)
{
    if (!isopen(f)) return DOSE_NOTOPEN;
    if (f.Device) return DOSE_OK;
    f.BufLen = f.BufPos = 0;
    if (rawseek(f, static_cast<off_t>(pos)) < 0) return DOSE_ACCESSDENIED;
    f.Pos = pos;
    return DOSE_OK;
}

int dosfilesize(DosFile &f, uint32_t *size)
{
    *size = 0;
    if (!isopen(f)) return DOSE_NOTOPEN;
    if (f.Device) return DOSE_OK;
    if (f.Image) {
        *size = imgfilesize(f);
        return DOSE_OK;
    }
    struct stat st;
    if (fstat(f.Fd, &st) != 0) return DOSE_ACCESSDENIED;
    *size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(st.st_size);
    return DOSE_OK;
}

int dosfilesize64(DosFile &f, uint64_t *size)
{
    *size = 0;
    if (!isopen(f)) return DOSE_NOTOPEN;
    if (f.Device) return DOSE_OK;
    if (f.Image) {
        *size = imgfilesize(f);
        return DOSE_OK;
    }
    struct stat st;
    if (fstat(f.Fd, &st) != 0) return DOSE_ACCESSDENIED;
    *size = static_cast<uint64_t>(st.st_size);
    return DOSE_OK;
}

int dosseek64(DosFile &f, uint64_t pos)
{
    if (!isopen(f)) return DOSE_NOTOPEN;
    if (f.Device) return DOSE_OK;
    f.BufLen = f.BufPos = 0;
    if (pos > static_cast<uint64_t>(INT64_MAX) || rawseek(f, static_cast<off_t>(pos)) < 0)
        return DOSE_ACCESSDENIED;
    f.Pos = static_cast<uint32_t>(pos);
    return DOSE_OK;
}

int doscommit(DosFile &f)
{
    if (!isopen(f)) return DOSE_NOTOPEN;
    if (f.Device) return DOSE_OK;
    if (f.Image) return imgcommit(f);
    if (fsync(f.Fd) != 0 && errno != EINVAL) return errno == ENOSPC || errno == EDQUOT ? DOSE_DISKFULL : DOSE_ACCESSDENIED;
    return DOSE_OK;
}

// Fills the text buffer; false at the end of the input.
static bool fillbuffer(DosFile &f)
{
    if (f.BufPos < f.BufLen) return true;
    f.BufPos = f.BufLen = 0;
    if (f.Device && f.Device != DEV_STDFD) {
        uint32_t got = 0;
        dosdeviceread(f, f.Buf, sizeof f.Buf, &got);
        f.BufLen = static_cast<int>(got);
    } else {
        ssize_t k;
        do k = rawread(f, f.Buf, sizeof f.Buf);
        while (k < 0 && errno == EINTR && !f.Image);
        f.BufLen = k > 0 ? static_cast<int>(k) : 0;
    }
    return f.BufLen > 0;
}

bool doseof(DosFile &f)
{
    if (!isopen(f)) return true;
    if (f.Device == DEV_NUL) return true;
    if (f.BufPos < f.BufLen) return f.Buf[f.BufPos] == 0x1A;
    if (f.Device) return !fillbuffer(f) || f.Buf[f.BufPos] == 0x1A;
    uint32_t size;
    dosfilesize(f, &size);
    if (f.Pos < size) {
        fillbuffer(f);
        return f.BufPos < f.BufLen && f.Buf[f.BufPos] == 0x1A;
    }
    return true;
}

int dosreadln(DosFile &f, std::string &line)
{
    line.clear();
    if (!isopen(f)) return DOSE_NOTOPEN;
    if (f.Mode == OPEN_WRITE) return DOSE_ACCESSDENIED;
    bool any = false;
    for (;;) {
        if (!fillbuffer(f)) return any ? DOSE_OK : DOSE_READPASTEOF;
        uint8_t c = f.Buf[f.BufPos];
        if (c == 0x1A) return any ? DOSE_OK : DOSE_READPASTEOF;   // Ctrl-Z ends the text
        f.BufPos++;
        f.Pos++;
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return DOSE_OK;
}

int doswritestr(DosFile &f, const std::string &text)
{
    return doswrite(f, text.data(), static_cast<uint32_t>(text.size()));
}

int doswriteln(DosFile &f, const std::string &line) { return doswritestr(f, line + "\r\n"); }

void dosstdhandle(DosFile &f, int fd)
{
    resetfile(f);
    f.Mode = fd == 0 ? OPEN_READ : OPEN_WRITE;
    if (conisconsole(fd)) {
        f.Device = DEV_CON;
        return;
    }
    f.Fd = fd;
    f.Device = DEV_STDFD;
}

void dosprint(const std::string &text)
{
    DosFile f;
    dosstdhandle(f, 1);
    doswritestr(f, text);
}
