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

int dosreadattrib(int dirfd, const char *dir, const char *name)
{
    char buf[32];
    ssize_t n;
    // a search holds its folder open: the entry is reached through it, not
    // by walking the whole path again
    if (dirfd >= 0) {
        char path[64 + 4096];
        if (std::snprintf(path, sizeof path, "/proc/self/fd/%d/%s", dirfd, name) >= int(sizeof path)) return -1;
        n = getxattr(path, AttribName, buf, sizeof buf);
        if (n < 0 && errno == ENOENT) n = getxattr(hostjoin(dir, name).c_str(), AttribName, buf, sizeof buf);
    } else {
        n = getxattr(hostjoin(dir, name).c_str(), AttribName, buf, sizeof buf);
    }
    if (n <= 0) return -1;
    int v = dosparseattrib(buf, size_t(n));
    return v < 0 ? -1 : (v & KEPT_BITS);
}

int doswriteattrib(const std::string &host, int attr, bool isdir, bool impliedhidden)
{
    int bits = attr & KEPT_BITS;
    char old[32];
    ssize_t n = getxattr(host.c_str(), AttribName, old, sizeof old);
    int have = n > 0 ? dosparseattrib(old, size_t(n)) : -1;
    if (have >= 0 && (have & KEPT_BITS) == bits) return DOSE_OK;
    // With no text the host's own attributes hold; asking for just those
    // needs no text, so a file system without extended attributes still
    // takes every change it can show.
    int implied = (isdir ? 0 : FA_ARCHIVE) | (impliedhidden ? FA_HIDDEN : 0);
    if (have < 0 && bits == implied) return DOSE_OK;
    if (impliedhidden && !(bits & FA_HIDDEN)) return DOSE_DOTHIDDEN;
    char text[16];
    int len = std::snprintf(text, sizeof text, "0x%x", bits | (isdir ? FA_DIRECTORY : 0));
    if (setxattr(host.c_str(), AttribName, text, size_t(len), 0) == 0) return DOSE_OK;
    if (errno == EACCES) {
        // the text of a read-only file is guarded by its write bit: the
        // owner lifts it for the moment, as DOS lets ATTRIB change any file
        struct stat st;
        if (stat(host.c_str(), &st) == 0 && st.st_uid == geteuid() && !(st.st_mode & S_IWUSR) &&
            chmod(host.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0) {
            int ok = setxattr(host.c_str(), AttribName, text, size_t(len), 0);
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
