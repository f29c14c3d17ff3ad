// Build-time generator of the CP437 bitmap fonts.  Reads Debian console fonts
// (PSF1 or PSF2, gzip-compressed, with a Unicode table), finds for each CP437
// byte the glyph of its Unicode code point, and writes the C++ tables.
//
//   fontgen OUT.cpp FONT8x16.psf.gz FONT8x8.psf.gz [--report]
//
// A byte whose code point the font lacks takes a look-alike (see fallback),
// and failing that the glyph shrunk or stretched from the other size, so
// every byte 0..255 has a picture.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

#include "../fonts.h"

struct PsfFont {
    int Width, Height, RowBytes, Count;
    std::vector<uint8_t> Glyphs;           // Count * Height * RowBytes
    std::map<uint32_t, int> ByCodePoint;   // Unicode -> glyph index
};

static bool readgz(const char *path, std::vector<uint8_t> &out) {
    gzFile f = gzopen(path, "rb");
    if (!f)
        return false;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    gzclose(f);
    return n == 0;
}

static uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// PSF1: 2 magic bytes, mode, glyph height; 8 pixels wide; the Unicode table
// is 16-bit words per glyph, FFFE starting a sequence, FFFF ending the glyph.
static bool parsepsf1(const std::vector<uint8_t> &d, PsfFont &f) {
    int mode = d[2];
    f.Width = 8;
    f.RowBytes = 1;
    f.Height = d[3];
    f.Count = (mode & 1) ? 512 : 256;
    size_t glyphbytes = (size_t)f.Count * f.Height;
    if (d.size() < 4 + glyphbytes)
        return false;
    f.Glyphs.assign(d.begin() + 4, d.begin() + 4 + glyphbytes);
    if (!(mode & 6))
        return true;
    size_t p = 4 + glyphbytes;
    for (int g = 0; g < f.Count && p + 1 < d.size(); g++) {
        bool insequence = false;
        while (p + 1 < d.size()) {
            uint32_t u = d[p] | d[p + 1] << 8;
            p += 2;
            if (u == 0xFFFF)
                break;
            if (u == 0xFFFE)
                insequence = true;
            else if (!insequence && !f.ByCodePoint.count(u))
                f.ByCodePoint[u] = g;
        }
    }
    return true;
}

static uint32_t utf8next(const std::vector<uint8_t> &d, size_t &p) {
    uint32_t c = d[p++];
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra)
        c &= 0x3F >> extra;
    while (extra-- > 0 && p < d.size())
        c = c << 6 | (d[p++] & 0x3F);
    return c;
}

// PSF2: a 32-byte header; the Unicode table is UTF-8, FE starting a
// sequence, FF ending the glyph.
static bool parsepsf2(const std::vector<uint8_t> &d, PsfFont &f) {
    if (d.size() < 32)
        return false;
    uint32_t headersize = le32(&d[8]), flags = le32(&d[12]);
    f.Count = le32(&d[16]);
    uint32_t charsize = le32(&d[20]);
    f.Height = le32(&d[24]);
    f.Width = le32(&d[28]);
    f.RowBytes = (f.Width + 7) / 8;
    if (charsize != (uint32_t)(f.Height * f.RowBytes))
        return false;
    size_t glyphbytes = (size_t)f.Count * charsize;
    if (d.size() < headersize + glyphbytes)
        return false;
    f.Glyphs.assign(d.begin() + headersize, d.begin() + headersize + glyphbytes);
    if (!(flags & 1))
        return true;
    size_t p = headersize + glyphbytes;
    for (int g = 0; g < f.Count && p < d.size(); g++) {
        bool insequence = false;
        while (p < d.size()) {
            if (d[p] == 0xFF) {
                p++;
                break;
            }
            if (d[p] == 0xFE) {
                insequence = true;
                p++;
                continue;
            }
            uint32_t u = utf8next(d, p);
            if (!insequence && !f.ByCodePoint.count(u))
                f.ByCodePoint[u] = g;
        }
    }
    return true;
}

static bool loadpsf(const char *path, PsfFont &f) {
    std::vector<uint8_t> d;
    if (!readgz(path, d) || d.size() < 4) {
        fprintf(stderr, "fontgen: cannot read %s\n", path);
        return false;
    }
    bool ok = false;
    if (d[0] == 0x36 && d[1] == 0x04)
        ok = parsepsf1(d, f);
    else if (d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
        ok = parsepsf2(d, f);
    if (!ok)
        fprintf(stderr, "fontgen: %s is not a PSF font\n", path);
    else if (f.Width != 8)
        fprintf(stderr, "fontgen: %s is %d pixels wide, 8 needed\n", path, f.Width), ok = false;
    else if (f.ByCodePoint.empty())
        fprintf(stderr, "fontgen: %s has no Unicode table\n", path), ok = false;
    return ok;
}

// Look-alikes tried, in order, when a font lacks a code point.
static const uint32_t fallbacks[][3] = {
    {0x2022, 0x2219, 0x00B7},  // bullet
    {0x25D8, 0x2588, 0},       // inverse bullet
    {0x25D9, 0x2588, 0},       // inverse circle
    {0x25CB, 0x006F, 0},       // white circle
    {0x263A, 0x263B, 0x0001},
    {0x263C, 0x00A4, 0x002A},  // sun: currency sign, star
    {0x25BA, 0x25B6, 0x003E},  // pointers
    {0x25C4, 0x25C0, 0x003C},
    {0x25AC, 0x2584, 0x005F},
    {0x21A8, 0x2195, 0},
    {0x221F, 0x2514, 0},
    {0x2310, 0x00AC, 0},
    {0x20A7, 0x0050, 0},
    {0x2320, 0x0192, 0},
    {0x2321, 0x007C, 0},
    {0x207F, 0x006E, 0},
    {0x2302, 0x0394, 0x005E},
    {0x00A0, 0x0020, 0},
    {0x2219, 0x00B7, 0x2022},
};

static int findglyph(const PsfFont &f, uint32_t cp) {
    auto it = f.ByCodePoint.find(cp);
    if (it != f.ByCodePoint.end())
        return it->second;
    for (auto &fb : fallbacks) {
        if (fb[0] != cp)
            continue;
        for (int i = 1; i < 3 && fb[i]; i++)
            if ((it = f.ByCodePoint.find(fb[i])) != f.ByCodePoint.end())
                return it->second;
    }
    return -1;
}

// Copies glyph g of f into rows of out height h.  A font one row taller
// (the PC's 8 x 9 shapes) loses its last row, the gap between lines; other
// heights are resampled (only for bytes a font lacks).
static void takeglyph(const PsfFont &f, int g, uint8_t *out, int h) {
    const uint8_t *src = &f.Glyphs[(size_t)g * f.Height * f.RowBytes];
    if (f.Height == h + 1) {   // a 9-row font over 8: the last row is the gap
        for (int y = 0; y < h; y++)
            out[y] = src[y * f.RowBytes];
        return;
    }
    for (int y = 0; y < h; y++) {
        int sy = y * f.Height / h;
        if (f.Height > h) {   // shrinking: merge the rows that fall together
            uint8_t v = 0;
            int sy2 = (y + 1) * f.Height / h;
            for (int r = sy; r < sy2; r++)
                v |= src[r * f.RowBytes];
            out[y] = v;
        } else {
            out[y] = src[sy * f.RowBytes];
        }
    }
}

// Fills table (256 glyphs of height h) from the font, with the other font
// as a second source.  Returns the number of bytes that had no glyph at all.
static int buildtable(const PsfFont &main, const PsfFont &other, int h, uint8_t *table, bool report,
                      const char *name) {
    int missing = 0;
    for (int c = 0; c < 256; c++) {
        uint8_t *out = table + c * h;
        memset(out, 0, h);
        uint32_t cp = cp437tounicode((uint8_t)c);
        if (cp == 0 || cp == 0x20 || cp == 0xA0)
            continue;   // blank by definition
        int g = findglyph(main, cp);
        if (g >= 0 && g < main.Count) {
            takeglyph(main, g, out, h);
            continue;
        }
        g = findglyph(other, cp);
        if (g >= 0 && g < other.Count) {
            takeglyph(other, g, out, h);
            if (report)
                printf("%s: %02X U+%04X from the other font\n", name, c, cp);
            continue;
        }
        missing++;
        if (report)
            printf("%s: %02X U+%04X missing\n", name, c, cp);
    }
    return missing;
}

static void writetable(FILE *o, const char *name, const uint8_t *t, int h) {
    fprintf(o, "const uint8_t %s[256][%d] = {\n", name, h);
    for (int c = 0; c < 256; c++) {
        fprintf(o, "    {");
        for (int y = 0; y < h; y++)
            fprintf(o, "0x%02X%s", t[c * h + y], y + 1 < h ? "," : "");
        fprintf(o, "},  // %02X\n", c);
    }
    fprintf(o, "};\n\n");
}

int main(int argc, char **argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: fontgen OUT.cpp FONT8x16.psf.gz FONT8x8.psf.gz [--report]\n");
        return 2;
    }
    bool report = argc > 4 && strcmp(argv[4], "--report") == 0;
    PsfFont f16, f8;
    if (!loadpsf(argv[2], f16) || !loadpsf(argv[3], f8))
        return 1;
    static uint8_t t16[256 * 16], t8[256 * 8];
    int m16 = buildtable(f16, f8, 16, t16, report, "8x16");
    int m8 = buildtable(f8, f16, 8, t8, report, "8x8");
    if (m16 || m8)
        fprintf(stderr, "fontgen: warning: %d + %d CP437 bytes have no glyph (left blank)\n", m16, m8);
    if (report)
        return 0;
    std::string tmp = std::string(argv[1]) + ".tmp";
    FILE *o = fopen(tmp.c_str(), "w");
    if (!o) {
        fprintf(stderr, "fontgen: cannot write %s\n", tmp.c_str());
        return 1;
    }
    fprintf(o, "// Generated by fontgen from %s and %s; do not edit.\n", argv[2], argv[3]);
    fprintf(o, "#include \"fonts.h\"\n\n");
    writetable(o, "font8x16", t16, 16);
    writetable(o, "font8x8", t8, 8);
    bool ok = fclose(o) == 0;
    if (!ok || rename(tmp.c_str(), argv[1]) != 0) {
        fprintf(stderr, "fontgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
