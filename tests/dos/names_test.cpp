// 8.3 names: which host names fit, the aliases of the others, wildcard
// matching and packed DOS times, all without touching a disk.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

#include "kernel.h"

// Checks the kernel's name, time, environment and drive-list functions against fixed inputs and
// expected results. Two helpers carry the alias tests: the first hands long names to
// dosassignaliases without any memory and returns a map from long to short name, while the second,
// further down, also passes a folder's memory in and notes the result there. Comparing two such
// maps shows whether a name moved. The folder memory outlives a call, so the tests that use it
// pick different folder numbers. The time tests change TZ for the whole process and leave it at
// UTC.
static std::map<std::string, std::string> aliases(const std::vector<std::string> &names)
{
    std::vector<AliasEntry> entries;
    for (auto &n : names) {
        AliasEntry e{};
        e.Long = n;
        entries.push_back(e);
    }
    dosassignaliases(entries);
    std::map<std::string, std::string> out;
    for (auto &e : entries) out[e.Long] = e.Short;
    return out;
}

struct AliasCase {
    const char *Long;
    const char *Want;   // a regular expression for the 8.3 name
};

TEST(Aliases, EachKindOfName)
{
    // Each name is assigned alone, so no other name can influence its alias. For
    // "longfilename.text" the stem is cut to six characters to leave room for "~" and one digit,
    // which makes eight, and the extension is cut to TEX. The expressions accept any digit from 1
    // to 9, so they hold the form of an alias and not its number.
    const AliasCase cases[] = {
        {"readme.txt", "README\\.TXT"},           // fits: kept, upper case
        {"A.B", "A\\.B"},
        {"12345678.123", "12345678\\.123"},
        {"Makefile", "MAKEFILE"},
        {"longfilename.text", "LONGFI~[1-9]\\.TEX"},
        {"Program Files", "PROGRA~[1-9]"},        // blanks are dropped
        {"my file.txt", "MYFILE~[1-9]\\.TXT"},
        {"archive.tar.gz", "ARCHIV~[1-9]\\.GZ"}, // several dots: the last one counts
        {"a.b.c", "AB~[1-9]\\.C"},
        {"a+b=c.txt", "A_B_C~[1-9]\\.TXT"},       // characters DOS refuses
        {"\xC3\xBCnic.txt", "_NIC~[1-9]\\.TXT"},  // UTF-8: one '_' a character
        {".bashrc", "BASHRC~[1-9]"},             // hidden files lose the dot
        {"README.", "README~[1-9]"},
        {"x.html", "X~[1-9]\\.HTM"},
        {"...", "_~[1-9]"},
        {"con", "CON~[1-9]"},                    // device names: reachable only by an alias
        {"aux.c", "AUX~[1-9]\\.C"},
        {"LPT1.TXT", "LPT1~[1-9]\\.TXT"},
        {"nul.dat", "NUL~[1-9]\\.DAT"},
    };
    for (auto &c : cases) {
        // The map is a temporary; got is a copy of the string in it, so it stays valid after this
        // statement.
        auto got = aliases({c.Long})[c.Long];
        EXPECT_TRUE(std::regex_match(got, std::regex(c.Want))) << c.Long << " -> " << got;
        EXPECT_TRUE(dosfits83(got)) << got;
        // A name like "con" has a valid 8.3 shape but would reach the device, so fitting alone is
        // not enough for a result.
        EXPECT_FALSE(dosdevicename(got, nullptr)) << got;
    }
}

TEST(Aliases, CaseOnlyTwinsGetDistinctNamesWhateverTheListingOrder)
{
    std::vector<std::string> names = {"readme.txt", "README.TXT", "ReadMe.txt"};
    auto a = aliases(names);
    // The same three names in the opposite order must give an equal map: the result may depend on
    // the names but not on the order in which a host folder lists them.
    std::reverse(names.begin(), names.end());
    auto b = aliases(names);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["README.TXT"], "README.TXT");   // the one already in upper case wins
    std::set<std::string> shorts;
    for (auto &kv : a) shorts.insert(kv.second);
    // All three spell the same name in upper case, so only one can keep README.TXT and the set
    // would shrink if two shared a short name.
    EXPECT_EQ(shorts.size(), 3u);
    EXPECT_TRUE(std::regex_match(a["readme.txt"], std::regex("README~[1-9]\\.TXT")));
}

TEST(Aliases, CollisionsBeyondNineTakeShorterStems)
{
    std::vector<std::string> names;
    // All names begin with "report", so they compete for the same stem. 2700 is far more than the
    // 999 aliases that one, two and three digits can give together.
    for (int i = 0; i < 2700; i++) names.push_back("report_2024_" + std::to_string(i) + ".txt");
    auto a = aliases(names);
    std::set<std::string> shorts;
    int six = 0, five = 0, four = 0;
    // A longer number takes its room from the stem, so each form stays at eight characters: 6+1+1,
    // 5+1+2, 4+1+3. No number starts with a zero, which leaves 1 to 9, 10 to 99 and 100 to 999,
    // hence the counts 9, 90 and 900 below.
    const std::regex tier1("REPORT~[1-9]\\.TXT"), tier2("REPOR~[1-9][0-9]\\.TXT"),
        tier3("REPO~[1-9][0-9][0-9]\\.TXT");
    for (auto &kv : a) {
        ASSERT_TRUE(dosfits83(kv.second)) << kv.first << " -> " << kv.second;
        shorts.insert(kv.second);
        if (std::regex_match(kv.second, tier1)) six++;
        else if (std::regex_match(kv.second, tier2)) five++;
        else if (std::regex_match(kv.second, tier3)) four++;
    }
    // The 1701 names beyond the three counted forms are held only to this: they fit 8.3, and no
    // two names share an alias.
    EXPECT_EQ(shorts.size(), names.size());
    EXPECT_EQ(six, 9);
    EXPECT_EQ(five, 90);
    EXPECT_EQ(four, 900);
}

TEST(Aliases, FittingNamesAreNeverTakenByAliases)
{
    // a real file already called like the alias a long name would get
    auto first = aliases({"Program Files"});
    // The first call finds out which alias the long name gets on its own, so the test needs no
    // fixed digit. That alias now comes in as a real name, listed after the long one, and must
    // still keep itself.
    auto a = aliases({"Program Files", first["Program Files"]});
    EXPECT_EQ(a[first["Program Files"]], first["Program Files"]);
    EXPECT_NE(a["Program Files"], first["Program Files"]);
}

TEST(Aliases, StableWhenFilesAreAdded)
{
    std::vector<std::string> base = {"Program Files", "longfilename.text", "another long one.doc",
                                     "My Documents", "readme.txt"};
    // No folder memory is involved here, so an alias can only stay put if the assignment itself
    // does not depend on a name's position among its siblings.
    auto before = aliases(base);
    const char *added[] = {
        "zzzz last of all.txt",   // sorts after every name
        "AAAA first of all.txt",  // sorts before every name
        "Program Data",           // same stem as "Program Files", sorts before it
        "My Music",               // same stem as "My Documents"
        "README.TXT",             // an upper-case twin of a fitting name... takes it
    };
    for (const char *name : added) {
        // Every added name joins a fresh copy of the base list, so the additions do not pile up.
        auto names = base;
        names.push_back(name);
        auto after = aliases(names);
        for (auto &kv : before) {
            // This is the one move allowed: readme.txt held README.TXT only as long as no name was
            // spelled exactly that way.
            if (std::string(name) == "README.TXT" && kv.first == "readme.txt") continue;
            EXPECT_EQ(after[kv.first], kv.second) << "adding " << name << " moved " << kv.first;
        }
    }
}

TEST(Aliases, FitsAndNormalNames)
{
    // A name can fail to fit and still have a normal form: ABCDEFGHI is cut to eight characters,
    // BCDE to three, and a trailing dot is dropped. Lower case does not stop a name from fitting.
    // The row of punctuation ending in ")" fails by length alone, having nine characters.
    const struct { const char *Name; bool Fits; const char *Normal; } cases[] = {
        {"README.TXT", true, "README.TXT"}, {"readme.txt", true, "README.TXT"},
        {"A", true, "A"},                    {"ABCDEFGHI", false, "ABCDEFGH"},
        {"A.BCDE", false, "A.BCD"},          {"A.B.C", false, ""},
        {".HIDDEN", false, ""},              {"A B", false, ""},
        {"A+B", false, ""},                  {"A*B", false, ""},
        {"~$#!%&'()", false, "~$#!%&'("},            {"{}^-@_`", true, "{}^-@_`"},
        {"", false, ""},                     {"NAME.", false, "NAME"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(dosfits83(c.Name), c.Fits) << c.Name;
        EXPECT_EQ(dosnormalname(c.Name), c.Normal) << c.Name;
    }
}

TEST(Wildcards, DosMatching)
{
    // The cases behave as if stem and extension were padded with blanks and compared place by
    // place. "A?.*" takes A.C because "?" also matches a missing character, but "A?C.*" refuses
    // AC.DOC: "?" uses up the C and the pattern's own C meets nothing. A pattern without an
    // extension, such as "*", matches only names without one.
    const struct { const char *Pattern, *Name; bool Match; } cases[] = {
        {"*.*", "README.TXT", true},  {"*.*", "README", true},     {"*.*", ".", true},
        {"*.*", "..", true},          {"*", "README", true},       {"*", "README.TXT", false},
        {"README", "README", true},   {"README", "README.TXT", false},
        {"A?C.*", "ABC.DOC", true},   {"A?C.*", "AC.DOC", false},  {"A?C", "ABC", true},
        {"*.TXT", "X.TXT", true},     {"*.TXT", "X.TX", false},    {"*.T?T", "X.TXT", true},
        {"READ*.*", "README.TXT", true}, {"R*E.TXT", "RABC.TXT", true},  // after '*' nothing counts
        {"????????.???", "ANYTHING.EXT", true}, {"?.*", "AB.C", false},
        {"A?.*", "A.C", true},        {"*.", "README", true},      {"*.", "A.B", false},
        {"*.txt", "X.TXT", true},     {"*.BA?", "AUTOEXEC.BAT", true}, {"*.BA?", "X.B", false},
        {"X", "Y", false},            {"*.*", "MYDISK", true},
    };
    for (auto &c : cases) EXPECT_EQ(doswildmatch(c.Pattern, c.Name), c.Match) << c.Pattern << " / " << c.Name;
}

TEST(Devices, NamesInAnyCaseWithOrWithoutExtension)
{
    // PRN and AUX are second names for LPT1 and COM1. An extension does not hide a device, but the
    // stem must match as a whole, so NULL and CONFIG.SYS are ordinary names.
    const struct { const char *Name; int Dev; } cases[] = {
        {"NUL", DEV_NUL}, {"nul.txt", DEV_NUL}, {"CON", DEV_CON}, {"PRN", DEV_LPT1},
        {"LPT2", DEV_LPT2}, {"lpt3", DEV_LPT3}, {"AUX", DEV_COM1}, {"COM4", DEV_COM4},
        {"COM5", DEV_NONE}, {"NULL", DEV_NONE}, {"CONFIG.SYS", DEV_NONE},
    };
    for (auto &c : cases) {
        int dev = DEV_NONE;
        bool is = dosdevicename(c.Name, &dev);
        EXPECT_EQ(is, c.Dev != DEV_NONE) << c.Name;
        // The number is compared only when the name was taken for a device; for the others the
        // return value is all that counts.
        if (is) {
            EXPECT_EQ(dev, c.Dev) << c.Name;
        }
    }
}

static int64_t utc(int y, int mo, int d, int h, int mi, int s)
{
    // struct tm counts years from 1900 and months from 0. timegm reads the fields as UTC whatever
    // TZ says, so the tests can change the zone without moving these instants.
    struct tm tm = {};
    tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d;
    tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s;
    return static_cast<int64_t>(timegm(&tm));
}

static uint32_t packed(int y, int mo, int d, int h, int mi, int s)
{
    // The year is stored as an offset from 1980 in the top seven bits, so 127, the year 2107, is
    // the last that fits. Seconds are halved to fit five bits: 31 is stored as 15 and reads back
    // as 30.
    return static_cast<uint32_t>((y - 1980) << 25 | mo << 21 | d << 16 | h << 11 | mi << 5 | s / 2);
}

TEST(PackedTime, RangeEndsAreClamped)
{
    // With the zone at UTC, local time equals the fields given to utc(), so both helpers can take
    // the same numbers. tzset makes the C library read the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    const struct { int64_t When; uint32_t Want; } cases[] = {
        {utc(1980, 1, 1, 0, 0, 0), packed(1980, 1, 1, 0, 0, 0)},
        {utc(1979, 12, 31, 23, 59, 59), packed(1980, 1, 1, 0, 0, 0)},
        {-86400LL * 365 * 20, packed(1980, 1, 1, 0, 0, 0)},
        {utc(2107, 12, 31, 23, 59, 58), packed(2107, 12, 31, 23, 59, 58)},
        {utc(2107, 12, 31, 23, 59, 59), packed(2107, 12, 31, 23, 59, 58)},
        {utc(2108, 1, 1, 0, 0, 0), packed(2107, 12, 31, 23, 59, 58)},
        {utc(2300, 6, 1, 0, 0, 0), packed(2107, 12, 31, 23, 59, 58)},
        {utc(2024, 3, 5, 13, 45, 31), packed(2024, 3, 5, 13, 45, 30)},   // two-second steps
    };
    for (auto &c : cases) EXPECT_EQ(dospacktime(c.When), c.Want) << c.When;
}

TEST(PackedTime, UsesLocalTime)
{
    setenv("TZ", "UTC-2", 1);   // two hours east of UTC
    tzset();
    // 22:00 UTC is midnight of the next day in this zone, so the shift has to carry into the date
    // and not just the hour.
    EXPECT_EQ(dospacktime(utc(2024, 3, 5, 22, 0, 0)), packed(2024, 3, 6, 0, 0, 0));
    setenv("TZ", "UTC", 1);
    tzset();
}

TEST(Environment, EncodingKeepsEveryByte)
{
    std::vector<std::string> env = {"A=1", "PROMPT=$P$G", "X=100% sure", "Y=line\nbreak",
                                    "Z=\xDB\x01\x7F;:"};
    EXPECT_EQ(dosdecodeenv(dosencodeenv(env)), env);
    // The last variable contains a raw control byte. It must survive the round trip above and yet
    // not appear as such in the encoded text.
    EXPECT_EQ(dosencodeenv(env).find('\x01'), std::string::npos);
}

TEST(DriveList, EntriesAndTheirMistakes)
{
    const struct { const char *Text; bool Ok; const char *Says; } cases[] = {
        {"C=/tmp/a;D=/tmp/b,ro;A=/tmp/f,floppy,label=work", true, ""},
        {" c=/tmp/a ; ", true, ""},
        {"C=/tmp/a,cwd=\\dos", true, ""},
        {"C", false, "bad drive entry \"C\""},
        {"1=/tmp", false, "bad drive entry"},
        {"C=/tmp/a,fast", false, "unknown option \"fast\""},
        {"D=", false, "drive D: no folder given"},
    };
    for (auto &c : cases) {
        // A new zeroed state for every entry keeps the drives of one case from showing up in the
        // next.
        auto *k = new DosKernelState{};
        std::string error;
        EXPECT_EQ(dosparsedrives(k, c.Text, error), c.Ok) << c.Text;
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Text << ": " << error;
        delete k;
    }
    auto *k = new DosKernelState{};
    std::string error;
    ASSERT_TRUE(dosparsedrives(k, "D=/tmp/b,ro;A=/tmp/f,label=work;C=/tmp/a,cwd=\\dos", error));
    // Drives are numbered from A as 0, so D is 3. It becomes current because it comes first in the
    // text, not because of its letter.
    EXPECT_EQ(k->CurDrive, 3u);   // the first listed
    EXPECT_TRUE(k->Drives[3].ReadOnly);
    // This entry has no floppy option: drive A is a floppy drive by its letter. The label and the
    // starting folder come out in upper case though they were given in lower case.
    EXPECT_TRUE(k->Drives[0].Floppy);
    EXPECT_STREQ(k->Drives[0].Label, "WORK");
    EXPECT_STREQ(k->Drives[2].CurDir, "\\DOS");
    EXPECT_STREQ(k->Drives[2].Host, "/tmp/a");
    delete k;
}

// ---- aliases that stay put ----

// Assigns a folder's names as a listing does: with the folder's memory,
// then noting the result in it.
static std::map<std::string, std::string> listed(uint64_t ino, const std::vector<std::string> &names)
{
    std::vector<AliasEntry> entries;
    for (auto &n : names) {
        AliasEntry e{};
        e.Long = n;
        entries.push_back(e);
    }
    // The memory is consulted before the new result is noted in it, so earlier aliases guide this
    // assignment. The first number is the same in all calls; ino alone tells the folders apart.
    dosassignaliases(entries, dosaliasmemory(1, ino));
    dosrememberaliases(1, ino, entries);
    std::map<std::string, std::string> out;
    for (auto &e : entries) out[e.Long] = e.Short;
    return out;
}

static std::vector<std::string> screenshots(int n)
{
    std::vector<std::string> names;
    // The names differ only in their number, far behind the characters an alias can keep, so all
    // of them compete for one stem. The step of 37 keeps the numbers distinct and, for the 30
    // names used, four digits long.
    for (int i = 0; i < n; i++) names.push_back("a b screenshot " + std::to_string(1000 + i * 37) + ".txt");
    return names;
}

TEST(StableAliases, ASiblingsRemovalMovesNoAlias)
{
    std::vector<std::string> names = screenshots(30);
    auto before = listed(100, names);
    EXPECT_EQ(before, aliases(names));   // the first assignment is the plain one
    for (size_t gone = 0; gone < names.size(); gone += 7) {
        // Every round starts again from the full list, but folder 100 still remembers the rounds
        // before it, including the new names they added.
        std::vector<std::string> now = names;
        std::string removed = now[gone];
        now.erase(now.begin() + static_cast<long>(gone));
        auto after = listed(100, now);
        for (auto &kv : after) EXPECT_EQ(kv.second, before[kv.first]) << kv.first << " moved after " << removed;
        // a new name never takes the freed alias; the old name gets it back
        now.push_back("a b new " + std::to_string(gone) + ".txt");
        auto more = listed(100, now);
        for (auto &kv : more) EXPECT_NE(kv.first != removed ? kv.second : "", before[removed]);
        now.push_back(removed);
        EXPECT_EQ(listed(100, now)[removed], before[removed]);
    }
}

TEST(StableAliases, ATwinThatLostKeepsItsAliasWhenTheWinnerGoes)
{
    auto both = listed(101, {"README.TXT", "readme.txt"});
    // Without this the last check could pass for nothing: it only means something if the
    // lower-case name really had lost.
    ASSERT_NE(both["readme.txt"], "README.TXT");
    // On its own and without memory, readme.txt would get README.TXT. The remembered alias has to
    // win over that better fit.
    auto alone = listed(101, {"readme.txt"});
    EXPECT_EQ(alone["readme.txt"], both["readme.txt"]);
}

TEST(StableAliases, TheTableFileRoundTripsAndABrokenOneIsRefused)
{
    AliasMemory m;
    // The second value is GoneSince. One entry has zero and the other a time, so both kinds pass
    // through the encoding.
    RememberedAlias a{"LONGFI~1.TXT", 0}, b{"OTHER~3", 1700000000};
    m.ByLong["longfilename.txt"] = a;
    m.ByLong["other name"] = b;
    std::string bytes = dosencodealiases(m);
    AliasMemory back;
    ASSERT_TRUE(dosdecodealiases(bytes, back));
    // The size is checked first because operator[] on a map adds a missing key and would hide a
    // lost entry.
    ASSERT_EQ(back.ByLong.size(), 2u);
    EXPECT_STREQ(back.ByLong["other name"].Short, "OTHER~3");
    EXPECT_EQ(back.ByLong["other name"].GoneSince, 1700000000);
    // Every shorter beginning of the table, down to no bytes at all, must be refused, so a file
    // cut off while being written is not read as a smaller table.
    for (size_t cut = 0; cut < bytes.size(); cut++)
        EXPECT_FALSE(dosdecodealiases(bytes.substr(0, cut), back)) << cut;
    std::string bad = bytes;
    // The search is for upper case, so it finds the alias and not the long name beside it. One
    // byte is swapped for another, so the length stays right and only the content is wrong.
    bad[bad.find("LONGFI~1")] = '/';   // not an alias any listing could give
    EXPECT_FALSE(dosdecodealiases(bad, back));
}
