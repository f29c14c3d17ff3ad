// DOS word splitting of a command tail, as COMMAND.COM and the Z: programs
// do it and as the run time gives parameters: any bytes, no word empty.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos.h"
#include "doscommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string tail(reinterpret_cast<const char *>(data), size);
    for (const std::string &w : splitargs(tail))
        if (w.empty()) std::abort();
    for (const std::string &w : dossplittail(tail))
        if (w.empty()) std::abort();
    std::string full;
    dosfullpath(tail.c_str(), full);
    return 0;
}
