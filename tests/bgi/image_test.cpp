// Image size, getimage/putimage and their format.
#include <cstring>

#include "bgi_test.h"

TEST(ImageSize, PlanarSizeAndTheLimit) {
    struct Case {
        int L, T, R, B;
        unsigned Size;
    } cases[] = {
        {0, 0, 0, 0, 8},                     // 1 x 1: header + four planes of one byte
        {0, 0, 7, 0, 8},                     // 8 pixels still fit one byte a plane
        {0, 0, 8, 0, 12},
        {10, 10, 19, 14, 4 + 4 * 2 * 5},     // 10 x 5
        {19, 14, 10, 10, 4 + 4 * 2 * 5},     // corners either way round
        {0, 0, 639, 39, 4 + 320 * 40},       // a twelfth of the screen, as the shell saves it
        {0, 0, 639, 203, 65284},             // the tallest full-width image
        {0, 0, 639, 204, 0},                 // one row more needs 64 KB
        {0, 0, 15, 8190, 65532},             // just below 64 KB
        {0, 0, 1015, 128, 0},                // exactly 65536 bytes: too big
        {0, 0, 639, 479, 0},                 // the whole screen
    };
    for (const Case &c : cases)
        EXPECT_EQ(imagesize(c.L, c.T, c.R, c.B), c.Size) << c.L << "," << c.T << "," << c.R << ","
                                                         << c.B;
}

TEST_F(GraphicsTest, GetimageFormatIsPlanar) {
    putpixel(0, 0, 5);    // planes 0 and 2
    putpixel(8, 0, 10);   // planes 1 and 3, second byte
    std::vector<uint8_t> img(imagesize(0, 0, 8, 1));
    ASSERT_EQ(img.size(), 4u + 4 * 2 * 2);
    getimage(0, 0, 8, 1, img.data());
    const std::vector<uint8_t> expect = {
        8,    0, 1, 0,                        // width - 1, height - 1
        0x80, 0, 0, 0x80, 0x80, 0, 0, 0x80,   // row 0: planes 0..3, two bytes each
        0,    0, 0, 0,    0,    0, 0, 0,      // row 1
    };
    EXPECT_EQ(img, expect);
}

TEST_F(GraphicsTest, GetimagePutimageRoundTrip) {
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 37; x++)
            putpixel(100 + x, 50 + y, (x * 7 + y * 3) & 15);
    std::vector<uint8_t> img(imagesize(100, 50, 136, 79));
    getimage(100, 50, 136, 79, img.data());
    std::vector<std::string> before = picture(100, 50, 37, 30);
    cleardevice();
    putimage(300, 200, img.data(), COPY_PUT);
    EXPECT_EQ(picture(300, 200, 37, 30), before);
    Box b = inkbox();
    EXPECT_GE(b.Left, 300);
    EXPECT_LE(b.Right, 336);
    EXPECT_GE(b.Top, 200);
    EXPECT_LE(b.Bottom, 229);
    // A full-width strip, the way screens are saved under popups.
    for (int x = 0; x < 640; x++)
        putpixel(x, 5, x & 15);
    std::vector<uint8_t> strip(imagesize(0, 0, 639, 39));
    getimage(0, 0, 639, 39, strip.data());
    std::vector<std::string> stripbefore = picture(0, 0, 640, 40);
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 39);
    putimage(0, 0, strip.data(), COPY_PUT);
    EXPECT_EQ(picture(0, 0, 640, 40), stripbefore);
}

TEST_F(GraphicsTest, PutimageOperations) {
    putpixel(0, 0, 0x6);
    std::vector<uint8_t> img(imagesize(0, 0, 0, 0));
    getimage(0, 0, 0, 0, img.data());
    struct Case {
        int Op, Under, Result;
    } cases[] = {
        {COPY_PUT, 0x9, 0x6}, {XOR_PUT, 0xC, 0xA}, {OR_PUT, 0x9, 0xF},
        {AND_PUT, 0xC, 0x4},  {NOT_PUT, 0x0, 0x9},
    };
    for (const Case &c : cases) {
        putpixel(5, 5, c.Under);
        putimage(5, 5, img.data(), c.Op);
        EXPECT_EQ(px(5, 5), c.Result) << c.Op;
    }
}

TEST_F(GraphicsTest, PutimageClipsToViewport) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 9, 9);
    std::vector<uint8_t> img(imagesize(0, 0, 9, 9));
    getimage(0, 0, 9, 9, img.data());
    cleardevice();
    setviewport(100, 100, 104, 104, 1);
    putimage(-3, -3, img.data(), COPY_PUT);
    EXPECT_EQ(boxmismatches({100, 100, 104, 104}, WHITE), 0);
    setviewport(630, 470, 639, 479, 0);
    cleardevice();
    putimage(5, 5, img.data(), COPY_PUT);   // off the screen's corner
    EXPECT_EQ(boxmismatches({635, 475, 639, 479}, WHITE), 0);
}

TEST_F(GraphicsTest, ImageSizeOfTheStoredHeaderMatches) {
    // A saved image's first two words give back its size, as a strip file
    // is read again.
    std::vector<uint8_t> img(imagesize(3, 4, 52, 24));
    getimage(3, 4, 52, 24, img.data());
    int w = img[0] | img[1] << 8, h = img[2] | img[3] << 8;
    EXPECT_EQ(imagesize(0, 0, w, h), img.size());
}
