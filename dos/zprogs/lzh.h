// LHA archives (.LZH) written by this machine: level-2 headers (names of
// any length and case, directories apart from the name, Unix time and
// permissions), with the members stored (-lh0-) or compressed (-lh5-:
// sliding dictionary of 8 KB, blocks coded with Huffman trees).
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
    int64_t MTime;          // modification time, seconds since 1970
    uint8_t Attr;           // DOS attribute byte
    uint16_t Mode;          // Unix permission bits
};

// One member found in an existing archive: its header and data bytes lie
// at Offset, Length long, and are copied as they are.
struct LzhEntry {
    std::string Name;       // with backslashes
    uint64_t Offset, Length;
};

// CRC-16 (polynomial 0xA001, reflected, start 0) over bytes, continuing crc.
uint16_t lzhcrc(uint16_t crc, const uint8_t *bytes, size_t n);

// The level-2 header of a member: method "-lh0-" or "-lh5-", sizes, crc of
// the original bytes.  Empty when the name does not fit a header.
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
