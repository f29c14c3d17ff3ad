// LHA archives (.LZH) written by this machine: level-0 headers, the form
// every LHA reader takes, with the members stored (-lh0-) or compressed
// (-lh5-: sliding dictionary of 8 KB, blocks coded with Huffman trees).
// Reading, testing and extracting are left to the host's lhasa; this side
// only needs to find the members of an archive it adds to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file to put into an archive.
struct LzhMember {
    std::string Name;       // as stored: "DOCS\README.TXT" (backslashes)
    std::string HostPath;   // where its bytes are read from
    uint32_t DosTime;       // packed DOS date (high word) and time (low word)
    uint8_t Attr;           // DOS attribute byte
};

// One member found in an existing archive: its header and data bytes lie
// at Offset, Length long, and are copied as they are.
struct LzhEntry {
    std::string Name;       // with backslashes
    uint64_t Offset, Length;
};

// CRC-16 (polynomial 0xA001, reflected, start 0) over bytes, continuing crc.
uint16_t lzhcrc(uint16_t crc, const uint8_t *bytes, size_t n);

// The level-0 header of a member: method "-lh0-" or "-lh5-", sizes, crc of
// the original bytes.  Empty when the name does not fit a level-0 header.
std::vector<uint8_t> lzhheader(const LzhMember &m, const char *method, uint32_t packed, uint32_t size,
                               uint16_t crc);

// Compresses bytes by the -lh5- method; the output is what follows the header.
std::vector<uint8_t> lh5compress(const uint8_t *bytes, size_t n);

// The members of the archive in the host file at path (an appended
// self-extracting stub before them is skipped); false with a reason when it
// is no archive or is cut short.
bool lzhentries(const std::string &hostpath, std::vector<LzhEntry> &entries, uint64_t &start,
                std::string &why);

// Writes the archive to descriptor fd: first the members of old (copied from
// the archive at oldpath) whose names are not among members, then members,
// each compressed when that makes it smaller, then the end mark.  Reports
// each member added through added (may be null).  False with a reason.
bool lzhwrite(int fd, const std::string &oldpath, const std::vector<LzhEntry> &old,
              const std::vector<LzhMember> &members, void (*added)(const LzhMember &, const char *method),
              std::string &why);
