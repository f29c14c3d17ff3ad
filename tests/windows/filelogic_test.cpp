// File types, the ten sort orders and the exchange sort, on lists in memory.
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "fixture.h"

typedef std::vector<std::string> Names;

// Packs a moment as DOS does, date in the high word and time in the low one, so that later moments
// are greater unsigned numbers. 1 January 1994 has the date 14 * 512 + 32 + 1 = 7201. Seconds are
// stored halved, so an odd second is lost.
static uint32_t stamp(int year, int month, int day, int hour, int minute, int second)
{
    uint32_t date = (uint32_t)((year - 1980) * 512 + month * 32 + day);
    uint32_t time = (uint32_t)(hour * 2048 + minute * 32 + second / 2);
    return date << 16 | time;
}

static FileEntry entry(const std::string &name, uint8_t attr = FA_ARCHIVE, int32_t size = 0, uint32_t time = 0)
{
    // Zeroed first, so that fields not set here, such as Tagged, start at 0.
    FileEntry e = {};
    setname(e.Name, name);
    e.Attr = attr;
    e.Size = size;
    e.Time = time;
    return e;
}

TEST(FileLogic, ProgramsByExtension)
{
    // The extension starts after the last dot and its case does not matter: A.B.EXE is a program,
    // while BAT without a dot and COM. with nothing after it are not.
    struct Case {
        const char *Name;
        bool Program;
    } cases[] = {{"EDIT.COM", true}, {"A.EXE", true}, {"GO.BAT", true},    {"go.bat", true},
                 {"README", false},  {"X.TXT", false}, {"BAT", false},     {"A.BATX", false},
                 {"COM.", false},    {"A.B.EXE", true}, {"EXE.TXT", false}};
    for (const Case &c : cases)
        EXPECT_EQ(isprogram(entry(c.Name)), c.Program) << c.Name;
}

TEST(FileLogic, DirectoriesPrecedeFilesAndTheRootLinkComesFirst)
{
    WinSetup w;
    FileEntry root = entry("\\", FA_DIRECTORY), up = entry("..", FA_DIRECTORY),
              dir = entry("0DIR", FA_DIRECTORY), file = entry("0.TXT");
    // Type 1 is included: even with files left unsorted, the comparison itself puts directories
    // first. The digit names would come early by name alone, so only the attribute can explain the
    // order of 0DIR and 0.TXT.
    for (int t = 1; t <= 10; t++) {
        SortType = (int16_t)t;
        EXPECT_TRUE(filebefore(root, up)) << t;
        EXPECT_TRUE(filebefore(root, dir)) << t;
        EXPECT_TRUE(filebefore(up, dir)) << t;
        EXPECT_FALSE(filebefore(dir, up)) << t;
        EXPECT_TRUE(filebefore(dir, file)) << t;
        EXPECT_FALSE(filebefore(file, dir)) << t;
    }
}

TEST(FileLogic, EachSortTypeOrdersTwoFiles)
{
    // Must stand before any change of SortType, because its constructor sets that to 2.
    WinSetup w;
    // a before b in the sort type, and not the other way round
    struct Case {
        int Type;
        FileEntry A, B;
    } cases[] = {
        {2, entry("ALPHA.TXT"), entry("BETA.TXT")},
        {6, entry("BETA.TXT"), entry("ALPHA.TXT")},
        {3, entry("README"), entry("A.BAT")},
        {3, entry("Z.BAS"), entry("A.BAT")},
        {7, entry("A.BAT"), entry("README")},
        {4, entry("NEW", FA_ARCHIVE, 0, stamp(1994, 1, 1, 0, 0, 0)), entry("OLD", FA_ARCHIVE, 0, stamp(1993, 12, 31, 23, 59, 58))},
        {8, entry("OLD", FA_ARCHIVE, 0, stamp(1993, 5, 1, 10, 0, 0)), entry("NEW", FA_ARCHIVE, 0, stamp(1993, 5, 1, 10, 0, 2))},
        // from 2044 on the packed date has its top bit set: still newer than 1980
        {4, entry("NEW", FA_ARCHIVE, 0, stamp(2044, 1, 1, 0, 0, 0)), entry("OLD", FA_ARCHIVE, 0, stamp(1980, 1, 1, 0, 0, 0))},
        {8, entry("OLD", FA_ARCHIVE, 0, stamp(2043, 12, 31, 0, 0, 0)), entry("NEW", FA_ARCHIVE, 0, stamp(2107, 12, 31, 23, 59, 58))},
        {5, entry("BIG", FA_ARCHIVE, 2000000), entry("SMALL", FA_ARCHIVE, 10)},
        {9, entry("SMALL", FA_ARCHIVE, 10), entry("BIG", FA_ARCHIVE, 2000000)},
        {10, entry("A.BAT"), entry("README")},
        {10, entry("Z.COM"), entry("A.TXT")},
        {10, entry("B.COM"), entry("A.EXE")},
        {10, entry("A.TXT"), entry("B.TXT")},
        {10, entry("README"), entry("A.TXT")},
    };
    // Both directions are checked, so a comparison that calls two files equal, or puts each before
    // the other, fails. Type 10 puts programs first and then goes by extension: B.COM precedes
    // A.EXE, and README with no extension precedes A.TXT. The size 2000000 needs more than 16
    // bits; its low word alone would read as -31616 when signed and sort below 10.
    for (const Case &c : cases) {
        SortType = (int16_t)c.Type;
        EXPECT_TRUE(filebefore(c.A, c.B)) << c.Type << " " << namestr(c.A.Name);
        EXPECT_FALSE(filebefore(c.B, c.A)) << c.Type << " " << namestr(c.B.Name);
    }
}

TEST(FileLogic, UnsortedFilesNeverMove)
{
    WinSetup w;
    SortType = 1;
    // False both ways means a tie, so the exchange has no reason to move either file.
    EXPECT_FALSE(filebefore(entry("A"), entry("B")));
    EXPECT_FALSE(filebefore(entry("B"), entry("A")));
}

TEST(FileLogic, SortFilesFollowsTheExchangeProcedure)
{
    WinSetup w;
    // DOS order of a subdirectory; three files of one size and a bigger one.
    std::vector<FileSpec> list = {
        {"\\", FA_DIRECTORY, 0, 0}, {"..", FA_DIRECTORY, 0, 0}, {"ZED", FA_DIRECTORY, 0, 0},
        {"ABC", FA_DIRECTORY, 0, 0}, {"A", FA_ARCHIVE, 5, 0},    {"B", FA_ARCHIVE, 5, 0},
        {"C", FA_ARCHIVE, 5, 0},     {"D", FA_ARCHIVE, 9, 0},
    };
    struct Case {
        int Type;
        Names Order;
    } cases[] = {
        {1, {"\\", "..", "ZED", "ABC", "A", "B", "C", "D"}},
        // equal sizes: a stable sort would give D A B C
        {5, {"\\", "..", "ABC", "ZED", "D", "B", "C", "A"}},
        {9, {"\\", "..", "ABC", "ZED", "A", "B", "C", "D"}},
        {2, {"\\", "..", "ABC", "ZED", "A", "B", "C", "D"}},
        {6, {"\\", "..", "ABC", "ZED", "D", "C", "B", "A"}},
    };
    // The list is filled anew for each case because sortfiles works in place. In type 5 the
    // exchange compares A with B and C, which tie, then trades it with the bigger D. That leaves D
    // B C A, and the remaining ties stay put.
    for (const Case &c : cases) {
        setfiles(1, list);
        SortType = (int16_t)c.Type;
        sortfiles(1);
        EXPECT_EQ(filenames(1), c.Order) << c.Type;
    }
}

TEST(FileLogic, SumsSaturateInsteadOfWrapping)
{
    EXPECT_EQ(addbytes(1000, 24), 1024);
    EXPECT_EQ(addbytes(INT32_MAX - 5, 5), INT32_MAX);
    // One more than fits: a wrapped sum would turn negative and make a huge total look smaller
    // than a tiny one.
    EXPECT_EQ(addbytes(INT32_MAX - 5, 6), INT32_MAX);
    EXPECT_EQ(addbytes(INT32_MAX, INT32_MAX), INT32_MAX);
}

TEST(FileLogic, TagCountsComeFromTheList)
{
    WinSetup w;
    setfiles(1, {{"A", FA_ARCHIVE, INT32_MAX, 0}, {"B", FA_ARCHIVE, INT32_MAX, 0}, {"C", FA_ARCHIVE, 7, 0}});
    FileArray *a = slotfiles(1);
    fileatk(a, 1).Tagged = 1;
    fileatk(a, 2).Tagged = 1;
    counttags(1);
    EXPECT_EQ(Windows[filerec(1)].TagCount, 2);
    EXPECT_EQ(Windows[filerec(1)].TagBytes, INT32_MAX);
    fileatk(a, 1).Tagged = 0;
    fileatk(a, 3).Tagged = 1;
    counttags(1);
    EXPECT_EQ(Windows[filerec(1)].TagCount, 2);
    EXPECT_EQ(Windows[filerec(1)].TagBytes, INT32_MAX);   // still more than fits
    // Shows that counttags adds up the list again. Taking B's INT32_MAX off the saturated total
    // would leave 0, while the one file still tagged has 7 bytes.
    fileatk(a, 2).Tagged = 0;
    counttags(1);
    EXPECT_EQ(Windows[filerec(1)].TagBytes, 7);
}

// The exchange procedure itself, kept here as the reference the sort must
// equal: every later entry that must stand before entry i trades places
// with it.
static void exchangesort(std::vector<FileEntry> &list)
{
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. Entry i may
    // change several times within one pass, and later entries are compared with the one that
    // stands there now; this is what gives ties their particular order.
    for (size_t i = 0; i + 1 < list.size(); i++)
        for (size_t j = i + 1; j < list.size(); j++)
            if (filebefore(list[j], list[i]))
                std::swap(list[i], list[j]);
}

// Random lists with few distinct keys, so almost every comparison is a tie:
// the sort gives exactly what the exchange procedure gives, entry for entry,
// for every sort type (0 and 11 only put directories first), short lists and a full one.
TEST(FileLogic, SortFilesMatchesTheExchangeProcedureOnRandomLists)
{
    WinSetup w;
    const char *names[] = {"A", "B.TXT", "C.EXE", "A.BAT", "README", "Z.COM", "X.TXT", "AB.C", "SUB", "Q.", "R.BAT"};
    // A fixed seed gives the same lists on every run, so the type, list and entry in a failure
    // message can be found again.
    unsigned seed = 12345;
    // The comma returns the second expression, bits 16 to 30 of the new seed, as a number from 0
    // to 32767. The low bits of such a generator repeat after short periods and are left out.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    auto randomlist = [&](int n, int spread) {
        std::vector<FileSpec> list;
        bool root = false;
        for (int i = 0; i < n; i++) {
            // 0 to 10 pick from names, 11 gives the parent and 12 the link to the directory
            // itself. Adding a name means changing these numbers too.
            unsigned pick = next() % 13;
            std::string name = pick < 11 ? names[pick] : pick == 11 ? ".." : "\\";
            if (name == "\\" && root)   // a listing has one link to its own directory
                name = "..";
            root = root || name == "\\";
            bool dir = name == ".." || name == "\\" || name == "SUB" || next() % 9 == 0;
            // About half of the other names get a number in front, which makes new names but
            // leaves the extension, so ties by extension remain.
            if (name != "\\" && name != ".." && next() % 2)
                name = std::to_string(next() % (unsigned)spread) + name;
            // Values inside braces are evaluated left to right, so size and time draw from the
            // generator in a fixed order. The time is shifted into the date half, and the name is
            // cut to the 12 characters of an 8.3 name.
            list.push_back({name.substr(0, 12), (uint8_t)(dir ? FA_DIRECTORY : FA_ARCHIVE),
                            (int32_t)(next() % (unsigned)spread), (uint32_t)(next() % (unsigned)spread) << 16});
        }
        return list;
    };
    struct Case {
        // Small spreads force ties: with a spread of 2, sizes are only 0 or 1. The 911 lists are
        // each sorted in 12 types, and the long ones are few because the reference compares every
        // pair.
        int Lists, Length, Spread;
    } cases[] = {{300, 2, 2}, {300, 7, 3}, {200, 20, 3}, {100, 60, 8}, {10, 400, 30}, {1, FILE_MAX, 5}};
    for (const Case &c : cases)
        for (int l = 0; l < c.Lists; l++) {
            std::vector<FileSpec> list = randomlist(c.Length, c.Spread);
            for (int t = 0; t <= 11; t++) {
                SortType = (int16_t)t;
                setfiles(1, list);
                // Copied before sortfiles reorders the slot. Entry counts from 0 here, while
                // fileatk counts from 1, hence the k + 1 below.
                std::vector<FileEntry> ref(slotfiles(1)->Entry, slotfiles(1)->Entry + list.size());
                // Type 1 must leave the list as it was read, even with files ahead of directories.
                // The exchange would move those, since filebefore puts directories first in this
                // type too.
                if (t != 1)
                    exchangesort(ref);
                sortfiles(1);
                // Whole entries are compared, not just the sort key, so two files that tie but
                // differ in another field cannot trade places unnoticed.
                for (size_t k = 0; k < ref.size(); k++)
                    ASSERT_EQ(memcmp(&ref[k], &fileatk(slotfiles(1), (int)k + 1), sizeof(FileEntry)), 0)
                        << "type " << t << ", list of " << c.Length << " (" << l << "), entry " << k + 1;
            }
        }
}
