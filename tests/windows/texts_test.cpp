// The texts of the columns, the clock boxes, the status line and the thumb.
#include <climits>

#include <gtest/gtest.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/modes.h"
#include "dos.h"
#include "fixture.h"
#include "windows/layout.h"
#include "windows/mainbar.h"

// Packs a date and time into one DOS stamp, with the date in the upper 16 bits and the time in the
// lower. 5 March 1993 gives 13 * 512 + 3 * 32 + 5 = 6757 for the date half. Seconds are stored
// halved, so an odd second would come back one lower; the cases using this keep to even seconds.
static uint32_t stamp(int year, int month, int day, int hour, int minute, int second)
{
    uint32_t date = (uint32_t)((year - 1980) * 512 + month * 32 + day);
    return date << 16 | (uint32_t)(hour * 2048 + minute * 32 + second / 2);
}

TEST(Texts, FileTimesOnTheTwelveHourClock)
{
    // Midnight and noon both read as hour 12 and differ only in AM or PM; the hour has no leading
    // zero, while minutes and seconds do.
    struct Case {
        int H, M, S;
        const char *Text;
    } cases[] = {{0, 30, 0, "12:30:00 AM"}, {12, 30, 0, "12:30:00 PM"}, {9, 5, 8, "9:05:08 AM"},
                 {13, 0, 58, "1:00:58 PM"}, {23, 59, 58, "11:59:58 PM"}, {11, 59, 58, "11:59:58 AM"}};
    for (const Case &c : cases)
        EXPECT_EQ(timetext(stamp(1993, 3, 5, c.H, c.M, c.S)), c.Text);
}

TEST(Texts, FileDates)
{
    EXPECT_EQ(datetext(stamp(1993, 3, 5, 0, 0, 0)), "3/05/93");
    EXPECT_EQ(datetext(stamp(1993, 12, 31, 0, 0, 0)), "12/31/93");
    EXPECT_EQ(datetext(stamp(2000, 1, 1, 0, 0, 0)), "1/01/00");
    // Year offset 127 is the largest that seven bits hold. It sets the stamp's top bit, so the
    // date half must be handled as unsigned.
    EXPECT_EQ(datetext(stamp(2107, 12, 31, 0, 0, 0)), "12/31/07");
}

TEST(Texts, SizesAndAttributes)
{
    EXPECT_EQ(sizetext(2000000), "2000000");
    EXPECT_EQ(sizetext(0), "0");
    EXPECT_EQ(sizetext(INT32_MAX), "2147483647");
    // Letters come in the order RHSAVD, which is not bit order: archive (0x20) is written before
    // volume (0x08) and directory (0x10).
    struct Case {
        uint8_t Attr;
        const char *Text;
    } cases[] = {{FA_READONLY | FA_ARCHIVE, "RA"},
                 {0, ""},
                 {FA_DIRECTORY, "D"},
                 {FA_HIDDEN | FA_SYSFILE | FA_DIRECTORY, "HSD"},
                 {FA_VOLUMEID, "V"},
                 {0x3F, "RHSAVD"}};
    for (const Case &c : cases)
        EXPECT_EQ(attrtext(c.Attr), c.Text) << (int)c.Attr;
}

TEST(Texts, ClockAndDateBoxes)
{
    struct Case {
        int H, M, S;
        const char *Text;
    } cases[] = {{12, 0, 5, "12:00:05 PM"}, {0, 0, 5, "12:00:05 AM"}, {15, 7, 9, "3:07:09 PM"}, {1, 2, 3, "1:02:03 AM"}};
    for (const Case &c : cases)
        EXPECT_EQ(clocktext(PcTime{c.H, c.M, c.S, 0}), c.Text);
    EXPECT_EQ(datebox(PcDate{1993, 12, 7, 2}), "12/07/93");
    EXPECT_EQ(datebox(PcDate{2026, 1, 20, 2}), "1/20/26");
    EXPECT_EQ(dayname(0), "Sunday");
    EXPECT_EQ(dayname(3), "Wednesday");
    EXPECT_EQ(dayname(6), "Saturday");
}

TEST(Texts, ModeLabels)
{
    // Entry 0 only pads the table so that the index equals the mode number; modes 16 to 20 expect
    // an empty label.
    const char *labels[21] = {"",     "Run",  "Copy", "Del",  "Move", "View", "Ren", "Prnt", "Note", "LHA", "Zip",
                              "Wipe", "Xcpy", "2Flp", "Edit", "ARJ",  "",     "",    "",     "",     ""};
    for (int i = 1; i <= 20; i++)
        EXPECT_EQ(modelabel(i), labels[i]) << i;
}

TEST(Texts, StatusLine)
{
    WinSetup w;
    WindowState &f = Windows[filerec(1)];
    // The extra 1023 bytes show that kilobytes are rounded down: the total still reads 345K.
    f.Count = 12, f.TagCount = 2, f.TotalBytes = 345 * 1024 + 1023, f.TagBytes = 10 * 1024;
    EXPECT_EQ(statustext(1, 20480LL * 1024), "Files:12 Tagged:2 Bytes:345K Tagged:10K Free:20480K");
    // free space beyond 32 bits is shown whole
    std::string big = statustext(1, 8LL << 40);
    // 8 * 2^40 bytes is 8 * 2^30 K, so even the kilobyte figure needs more than 32 bits.
    EXPECT_EQ(big.substr(big.find("Free:")), "Free:8589934592K");
}

TEST(Texts, ThumbArithmetic)
{
    // The expected offset is Travel * Top / (Count - Visible), rounded down: 250 * 40 / 81 gives
    // 123. A Top past the last full page (90 against 81) stays at Travel, and a list that fits its
    // window gives 0, including Count equal to Visible, where the divisor would be zero.
    struct Case {
        int Travel, Top, Count, Visible, Offset;
    } cases[] = {
        {250, 0, 100, 19, 0},  {250, 40, 100, 19, 123}, {250, 81, 100, 19, 250}, {250, 90, 100, 19, 250},
        {250, 5, 10, 19, 0},   {250, 0, 19, 19, 0},     {700, 50, 141, 82, 593}, {650, 2, 41, 39, 650},
        {600, 20, 100, 37, 190}, {300, 61, 106, 45, 300},
    };
    for (const Case &c : cases)
        EXPECT_EQ(thumboffset(c.Travel, c.Top, c.Count, c.Visible), c.Offset)
            << c.Travel << " " << c.Top << " " << c.Count << " " << c.Visible;
}

TEST(Texts, RowsPerLayout)
{
    WinSetup w;
    // Display 2 triples the file rows in the four and two layouts (19 to 57, 39 to 117), but gives
    // 287 rather than 246 in the one layout. Tree rows depend on the layout alone.
    struct Case {
        int Layout, Display, Tree, Files;
    } cases[] = {{LAYOUT_FOUR, 1, 19, 19}, {LAYOUT_FOUR, 2, 19, 57}, {LAYOUT_ONE, 1, 82, 82},
                 {LAYOUT_ONE, 2, 82, 287}, {LAYOUT_TWO, 1, 39, 39}, {LAYOUT_TWO, 2, 39, 117}};
    for (const Case &c : cases) {
        ViewLayout = (int16_t)c.Layout;
        Windows[filerec(1)].FileDisplay = (uint16_t)c.Display;
        EXPECT_EQ(treevisible(), c.Tree) << c.Layout;
        EXPECT_EQ(filevisible(1), c.Files) << c.Layout << " " << c.Display;
    }
}
