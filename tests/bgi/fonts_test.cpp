// The generated CP437 fonts and the character-set table.
#include <gtest/gtest.h>

#include "fonts.h"

static bool blank(const uint8_t *rows, int n) {
    for (int i = 0; i < n; i++)
        if (rows[i])
            return false;
    return true;
}

// Every byte has a picture, except the three that are blank on a PC.
TEST(Fonts, EveryByteHasAGlyph) {
    for (int c = 0; c < 256; c++) {
        bool shouldbeblank = c == 0x00 || c == 0x20 || c == 0xFF;
        EXPECT_EQ(blank(font8x8[c], 8), shouldbeblank) << "8x8 byte " << c;
        EXPECT_EQ(blank(font8x16[c], 16), shouldbeblank) << "8x16 byte " << c;
    }
}

// Shapes that show the tables came through the Unicode mapping and not in
// some other code page's order.
TEST(Fonts, KnownShapes) {
    EXPECT_EQ(font8x8[0xDB][0], 0xFF);   // full block
    EXPECT_EQ(font8x8[0xDB][7], 0xFF);
    EXPECT_EQ(font8x16[0xDB][15], 0xFF);
    EXPECT_EQ(font8x8[0xDC][0], 0x00);   // lower half block
    EXPECT_EQ(font8x8[0xDC][7], 0xFF);
    EXPECT_EQ(font8x8[0xC4][0], 0x00);   // horizontal line, full width
    bool fullrow = false;
    for (int y = 0; y < 8; y++)
        fullrow |= font8x8[0xC4][y] == 0xFF;
    EXPECT_TRUE(fullrow);
    for (int y = 0; y < 16; y++)          // vertical line runs the whole cell
        EXPECT_NE(font8x16[0xB3][y], 0) << y;
    for (int y = 0; y < 8; y++)
        EXPECT_NE(font8x8[0xBA][y], 0) << y;   // double vertical
    EXPECT_NE(font8x8['A'][0] | font8x8['A'][1], 0);
    EXPECT_EQ(font8x8['A'][7], 0);        // letters leave the last row free
}

TEST(Cp437, RoundTripsEveryByte) {
    for (int c = 1; c < 256; c++)
        EXPECT_EQ(cp437fromunicode(cp437tounicode((uint8_t)c)), c) << c;
}

TEST(Cp437, Mapping) {
    struct Case {
        uint32_t Cp;
        int Byte;
    } cases[] = {
        {'A', 'A'},     {0x0A, 0x0A},   {0x263A, 0x01}, {0x2302, 0x7F}, {0x00C7, 0x80},
        {0x2591, 0xB0}, {0x2550, 0xCD}, {0x03B1, 0xE0}, {0x00A0, 0xFF}, {0x03B2, 0xE1},
        {0x4E00, -1},   {0x00C0, -1},   {0x1F600, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cp437fromunicode(c.Cp), c.Byte) << std::hex << c.Cp;
    EXPECT_EQ(cp437tounicode(0xB3), 0x2502u);
    EXPECT_EQ(cp437tounicode(0xFE), 0x25A0u);
}
