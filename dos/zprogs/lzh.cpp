// LHA archives: level-2 member headers, the members found in an existing
// archive (any level), and the writing of a whole archive.
//
// A level-2 header: its whole size (2 bytes), method "-lh?-" (5), packed
// size (4), original size (4), Unix time (4), 20h (1), level 2 (1), CRC-16
// of the original bytes (2), system 'U' (1), then extended headers, each
// announced by the size word before it (type, data, the next one's size):
// 00h the CRC-16 of the whole header, 01h the name, 02h the directory
// (parts ended by FFh), 40h the DOS attribute, 50h the Unix permissions; a
// size of 0 ends them.  The data follows; a zero byte where the next header
// would begin ends the archive.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lzh.h"

uint16_t lzhcrc(uint16_t crc, const uint8_t *bytes, size_t n)
{
    static uint16_t table[256];
    if (!table[1]) {
        for (int i = 0; i < 256; i++) {
            uint16_t c = uint16_t(i);
            for (int k = 0; k < 8; k++) c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
            table[i] = c;
        }
    }
    for (size_t i = 0; i < n; i++) crc = uint16_t((crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

static void put32(std::vector<uint8_t> &h, uint32_t v)
{
    for (int i = 0; i < 4; i++) h.push_back(uint8_t(v >> (8 * i)));
}

static void put16(std::vector<uint8_t> &h, uint16_t v)
{
    h.push_back(uint8_t(v));
    h.push_back(uint8_t(v >> 8));
}

// One extended header: its size word comes before it (in the previous one).
static void extheader(std::vector<uint8_t> &h, uint8_t type, const std::string &data)
{
    put16(h, uint16_t(data.size() + 3));
    h.push_back(type);
    h.insert(h.end(), data.begin(), data.end());
}

std::vector<uint8_t> lzhheader(const LzhMember &m, const char *method, uint32_t packed, uint32_t size,
                               uint16_t crc)
{
    size_t cut = m.Name.find_last_of('\\');
    std::string name = cut == std::string::npos ? m.Name : m.Name.substr(cut + 1);
    std::string dir = cut == std::string::npos ? "" : m.Name.substr(0, cut + 1);
    for (char &c : dir)
        if (c == '\\') c = char(0xFF);
    if (name.empty() || m.Name.size() > 1024) return {};
    std::vector<uint8_t> h = {0, 0};
    h.insert(h.end(), method, method + 5);
    put32(h, packed);
    put32(h, size);
    put32(h, uint32_t(m.MTime));
    h.push_back(0x20);
    h.push_back(2);
    put16(h, crc);
    h.push_back('U');
    size_t crcat = h.size() + 3;
    extheader(h, 0x00, std::string(2, '\0'));
    extheader(h, 0x01, name);
    if (!dir.empty()) extheader(h, 0x02, dir);
    extheader(h, 0x40, std::string{char(m.Attr), 0});
    extheader(h, 0x50, std::string{char(m.Mode & 0xFF), char(m.Mode >> 8)});
    put16(h, 0);
    // a size whose low byte is 0 would read as the end mark: one byte more
    if ((h.size() & 0xFF) == 0) h.push_back(0);
    h[0] = uint8_t(h.size());
    h[1] = uint8_t(h.size() >> 8);
    uint16_t hc = lzhcrc(0, h.data(), h.size());
    h[crcat] = uint8_t(hc);
    h[crcat + 1] = uint8_t(hc >> 8);
    return h;
}

static bool readfully(int fd, uint64_t off, void *buf, size_t n)
{
    uint8_t *p = static_cast<uint8_t *>(buf);
    while (n) {
        ssize_t got = pread(fd, p, n, off_t(off));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got, off += uint64_t(got), n -= size_t(got);
    }
    return true;
}

static uint32_t get32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
static uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }

static bool ismethod(const uint8_t *p)
{
    return p[0] == '-' && p[1] == 'l' && (p[2] == 'h' || p[2] == 'z') && p[4] == '-';
}

// Where the first header lies: at 0, or after a self-extracting stub (the
// first place in the first 64 KB where a header's method stands).
static bool firstheader(int fd, uint64_t filesize, uint64_t &start)
{
    uint8_t buf[65536 + 8];
    size_t n = size_t(std::min<uint64_t>(filesize, sizeof buf));
    if (n < 7 || !readfully(fd, 0, buf, n)) return false;
    for (size_t i = 0; i + 7 <= n; i++) {
        if (ismethod(buf + i + 2) && buf[i] != 0) {
            start = i;
            return true;
        }
    }
    return false;
}

bool lzhentries(const std::string &hostpath, std::vector<LzhEntry> &entries, uint64_t &start,
                std::string &why)
{
    entries.clear();
    int fd = open(hostpath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    fstat(fd, &st);
    uint64_t size = uint64_t(st.st_size);
    bool ok = firstheader(fd, size, start);
    if (!ok) why = "not an LHA archive";
    for (uint64_t off = start; ok;) {
        uint8_t h[24];
        if (off >= size) break;                          // ended without its end mark: still whole
        if (!readfully(fd, off, h, 1) || h[0] == 0) break;
        if (!readfully(fd, off, h, sizeof h) || !ismethod(h + 2)) {
            why = "damaged header";
            ok = false;
            break;
        }
        int level = h[20];
        uint64_t headerlen, packed = get32(h + 7);
        std::string name;
        if (level == 0 || level == 1) {
            headerlen = uint64_t(h[0]) + 2;
            std::vector<uint8_t> nm(h[21]);
            if (!nm.empty() && !readfully(fd, off + 22, nm.data(), nm.size())) ok = false;
            name.assign(nm.begin(), nm.end());
        } else if (level == 2) {
            headerlen = get16(h);
            // the name and directory are in the extended headers after the base one
            // the name and directory are in the extended headers after the
            // 26-byte base, whose last word is the first one's size
            std::string dir;
            uint8_t nb[2];
            if (!readfully(fd, off + 24, nb, 2)) ok = false;
            uint64_t ext = off + 26;
            for (uint16_t len = get16(nb); ok && len >= 3 && ext + len <= off + headerlen; ) {
                std::vector<uint8_t> e(len);
                if (!readfully(fd, ext, e.data(), len)) { ok = false; break; }
                std::string text(e.begin() + 1, e.end() - 2);
                if (e[0] == 1) name = text;
                if (e[0] == 2) dir = text;
                ext += len;
                len = get16(e.data() + len - 2);
            }
            for (char &c : dir)
                if (uint8_t(c) == 0xFF) c = '\\';
            if (!dir.empty() && dir.back() != '\\') dir += '\\';
            name = dir + name;
        } else {
            why = "header of an unknown level";
            ok = false;
            break;
        }
        if (!ok || headerlen < 22 || off + headerlen + packed > size) {
            why = "cut short";
            ok = false;
            break;
        }
        for (char &c : name)
            if (c == '/') c = '\\';
        entries.push_back({name, off, headerlen + packed});
        off += headerlen + packed;
    }
    close(fd);
    return ok;
}

static bool writeall(int fd, const uint8_t *p, size_t n)
{
    while (n) {
        ssize_t put = write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put, n -= size_t(put);
    }
    return true;
}

static bool readwhole(const std::string &path, std::vector<uint8_t> &bytes, std::string &why)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok && uint64_t(st.st_size) > 0xFFFFFFFFull) {
        why = "too large for an LHA archive";
        ok = false;
    }
    if (ok) {
        bytes.resize(size_t(st.st_size));
        ok = bytes.empty() || readfully(fd, 0, bytes.data(), bytes.size());
        if (!ok) why = "read error";
    }
    close(fd);
    return ok;
}

static std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

bool lzhwrite(int fd, const std::string &oldpath, const std::vector<LzhEntry> &old,
              const std::vector<LzhMember> &members, void (*added)(const LzhMember &, const char *method),
              std::string &why)
{
    if (!old.empty()) {
        int in = open(oldpath.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            why = std::strerror(errno);
            return false;
        }
        bool ok = true;
        for (const LzhEntry &e : old) {
            bool replaced = false;
            for (const LzhMember &m : members) replaced = replaced || upper(m.Name) == upper(e.Name);
            if (replaced) continue;
            std::vector<uint8_t> bytes(size_t(e.Length));
            if (!readfully(in, e.Offset, bytes.data(), bytes.size()) || !writeall(fd, bytes.data(), bytes.size())) {
                why = "cannot copy " + e.Name;
                ok = false;
                break;
            }
        }
        close(in);
        if (!ok) return false;
    }
    for (const LzhMember &m : members) {
        std::vector<uint8_t> bytes;
        if (!readwhole(m.HostPath, bytes, why)) {
            why = m.Name + ": " + why;
            return false;
        }
        uint16_t crc = lzhcrc(0, bytes.data(), bytes.size());
        std::vector<uint8_t> packed = bytes.empty() ? std::vector<uint8_t>() : lh5compress(bytes.data(), bytes.size());
        const char *method = "-lh5-";
        const std::vector<uint8_t> *data = &packed;
        if (bytes.empty() || packed.size() >= bytes.size()) method = "-lh0-", data = &bytes;
        std::vector<uint8_t> h = lzhheader(m, method, uint32_t(data->size()), uint32_t(bytes.size()), crc);
        if (h.empty()) {
            why = m.Name + ": name too long for an LHA header";
            return false;
        }
        if (!writeall(fd, h.data(), h.size()) || !writeall(fd, data->data(), data->size())) {
            why = "write error (disk full?)";
            return false;
        }
        if (added) added(m, method);
    }
    uint8_t end = 0;
    if (!writeall(fd, &end, 1)) {
        why = "write error (disk full?)";
        return false;
    }
    return true;
}
