// Bitmap fonts of code page 437, generated at build time from Debian's
// console fonts (through their Unicode tables), one glyph for every byte.
// Each row is one byte, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

extern const uint8_t font8x8[256][8];    // graphics font 0
extern const uint8_t font8x16[256][16];  // the text-mode screen

// The CP437 byte that shows a Unicode code point, or -1 when none does.
int cp437fromunicode(uint32_t cp);
// The Unicode code point of a CP437 byte.
uint32_t cp437tounicode(uint8_t c);
