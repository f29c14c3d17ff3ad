// FAT12 and FAT16 volumes in a disk image file: the boot sector's
// parameters, the allocation table, directories and the entries in them.
// This is the on-disk half of an image drive; image.cpp gives it the DOS
// services.  Nothing here knows about drives or DOS paths.
//
// Writes are ordered so that a process killed between any two of them
// leaves a volume whose only fault can be lost clusters: data before the
// table, the table before the directory entry that points into it, and
// going the other way on a delete (the entry first, then its clusters).
// Both copies of the table lie side by side and go out in one write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FatVolume {
    int Fd = -1;
    bool Writable = false;
    uint32_t SectorSize = 0, ClusterSectors = 0, Reserved = 0, Fats = 0, RootEntries = 0;
    uint32_t Sectors = 0, FatSectors = 0, SectorsPerTrack = 0, Heads = 0;
    uint8_t Media = 0;
    uint32_t Serial = 0;
    bool HasSerial = false;    // the extended boot record (serial, label, type) is there
    uint32_t RootSector = 0, DataSector = 0;
    uint32_t Clusters = 0;     // data clusters: valid numbers are 2 .. Clusters + 1
    int Bits = 0;              // 12 or 16
    uint32_t NextFree = 2;     // where the next search for a free cluster starts
    std::vector<uint8_t> Fat;  // the first copy of the table
};

// One used entry of a directory.
struct FatEntry {
    char Name[13];      // "NAME.EXT" as DOS shows it ("." and ".." as they are)
    uint8_t Attr;
    uint32_t Cluster;   // first cluster, 0 for an empty file (and ".." of a root child)
    uint32_t Size;
    uint32_t Time;      // packed DOS date << 16 | time
    uint64_t Offset;    // where its 32 bytes lie in the image
    uint32_t Index;     // its place in the directory
    uint32_t LongFirst; // first of the long-name entries just before it (== Index when none)
};

enum { FAT_ATTR_LONGNAME = 0x0F, FAT_ATTR_VOLUME = 0x08, FAT_ATTR_DIR = 0x10 };

// The geometry of a floppy that FORMAT writes.
struct FatGeometry {
    int Kb;                    // 160, 180, 320, 360, 720, 1200, 1440, 2880
    const char *Name;          // "1.44M"
    uint32_t Sectors;
    uint8_t ClusterSectors;
    uint16_t RootEntries;
    uint8_t Media;
    uint16_t FatSectors;
    uint16_t SectorsPerTrack;
    uint8_t Heads;
};
extern const FatGeometry FatGeometries[];
extern const int FatGeometryCount;
// The floppy geometry of an image of this many bytes, or null.
const FatGeometry *fatgeometryofsize(uint64_t bytes);
const FatGeometry *fatgeometryofkb(int kb);

// Reads the boot sector and the table of an open image.  False when the
// image holds no FAT12/FAT16 volume (all zeros, a new file, garbage): what
// "unformatted" means.
bool fatload(FatVolume &v, int fd, bool writable);
// Reads the table again (another program may have written it).
bool fatreload(FatVolume &v);
// Checks a boot sector's parameters alone.
bool fatbootsane(const uint8_t *boot, uint64_t imagebytes);

uint32_t fatget(const FatVolume &v, uint32_t cluster);
void fatset(FatVolume &v, uint32_t cluster, uint32_t value);
bool fatiseoc(const FatVolume &v, uint32_t value);
uint32_t fateoc(const FatVolume &v);
uint32_t fatclusterbytes(const FatVolume &v);
uint64_t fatclusteroffset(const FatVolume &v, uint32_t cluster);
uint32_t fatfreeclusters(const FatVolume &v);
// The clusters of a chain in order; false when it leaves the volume or
// loops (then chain holds what was good).
bool fatchain(const FatVolume &v, uint32_t first, std::vector<uint32_t> &chain);
// Takes n free clusters and links them into one chain ending in EOC, in
// the table in memory only.  False (nothing taken) when there are fewer.
bool fatalloc(FatVolume &v, uint32_t n, std::vector<uint32_t> &chain);
// Marks a chain free in memory.
void fatfreechain(FatVolume &v, uint32_t first);
// Writes every copy of the table in one write.
bool fatflush(FatVolume &v);

// The entries of a directory (first cluster, 0 for the root): the used
// ones, long-name parts left out, the volume label included.
bool fatlistdir(const FatVolume &v, uint32_t dir, std::vector<FatEntry> &out);
// The entry of that 8.3 name (upper case) in a directory.
bool fatfindentry(const FatVolume &v, uint32_t dir, const std::string &name, FatEntry &e);
// The 11 bytes of a name as a directory keeps it ("README  TXT"); false
// for a name DOS refuses.
bool fatpackname(const std::string &name, uint8_t out[11]);
// A new entry in a directory (a subdirectory grows by a cluster when it is
// full).  0, or the DOS result code (the root full: access denied).
int fataddentry(FatVolume &v, uint32_t dir, const uint8_t raw[32], FatEntry &made);
// Rewrites an entry's 32 bytes; the long-name parts before it are marked
// deleted first, since they would no longer match it.
bool fatwriteentry(FatVolume &v, const FatEntry &e, const uint8_t raw[32], uint32_t dir);
// Marks an entry and its long-name parts deleted (not its clusters).
bool fatdropentry(FatVolume &v, const FatEntry &e, uint32_t dir);
// The 32 bytes of an entry as they are on the disk.
bool fatreadentry(const FatVolume &v, const FatEntry &e, uint8_t raw[32]);
void fatmakeentry(uint8_t raw[32], const uint8_t name[11], uint8_t attr, uint32_t cluster, uint32_t size,
                  uint32_t time);

// Reads or writes bytes of the image; false on a short transfer.
bool fatpread(const FatVolume &v, void *buf, size_t n, uint64_t off);
bool fatpwrite(FatVolume &v, const void *buf, size_t n, uint64_t off);

// The label of the root's volume entry (or of the boot sector when the
// root has none); empty when none.
std::string fatlabel(const FatVolume &v);
// Sets (or, empty, removes) the label in the root and the boot sector.
int fatsetlabel(FatVolume &v, const std::string &label, uint32_t time);

// A new, empty volume of a floppy geometry written over the image: boot
// sector (with a boot program that says the disk is no system disk),
// tables, empty root.  quick keeps the data area as it is; otherwise the
// whole image is written.
bool fatformat(int fd, const FatGeometry &g, uint32_t serial, const std::string &label, bool quick,
               uint32_t time);
