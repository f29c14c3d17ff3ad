// 8.3 alias assignment over any set of host names, with and without a
// folder's memory, and the memory's table file read back from any bytes.
// Every alias given must fit 8.3, be no device, and be unique.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    AliasMemory mem;
    dosdecodealiases(bytes, mem);   // any bytes: a table or a refusal, never a crash
    std::vector<AliasEntry> entries;
    std::set<std::string> names;
    size_t start = 0;
    while (start < bytes.size() && entries.size() < 300) {   // names split at '/' and NUL, as a folder's are
        size_t end = bytes.find_first_of(std::string("/\0", 2), start);
        if (end == std::string::npos) end = bytes.size();
        std::string name = bytes.substr(start, std::min<size_t>(end - start, 255));
        start = end + 1;
        if (name.empty() || name == "." || name == ".." || !names.insert(name).second) continue;
        AliasEntry e{};
        e.Long = name;
        entries.push_back(e);
    }
    for (int round = 0; round < 2; round++) {
        dosassignaliases(entries, round ? &mem : nullptr);
        std::set<std::string> shorts;
        for (const AliasEntry &e : entries) {
            if (!e.Short[0]) continue;
            if (!dosfits83(e.Short) || dosdevicename(e.Short, nullptr) || !shorts.insert(e.Short).second)
                std::abort();
        }
    }
    std::string encoded = dosencodealiases(mem);
    AliasMemory back;
    if (!dosdecodealiases(encoded, back) || back.ByLong.size() != mem.ByLong.size()) std::abort();
    return 0;
}
