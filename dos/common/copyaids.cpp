// What every copy does after the bytes: the target keeps the source's
// modification time, as DOS keeps the date, and /V reads both back.
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "dos.h"
#include "doscommon.h"

void copytime(const std::string &from, const std::string &to)
{
    std::string hf, ht;
    struct stat st;
    if (doshostpath(from.c_str(), hf) != DOSE_OK || doshostpath(to.c_str(), ht) != DOSE_OK) return;
    if (stat(hf.c_str(), &st) != 0) return;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, ht.c_str(), times, 0);
}

bool samefiles(const std::string &a, const std::string &b)
{
    DosFile fa, fb;
    if (dosopen(fa, a.c_str(), OPEN_READ) != DOSE_OK) return false;
    if (dosopen(fb, b.c_str(), OPEN_READ) != DOSE_OK) {
        dosclose(fa);
        return false;
    }
    static char ba[32768], bb[32768];
    bool same = true;
    for (;;) {
        uint32_t ga = 0, gb = 0;
        dosread(fa, ba, sizeof ba, &ga);
        dosread(fb, bb, sizeof bb, &gb);
        if (ga != gb || std::memcmp(ba, bb, ga) != 0) {
            same = false;
            break;
        }
        if (ga == 0) break;
    }
    dosclose(fa);
    dosclose(fb);
    return same;
}
