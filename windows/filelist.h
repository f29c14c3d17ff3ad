// File lists of the two slots: reading a directory, file types, sorting.
#pragma once

#include <cstdint>
#include <string>

enum {
    FILE_MAX = 2700,      // entries a FileArray holds
    FILE_BLOCK = 64800,   // bytes of one FileArray (FILE_MAX x 24)
    FILE_RECORD = 24,
};

// One directory entry as the list keeps it: 24 bytes, packed.
struct __attribute__((packed)) FileEntry {
    uint8_t Name[13];    // Name[0] the length, then the 8.3 name with its dot
    uint8_t Attr;        // DOS attribute byte
    int32_t Size;        // bytes
    uint32_t Time;       // packed DOS date (high word) and time (low word)
    uint8_t Tagged;      // 0 or 1
    uint8_t SeqNumber;   // sequential tag, 0 none
};
static_assert(sizeof(FileEntry) == FILE_RECORD, "FileEntry is a 24-byte record");

struct FileArray {
    FileEntry Entry[FILE_MAX];
};
static_assert(sizeof(FileArray) == FILE_BLOCK, "FileArray is one 64800-byte block");

// Entry k (1-based) of a list, and the slot's list from its file record.
inline FileEntry &fileatk(FileArray *a, int k) { return a->Entry[k - 1]; }
FileArray *slotfiles(int slot);

// Read the slot's directory: subdirectories first (whatever the filespec),
// then the files that match.  Resets the totals, the tags and Top.
void readfiles(int slot);
// Sort by SortType under the "Sorting..." box.
void sortfiles(int slot);
// The first count entries of a in the order of the exchange sort by
// filebefore (equal entries included), in O(n log n).
void sortentries(FileArray *a, int count);
// True when entry a stands before entry b in the current SortType.
bool filebefore(const FileEntry &a, const FileEntry &b);
// Extension COM, EXE or BAT.
bool isprogram(const FileEntry &e);
// The extension after the last dot, empty when there is none.
std::string fileext(const std::string &name);

// Sums of sizes stay at the largest 32-bit value instead of wrapping.
int32_t addbytes(int32_t total, int32_t size);
// TagCount and TagBytes of the slot's file record counted afresh from the list.
void counttags(int slot);

// True when the last reading of the slot's directory stopped at FILE_MAX.
extern bool FilesIncomplete[3];
