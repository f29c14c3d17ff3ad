// Texts inside the machine are CP437 bytes; a host program reads and writes
// UTF-8.
#include "fonts.h"
#include "hostrun.h"

// Appends one code point in the shortest form its range allows, leading byte first: 0x2588 takes
// the three-byte branch and becomes E2 96 88.
void utf8append(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string cp437toutf8(const std::string &text)
{
    std::string out;
    // The bytes are read as unsigned, since a negative char would pass the ASCII test; control
    // codes below 0x20 stay as they are.
    for (unsigned char c : text) utf8append(out, c < 0x80 ? c : cp437tounicode(c));
    return out;
}
