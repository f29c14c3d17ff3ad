// The tree cache reader on any bytes: a tree it accepts must be one every
// walk trusts (paths, last-sibling lines, the sort) and must write back as
// the same records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "windows/tree.h"

static TreeArray Tree, Again;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint32_t n = (uint32_t)(size / TREE_RECORD);
    if (n > TREE_MAX) n = TREE_MAX;
    if (!unpacktree(data, n, &Tree)) return 0;
    for (int k = 1; k <= (int)n; k++) {
        std::string path = treepath(&Tree, k);
        if (path.empty() || path.size() > 13 * 64 * 1024) abort();
        lastsibling(&Tree, (int)n, k, treeat(&Tree, k).Depth);
    }
    std::vector<uint8_t> bytes;
    packtree(&Tree, (int)n, bytes);
    if (!unpacktree(bytes.data(), n, &Again) || memcmp(&Tree, &Again, n * TREE_RECORD) != 0) abort();
    sortentries(&Tree, (int)n);
    if (!treevalid(&Tree, (int)n)) abort();
    return 0;
}
