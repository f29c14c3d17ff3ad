// What programs of this machine wrote since the cache was last written back,
// so that SMARTDRV /C writes out exactly that and never waits for the rest
// of the host: sync() would make every command of the shell wait for
// whatever another program of the host has not written yet.
//
// The list lies in the DOS kernel's area of the shared block, so it is the
// same for every program of the machine: files opened for writing, entries
// renamed to, and the folders whose entries changed (a created, deleted or
// renamed name is only safe once its folder is).  Programs of the machine
// run one at a time, so a slot taken with an atomic count is enough.  A
// name too long for a slot, or more names than there are slots, mark the
// list overflowed; the flush then writes back the file systems of the
// mapped drives instead (syncfs), which still leaves the rest of the host
// alone.  Without a machine each program has a private list, so a flush
// does the same.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kernel.h"
#include "pc.h"

static WrittenList &written() { return doskernel()->Written; }

void dosnotewritten(const std::string &host)
{
    WrittenList &w = written();
    if (host.empty()) return;
    if (host.size() >= WRITTEN_PATHMAX) {
        __atomic_store_n(&w.Overflow, 1u, __ATOMIC_RELEASE);
        return;
    }
    uint32_t n = __atomic_load_n(&w.Count, __ATOMIC_ACQUIRE);
    if (n > WRITTEN_MAX) n = WRITTEN_MAX;
    for (uint32_t i = 0; i < n; i++)
        if (__atomic_load_n(&w.Ready[i], __ATOMIC_ACQUIRE) && host == w.Paths[i]) return;
    uint32_t slot = __atomic_fetch_add(&w.Count, 1u, __ATOMIC_ACQ_REL);
    if (slot >= WRITTEN_MAX) {
        __atomic_store_n(&w.Overflow, 1u, __ATOMIC_RELEASE);
        return;
    }
    std::memcpy(w.Paths[slot], host.c_str(), host.size() + 1);
    __atomic_store_n(&w.Ready[slot], 1, __ATOMIC_RELEASE);
}

// fsync of one recorded name; one that is gone since (deleted, renamed
// away) has nothing left to write.
static bool syncpath(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR || errno == EACCES;
    bool ok = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;   // a pipe, a read-only disk
    close(fd);
    return ok;
}

// The fallback: each file system that holds a mapped drive, once.
static bool syncdrives()
{
    bool ok = true;
    std::vector<dev_t> done;
    DosKernelState *k = doskernel();
    for (const KernelDrive &d : k->Drives) {
        if (!d.Mapped || !d.Host[0] || d.ReadOnly) continue;
        int fd = open(d.Host, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        bool seen = fstat(fd, &st) != 0;
        for (dev_t v : done) seen = seen || v == st.st_dev;
        if (!seen) {
            done.push_back(st.st_dev);
            if (syncfs(fd) != 0) ok = false;
        }
        close(fd);
    }
    return ok;
}

const char DosFlushFault[] = "Write fault writing the disk cache back";

int dosflushwritten()
{
    WrittenList &w = written();
    bool ok = true;
    for (;;) {
        uint32_t count = __atomic_load_n(&w.Count, __ATOMIC_ACQUIRE);
        uint32_t n = count > WRITTEN_MAX ? WRITTEN_MAX : count;
        for (uint32_t i = 0; i < n; i++)
            if (__atomic_load_n(&w.Ready[i], __ATOMIC_ACQUIRE) && !syncpath(w.Paths[i])) ok = false;
        uint32_t overflow = __atomic_exchange_n(&w.Overflow, 0u, __ATOMIC_ACQ_REL);
        if ((overflow || count > WRITTEN_MAX || pcstandalone()) && !syncdrives()) ok = false;
        for (uint32_t i = 0; i < n; i++) __atomic_store_n(&w.Ready[i], 0, __ATOMIC_RELEASE);
        // a name noted meanwhile is written back on the next round
        if (__atomic_compare_exchange_n(&w.Count, &count, 0u, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            break;
    }
    return ok ? DOSE_OK : DOSE_DISKFULL;
}

int doswrittencount()
{
    uint32_t n = __atomic_load_n(&written().Count, __ATOMIC_ACQUIRE);
    return static_cast<int>(n > WRITTEN_MAX ? WRITTEN_MAX : n);
}
