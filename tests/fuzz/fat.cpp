// The FAT reader on any bytes as a disk image: a volume it accepts must
// keep every walk inside it (chains in the data area, no cluster twice, a
// directory tree that ends) and its figures must agree with each other.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "fat.h"

static int Fd = -1;

static void walk(const FatVolume &v, uint32_t dir, int depth, std::set<uint32_t> &dirs)
{
    if (depth > 16 || !dirs.insert(dir).second) return;
    std::vector<FatEntry> entries;
    if (!fatlistdir(v, dir, entries)) return;
    uint32_t cb = fatclusterbytes(v);
    std::vector<uint8_t> buf(cb);
    for (const FatEntry &e : entries) {
        if (e.Name[12] != 0) abort();   // the name is a terminated string
        std::vector<uint32_t> chain;
        fatchain(v, e.Cluster, chain);
        std::set<uint32_t> seen;
        for (uint32_t c : chain) {
            if (c < 2 || c > v.Clusters + 1 || !seen.insert(c).second) abort();
            fatpread(v, buf.data(), cb, fatclusteroffset(v, c));
        }
        uint8_t raw[32];
        fatreadentry(v, e, raw);
        std::string name = e.Name;
        if ((e.Attr & FAT_ATTR_DIR) && e.Cluster >= 2 && name != "." && name != "..")
            walk(v, e.Cluster, depth + 1, dirs);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4 * 1024 * 1024) return 0;
    if (Fd < 0) Fd = memfd_create("fatfuzz", MFD_CLOEXEC);
    if (Fd < 0 || ftruncate(Fd, 0) != 0 || pwrite(Fd, data, size, 0) != ssize_t(size)) return 0;
    FatVolume v;
    if (!fatload(v, Fd, false)) return 0;
    if (v.Bits != 12 && v.Bits != 16) abort();
    if (v.DataSector > v.Sectors || fatfreeclusters(v) > v.Clusters) abort();
    fatlabel(v);
    std::set<uint32_t> dirs;
    walk(v, 0, 0, dirs);
    return 0;
}
