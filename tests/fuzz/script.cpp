// The machine's script parser on any text: steps or a numbered error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parsescript(text, steps, error) && error.rfind("line ", 0) != 0) std::abort();
    return 0;
}
