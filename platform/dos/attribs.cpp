// Hidden, system and archive attributes on the host.  A Linux folder has no
// place for them, so they are kept where Linux file servers keep DOS
// attributes: the extended attribute user.DOSATTRIB, a text such as "0x22"
// (hidden and archive).  Read-only stays the owner's write bit and is never
// taken from the text.  An entry without the text has the attributes the
// host implies: archive for every plain file, hidden for a name starting
// with a dot.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "kernel.h"

static const char AttribName[] = "user.DOSATTRIB";

// The bits the text carries for us; a directory's text also holds its
// directory bit, as the servers write it.
enum { KEPT_BITS = FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE };

// "0x22", with or without a terminating NUL; -1 when it is no such text.
int dosparseattrib(const char *text, size_t n)
{
    while (n > 0 && text[n - 1] == 0) n--;
    if (n < 3 || n > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return -1;
    int v = 0;
    for (size_t i = 2; i < n; i++) {
        char c = text[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        v = (v << 4 | d) & 0xFFFF;
    }
    return v;
}

// An entry's extended attribute, looked up relative to the open folder of a
// search when there is one: getxattrat (Linux 6.13) names it in one step,
// where the folder's /proc/self/fd link costs a walk through /proc (a third
// of drawing a window's list from the host); older kernels take that link,
// and without /proc the whole path.  Follows a link, as getxattr does.
#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif

struct XattrArgs {   // the kernel's struct xattr_args
    uint64_t Value;
    uint32_t Size;
    uint32_t Flags;
};

static ssize_t entryxattr(int dirfd, const char *dir, const char *name, const char *attr, char *buf, size_t size)
{
    static bool noat;   // the kernel has no getxattrat
    if (dirfd >= 0 && !noat) {
        XattrArgs args = {uint64_t(uintptr_t(buf)), uint32_t(size), 0};
        long n = syscall(SYS_getxattrat, dirfd, name, 0, attr, &args, sizeof args);
        if (n >= 0 || (errno != ENOSYS && errno != EPERM)) return ssize_t(n);
        noat = errno == ENOSYS;   // EPERM: a sandbox that refuses calls it does not know
    }
    if (dirfd >= 0) {
        std::string path = "/proc/self/fd/" + std::to_string(dirfd) + "/" + name;
        ssize_t n = getxattr(path.c_str(), attr, buf, size);
        if (n >= 0 || errno != ENOENT) return n;
    }
    return getxattr(hostjoin(dir, name).c_str(), attr, buf, size);
}

// The modification time a file had when its archive bit was cleared, kept
// beside the text: a host program that writes the file changes the time,
// and the bit comes back as DOS would have set it.  A text without the
// stamp (written by a peer) is taken as it stands.
static const char StampName[] = "user.VTXARCHIVE";

static std::string stampof(const struct stat &st)
{
    return std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// ---- the answers kept in the kernel ----
//
// Nearly every entry has no text, yet asking is half the host's time for a
// window's list.  Setting or removing an extended attribute, like writing
// the file (which the stamp depends on), always moves the inode's change
// time, so an answer kept for an inode with the same change time is still
// the answer.  It is kept only once that time lies ATTRIB_SETTLE seconds in
// the past: a change made later cannot get the same time, even on a file
// system whose clock ticks coarsely (two seconds is the coarsest host, as
// for the folder cache).  The table is in the machine's shared block, so it
// outlives the shell between two commands.
enum { ATTRIB_SETTLE = 2 };

static int64_t ctimeof(const struct stat &st)
{
    return int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

static AttribSlot &attribslot(const struct stat &st)
{
    uint64_t h = (uint64_t(st.st_dev) * 0x9E3779B97F4A7C15ull ^ uint64_t(st.st_ino)) * 0xBF58476D1CE4E5B9ull;
    return doskernel()->Attribs[h >> 52 & (ATTRIB_SLOTS - 1)];
}

template <typename T> static std::atomic_ref<T> word(T &v) { return std::atomic_ref<T>(v); }

static bool keptanswer(const struct stat &st, int &kept)
{
    AttribSlot &s = attribslot(st);
    uint32_t seq = word(s.Seq).load(std::memory_order_acquire);
    if (seq & 1) return false;
    int32_t k = word(s.Kept).load(std::memory_order_relaxed);
    bool same = word(s.Dev).load(std::memory_order_relaxed) == uint64_t(st.st_dev) &&
                word(s.Ino).load(std::memory_order_relaxed) == uint64_t(st.st_ino) &&
                word(s.Ctime).load(std::memory_order_relaxed) == ctimeof(st);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (!same || k == 0 || word(s.Seq).load(std::memory_order_relaxed) != seq) return false;
    kept = k - 2;
    return true;
}

static void keepanswer(const struct stat &st, int kept)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (st.st_ctim.tv_sec + ATTRIB_SETTLE > now.tv_sec) return;
    AttribSlot &s = attribslot(st);
    uint32_t seq = word(s.Seq).load(std::memory_order_relaxed);
    // another writer has the slot: its answer will do
    if ((seq & 1) || !word(s.Seq).compare_exchange_strong(seq, seq + 1, std::memory_order_acquire)) return;
    std::atomic_thread_fence(std::memory_order_release);
    word(s.Kept).store(kept + 2, std::memory_order_relaxed);
    word(s.Dev).store(uint64_t(st.st_dev), std::memory_order_relaxed);
    word(s.Ino).store(uint64_t(st.st_ino), std::memory_order_relaxed);
    word(s.Ctime).store(ctimeof(st), std::memory_order_relaxed);
    word(s.Seq).store(seq + 2, std::memory_order_release);
}

// The host's answer; sure is false when the question failed for a reason
// that may pass (no permission, a vanished entry), which is not kept.
static int askhost(int dirfd, const char *dir, const char *name, const struct stat &st, bool &sure)
{
    char buf[32];
    ssize_t n = entryxattr(dirfd, dir, name, AttribName, buf, sizeof buf);
    sure = n > 0 || (n < 0 && (errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP));
    if (n <= 0) return -1;
    int v = dosparseattrib(buf, size_t(n));
    if (v < 0) return -1;
    v &= KEPT_BITS;
    if (!(v & FA_ARCHIVE) && S_ISREG(st.st_mode)) {
        char stamp[48];
        ssize_t m = entryxattr(dirfd, dir, name, StampName, stamp, sizeof stamp - 1);
        if (m < 0 && errno != ENODATA) sure = false;
        if (m > 0 && std::string(stamp, size_t(m)) != stampof(st)) v |= FA_ARCHIVE;
    }
    return v;
}

int dosreadattrib(int dirfd, const char *dir, const char *name, const struct stat &st)
{
    int kept;
    if (keptanswer(st, kept)) return kept;
    bool sure;
    kept = askhost(dirfd, dir, name, st, sure);
    if (sure) keepanswer(st, kept);
    return kept;
}

int doswriteattrib(const std::string &host, int attr, bool isdir, bool impliedhidden)
{
    int bits = attr & KEPT_BITS;
    char old[32];
    ssize_t n = getxattr(host.c_str(), AttribName, old, sizeof old);
    int have = n > 0 ? dosparseattrib(old, size_t(n)) : -1;
    // a cleared archive bit is written again, so its stamp is the file's time now
    if (have >= 0 && (have & KEPT_BITS) == bits && (isdir || (bits & FA_ARCHIVE))) return DOSE_OK;
    // With no text the host's own attributes hold; asking for just those
    // needs no text, so a file system without extended attributes still
    // takes every change it can show.
    int implied = (isdir ? 0 : FA_ARCHIVE) | (impliedhidden ? FA_HIDDEN : 0);
    if (have < 0 && bits == implied) return DOSE_OK;
    if (impliedhidden && !(bits & FA_HIDDEN)) return DOSE_DOTHIDDEN;
    char text[16];
    int len = std::snprintf(text, sizeof text, "0x%x", bits | (isdir ? FA_DIRECTORY : 0));
    auto put = [&]() {
        if (setxattr(host.c_str(), AttribName, text, size_t(len), 0) != 0) return -1;
        struct stat st;
        if (isdir || stat(host.c_str(), &st) != 0) return 0;
        if (bits & FA_ARCHIVE) removexattr(host.c_str(), StampName);
        else {
            std::string stamp = stampof(st);
            setxattr(host.c_str(), StampName, stamp.data(), stamp.size(), 0);
        }
        return 0;
    };
    if (put() == 0) return DOSE_OK;
    if (errno == EACCES) {
        // the text of a read-only file is guarded by its write bit: the
        // owner lifts it for the moment, as DOS lets ATTRIB change any file
        struct stat st;
        if (stat(host.c_str(), &st) == 0 && st.st_uid == geteuid() && !(st.st_mode & S_IWUSR) &&
            chmod(host.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0) {
            int ok = put();
            int err = errno;
            chmod(host.c_str(), st.st_mode & 07777);
            if (ok == 0) return DOSE_OK;
            errno = err;
        }
    }
    if (errno == ENOTSUP || errno == EOPNOTSUPP || errno == EPERM) return DOSE_NOATTRIBS;
    return doserrno(errno);
}

void dosmarkarchive(int fd)
{
    char old[32];
    ssize_t n = fgetxattr(fd, AttribName, old, sizeof old);
    if (n <= 0) return;   // no text: a plain file has the archive bit already
    int have = dosparseattrib(old, size_t(n));
    if (have < 0 || (have & FA_ARCHIVE)) return;
    char text[16];
    int len = std::snprintf(text, sizeof text, "0x%x", have | FA_ARCHIVE);
    fsetxattr(fd, AttribName, text, size_t(len), 0);
}

void doscopyattrib(const std::string &from, const std::string &to)
{
    char text[32];
    ssize_t n = getxattr(from.c_str(), AttribName, text, sizeof text);
    if (n <= 0) return;
    int have = dosparseattrib(text, size_t(n));
    if (have < 0) return;
    int len = std::snprintf(text, sizeof text, "0x%x", have | FA_ARCHIVE);
    setxattr(to.c_str(), AttribName, text, size_t(len), 0);
}
