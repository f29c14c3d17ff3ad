// A file's date and time as DOS keeps them (int 21h function 57h): the
// packed date and time of its last change, read from and written to the
// host's modification time.
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "dos.h"
#include "kernel.h"

int dosgetftime(const char *path, uint32_t *packed)
{
    *packed = 0;
    DosPath p;
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (!e.Exists || e.Name.empty()) return DOSE_FILENOTFOUND;
    struct stat st;
    if (stat(hostjoin(e.Dir, e.Name).c_str(), &st) != 0) return doserrno(errno);
    *packed = dospacktime(st.st_mtim.tv_sec);
    return DOSE_OK;
}

// The host's local time of a packed value, or -1 when a field is out of
// range (month 13, February 30, second 60): DOS would store nonsense, the
// host cannot.
static int64_t unpacktime(uint32_t packed)
{
    unsigned date = packed >> 16, time = packed & 0xFFFF;
    struct tm tm = {};
    tm.tm_year = int(date >> 9) + 80;
    tm.tm_mon = int((date >> 5) & 15) - 1;
    tm.tm_mday = int(date & 31);
    tm.tm_hour = int(time >> 11);
    tm.tm_min = int((time >> 5) & 63);
    tm.tm_sec = int(time & 31) * 2;
    tm.tm_isdst = -1;
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 58)
        return -1;
    struct tm check = tm;
    time_t t = mktime(&check);
    if (t == (time_t)-1 || check.tm_mday != tm.tm_mday || check.tm_mon != tm.tm_mon) return -1;
    return t;
}

int dossetftime(const char *path, uint32_t packed)
{
    DosPath p;
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (!e.Exists || e.Name.empty() || e.IsDir) return DOSE_FILENOTFOUND;
    if ((r = doswritable(p.Drive))) return r;
    int64_t t = unpacktime(packed);
    if (t < 0) return DOSE_ACCESSDENIED;
    std::string host = hostjoin(e.Dir, e.Name);
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;   // the access time is not DOS's
    times[1].tv_sec = (time_t)t;
    times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) return doserrno(errno);
    dosnotewritten(host);
    return DOSE_OK;
}
