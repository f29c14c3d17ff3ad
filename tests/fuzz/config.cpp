// The ventrix.cfg reader on any text: a drive table and settings, or one
// line saying which line is wrong.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "boot.h"
#include "kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static DosKernelState k;
    std::memset(&k, 0, sizeof k);
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    MachineConfig config;
    std::string error;
    if (!dosparseconfig(&k, "/nonexistent-machine", "ventrix.cfg", in, config, error) &&
        error.rfind("ventrix.cfg line ", 0) != 0)
        std::abort();
    return 0;
}
