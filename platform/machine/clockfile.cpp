// The machine's clock offset, kept in the machine folder across boots.
#include <cstdio>
#include <cstdlib>

#include "machine.h"

static std::string clockpath(const std::string &dir) { return dir + "/clock.txt"; }

int64_t loadclockoffset(const std::string &machinedir)
{
    FILE *f = fopen(clockpath(machinedir).c_str(), "r");
    if (!f) return 0;
    long long v = 0;
    if (fscanf(f, "%lld", &v) != 1) v = 0;
    fclose(f);
    return v;
}

// Written to a new file and renamed, so a crash never leaves half a number.
void saveclockoffset(const std::string &machinedir, int64_t offset)
{
    std::string path = clockpath(machinedir), tmp = path + ".new";
    FILE *f = fopen(tmp.c_str(), "w");
    if (!f) return;
    fprintf(f, "%lld\n", (long long)offset);
    if (fclose(f) == 0) rename(tmp.c_str(), path.c_str());
    else remove(tmp.c_str());
}
