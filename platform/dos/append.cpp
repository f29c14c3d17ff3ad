// APPEND's search path for data files: directories where a file opened for
// reading by a bare name (no drive, no backslash) is looked for when the
// current directory lacks it, as DOS's APPEND does for every program.  The
// list lives in the kernel, so it holds for every program of this boot.
#include <cstring>

#include "kernel.h"

std::string dosgetappend()
{
    const char *list = doskernel()->AppendPath;
    return std::string(list, strnlen(list, sizeof doskernel()->AppendPath));
}

bool dossetappend(const std::string &list)
{
    DosKernelState *k = doskernel();
    if (list.size() >= sizeof k->AppendPath) return false;
    std::memset(k->AppendPath, 0, sizeof k->AppendPath);
    std::memcpy(k->AppendPath, list.data(), list.size());
    return true;
}

int dosopenappended(DosFile &f, const char *name)
{
    if (!*name || std::strpbrk(name, ":\\")) return DOSE_FILENOTFOUND;
    std::string list = dosgetappend();
    size_t p = 0;
    while (p < list.size()) {
        size_t semi = list.find(';', p);
        std::string dir = list.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
        p = semi == std::string::npos ? list.size() : semi + 1;
        if (dir.empty()) continue;
        std::string path = dir + (dir.back() == '\\' ? "" : "\\") + name;
        if (dosopen(f, path.c_str(), OPEN_READ) == DOSE_OK) return DOSE_OK;
    }
    return DOSE_FILENOTFOUND;
}
