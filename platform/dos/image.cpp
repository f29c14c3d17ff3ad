// Image drives: the DOS services over a FAT12/FAT16 disk image (fat.cpp),
// answering as the folder versions do.  The image is opened once per
// process and drive; its table is read again at the start of every call,
// since COMMAND.COM, the shell and the programs of Z: take turns on it.
//
// A file opened for writing keeps its bytes in memory and goes to the disk
// when it is closed (or committed): its data into new clusters, the table,
// then its directory entry, then the old clusters freed.  Until then the
// old file stays whole, and a kill at any point leaves at worst lost
// clusters.  A new file's entry (empty) is made when it is created, so
// its name is taken at once, as DOS does.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fat.h"
#include "kernel.h"
#include "pc.h"

// ---- the volume of a drive ----

struct ImageDrive {
    // The path, device and inode the descriptor was opened on. openimage compares them with a new
    // stat, so a drive mapped to another file, or an image replaced under the same name, is opened
    // afresh.
    std::string Host;
    int Fd = -1;
    // How Fd was opened, which can be more than the image allows now: imgstate joins it with a new
    // look at the permissions.
    bool OpenWritable = false;
    uint64_t Dev = 0, Ino = 0;
    FatVolume V;
};
static ImageDrive Images[26];

// The range is tested first, so a drive of -1 or 26 answers false without touching the table.
bool dosisimage(int drive)
{
    return drive >= 0 && drive < 26 && doskernel()->Drives[drive].Image;
}

bool imagepath(const char *path, DosPath &p)
{
    return dosparsepath(path, p) == DOSE_OK && dosisimage(p.Drive);
}

// The extension decides alone, before the file is opened, so a path ending in .img counts even
// when nothing is there yet. Other names must open and show a plausible boot sector.
bool doslooksimage(const std::string &path)
{
    std::string ext = path.size() > 4 ? lowcase(path.substr(path.size() - 4)) : "";
    if (ext == ".img" || ext == ".ima") return true;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    uint8_t boot[512];
    struct stat st;
    // A file shorter than 512 bytes fails the length test, so fatbootsane does not see a partly
    // filled buffer.
    bool ok = fstat(fd, &st) == 0 && pread(fd, boot, sizeof boot, 0) == ssize_t(sizeof boot) &&
              fatbootsane(boot, uint64_t(st.st_size));
    close(fd);
    return ok;
}

// The descriptor must be closed before the reset: ImageDrive keeps it as a plain number, and
// assigning over it would leak it.
void imgforget(int drive)
{
    if (drive < 0 || drive >= 26) return;
    ImageDrive &d = Images[drive];
    if (d.Fd >= 0) close(d.Fd);
    d = ImageDrive{};
}

// The image may be written: not ",ro" and its write bit set (for root too).
static bool imagewritable(const KernelDrive &k, const struct stat &st)
{
    return !k.ReadOnly && !dosreadonlymode(st.st_mode, st.st_uid, st.st_gid);
}

// Opens (or keeps) the drive's image file; 0, 1 when there is none.
static int openimage(int drive, struct stat &st)
{
    const KernelDrive &k = doskernel()->Drives[drive];
    ImageDrive &d = Images[drive];
    // The path is looked up at each call, not just at the first. When the image has gone, the old
    // descriptor is dropped too, so the drive does not go on answering from a removed file.
    if (!k.Host[0] || stat(k.Host, &st) != 0 || !S_ISREG(st.st_mode)) {
        imgforget(drive);
        return 1;
    }
    bool writable = imagewritable(k, st);
    // The descriptor is kept for the same file unless it is read-only and the image may now be
    // written. The opposite case, opened for writing but now protected, needs no new open, since
    // imgstate passes the present permission to fatload.
    if (d.Fd >= 0 && d.Host == k.Host && d.Dev == st.st_dev && d.Ino == st.st_ino &&
        (d.OpenWritable || !writable))
        return 0;
    imgforget(drive);
    int fd = writable ? open(k.Host, O_RDWR | O_CLOEXEC) : -1;
    // Also reached when the read/write open failed; the drive then still works for reading.
    if (fd < 0) {
        writable = false;
        fd = open(k.Host, O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) return 1;
    d.Fd = fd;
    d.Host = k.Host;
    d.Dev = st.st_dev;
    d.Ino = st.st_ino;
    d.OpenWritable = writable;
    return 0;
}

// 0 when the volume is loaded, 1 when no image file can be opened, 2 when the file is there but
// fatload does not accept it.
int imgstate(int drive)
{
    struct stat st;
    if (openimage(drive, st)) return 1;
    ImageDrive &d = Images[drive];
    return fatload(d.V, d.Fd, d.OpenWritable && imagewritable(doskernel()->Drives[drive], st)) ? 0 : 2;
}

int imgready(int drive)
{
    return imgstate(drive) == 0 ? DOSE_OK : DOSE_NOTREADY;
}

// The volume of a drive with its table fresh; null with *err set.
static FatVolume *volume(int drive, int *err, bool write = false)
{
    // The pointer returned is to the drive's one shared FatVolume. A later call for the same drive
    // loads the table again into that object, so changes to the table must be flushed before then.
    if (drive < 0 || drive >= 26 || !doskernel()->Drives[drive].Mapped) {
        *err = DOSE_INVALIDDRIVE;
        return nullptr;
    }
    if (doskernel()->Drives[drive].Unformatted || imgstate(drive) != 0) {
        *err = DOSE_NOTREADY;
        return nullptr;
    }
    FatVolume *v = &Images[drive].V;
    if (write && !v->Writable) {
        *err = DOSE_WRITEPROTECT;
        return nullptr;
    }
    *err = DOSE_OK;
    return v;
}

// volume sets err to DOSE_OK on success, so its error code is the whole answer and the pointer is
// not needed.
int imgwritable(int drive)
{
    int err;
    volume(drive, &err, true);
    return err;
}

// What is reported is the host path of the whole image, not the DOS file inside it.
static void notewritten(int drive)
{
    dosnotewritten(doskernel()->Drives[drive].Host);
}

static uint32_t nowpacked() { return dospacktime(pcclockms() / 1000); }

// ---- paths ----

// A path's place in the image: the directory holding it and its entry.
struct ImgPlace {
    uint32_t Dir = 0;          // first cluster of the directory holding the entry (0: root)
    bool Root = false;         // the path is the root itself
    bool Exists = false;
    FatEntry E{};
    std::string Name;          // the last part as DOS stores it (empty when DOS refuses it)
};

// Cluster 0 stands for the root, both in the FAT functions' directory argument and in the ".."
// entry of a directory just below the root.
static uint32_t dirof(const FatEntry &e) { return e.Cluster; }

// Only a missing or non-directory parent is an error here. For \A\B\C.TXT the loop looks up A and
// B; if C.TXT is missing the result is still DOSE_OK, with Exists false and Dir and Name set,
// which is what the creating calls need.
static int place(const FatVolume &v, const DosPath &p, ImgPlace &out)
{
    out = ImgPlace{};
    if (p.Parts.empty()) {
        out.Root = out.Exists = true;
        out.E.Attr = FA_DIRECTORY;
        return DOSE_OK;
    }
    uint32_t dir = 0;
    for (size_t i = 0; i + 1 < p.Parts.size(); i++) {
        FatEntry e;
        if (!fatfindentry(v, dir, dosnormalname(p.Parts[i]), e) || !(e.Attr & FA_DIRECTORY))
            return DOSE_PATHNOTFOUND;
        dir = dirof(e);
    }
    out.Dir = dir;
    out.Name = dosnormalname(p.Parts.back());
    if (!out.Name.empty() && fatfindentry(v, dir, out.Name, out.E)) out.Exists = true;
    // ".." of a child of the root names the root
    if (out.Exists && (out.E.Attr & FA_DIRECTORY) && out.E.Cluster == 0) out.Root = true;
    return DOSE_OK;
}

// The volume of p's drive, read, and where p lies on it.
static int openplace(const DosPath &p, FatVolume *&v, ImgPlace &pl)
{
    int err;
    v = volume(p.Drive, &err);
    return v ? place(*v, p, pl) : err;
}

// Only the last part is tested, and imgopen and imgcreate ask before looking at the volume, so a
// device opens even from a directory that does not exist or a drive that is not ready.
static bool isdevice(const DosPath &p, int *dev = nullptr)
{
    return !p.Parts.empty() && dosdevicename(p.Parts.back(), dev);
}

// ---- searching ----

enum { IMGSEARCH_SLOTS = 32, IMGSEARCH_BIT = 1 << 30 };

// One search in progress. imgfindfirst collects the full list of matches, and imgfindnext only
// walks it, so files created or deleted meanwhile do not disturb the search.
struct ImgSearch {
    bool Used = false;
    int Serial = 0;
    // The SearchClock value at the last use; the lowest one gives up its slot when no slot is
    // free.
    uint64_t Stamp = 0;
    std::vector<SearchRec> Found;
    size_t Pos = 0;
};
static ImgSearch Searches[IMGSEARCH_SLOTS];
static int SearchSerial;
static uint64_t SearchClock;

// The sign test is needed because -1, the handle for no search, has bit 30 set as well.
bool imgsearchhandle(int handle) { return handle >= 0 && (handle & IMGSEARCH_BIT); }

// The low five bits are the slot and the bits above them the serial: 98 below the marker bit is
// slot 2, serial 3. A handle whose slot has since gone to another search fails the serial test and
// gives null.
static ImgSearch *searchof(int handle)
{
    if (!imgsearchhandle(handle)) return nullptr;
    ImgSearch &s = Searches[handle & 31];
    return s.Used && s.Serial == ((handle & ~IMGSEARCH_BIT) >> 5) ? &s : nullptr;
}

static void fillfound(SearchRec &r, const char *name, uint8_t attr, uint32_t time, uint32_t size, uint64_t dev,
                      uint64_t ino)
{
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.Name, sizeof r.Name, "%s", name);
    r.Attr = attr;
    r.Time = time;
    // The record's size is signed, so an entry of 3,000,000,000 bytes is reported as 2,147,483,647
    // and not as a negative number.
    r.Size = size > INT32_MAX ? INT32_MAX : int32_t(size);
    r.Handle = -1;
    r.Dev = dev;
    r.Ino = ino;
}

// Directory identities of an image never meet those of host folders.
static uint64_t imagedev(int drive) { return ~Images[drive].Dev; }
// The shift leaves 17 low bits for the cluster, more than a FAT16 cluster number needs. Image
// inode 5 with cluster 3 gives 655363, and the root has cluster 0.
static uint64_t imageino(int drive, uint32_t cluster) { return Images[drive].Ino << 17 | cluster; }

// Hidden, system and directory entries are left out unless their bit is asked for; read-only and
// archive do not matter. An attr of 0 finds a read-only file but not a hidden one.
static bool wanted(int attr, uint8_t entry)
{
    return (entry & (FA_HIDDEN | FA_SYSFILE | FA_DIRECTORY) & ~attr) == 0;
}

// The label gets a dot after eight characters so that it can be matched and shown as a file name:
// MYDISKLABEL becomes MYDISKLA.BEL.
static std::string labelname(const std::string &label)
{
    return label.size() <= 8 ? label : label.substr(0, 8) + "." + label.substr(8);
}

int imgfindfirst(const DosPath &dir, const std::string &given, int attr, SearchRec &r)
{
    std::memset(&r, 0, sizeof r);
    r.Handle = -1;
    int err;
    FatVolume *v = volume(dir.Drive, &err);
    if (!v) return err;
    ImgPlace pl;
    if ((err = place(*v, dir, pl))) return err;
    if (!pl.Exists || !(pl.E.Attr & FA_DIRECTORY)) return DOSE_PATHNOTFOUND;
    std::string pattern = upcase(given);
    if (pattern.empty()) return DOSE_PATHNOTFOUND;
    int dev;
    // A plain device name is found in an existing directory without reading its entries. The
    // answer takes no slot, so its handle stays -1.
    if (!std::strpbrk(pattern.c_str(), "*?") && dosdevicename(pattern, &dev)) {
        fillfound(r, pattern.substr(0, pattern.find('.')).c_str(), 0, nowpacked(), 0, 0, 0);
        return DOSE_OK;
    }
    // Entries hold names in their DOS form, so a long plain name is brought to that form before
    // matching. Patterns with wildcards are left as they are.
    if (!std::strpbrk(pattern.c_str(), "*?") && !dosfits83(pattern)) pattern = dosnormalname(pattern);
    if (pattern.empty()) return DOSE_FILENOTFOUND;
    uint32_t cluster = pl.Root ? 0 : pl.E.Cluster;
    std::vector<FatEntry> all;
    if (!fatlistdir(*v, cluster, all)) return DOSE_PATHNOTFOUND;

    std::vector<SearchRec> found;
    bool dirsonly = (attr & FA_DIRSONLY) && (attr & FA_DIRECTORY);
    for (const FatEntry &e : all) {
        SearchRec f;
        bool label = (e.Attr & FAT_ATTR_VOLUME) && !(e.Attr & FA_DIRECTORY);
        if (label) {
            // The label is listed only for a search of the root that asks for it.
            if (!(attr & FA_VOLUMEID) || cluster != 0) continue;
            std::string name = labelname(fatlabel(*v));
            if (!doswildmatch(pattern.c_str(), name.c_str())) continue;
            fillfound(f, name.c_str(), FA_VOLUMEID, e.Time, 0, 0, 0);
            // Put in front, so the label is the first answer even when its entry lies behind those
            // of files.
            found.insert(found.begin(), f);
            continue;
        }
        // With the volume bit alone, the caller wants just the label.
        if (attr == FA_VOLUMEID) continue;
        uint8_t a = e.Attr & 0x37;
        if (!wanted(attr, a) || (dirsonly && !(a & FA_DIRECTORY))) continue;
        if (!doswildmatch(pattern.c_str(), e.Name)) continue;
        uint32_t id = (a & FA_DIRECTORY) ? e.Cluster : 0x1FFFF;
        // A directory is known by its first cluster, a file by the place of its entry, because
        // empty files have no cluster to tell them apart. imgentryid must give the same values.
        fillfound(f, e.Name, a, e.Time, (a & FA_DIRECTORY) ? 0 : e.Size, imagedev(dir.Drive),
                  (a & FA_DIRECTORY) ? imageino(dir.Drive, id) : e.Offset);
        found.push_back(f);
    }
    // A plain name that matches nothing is a missing file; a pattern or a label search has simply
    // run out of matches.
    if (found.empty()) return attr == FA_VOLUMEID || std::strpbrk(pattern.c_str(), "*?") ? DOSE_NOMOREFILES
                                                                                          : DOSE_FILENOTFOUND;
    // Takes the first unused slot, or else the one used longest ago, whose owner then gets
    // DOSE_NOMOREFILES from its next call.
    int slot = 0;
    for (int i = 0; i < IMGSEARCH_SLOTS; i++) {
        if (!Searches[i].Used) {
            slot = i;
            break;
        }
        if (Searches[i].Stamp < Searches[slot].Stamp) slot = i;
    }
    ImgSearch &s = Searches[slot];
    // 23 bits of serial moved up by five end below the marker bit, so the two cannot mix in the
    // handle.
    SearchSerial = (SearchSerial + 1) & 0x7FFFFF;
    s.Used = true;
    s.Serial = SearchSerial;
    s.Stamp = ++SearchClock;
    s.Found = std::move(found);
    s.Pos = 1;
    r = s.Found[0];
    // With a single match there is nothing to continue, so the slot is given back at once;
    // imgfindnext on -1 reports the end.
    r.Handle = s.Found.size() > 1 ? IMGSEARCH_BIT | s.Serial << 5 | slot : -1;
    if (r.Handle < 0) s = ImgSearch{};
    return DOSE_OK;
}

int imgfindnext(SearchRec &r)
{
    ImgSearch *s = searchof(r.Handle);
    if (!s) return DOSE_NOMOREFILES;
    s->Stamp = ++SearchClock;
    if (s->Pos >= s->Found.size()) {
        *s = ImgSearch{};
        r.Handle = -1;
        return DOSE_NOMOREFILES;
    }
    // The stored records carry -1 as their handle, so the caller's must be saved before the record
    // is overwritten.
    int handle = r.Handle;
    r = s->Found[s->Pos++];
    r.Handle = handle;
    return DOSE_OK;
}

// A handle already closed, or one whose slot was taken over, finds no search, and the call just
// sets it to -1.
void imgfindclose(SearchRec &r)
{
    if (ImgSearch *s = searchof(r.Handle)) *s = ImgSearch{};
    r.Handle = -1;
}

// ---- files ----

enum { IMGFILE_SLOTS = 64 };

// An open file. A reader fetches clusters from the disk through Chain and Size as it goes; a
// writer works only on Data, whose length is the file's size. DosFile.Image holds the slot number
// plus one, so 0 means no image file.
struct ImgFile {
    bool Used = false;
    int Drive = 0;
    bool Writer = false;
    bool Dirty = false;
    bool Made = false;          // its entry was made by this handle's create
    uint32_t Dir = 0;
    FatEntry E{};
    std::vector<uint32_t> Chain;   // a reader's clusters
    uint32_t Size = 0;
    std::vector<uint8_t> Data;     // a writer's bytes
    // Counted once at opening, as the limit for imgrawwrite. The file's old clusters are not in
    // it, since flushfile needs new ones while the old are still in use.
    uint32_t Free = 0;             // clusters a writer may take
    uint32_t Raw = 0;              // the position of raw transfers
    uint32_t Time = 0;             // the time to give it at the close; 0: now
};
static ImgFile Files[IMGFILE_SLOTS];

static ImgFile *fileof(DosFile &f)
{
    return f.Image > 0 && f.Image <= IMGFILE_SLOTS && Files[f.Image - 1].Used ? &Files[f.Image - 1] : nullptr;
}

static int takefile(DosFile &f, ImgFile **out)
{
    for (int i = 0; i < IMGFILE_SLOTS; i++)
        if (!Files[i].Used) {
            Files[i] = ImgFile{};
            Files[i].Used = true;
            f.Image = i + 1;
            f.Fd = -1;
            *out = &Files[i];
            return DOSE_OK;
        }
    return DOSE_TOOMANYOPEN;
}

// Reads or writes len bytes of a file's chain from pos, one cluster's
// piece at a time; each write is a file event (where a kill test stops).
static bool chainio(FatVolume &v, const std::vector<uint32_t> &chain, uint32_t pos, uint8_t *buf, uint32_t len,
                    bool write)
{
    // With clusters of 2048 bytes, 2000 bytes from position 3000 go as 1096 from offset 952 of the
    // second cluster, then 904 from the start of the third. A length of 0 succeeds even with an
    // empty chain, as flushing an empty file needs.
    uint32_t cb = fatclusterbytes(v);
    while (len > 0) {
        size_t k = pos / cb;
        // The chain ends before the request does. Pieces before this point have already been
        // transferred.
        if (k >= chain.size()) return false;
        uint32_t in = pos % cb, n = cb - in < len ? cb - in : len;
        uint64_t at = fatclusteroffset(v, chain[k]) + in;
        if (write) dosfileevent();
        if (!(write ? fatpwrite(v, buf, n, at) : fatpread(v, buf, n, at))) return false;
        buf += n;
        pos += n;
        len -= n;
    }
    return true;
}

static bool readchain(FatVolume &v, const std::vector<uint32_t> &chain, uint32_t pos, uint8_t *out, uint32_t len)
{
    return chainio(v, chain, pos, out, len, false);
}

// Fills a slot for an entry the caller has already checked. A reader only notes its chain, while a
// writer reads the whole file into memory now, because flushfile writes the whole file out again.
static int openplace(DosFile &f, int drive, FatVolume &v, const ImgPlace &pl, int mode, bool truncate)
{
    ImgFile *h;
    int r = takefile(f, &h);
    if (r) return r;
    h->Drive = drive;
    h->Writer = mode != OPEN_READ;
    h->Dir = pl.Dir;
    h->E = pl.E;
    h->Size = truncate ? 0 : pl.E.Size;
    if (!fatchain(v, pl.E.Cluster, h->Chain) ||
        uint64_t(h->Chain.size()) * fatclusterbytes(v) < pl.E.Size) {
        // a broken chain is read as far as it goes
        uint64_t have = uint64_t(h->Chain.size()) * fatclusterbytes(v);
        // An entry claiming 5000 bytes with only two clusters of 2048 is opened as 4096 bytes
        // long.
        if (!truncate && h->Size > have) h->Size = uint32_t(have);
    }
    if (h->Writer) {
        h->Free = fatfreeclusters(v);
        if (!truncate) {
            h->Data.resize(h->Size);
            if (h->Size && !readchain(v, h->Chain, 0, h->Data.data(), h->Size)) {
                *h = ImgFile{};
                f.Image = 0;
                return DOSE_ACCESSDENIED;
            }
        }
        // A truncated file needs writing even if no byte follows, or closing it would leave the
        // old contents. A file opened without truncation is not rewritten unless something was
        // written to it.
        h->Dirty = truncate;
    }
    f.Mode = mode;
    f.ReadOnly = mode == OPEN_READ;
    return DOSE_OK;
}

int imgopen(DosFile &f, const DosPath &p, int mode)
{
    int dev;
    if (isdevice(p, &dev)) return dosopendevice(f, dev, mode);
    int err;
    // Asking for write access here makes a protected disk answer DOSE_WRITEPROTECT before the name
    // is looked up.
    FatVolume *v = volume(p.Drive, &err, mode != OPEN_READ);
    if (!v) return err;
    ImgPlace pl;
    if ((err = place(*v, p, pl))) return err;
    if (!pl.Exists) return DOSE_FILENOTFOUND;
    if (pl.Root || (pl.E.Attr & (FA_DIRECTORY | FA_VOLUMEID))) return DOSE_ACCESSDENIED;
    if (mode != OPEN_READ && (pl.E.Attr & FA_READONLY)) return DOSE_ACCESSDENIED;
    if (mode != OPEN_READ) dosfileevent();
    return openplace(f, p.Drive, *v, pl, mode, false);
}

int imgcreate(DosFile &f, const DosPath &p)
{
    int dev;
    if (isdevice(p, &dev)) return dosopendevice(f, dev, OPEN_READWRITE);
    if (p.Parts.empty()) return DOSE_ACCESSDENIED;
    int err;
    FatVolume *v = volume(p.Drive, &err, true);
    if (!v) return err;
    ImgPlace pl;
    if ((err = place(*v, p, pl))) return err;
    if (pl.Name.empty()) return DOSE_PATHNOTFOUND;
    // An existing file passes this test with its entry and clusters untouched; it is emptied only
    // in memory, and on the disk when flushfile runs.
    if (pl.Exists && (pl.Root || (pl.E.Attr & (FA_DIRECTORY | FA_VOLUMEID | FA_READONLY))))
        return DOSE_ACCESSDENIED;
    bool made = false;
    if (!pl.Exists) {
        uint8_t name[11], raw[32];
        if (!fatpackname(pl.Name, name)) return DOSE_PATHNOTFOUND;
        fatmakeentry(raw, name, FA_ARCHIVE, 0, 0, nowpacked());
        dosfileevent();
        // fataddentry fills pl.E with the new entry, whose place flushfile and imgabandon need
        // later.
        if ((err = fataddentry(*v, pl.Dir, raw, pl.E))) return err;
        pl.Exists = made = true;
        notewritten(p.Drive);
    }
    err = openplace(f, p.Drive, *v, pl, OPEN_READWRITE, true);
    // Set only now, because taking the slot resets its fields.
    if (err == DOSE_OK) fileof(f)->Made = made;
    return err;
}

// A writer's bytes onto the disk: new clusters, the table, the entry, then
// the old clusters freed.
static int flushfile(ImgFile &h)
{
    int err;
    FatVolume *v = volume(h.Drive, &err, true);
    if (!v) return err;
    uint8_t raw[32];
    // The entry is read again because it may have been deleted since the file was opened; a first
    // byte of 0xE5 marks a deleted entry and 0 an unused one.
    if (!fatreadentry(*v, h.E, raw) || raw[0] == 0 || raw[0] == 0xE5) return DOSE_ACCESSDENIED;
    uint32_t cb = fatclusterbytes(*v);
    // Rounds up: 5000 bytes in clusters of 2048 need 3, with 1144 bytes of zeros behind them. An
    // empty file needs none and gets first cluster 0.
    uint32_t need = uint32_t((uint64_t(h.Data.size()) + cb - 1) / cb);
    std::vector<uint32_t> chain;
    if (!fatalloc(*v, need, chain)) return DOSE_DISKFULL;
    // the data, then zeros to the end of its last cluster
    uint32_t size = uint32_t(h.Data.size()), tail = uint32_t(uint64_t(need) * cb - size);
    std::vector<uint8_t> zeros(tail);
    if (!chainio(*v, chain, 0, h.Data.data(), size, true) || !chainio(*v, chain, size, zeros.data(), tail, true))
        return DOSE_DISKFULL;
    dosfileevent();
    if (!fatflush(*v)) return DOSE_DISKFULL;
    // The old chain comes from the entry as it is on the disk now, not from the copy made at
    // opening.
    uint32_t old = uint32_t(raw[26] | raw[27] << 8);
    uint32_t time = h.Time ? h.Time : nowpacked();
    uint32_t first = chain.empty() ? 0 : chain[0];
    raw[11] |= FA_ARCHIVE;
    // The low half of the packed value is the time, at byte 22, and the high half the date, at
    // byte 24. The same date goes into the last-access field at byte 18.
    raw[22] = uint8_t(time), raw[23] = uint8_t(time >> 8), raw[24] = uint8_t(time >> 16), raw[25] = uint8_t(time >> 24);
    raw[18] = raw[24], raw[19] = raw[25];
    raw[26] = uint8_t(first), raw[27] = uint8_t(first >> 8);
    for (int i = 0; i < 4; i++) raw[28 + i] = uint8_t(size >> (8 * i));
    dosfileevent();
    if (!fatpwrite(*v, raw, 32, h.E.Offset)) return DOSE_DISKFULL;
    // Only now does nothing on the disk point to the old chain. Data clusters start at 2, so a
    // file that was empty has nothing to free.
    if (old >= 2 && old != first) {
        fatfreechain(*v, old);
        dosfileevent();
        fatflush(*v);
    }
    h.E.Cluster = first;
    h.E.Size = size;
    h.Dirty = false;
    notewritten(h.Drive);
    return DOSE_OK;
}

// Unlike imgclose, this keeps the slot and its bytes, so writing can go on; the next flush writes
// the whole file again to new clusters.
int imgcommit(DosFile &f)
{
    ImgFile *h = fileof(f);
    if (!h) return DOSE_INVALIDHANDLE;
    return h->Writer && h->Dirty ? flushfile(*h) : DOSE_OK;
}

int imgclose(DosFile &f)
{
    ImgFile *h = fileof(f);
    if (!h) return DOSE_INVALIDHANDLE;
    // The slot is released even when the flush fails, so the caller gets the error once and cannot
    // try the close again.
    int r = h->Writer && h->Dirty ? flushfile(*h) : DOSE_OK;
    *h = ImgFile{};
    f.Image = 0;
    return r;
}

// Gives the handle up without writing its bytes. An entry made by this handle is removed only
// while it has no clusters: once a commit has stored data, the file stays.
void imgabandon(DosFile &f)
{
    ImgFile *h = fileof(f);
    if (!h) return;
    if (h->Made) {   // the name it took goes again
        int err;
        if (FatVolume *v = volume(h->Drive, &err, true)) {
            uint8_t raw[32];
            if (fatreadentry(*v, h->E, raw) && raw[26] == 0 && raw[27] == 0) fatdropentry(*v, h->E, h->Dir);
        }
    }
    *h = ImgFile{};
    f.Image = 0;
}

// Only remembered here. flushfile puts it into the entry, so later writes do not replace it with
// the clock's time.
void imgsettime(DosFile &f, uint32_t packed)
{
    if (ImgFile *h = fileof(f)) h->Time = packed;
}

int imgrawread(DosFile &f, void *buf, uint32_t n, uint32_t *got)
{
    *got = 0;
    ImgFile *h = fileof(f);
    if (!h) return DOSE_INVALIDHANDLE;
    uint32_t size = h->Writer ? uint32_t(h->Data.size()) : h->Size;
    // At or past the end the read succeeds with 0 bytes.
    if (h->Raw >= size) return DOSE_OK;
    uint32_t k = size - h->Raw < n ? size - h->Raw : n;
    if (h->Writer) {
        std::memcpy(buf, h->Data.data() + h->Raw, k);
    } else {
        int err;
        FatVolume *v = volume(h->Drive, &err);
        if (!v) return err;
        if (!readchain(*v, h->Chain, h->Raw, static_cast<uint8_t *>(buf), k)) return DOSE_ACCESSDENIED;
    }
    h->Raw += k;
    *got = k;
    return DOSE_OK;
}

// Changes only the bytes in memory. A write beyond the end fills the gap with zeros, and a write
// of 0 bytes there lengthens the file to that position; it does not shorten one.
int imgrawwrite(DosFile &f, const void *buf, uint32_t n, uint32_t *done)
{
    *done = 0;
    ImgFile *h = fileof(f);
    if (!h) return DOSE_INVALIDHANDLE;
    if (!h->Writer) return DOSE_ACCESSDENIED;
    int err;
    if (!volume(h->Drive, &err, true)) return err;
    uint64_t end = uint64_t(h->Raw) + n;
    uint32_t cb = fatclusterbytes(Images[h->Drive].V);
    uint64_t room = uint64_t(h->Free) * cb;
    if (end > h->Data.size() && end > room) {
        // what fits is written, as DOS does, and the rest is a full disk
        if (room > h->Raw) {
            // With room for 4096 bytes, 200 bytes written at 4000 end at 4200: 96 are kept, *done
            // is 96 and the call reports a full disk.
            uint32_t k = uint32_t(room - h->Raw);
            // Only grows: a file already longer than the room keeps its end.
            if (h->Data.size() < room) h->Data.resize(size_t(room));
            std::memcpy(h->Data.data() + h->Raw, buf, k);
            h->Raw += k;
            h->Dirty = true;
            *done = k;
        }
        return DOSE_DISKFULL;
    }
    // Sizes stay within a signed 32-bit number, which also lets the new position fit in Raw.
    if (end > INT32_MAX) return DOSE_DISKFULL;
    if (end > h->Data.size()) h->Data.resize(size_t(end));
    std::memcpy(h->Data.data() + h->Raw, buf, n);
    h->Raw = uint32_t(end);
    h->Dirty = true;
    *done = n;
    return DOSE_OK;
}

// A position past the end is accepted; imgrawread then returns nothing and imgrawwrite fills the
// gap.
int imgrawseek(DosFile &f, uint32_t pos)
{
    ImgFile *h = fileof(f);
    if (!h) return DOSE_INVALIDHANDLE;
    h->Raw = pos;
    return DOSE_OK;
}

uint32_t imgfilesize(DosFile &f)
{
    ImgFile *h = fileof(f);
    if (!h) return 0;
    return h->Writer ? uint32_t(h->Data.size()) : h->Size;
}

// ---- names and directories ----

int imgdelete(const DosPath &p)
{
    if (isdevice(p) || p.Parts.empty()) return DOSE_ACCESSDENIED;
    FatVolume *v;
    ImgPlace pl;
    int err = openplace(p, v, pl);
    if (err) return err;
    if (!pl.Exists) return DOSE_FILENOTFOUND;
    // Write access is asked for only after the lookup, so a missing file is reported as missing
    // even on a protected disk.
    if (!(v = volume(p.Drive, &err, true))) return err;
    if (pl.E.Attr & (FA_DIRECTORY | FA_VOLUMEID | FA_READONLY)) return DOSE_ACCESSDENIED;
    dosfileevent();
    // The entry goes before its clusters. A stop in between leaves lost clusters, whereas the
    // other order could leave a name pointing at clusters given to another file.
    if (!fatdropentry(*v, pl.E, pl.Dir)) return DOSE_ACCESSDENIED;
    fatfreechain(*v, pl.E.Cluster);
    dosfileevent();
    fatflush(*v);
    notewritten(p.Drive);
    return DOSE_OK;
}

// Works on directory entries alone; no file data is copied. Depending on the target, the entry is
// merged into an existing one, renamed in place, or moved to another directory.
int imgrename(const DosPath &from, const DosPath &to, bool replace)
{
    if (to.Drive != from.Drive) return DOSE_NOTSAMEDEVICE;
    if (isdevice(from) || isdevice(to) || from.Parts.empty() || to.Parts.empty()) return DOSE_ACCESSDENIED;
    int err;
    FatVolume *v = volume(from.Drive, &err);
    if (!v) return err;
    ImgPlace pf, pt;
    if ((err = place(*v, from, pf))) return err;
    if (!pf.Exists) return DOSE_FILENOTFOUND;
    if ((err = place(*v, to, pt))) return err;
    if (!(v = volume(from.Drive, &err, true))) return err;
    if (pf.E.Attr & FA_VOLUMEID) return DOSE_ACCESSDENIED;
    uint8_t name[11], raw[32];
    if (pt.Name.empty() || !fatpackname(pt.Name, name) || !fatreadentry(*v, pf.E, raw)) return DOSE_ACCESSDENIED;
    bool isdir = pf.E.Attr & FA_DIRECTORY;
    if (pt.Exists && pt.E.Offset == pf.E.Offset) return DOSE_OK;   // the same entry
    if (pt.Exists && (!replace || isdir || (pt.E.Attr & (FA_DIRECTORY | FA_READONLY | FA_VOLUMEID))))
        return DOSE_ACCESSDENIED;
    // A directory's ".." entry holds its parent's cluster, which a move would make wrong.
    if (isdir && pt.Dir != pf.Dir) return DOSE_ACCESSDENIED;   // DOS renames a directory only in place
    std::memcpy(raw, name, 11);
    dosfileevent();
    if (pt.Exists) {
        // the replaced file's entry takes the moved one's clusters; the
        // moved entry goes first, so a kill leaves lost clusters at worst
        uint8_t target[32];
        if (!fatreadentry(*v, pt.E, target) || !fatdropentry(*v, pf.E, pf.Dir)) return DOSE_ACCESSDENIED;
        uint32_t old = uint32_t(target[26] | target[27] << 8);
        // The target keeps its 11 name bytes and takes the other 21 from the moved entry:
        // attributes, times, first cluster and size.
        std::memcpy(target + 11, raw + 11, 21);
        if (!fatwriteentry(*v, pt.E, target, pt.Dir)) return DOSE_ACCESSDENIED;
        fatfreechain(*v, old);
        fatflush(*v);
    } else if (pt.Dir == pf.Dir) {
        if (!fatwriteentry(*v, pf.E, raw, pf.Dir)) return DOSE_ACCESSDENIED;
    } else {
        uint8_t old[32];
        // raw already carries the new name, so the entry is read once more to have the old one for
        // putting back.
        fatreadentry(*v, pf.E, old);
        if (!fatdropentry(*v, pf.E, pf.Dir)) return DOSE_ACCESSDENIED;
        FatEntry made;
        if ((err = fataddentry(*v, pt.Dir, raw, made))) {
            fataddentry(*v, pf.Dir, old, made);   // back where it was
            return err;
        }
    }
    notewritten(from.Drive);
    return DOSE_OK;
}

int imgmkdir(const DosPath &p)
{
    if (isdevice(p) || p.Parts.empty()) return DOSE_ACCESSDENIED;
    int err;
    FatVolume *v = volume(p.Drive, &err, true);
    if (!v) return err;
    ImgPlace pl;
    if ((err = place(*v, p, pl))) return err;
    if (pl.Exists) return DOSE_ACCESSDENIED;
    uint8_t name[11];
    if (pl.Name.empty() || !fatpackname(pl.Name, name)) return DOSE_PATHNOTFOUND;
    std::vector<uint32_t> chain;
    if (!fatalloc(*v, 1, chain)) return DOSE_ACCESSDENIED;
    uint32_t time = nowpacked();
    // The zeros matter: a first byte of 0 ends a directory, so leftover bytes in the cluster would
    // be read as entries.
    std::vector<uint8_t> cluster(fatclusterbytes(*v), 0);
    uint8_t dot[11], dotdot[11];
    fatpackname(".", dot);
    fatpackname("..", dotdot);
    fatmakeentry(cluster.data(), dot, FA_DIRECTORY, chain[0], 0, time);
    // A parent that is the root is stored as 0, which place recognises when a path goes through
    // "..".
    fatmakeentry(cluster.data() + 32, dotdot, FA_DIRECTORY, pl.Dir, 0, time);
    dosfileevent();
    // The cluster and the table are on the disk before the parent gets the entry, so a stop in
    // between cannot leave a name for an unprepared directory.
    if (!fatpwrite(*v, cluster.data(), cluster.size(), fatclusteroffset(*v, chain[0])) || !fatflush(*v))
        return DOSE_ACCESSDENIED;
    uint8_t raw[32];
    fatmakeentry(raw, name, FA_DIRECTORY, chain[0], 0, time);
    FatEntry made;
    dosfileevent();
    if ((err = fataddentry(*v, pl.Dir, raw, made))) {
        // No entry names the new cluster, so it is given back.
        fatfreechain(*v, chain[0]);
        fatflush(*v);
        return err == DOSE_DISKFULL ? DOSE_ACCESSDENIED : err;
    }
    notewritten(p.Drive);
    return DOSE_OK;
}

// Each part is brought to its DOS form, because imgchdir stores this text in CurDir and imgrmdir
// compares against it.
static std::string dospathof(const DosPath &p)
{
    std::string s;
    for (auto &part : p.Parts) s += "\\" + dosnormalname(part);
    return s.empty() ? "\\" : s;
}

int imgrmdir(const DosPath &p)
{
    if (p.Parts.empty()) return DOSE_CURRENTDIR;
    FatVolume *v;
    ImgPlace pl;
    int err = openplace(p, v, pl);
    if (err) return err;
    if (!pl.Exists || !(pl.E.Attr & FA_DIRECTORY) || pl.Root) return DOSE_PATHNOTFOUND;
    if (!(v = volume(p.Drive, &err, true))) return err;
    std::string dos = dospathof(p);
    std::string cur = doskernel()->Drives[p.Drive].CurDir;
    // The backslash test keeps whole names apart: with \DATA\OLD current, \DATA cannot be removed,
    // but with \DATABASE current it can.
    if (cur == dos || (cur.size() > dos.size() && cur.compare(0, dos.size(), dos) == 0 && cur[dos.size()] == '\\'))
        return DOSE_CURRENTDIR;
    std::vector<FatEntry> inside;
    if (!fatlistdir(*v, pl.E.Cluster, inside)) return DOSE_ACCESSDENIED;
    // The two dot entries do not count as contents; whatever else fatlistdir returns keeps the
    // directory from being removed.
    for (const FatEntry &e : inside)
        if (std::strcmp(e.Name, ".") && std::strcmp(e.Name, "..")) return DOSE_ACCESSDENIED;
    dosfileevent();
    if (!fatdropentry(*v, pl.E, pl.Dir)) return DOSE_ACCESSDENIED;
    fatfreechain(*v, pl.E.Cluster);
    fatflush(*v);
    notewritten(p.Drive);
    return DOSE_OK;
}

int imgchdir(const DosPath &p)
{
    FatVolume *v;
    ImgPlace pl;
    int err = openplace(p, v, pl);
    if (err) return err;
    if (!pl.Exists || !(pl.E.Attr & FA_DIRECTORY)) return DOSE_PATHNOTFOUND;
    // Root is also set for a path that comes back to the root through "..", so CurDir becomes a
    // plain backslash and not the path as typed.
    std::string dir = pl.Root ? "\\" : dospathof(p);
    // Equal length is refused too, since strcpy adds a terminating zero.
    if (dir.size() >= DOSK_DIRMAX) return DOSE_PATHNOTFOUND;
    std::strcpy(doskernel()->Drives[p.Drive].CurDir, dir.c_str());
    return DOSE_OK;
}

int imggetattr(const DosPath &p, int *attr)
{
    *attr = 0;
    if (isdevice(p)) return DOSE_OK;
    FatVolume *v;
    ImgPlace pl;
    int err = openplace(p, v, pl);
    if (err) return err;
    if (!pl.Exists) return DOSE_FILENOTFOUND;
    *attr = pl.Root ? FA_DIRECTORY : pl.E.Attr & 0x3F;
    return DOSE_OK;
}

// On a FAT disk every attribute is kept: read-only, hidden, system, archive.
int imgsetattr(const DosPath &p, int attr)
{
    if (isdevice(p)) return DOSE_OK;
    FatVolume *v;
    ImgPlace pl;
    int err = openplace(p, v, pl);
    if (err) return err;
    if (!pl.Exists) return DOSE_FILENOTFOUND;
    if (attr & (FA_DIRECTORY | FA_VOLUMEID)) return DOSE_ACCESSDENIED;
    if (!(v = volume(p.Drive, &err, true))) return err;
    if (pl.Root) return DOSE_ACCESSDENIED;
    uint8_t raw[32];
    if (!fatreadentry(*v, pl.E, raw)) return DOSE_ACCESSDENIED;
    // The directory and label bits come from the disk and cannot be changed; the other four are
    // replaced as a set, so a bit missing from attr is cleared.
    uint8_t want = uint8_t((raw[11] & (FA_DIRECTORY | FA_VOLUMEID)) |
                           (attr & (FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE)));
    // Nothing changes, so the image is neither written nor reported as written.
    if (want == raw[11]) return DOSE_OK;
    raw[11] = want;
    dosfileevent();
    if (!fatpwrite(*v, raw, 32, pl.E.Offset)) return DOSE_ACCESSDENIED;
    notewritten(p.Drive);
    return DOSE_OK;
}

// Counts in 64 bits, so the product cannot overflow; -1 means that the volume could not be read.
int64_t imgdiskfree(int drive)
{
    int err;
    FatVolume *v = volume(drive, &err);
    return v ? int64_t(fatfreeclusters(*v)) * fatclusterbytes(*v) : -1;
}

int64_t imgdisksize(int drive)
{
    int err;
    FatVolume *v = volume(drive, &err);
    return v ? int64_t(v->Clusters) * fatclusterbytes(*v) : -1;
}

std::string imglabel(int drive)
{
    int err;
    FatVolume *v = volume(drive, &err);
    return v ? fatlabel(*v) : "";
}

// serial is left untouched when the answer is false, either because the volume cannot be read or
// because it has no serial number.
bool imgserial(int drive, uint32_t &serial)
{
    int err;
    FatVolume *v = volume(drive, &err);
    if (!v || !v->HasSerial) return false;
    serial = v->Serial;
    return true;
}

int imgsetlabel(int drive, const std::string &label)
{
    int err;
    FatVolume *v = volume(drive, &err, true);
    if (!v) return err;
    dosfileevent();
    int r = fatsetlabel(*v, upcase(label), nowpacked());
    if (r == 0) notewritten(drive);
    return r;
}

// Gives the same identity as the search records of imgfindfirst, so the two can be compared. A
// root reached through ".." gets cluster 0, like the root itself.
int imgentryid(const DosPath &p, uint64_t *dev, uint64_t *ino)
{
    FatVolume *v;
    ImgPlace pl;
    int err = openplace(p, v, pl);
    if (err) return err;
    if (!pl.Exists) return DOSE_FILENOTFOUND;
    *dev = imagedev(p.Drive);
    bool dir = pl.Root || (pl.E.Attr & FA_DIRECTORY);
    *ino = dir ? imageino(p.Drive, pl.Root ? 0 : pl.E.Cluster) : pl.E.Offset;
    return DOSE_OK;
}
