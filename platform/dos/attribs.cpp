// Hidden, system and archive attributes on the host.  A Linux folder has no
// place for them, so they are kept where Linux file servers keep DOS
// attributes: the extended attribute user.DOSATTRIB, a text such as "0x22"
// (hidden and archive).  Read-only stays the owner's write bit and is never
// taken from the text.  An entry without the text has the attributes the
// host implies: archive for every plain file, hidden for a name starting
// with a dot.
#include <cerrno>
#include <cstdio>
#include <cstring>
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

int dosreadattrib(int dirfd, const char *dir, const char *name, const struct stat &st)
{
    char buf[32];
    ssize_t n = entryxattr(dirfd, dir, name, AttribName, buf, sizeof buf);
    if (n <= 0) return -1;
    int v = dosparseattrib(buf, size_t(n));
    if (v < 0) return -1;
    v &= KEPT_BITS;
    if (!(v & FA_ARCHIVE) && S_ISREG(st.st_mode)) {
        char stamp[48];
        ssize_t m = entryxattr(dirfd, dir, name, StampName, stamp, sizeof stamp - 1);
        if (m > 0 && std::string(stamp, size_t(m)) != stampof(st)) v |= FA_ARCHIVE;
    }
    return v;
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
