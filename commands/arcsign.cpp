// Archive signatures.  Only the marks every archiver of the kind writes
// are looked at: a damaged archive still counts as one, and its archiver
// says what is wrong with it.
#include "commands/arcsign.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "dos.h"

enum { HEADAREA = 65536, ZIPTAIL = 65535 + 22 };

static uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }

// The bytes of f from pos, at most n.
static bool readat(DosFile &f, uint64_t pos, size_t n, std::vector<uint8_t> &buf)
{
    buf.resize(n);
    uint32_t got = 0;
    if (dosseek64(f, pos) != DOSE_OK || dosread(f, buf.data(), uint32_t(n), &got) != DOSE_OK) return false;
    buf.resize(got);
    return true;
}

// The end of central directory record: "PK" 5 6 within the last 64 KB
// and 22 bytes (its comment may be up to 65535 bytes long).
static bool zipsign(const std::vector<uint8_t> &tail)
{
    for (size_t i = tail.size() >= 22 ? tail.size() - 22 + 1 : 0; i-- > 0;)
        if (tail[i] == 'P' && tail[i + 1] == 'K' && tail[i + 2] == 5 && tail[i + 3] == 6) return true;
    return false;
}

// A member header: its size, the method "-lh5-" (or "-lz?-") and a
// header level of 0 to 2.
static bool lhasign(const std::vector<uint8_t> &b)
{
    for (size_t i = 0; i + 21 <= b.size(); i++) {
        const uint8_t *p = b.data() + i;
        if (p[2] != '-' || p[3] != 'l' || (p[4] != 'h' && p[4] != 'z') || p[6] != '-' || p[20] > 2) continue;
        // level 2 keeps the header's size in a word, the others in a byte
        if (p[20] == 2 ? get16(p) != 0 : p[0] != 0) return true;
    }
    return false;
}

// The main header: 60h EAh, the basic header's size (up to 2600 bytes)
// and the first part's size inside it.
static bool arjsign(const std::vector<uint8_t> &b)
{
    for (size_t i = 0; i + 5 <= b.size(); i++) {
        const uint8_t *p = b.data() + i;
        if (p[0] != 0x60 || p[1] != 0xEA) continue;
        uint16_t basic = get16(p + 2);
        if (basic >= 30 && basic <= 2600 && p[4] >= 30 && p[4] <= basic) return true;
    }
    return false;
}

ArchiveSign archivesign(ArchiveKind kind, const std::string &path)
{
    DosFile f;
    if (dosopen(f, path.c_str(), OPEN_READ) != DOSE_OK) return SIGN_UNREADABLE;
    uint64_t size = 0;
    std::vector<uint8_t> buf;
    bool read = dosfilesize64(f, &size) == DOSE_OK;
    bool found = false;
    if (read && kind == ARC_ZIP) {
        uint64_t from = size > ZIPTAIL ? size - ZIPTAIL : 0;
        read = readat(f, from, size_t(size - from), buf);
        found = read && zipsign(buf);
    } else if (read) {
        read = readat(f, 0, size_t(std::min<uint64_t>(size, HEADAREA + 32)), buf);
        found = read && (kind == ARC_LHA ? lhasign(buf) : arjsign(buf));
    }
    dosclose(f);
    if (!read) return SIGN_UNREADABLE;
    return found ? SIGN_FOUND : SIGN_NONE;
}
