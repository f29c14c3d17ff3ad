// Whole disk images: what FORMAT, UNFORMAT, DISKCOPY and DISKCOMP do to an
// image drive below the level of files.
//
// The copy FORMAT keeps for UNFORMAT: before a format that keeps the data
// (quick or safe), the old system area (boot sector, tables, root
// directory) is written into clusters that are free on the old disk, taken
// from its end, and after the format those clusters become the hidden,
// system, read-only file MIRROR.FIL in the new root.  UNFORMAT writes the
// system area back, which restores every file the disk had as long as
// nothing was written over them since.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fat.h"
#include "kernel.h"
#include "pc.h"

static const char MirrorMagic[16] = "VTXSYSAREA1";
static const char MirrorName[] = "MIRROR  FIL";

static uint32_t checksum(const uint8_t *p, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 16777619u;
    return h;
}

static const KernelDrive *imagedrive(int drive)
{
    if (drive < 0 || drive >= 26) return nullptr;
    const KernelDrive &d = doskernel()->Drives[drive];
    return d.Mapped && d.Image ? &d : nullptr;
}

int dosimagestate(int drive, DiskImageState &s)
{
    s = DiskImageState{};
    const KernelDrive *d = imagedrive(drive);
    if (!d) return DOSE_INVALIDDRIVE;
    struct stat st;
    if (!d->Host[0]) return DOSE_NOTREADY;
    if (stat(d->Host, &st) != 0) {
        std::string dir = d->Host;
        dir.resize(dir.find_last_of('/') == std::string::npos ? 0 : dir.find_last_of('/'));
        s.Missing = errno == ENOENT && stat(dir.empty() ? "/" : dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        s.Writable = s.Missing && !d->ReadOnly;
        return DOSE_NOTREADY;
    }
    if (!S_ISREG(st.st_mode)) return DOSE_NOTREADY;
    s.Present = true;
    s.Bytes = uint64_t(st.st_size);
    s.Writable = !d->ReadOnly && !dosreadonlymode(st.st_mode, st.st_uid, st.st_gid);
    int fd = open(d->Host, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DOSE_NOTREADY;
    FatVolume v;
    s.Formatted = !d->Unformatted && fatload(v, fd, false);
    if (const FatGeometry *g = fatgeometryofsize(s.Bytes)) s.Kb = g->Kb;
    if (s.Formatted) {
        std::vector<FatEntry> root;
        if (fatlistdir(v, 0, root))
            for (const FatEntry &e : root)
                if (std::strcmp(e.Name, "MIRROR.FIL") == 0 && !(e.Attr & FAT_ATTR_VOLUME)) s.Mirror = true;
    }
    close(fd);
    return DOSE_OK;
}

// Writes the old system area into free clusters at the end of the old disk;
// the clusters taken in *kept.  False (nothing written) when it does not fit.
static bool savemirror(FatVolume &old, std::vector<uint32_t> &kept, uint32_t &bytes)
{
    uint32_t system = old.DataSector * old.SectorSize;
    std::vector<uint8_t> data(32 + size_t(system));
    if (!fatpread(old, data.data() + 32, system, 0)) return false;
    std::memcpy(data.data(), MirrorMagic, 16);
    uint32_t sum = checksum(data.data() + 32, system);
    for (int i = 0; i < 4; i++) {
        data[16 + i] = uint8_t(system >> (8 * i));
        data[20 + i] = uint8_t(sum >> (8 * i));
    }
    uint32_t cb = fatclusterbytes(old);
    uint32_t need = uint32_t((data.size() + cb - 1) / cb);
    kept.clear();
    for (uint32_t c = old.Clusters + 1; c >= 2 && kept.size() < need; c--)
        if (fatget(old, c) == 0) kept.insert(kept.begin(), c);
    if (kept.size() < need) return false;
    data.resize(size_t(need) * cb, 0);
    for (size_t i = 0; i < kept.size(); i++)
        if (!fatpwrite(old, data.data() + i * cb, cb, fatclusteroffset(old, kept[i]))) return false;
    bytes = uint32_t(32 + system);
    return true;
}

int dosformatimage(int drive, int kb, int flags, const std::string &label, uint32_t serial, bool *mirrored)
{
    if (mirrored) *mirrored = false;
    const KernelDrive *d = imagedrive(drive);
    if (!d) return DOSE_INVALIDDRIVE;
    DiskImageState s;
    int r = dosimagestate(drive, s);
    if (r && !s.Missing) return r;
    if (!s.Writable) return DOSE_WRITEPROTECT;
    const FatGeometry *g = fatgeometryofkb(kb);
    if (!g) return DOSE_BADFORMAT;
    // a new image is made whole (there is nothing to keep), and never over
    // a file that appeared meanwhile
    if (s.Missing) flags |= DOSFORMAT_UNCONDITIONAL;
    int fd = open(d->Host, s.Missing ? O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC : O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return doserrno(errno);
    imgforget(drive);
    bool keep = !(flags & DOSFORMAT_UNCONDITIONAL);
    // the data stay only on a disk of the same size and format
    FatVolume old;
    bool same = keep && s.Formatted && uint64_t(g->Sectors) * 512 == s.Bytes && fatload(old, fd, true) &&
                old.SectorSize == 512 && old.ClusterSectors == g->ClusterSectors &&
                old.FatSectors == g->FatSectors && old.RootEntries == g->RootEntries;
    std::vector<uint32_t> kept;
    uint32_t mirrorbytes = 0;
    bool mirror = same && savemirror(old, kept, mirrorbytes);
    dosfileevent();
    uint32_t now = dospacktime(pcclockms() / 1000);
    bool ok = fatformat(fd, *g, serial, upcase(label), keep, now);
    if (ok && mirror) {
        FatVolume v;
        ok = fatload(v, fd, true);
        for (size_t i = 0; ok && i < kept.size(); i++)
            fatset(v, kept[i], i + 1 < kept.size() ? kept[i + 1] : fateoc(v));
        uint8_t raw[32];
        fatmakeentry(raw, reinterpret_cast<const uint8_t *>(MirrorName), FA_READONLY | FA_HIDDEN | FA_SYSFILE,
                     kept[0], mirrorbytes, now);
        FatEntry made;
        ok = ok && fatflush(v) && fataddentry(v, 0, raw, made) == 0;
        if (mirrored) *mirrored = ok;
    }
    fsync(fd);
    close(fd);
    dosnotewritten(d->Host);
    imgforget(drive);
    return ok ? DOSE_OK : DOSE_DISKFULL;
}

int dosunformatimage(int drive)
{
    const KernelDrive *d = imagedrive(drive);
    if (!d) return DOSE_INVALIDDRIVE;
    DiskImageState s;
    int r = dosimagestate(drive, s);
    if (r) return r;
    if (!s.Formatted || !s.Mirror) return DOSE_FILENOTFOUND;
    if (!s.Writable) return DOSE_WRITEPROTECT;
    int fd = open(d->Host, O_RDWR | O_CLOEXEC);
    if (fd < 0) return doserrno(errno);
    FatVolume v;
    FatEntry e;
    std::vector<uint32_t> chain;
    std::vector<uint8_t> data;
    bool ok = fatload(v, fd, true) && fatfindentry(v, 0, "MIRROR.FIL", e) && fatchain(v, e.Cluster, chain);
    if (ok) {
        uint32_t cb = fatclusterbytes(v);
        data.resize(chain.size() * cb);
        for (size_t i = 0; ok && i < chain.size(); i++)
            ok = fatpread(v, data.data() + i * cb, cb, fatclusteroffset(v, chain[i]));
    }
    uint32_t system = 0, sum = 0;
    if (ok && data.size() >= 32) {
        for (int i = 0; i < 4; i++) {
            system |= uint32_t(data[16 + i]) << (8 * i);
            sum |= uint32_t(data[20 + i]) << (8 * i);
        }
    }
    ok = ok && data.size() >= 32 && std::memcmp(data.data(), MirrorMagic, 16) == 0 &&
         system == v.DataSector * v.SectorSize && data.size() >= 32 + size_t(system) &&
         checksum(data.data() + 32, system) == sum && fatbootsane(data.data() + 32, s.Bytes);
    if (ok) {
        dosfileevent();
        ok = fatpwrite(v, data.data() + 32, system, 0) && fsync(fd) == 0;
    }
    close(fd);
    imgforget(drive);
    dosnotewritten(d->Host);
    return ok ? DOSE_OK : DOSE_BADFORMAT;
}

// All n bytes from the start of the file, read or written; false when the
// file ends early or the disk refuses.
static bool wholeio(int fd, char *buf, size_t n, bool write)
{
    size_t done = 0;
    while (done < n) {
        ssize_t k = write ? pwrite(fd, buf + done, n - done, off_t(done)) : pread(fd, buf + done, n - done, off_t(done));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        done += size_t(k);
    }
    return true;
}

int dosreadimage(int drive, std::string &bytes)
{
    const KernelDrive *d = imagedrive(drive);
    if (!d) return DOSE_INVALIDDRIVE;
    DiskImageState s;
    int r = dosimagestate(drive, s);
    if (r) return r;
    int fd = open(d->Host, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DOSE_NOTREADY;
    bytes.assign(size_t(s.Bytes), 0);
    bool ok = wholeio(fd, &bytes[0], bytes.size(), false);
    close(fd);
    return ok ? DOSE_OK : DOSE_ACCESSDENIED;
}

int doswriteimage(int drive, const std::string &bytes)
{
    const KernelDrive *d = imagedrive(drive);
    if (!d) return DOSE_INVALIDDRIVE;
    DiskImageState s;
    int r = dosimagestate(drive, s);
    // a drive named after an image that is not there yet gets it
    if (r == DOSE_NOTREADY && d->Host[0] && access(d->Host, F_OK) != 0) s.Writable = !d->ReadOnly, r = 0;
    if (r) return r;
    if (!s.Writable) return DOSE_WRITEPROTECT;
    // the new bytes go to a new file renamed over the image, so a kill
    // leaves the old disk or the new one, never a mixture
    std::string temp = std::string(d->Host) + ".vtxcopy";
    dosfileevent();
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return doserrno(errno);
    bool ok = wholeio(fd, const_cast<char *>(bytes.data()), bytes.size(), true) && fsync(fd) == 0;
    struct stat st;
    if (ok && stat(d->Host, &st) == 0) fchmod(fd, st.st_mode & 07777);
    else if (ok) fchmod(fd, 0644);
    ok = close(fd) == 0 && ok;
    dosfileevent();
    if (!ok || rename(temp.c_str(), d->Host) != 0) {
        unlink(temp.c_str());
        return DOSE_DISKFULL;
    }
    imgforget(drive);
    dosnotewritten(d->Host);
    doskernel()->Drives[drive].Changed = doskernel()->Drives[drive].Floppy;
    return DOSE_OK;
}
