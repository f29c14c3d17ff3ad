// FAT12/FAT16 on a disk image: the boot sector, the allocation table and
// directories, read and written through pread/pwrite on the image file.
// Every write of the table covers all its copies in one call, so a process
// killed at any point leaves the copies equal.
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <sys/stat.h>

#include "fat.h"

// Reads, changes and creates FAT volumes through one FatVolume, which holds the decoded boot
// parameters and a copy of the table in memory. fatload must fill it first, because every later
// offset is computed from those parameters. Chain calls such as fatalloc and fatfreechain change
// the copy in memory alone, and fatflush puts it on the disk, so a caller decides when the table
// goes out relative to data and entries. Directory calls turn a directory into byte runs, read
// them as 32-byte slots and remember each slot's image offset, so that a single entry can be
// rewritten later. fatformat builds a volume from a row of the table below and then loads it like
// any other when a label is to be set.
const FatGeometry FatGeometries[] = {
    {160, "160K", 320, 1, 64, 0xFE, 1, 8, 1},     {180, "180K", 360, 1, 64, 0xFC, 2, 9, 1},
    {320, "320K", 640, 2, 112, 0xFF, 1, 8, 2},    {360, "360K", 720, 2, 112, 0xFD, 2, 9, 2},
    {720, "720K", 1440, 2, 112, 0xF9, 3, 9, 2},   {1200, "1.2M", 2400, 1, 224, 0xF9, 7, 15, 2},
    {1440, "1.44M", 2880, 1, 224, 0xF0, 9, 18, 2}, {2880, "2.88M", 5760, 2, 240, 0xF0, 9, 36, 2},
};
const int FatGeometryCount = sizeof FatGeometries / sizeof FatGeometries[0];

// Compares whole sizes, so the image must match exactly: 1474560 bytes is 2880 sectors of 512 and
// gives the 1.44M row. The pointer leads into the static table and is never freed.
const FatGeometry *fatgeometryofsize(uint64_t bytes)
{
    for (const FatGeometry &g : FatGeometries)
        if (uint64_t(g.Sectors) * 512 == bytes) return &g;
    return nullptr;
}

const FatGeometry *fatgeometryofkb(int kb)
{
    for (const FatGeometry &g : FatGeometries)
        if (g.Kb == kb) return &g;
    return nullptr;
}

static uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
// The top byte is widened before its shift, since as a plain int a value of 0x80 or more would be
// shifted into the sign bit.
static uint32_t get32(const uint8_t *p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }
static void put16(uint8_t *p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
static void put32(uint8_t *p, uint32_t v) { put16(p, v); put16(p + 2, v >> 16); }

// Loops because pread may deliver less than asked or be interrupted by a signal. Reaching the end
// of the image before n bytes counts as failure, and buf may then be partly filled.
bool fatpread(const FatVolume &v, void *buf, size_t n, uint64_t off)
{
    size_t done = 0;
    while (done < n) {
        ssize_t k = pread(v.Fd, static_cast<char *>(buf) + done, n - done, off_t(off + done));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        done += size_t(k);
    }
    return true;
}

bool fatpwrite(FatVolume &v, const void *buf, size_t n, uint64_t off)
{
    // The write helpers here all come through this call, so a volume loaded read-only is refused
    // at this one place, though its table in memory can still be changed.
    if (!v.Writable) return false;
    size_t done = 0;
    while (done < n) {
        ssize_t k = pwrite(v.Fd, static_cast<const char *>(buf) + done, n - done, off_t(off + done));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        done += size_t(k);
    }
    return true;
}

// Zero is excluded explicitly, because the bit test alone would accept it.
static bool poweroftwo(uint32_t x) { return x && !(x & (x - 1)); }

// The parameters a volume needs, taken from a boot sector; false when they
// cannot describe a FAT12/FAT16 volume inside the image.
static bool parseboot(FatVolume &v, const uint8_t *b, uint64_t imagebytes)
{
    // The fields lie unaligned and low byte first, so they are picked out by offset. They are
    // stored in v before being checked, which means v is partly filled when the result is false.
    v.SectorSize = get16(b + 11);
    v.ClusterSectors = b[13];
    v.Reserved = get16(b + 14);
    v.Fats = b[16];
    v.RootEntries = get16(b + 17);
    // The 16-bit sector count is used when it is not zero; otherwise the 32-bit one at offset 32
    // holds the size.
    v.Sectors = get16(b + 19) ? get16(b + 19) : get32(b + 32);
    v.Media = b[21];
    v.FatSectors = get16(b + 22);
    v.SectorsPerTrack = get16(b + 24);
    v.Heads = get16(b + 26);
    // These checks come before the arithmetic below, which divides by SectorSize and
    // ClusterSectors; both are known to be nonzero from here on.
    if (v.SectorSize < 512 || v.SectorSize > 4096 || !poweroftwo(v.SectorSize)) return false;
    if (!poweroftwo(v.ClusterSectors) || v.Reserved < 1 || v.Fats < 1 || v.Fats > 4) return false;
    if (v.RootEntries == 0 || v.FatSectors == 0 || v.Media < 0xF0) return false;
    // Rounded up to whole sectors: 224 entries take 7168 bytes, which is 14 sectors of 512.
    uint32_t rootsectors = (v.RootEntries * 32 + v.SectorSize - 1) / v.SectorSize;
    v.RootSector = v.Reserved + v.Fats * v.FatSectors;
    v.DataSector = v.RootSector + rootsectors;
    // Without this the unsigned subtraction two steps down would wrap to a huge cluster count.
    if (v.Sectors <= v.DataSector) return false;
    if (uint64_t(v.Sectors) * v.SectorSize > imagebytes) return false;
    // For the 1.44M floppy the root starts at sector 1 + 2 * 9 = 19 and the data at 33, leaving
    // 2847 clusters. A partial cluster at the end is not counted.
    v.Clusters = (v.Sectors - v.DataSector) / v.ClusterSectors;
    if (v.Clusters < 1 || v.Clusters >= 65525) return false;
    // The cluster count alone decides the entry width; the type text in the boot sector is not
    // consulted. With 2847 clusters the width is 12, and the check below compares 36864 bits of
    // table with the 2849 * 12 = 34188 needed.
    v.Bits = v.Clusters < 4085 ? 12 : 16;
    // the table must hold an entry for every cluster
    if (uint64_t(v.FatSectors) * v.SectorSize * 8 < uint64_t(v.Clusters + 2) * uint32_t(v.Bits)) return false;
    v.HasSerial = b[38] == 0x29;
    v.Serial = v.HasSerial ? get32(b + 39) : 0;
    return true;
}

bool fatbootsane(const uint8_t *boot, uint64_t imagebytes)
{
    FatVolume v;
    return parseboot(v, boot, imagebytes);
}

bool fatreload(FatVolume &v)
{
    // Replaces the table in memory with the first copy on the disk, so changes not yet flushed are
    // lost. The error paths of fataddentry use this to undo an allocation. NextFree stays as it
    // was, being only a hint.
    v.Fat.resize(size_t(v.FatSectors) * v.SectorSize);
    return fatpread(v, v.Fat.data(), v.Fat.size(), uint64_t(v.Reserved) * v.SectorSize);
}

bool fatload(FatVolume &v, int fd, bool writable)
{
    // Starts from the defaults so nothing of an earlier volume survives, NextFree included. The
    // descriptor is borrowed: it is not closed here, on failure either.
    v = FatVolume{};
    v.Fd = fd;
    v.Writable = writable;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    uint8_t boot[512];
    if (!fatpread(v, boot, sizeof boot, 0)) return false;
    if (!parseboot(v, boot, uint64_t(st.st_size))) return false;
    return fatreload(v);
}

uint32_t fatget(const FatVolume &v, uint32_t c)
{
    // A 16-bit entry sits at c * 2. A number beyond the table reads as an end-of-chain value, so a
    // walk stops there instead of reading past the buffer.
    if (v.Bits == 16) {
        size_t at = size_t(c) * 2;
        return at + 1 < v.Fat.size() ? get16(&v.Fat[at]) : 0xFFFF;
    }
    // Two 12-bit entries share three bytes, so an entry starts at c * 1.5 rounded down. Cluster 3
    // starts at byte 4 and takes the upper 12 bits of the word there; cluster 2 starts at byte 3
    // and takes the lower 12.
    size_t at = size_t(c) * 3 / 2;
    if (at + 1 >= v.Fat.size()) return 0xFFF;
    uint16_t w = get16(&v.Fat[at]);
    return c & 1 ? w >> 4 : w & 0xFFF;
}

void fatset(FatVolume &v, uint32_t c, uint32_t value)
{
    if (v.Bits == 16) {
        size_t at = size_t(c) * 2;
        if (at + 1 < v.Fat.size()) put16(&v.Fat[at], value);
        return;
    }
    size_t at = size_t(c) * 3 / 2;
    if (at + 1 >= v.Fat.size()) return;
    uint16_t w = get16(&v.Fat[at]);
    // Keeps the four bits that belong to the neighbouring entry. With w = 0xABCD and value 0x123,
    // an odd cluster gives 0x123D and an even one 0xA123.
    w = c & 1 ? uint16_t((w & 0x000F) | (value & 0xFFF) << 4) : uint16_t((w & 0xF000) | (value & 0xFFF));
    put16(&v.Fat[at], w);
}

// Any value in the top range ends a chain, not just the one fateoc writes, since other systems may
// use a different one.
bool fatiseoc(const FatVolume &v, uint32_t value) { return value >= (v.Bits == 16 ? 0xFFF8u : 0xFF8u); }
uint32_t fateoc(const FatVolume &v) { return v.Bits == 16 ? 0xFFFF : 0xFFF; }
uint32_t fatclusterbytes(const FatVolume &v) { return v.ClusterSectors * v.SectorSize; }

uint64_t fatclusteroffset(const FatVolume &v, uint32_t c)
{
    // Numbering starts at 2, so c must be at least 2 or the unsigned subtraction wraps. On the
    // 1.44M floppy cluster 2 lies at 33 * 512 = 16896.
    return (uint64_t(v.DataSector) + uint64_t(c - 2) * v.ClusterSectors) * v.SectorSize;
}

uint32_t fatfreeclusters(const FatVolume &v)
{
    uint32_t n = 0;
    for (uint32_t c = 2; c < v.Clusters + 2; c++)
        if (fatget(v, c) == 0) n++;
    return n;
}

bool fatchain(const FatVolume &v, uint32_t first, std::vector<uint32_t> &chain)
{
    // Follows the table from first until an end mark. A free, reserved or out-of-range value
    // leaves the loop and gives false, except that first == 0, an empty file, is a valid empty
    // chain.
    chain.clear();
    uint32_t c = first;
    while (c >= 2 && c < v.Clusters + 2) {
        // A chain without a loop cannot have more members than there are clusters, so a longer one
        // must revisit some; this bounds both the time and the memory.
        if (chain.size() > v.Clusters) return false;   // a loop
        chain.push_back(c);
        uint32_t next = fatget(v, c);
        if (fatiseoc(v, next)) return true;
        c = next;
    }
    return first == 0;
}

bool fatalloc(FatVolume &v, uint32_t n, std::vector<uint32_t> &chain)
{
    chain.clear();
    if (n == 0) return true;
    // NextFree can be one past the last cluster after an allocation at the end, so it is brought
    // back into range here.
    uint32_t start = v.NextFree < 2 || v.NextFree >= v.Clusters + 2 ? 2 : v.NextFree;
    for (uint32_t k = 0; k < v.Clusters && chain.size() < n; k++) {
        // Goes once round all clusters from the hint. With 10 clusters and start 9 the order is 9,
        // 10, 11, then 2, 3 and so on.
        uint32_t c = 2 + (start - 2 + k) % v.Clusters;
        if (fatget(v, c) == 0) chain.push_back(c);
    }
    if (chain.size() < n) {
        chain.clear();
        return false;
    }
    // Links are set only once all n clusters are found, so a failed search leaves the table
    // untouched. Each cluster points to the next and the last gets the end mark.
    for (size_t i = 0; i < chain.size(); i++) fatset(v, chain[i], i + 1 < chain.size() ? chain[i + 1] : fateoc(v));
    v.NextFree = chain.back() + 1;
    return true;
}

void fatfreechain(FatVolume &v, uint32_t first)
{
    std::vector<uint32_t> chain;
    // The result is ignored on purpose of the loop below: for a broken chain, the clusters reached
    // before the break are still freed. Nothing reaches the disk until fatflush.
    fatchain(v, first, chain);
    for (uint32_t c : chain) fatset(v, c, 0);
}

bool fatflush(FatVolume &v)
{
    // The copies follow each other directly after the reserved sectors, so repeating the table
    // Fats times gives one contiguous block for a single call.
    std::vector<uint8_t> all;
    all.reserve(v.Fat.size() * v.Fats);
    for (uint32_t i = 0; i < v.Fats; i++) all.insert(all.end(), v.Fat.begin(), v.Fat.end());
    return fatpwrite(v, all.data(), all.size(), uint64_t(v.Reserved) * v.SectorSize);
}

// ---- directories ----

// Where the 32-byte slots of a directory lie: one run for the root, one per
// cluster for a subdirectory.
struct DirRun {
    // Position in the image, in bytes. Bytes is a multiple of 32, so no slot straddles two runs.
    uint64_t Offset;
    uint32_t Bytes;
};

static bool dirruns(const FatVolume &v, uint32_t dir, std::vector<DirRun> &runs)
{
    runs.clear();
    // Cluster number 0 stands for the root, which lies in its own fixed area and has no chain in
    // the table.
    if (dir == 0) {
        runs.push_back({uint64_t(v.RootSector) * v.SectorSize, v.RootEntries * 32});
        return true;
    }
    std::vector<uint32_t> chain;
    // On a broken chain the runs of the good part are still filled in, but the result is false and
    // the callers here give up.
    bool ok = fatchain(v, dir, chain);
    for (uint32_t c : chain) runs.push_back({fatclusteroffset(v, c), fatclusterbytes(v)});
    return ok && !chain.empty();
}

static bool readruns(const FatVolume &v, const std::vector<DirRun> &runs, std::vector<uint8_t> &raw,
                     std::vector<uint64_t> &offsets)
{
    // Builds two parallel lists: slot i has its bytes at raw[i * 32] and its place in the image at
    // offsets[i]. The second is needed because the clusters of a subdirectory need not be
    // adjacent.
    raw.clear();
    offsets.clear();
    for (const DirRun &r : runs) {
        size_t at = raw.size();
        raw.resize(at + r.Bytes);
        if (!fatpread(v, raw.data() + at, r.Bytes, r.Offset)) return false;
        for (uint32_t k = 0; k < r.Bytes; k += 32) offsets.push_back(r.Offset + k);
    }
    return true;
}

static void unpackname(const uint8_t *raw, char out[13])
{
    char name[9], ext[4];
    std::memcpy(name, raw, 8);
    std::memcpy(ext, raw + 8, 3);
    // A first byte of 0xE5 would mark the slot deleted, so a name that really starts with it is
    // stored with 0x05; fatpackname does the reverse.
    if (uint8_t(name[0]) == 0x05) name[0] = char(0xE5);
    int n = 8, e = 3;
    while (n > 0 && name[n - 1] == ' ') n--;
    while (e > 0 && ext[e - 1] == ' ') e--;
    name[n] = 0;
    ext[e] = 0;
    // The longest result is 8 + 1 + 3 characters and the terminator, exactly 13 bytes. The dot
    // appears only when there is an extension.
    std::snprintf(out, 13, e ? "%s.%s" : "%s", name, ext);
}

bool fatlistdir(const FatVolume &v, uint32_t dir, std::vector<FatEntry> &out)
{
    out.clear();
    std::vector<DirRun> runs;
    if (!dirruns(v, dir, runs)) return false;
    std::vector<uint8_t> raw;
    std::vector<uint64_t> offsets;
    if (!readruns(v, runs, raw, offsets)) return false;
    uint32_t longfirst = 0;
    bool inlong = false;
    for (uint32_t i = 0; i < offsets.size(); i++) {
        const uint8_t *e = &raw[size_t(i) * 32];
        // A zero first byte means no slot from here on is in use, so whatever follows is not
        // looked at.
        if (e[0] == 0) break;
        if (e[0] == 0xE5) {
            // A deleted slot breaks a run of long-name parts, so parts before it are not credited
            // to the next entry.
            inlong = false;
            continue;
        }
        // Long-name parts carry this combination of attribute bits. It includes the volume bit, so
        // they must be sorted out before anything tests for a label.
        if ((e[11] & 0x3F) == FAT_ATTR_LONGNAME) {
            if (!inlong) longfirst = i;
            inlong = true;
            continue;
        }
        FatEntry f{};
        unpackname(e, f.Name);
        f.Attr = e[11];
        f.Cluster = get16(e + 26);
        f.Size = get32(e + 28);
        f.Time = uint32_t(get16(e + 24)) << 16 | get16(e + 22);
        f.Offset = offsets[i];
        f.Index = i;
        // If slots 4 and 5 hold long-name parts and slot 6 the entry, LongFirst is 4 and Index 6;
        // droplongname later clears the range between them.
        f.LongFirst = inlong ? longfirst : i;
        inlong = false;
        out.push_back(f);
    }
    return true;
}

bool fatfindentry(const FatVolume &v, uint32_t dir, const std::string &name, FatEntry &e)
{
    // Compares exactly, so the name must already be in the form unpackname produces. The volume
    // label is passed over, as it may spell the same as a file.
    std::vector<FatEntry> all;
    if (!fatlistdir(v, dir, all)) return false;
    for (const FatEntry &f : all)
        if (!(f.Attr & FAT_ATTR_VOLUME) && name == f.Name) {
            e = f;
            return true;
        }
    return false;
}

bool fatpackname(const std::string &name, uint8_t out[11])
{
    std::memset(out, ' ', 11);
    if (name == "." || name == "..") {
        std::memcpy(out, name.data(), name.size());
        return true;
    }
    // Splits at the first dot, so a second one ends up in the extension and is refused below. A
    // name ending in a single dot packs the same as one without it.
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
    static const char bad[] = "\"*+,/:;<=>?[\\]| ";
    for (const std::string *part : {&base, &ext})
        for (char c : *part) {
            uint8_t u = uint8_t(c);
            // Lower case is refused rather than converted, so callers must raise it beforehand.
            // The control-character test comes first and also catches a zero byte, which strchr
            // would find as the terminator of the list.
            if (u < 0x20 || std::strchr(bad, c) || (c >= 'a' && c <= 'z')) return false;
        }
    std::memcpy(out, base.data(), base.size());
    std::memcpy(out + 8, ext.data(), ext.size());
    if (out[0] == 0xE5) out[0] = 0x05;
    return true;
}

void fatmakeentry(uint8_t raw[32], const uint8_t name[11], uint8_t attr, uint32_t cluster, uint32_t size,
                  uint32_t time)
{
    // Bytes not set below, such as those between the access date and the write time, stay zero.
    std::memset(raw, 0, 32);
    std::memcpy(raw, name, 11);
    raw[11] = attr;
    // time holds the date in its upper half and the time of day in its lower; on the disk the time
    // comes first, then the date.
    put16(raw + 14, time & 0xFFFF);   // created
    put16(raw + 16, time >> 16);
    put16(raw + 18, time >> 16);      // last access date
    put16(raw + 22, time & 0xFFFF);
    put16(raw + 24, time >> 16);
    put16(raw + 26, cluster);
    put32(raw + 28, size);
}

int fataddentry(FatVolume &v, uint32_t dir, const uint8_t raw[32], FatEntry &made)
{
    std::vector<DirRun> runs;
    if (!dirruns(v, dir, runs)) return 3;   // path not found: the directory is broken
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> offsets;
    if (!readruns(v, runs, bytes, offsets)) return 5;
    // Takes the first slot that is deleted or was never used, so gaps are filled before the
    // directory grows.
    uint32_t slot = UINT32_MAX;
    for (uint32_t i = 0; i < offsets.size(); i++)
        if (bytes[size_t(i) * 32] == 0 || bytes[size_t(i) * 32] == 0xE5) {
            slot = i;
            break;
        }
    uint64_t at;
    if (slot != UINT32_MAX) {
        at = offsets[slot];
    } else {
        if (dir == 0) return 5;   // the root has a fixed size: DOS says access denied
        // a full subdirectory grows by a zeroed cluster linked to its end
        std::vector<uint32_t> chain, grow;
        fatchain(v, dir, chain);
        if (!fatalloc(v, 1, grow)) return 101;
        // The new cluster is zeroed on the disk before it is linked: its old contents would
        // otherwise be read as entries, and the zeros also mark the end of the directory.
        std::vector<uint8_t> zero(fatclusterbytes(v), 0);
        if (!fatpwrite(v, zero.data(), zero.size(), fatclusteroffset(v, grow[0]))) {
            // Rereading the table takes back the cluster fatalloc claimed, along with any other
            // change the caller had not flushed.
            fatreload(v);
            return 101;
        }
        // Turns the old end of the chain into a link. The flush that follows writes the whole
        // table, so a caller's pending changes go out with it.
        fatset(v, chain.back(), grow[0]);
        if (!fatflush(v)) {
            fatreload(v);
            return 101;
        }
        // The first slot of the new cluster comes right after the existing ones, so its index
        // equals their count.
        slot = uint32_t(offsets.size());
        at = fatclusteroffset(v, grow[0]);
    }
    if (!fatpwrite(v, raw, 32, at)) return 101;
    // Filled from the raw bytes, as fatlistdir would report the entry. LongFirst equals Index,
    // because no long-name parts are written here.
    made = FatEntry{};
    unpackname(raw, made.Name);
    made.Attr = raw[11];
    made.Cluster = get16(raw + 26);
    made.Size = get32(raw + 28);
    made.Time = uint32_t(get16(raw + 24)) << 16 | get16(raw + 22);
    made.Offset = at;
    made.Index = made.LongFirst = slot;
    return 0;
}

// Marks the long-name parts before an entry deleted.
static bool droplongname(FatVolume &v, const FatEntry &e, uint32_t dir)
{
    if (e.LongFirst == e.Index) return true;
    // The directory is read again for its slot offsets: the parts may lie in an earlier cluster
    // than the entry, so stepping back from e.Offset by 32 would not find them.
    std::vector<DirRun> runs;
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> offsets;
    if (!dirruns(v, dir, runs) || !readruns(v, runs, bytes, offsets)) return false;
    static const uint8_t gone = 0xE5;
    for (uint32_t i = e.LongFirst; i < e.Index && i < offsets.size(); i++)
        if (!fatpwrite(v, &gone, 1, offsets[i])) return false;
    return true;
}

bool fatreadentry(const FatVolume &v, const FatEntry &e, uint8_t raw[32])
{
    return fatpread(v, raw, 32, e.Offset);
}

bool fatwriteentry(FatVolume &v, const FatEntry &e, const uint8_t raw[32], uint32_t dir)
{
    // Compares with what is on the disk now. A change of size, time or cluster leaves the 11 name
    // bytes equal and so keeps the long name.
    uint8_t old[32];
    if (!fatreadentry(v, e, old)) return false;
    // the long name belongs to the old short name only
    if (std::memcmp(old, raw, 11) != 0 && !droplongname(v, e, dir)) return false;
    return fatpwrite(v, raw, 32, e.Offset);
}

bool fatdropentry(FatVolume &v, const FatEntry &e, uint32_t dir)
{
    // the long-name parts go first: a short entry without them is whole,
    // parts without their entry are not
    if (!droplongname(v, e, dir)) return false;
    // Only the first byte changes. The clusters stay allocated until the caller frees its chain
    // and flushes, so the first cluster must be noted beforehand.
    static const uint8_t gone = 0xE5;
    return fatpwrite(v, &gone, 1, e.Offset);
}

// ---- the label ----

std::string fatlabel(const FatVolume &v)
{
    std::vector<FatEntry> root;
    if (fatlistdir(v, 0, root))
        for (const FatEntry &e : root)
            if ((e.Attr & FAT_ATTR_VOLUME) && !(e.Attr & FAT_ATTR_DIR)) {
                // The raw bytes are read because Name is formatted as a file name: the label
                // BACKUPDISK1 would come back as BACKUPDI.SK1.
                uint8_t raw[32];
                if (!fatreadentry(v, e, raw)) return "";
                std::string s(reinterpret_cast<char *>(raw), 11);
                while (!s.empty() && s.back() == ' ') s.pop_back();
                return s;
            }
    return "";
}

int fatsetlabel(FatVolume &v, const std::string &label, uint32_t time)
{
    std::string l = label.substr(0, 11);
    std::vector<FatEntry> root;
    if (!fatlistdir(v, 0, root)) return 5;
    // Points into root, so that list must stay alive and unchanged until the function returns.
    const FatEntry *old = nullptr;
    for (const FatEntry &e : root)
        if ((e.Attr & FAT_ATTR_VOLUME) && !(e.Attr & FAT_ATTR_DIR)) old = &e;
    uint8_t name[11];
    std::memset(name, ' ', 11);
    std::memcpy(name, l.data(), l.size());
    int r = 0;
    if (l.empty()) {
        if (old && !fatdropentry(v, *old, 0)) return 101;
    } else {
        uint8_t raw[32];
        fatmakeentry(raw, name, FAT_ATTR_VOLUME, 0, 0, time);
        if (old) {
            // An existing label is overwritten in its own slot, so renaming works even when the
            // root is full; a new label needs a free slot.
            if (!fatpwrite(v, raw, 32, old->Offset)) return 101;
        } else {
            FatEntry made;
            if ((r = fataddentry(v, 0, raw, made))) return r;
        }
    }
    // The label field at offset 43 exists only with the extended boot record; without it those
    // bytes may belong to the boot program.
    if (v.HasSerial) {
        uint8_t boot[11];
        std::memcpy(boot, l.empty() ? "NO NAME    " : reinterpret_cast<char *>(name), 11);
        if (!fatpwrite(v, boot, 11, 43)) return 101;
    }
    return 0;
}

// ---- a new volume ----

// The boot program of a disk FORMAT makes: it says this disk starts no
// system and waits for a key, then asks the BIOS to try the next disk.
static const uint8_t BootCode[] = {
    0xFA, 0x31, 0xC0, 0x8E, 0xD8, 0x8E, 0xD0, 0xBC, 0x00, 0x7C, 0xFB,   // cli; ds = ss = 0; sp = 7C00h; sti
    0xBE, 0x5D, 0x7C,                                                   // si = the message
    0xAC, 0x08, 0xC0, 0x74, 0x06, 0xB4, 0x0E, 0xCD, 0x10, 0xEB, 0xF5,   // print it with int 10h
    0x30, 0xE4, 0xCD, 0x16, 0xCD, 0x19,                                 // wait for a key; int 19h
};
// The terminating zero is copied to the disk too, and it is what ends the print loop. The message
// follows the code at 0x3E + 31 = 0x5D, which is the 7C5Dh loaded into si, so changing the code's
// length means changing that address.
static const char BootMessage[] =
    "\r\nThis disk cannot start the machine.\r\nChange the disk and press a key\r\n";

bool fatformat(int fd, const FatGeometry &g, uint32_t serial, const std::string &label, bool quick,
               uint32_t time)
{
    FatVolume v;
    v.Fd = fd;
    v.Writable = true;
    uint64_t bytes = uint64_t(g.Sectors) * 512;
    // the data area is written only by a full format (and whenever the
    // image is too short for the geometry); a quick one keeps it
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    if (uint64_t(st.st_size) < bytes || !quick) {
        // Either fill also spoils the old boot sector: zeros give a sector size of 0 and 0xF6
        // bytes give 0xF6F6, both of which parseboot rejects.
        std::vector<uint8_t> fill(64 * 1024, quick ? 0 : 0xF6);
        for (uint64_t at = 0; at < bytes; at += fill.size()) {
            size_t n = size_t(bytes - at < fill.size() ? bytes - at : fill.size());
            if (!fatpwrite(v, fill.data(), n, at)) return false;
        }
    }
    // Cuts a longer image to the exact size, which fatgeometryofsize needs to recognise it.
    if (uint64_t(st.st_size) > bytes && ftruncate(fd, off_t(bytes)) != 0) return false;
    uint8_t boot[512];
    std::memset(boot, 0, sizeof boot);
    // A short jump over the parameters: it lands at 2 + 0x3C = 0x3E, where the boot program is
    // copied.
    boot[0] = 0xEB;
    boot[1] = 0x3C;
    boot[2] = 0x90;
    std::memcpy(boot + 3, "VENTRIX6", 8);
    put16(boot + 11, 512);
    boot[13] = g.ClusterSectors;
    put16(boot + 14, 1);
    boot[16] = 2;
    put16(boot + 17, g.RootEntries);
    // The largest geometry has 5760 sectors, so the 16-bit count is enough and the 32-bit one
    // stays zero.
    put16(boot + 19, g.Sectors);
    boot[21] = g.Media;
    put16(boot + 22, g.FatSectors);
    put16(boot + 24, g.SectorsPerTrack);
    put16(boot + 26, g.Heads);
    boot[36] = 0x00;
    boot[38] = 0x29;
    put32(boot + 39, serial);
    std::string l = label.empty() ? "NO NAME" : label.substr(0, 11);
    std::memset(boot + 43, ' ', 11);
    std::memcpy(boot + 43, l.data(), l.size());
    std::memcpy(boot + 54, "FAT12   ", 8);
    std::memcpy(boot + 0x3E, BootCode, sizeof BootCode);
    std::memcpy(boot + 0x3E + sizeof BootCode, BootMessage, sizeof BootMessage);
    boot[510] = 0x55;
    boot[511] = 0xAA;
    // the tables and the root first, the boot sector last: a disk killed
    // halfway still reads as unformatted or as its old self, never half
    uint32_t systembytes = (1 + 2u * g.FatSectors) * 512 + g.RootEntries * 32u;
    // Covers both tables and the root but not the boot sector: for 1.44M that is 16896 - 512 =
    // 16384 bytes.
    std::vector<uint8_t> area(systembytes - 512, 0);
    for (int f = 0; f < 2; f++) {
        uint8_t *t = area.data() + size_t(f) * g.FatSectors * 512;
        // Fills the two reserved entries, which no cluster uses. With media 0xF0 they read as
        // 0xFF0 and 0xFFF; all later entries are zero, meaning free.
        t[0] = g.Media;
        t[1] = 0xFF;
        t[2] = 0xFF;
    }
    if (!fatpwrite(v, area.data(), area.size(), 512)) return false;
    if (!fatpwrite(v, boot, sizeof boot, 0)) return false;
    if (!label.empty()) {
        // Until now v held just the descriptor and the write flag; loading gives it the offsets
        // fatsetlabel needs and checks the new boot sector as well.
        if (!fatload(v, fd, true)) return false;
        if (fatsetlabel(v, label, time) != 0) return false;
    }
    // EINVAL is accepted because fsync reports it for a descriptor that does not support syncing.
    return fsync(fd) == 0 || errno == EINVAL;
}
