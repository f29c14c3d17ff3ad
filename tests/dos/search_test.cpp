// Find first / find next: the attribute mask, "." and "..", the volume
// label, links to folders, tree scans through link loops, and paths with "..".
#include "fixture.h"

#include <algorithm>
#include <functional>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Fills a small C: drive with real host files and runs the DOS search and path functions over it.
// After the base set-up come two visible files, one of them read-only, a dot file, and a folder
// inside a folder; then the drive is mapped with a label. Tests add links or files of their own
// and look at the results as an ordered list, as a set, or through a SearchRec, which carries a
// search from dosfindfirst to each dosfindnext. The set serves where the host's listing order must
// not matter.
class SearchTest : public DosTest {
protected:
    void SetUp() override
    {
        DosTest::SetUp();
        writehost(C + "/plain.txt", "p");
        writehost(C + "/ro.txt", "r");
        chmod((C + "/ro.txt").c_str(), 0444);
        writehost(C + "/.hid", "h");
        mkdir((C + "/sub").c_str(), 0755);
        mkdir((C + "/sub/deep").c_str(), 0755);
        DriveInfo c{};
        c.Host = C;
        c.Label = "MYDISK";
        dosmapdrive('C', c);
    }
    std::set<std::string> found(const char *pattern, int attr)
    {
        auto v = list(pattern, attr);
        return std::set<std::string>(v.begin(), v.end());
    }
};

TEST_F(SearchTest, AttributeMaskAsDosAppliesIt)
{
    std::string hid;
    // The digit of the alias for ".hid" is not fixed, so the test takes the name from a listing.
    // The search needs FA_HIDDEN, or the file would not be in it.
    for (auto &n : list("C:\\*.*", FA_HIDDEN)) if (n.rfind("HID~", 0) == 0) hid = n;
    ASSERT_FALSE(hid.empty());
    using S = std::set<std::string>;
    // Most bits add a kind of entry to the normal files, which are found even with a mask of 0.
    // Two cases narrow instead: FA_VOLUMEID by itself gives just the label, and FA_DIRSONLY drops
    // the files.
    const struct { int Attr; S Want; } cases[] = {
        {0, S{"PLAIN.TXT", "RO.TXT"}},                       // normal entries always
        {FA_READONLY | FA_ARCHIVE, S{"PLAIN.TXT", "RO.TXT"}}, // these two never narrow
        {FA_HIDDEN, S{"PLAIN.TXT", "RO.TXT", hid}},
        {FA_DIRECTORY, S{"PLAIN.TXT", "RO.TXT", "SUB"}},
        {FA_SYSFILE, S{"PLAIN.TXT", "RO.TXT"}},
        {FA_VOLUMEID, S{"MYDISK"}},                          // the label alone
        {FA_ANYFILE, S{"PLAIN.TXT", "RO.TXT", hid, "SUB", "MYDISK"}},
        {FA_DIRECTORY | FA_DIRSONLY, S{"SUB"}},
    };
    for (auto &c : cases) EXPECT_EQ(found("C:\\*.*", c.Attr), c.Want) << "attr " << c.Attr;
}

TEST_F(SearchTest, DotEntriesInSubdirectoriesOnlyAndLabelInTheRootOnly)
{
    auto root = list("C:\\*.*", FA_ANYFILE);
    EXPECT_EQ(std::count(root.begin(), root.end(), "."), 0);
    auto sub = list("C:\\SUB\\*.*", FA_ANYFILE);
    // The two dot entries and DEEP make three. The check also guards the indexing below.
    ASSERT_GE(sub.size(), 3u);
    EXPECT_EQ(sub[0], ".");
    EXPECT_EQ(sub[1], "..");
    EXPECT_EQ(std::count(sub.begin(), sub.end(), "MYDISK"), 0);
    // Everything in this folder is a directory, the dot entries included, so a mask without
    // FA_DIRECTORY finds nothing.
    EXPECT_EQ(list("C:\\SUB\\*.*", 0).size(), 0u);
    SearchRec s;
    ASSERT_EQ(dosfindfirst("C:\\SUB\\*.*", FA_DIRECTORY, s), 0);
    EXPECT_EQ(s.Attr & FA_DIRECTORY, FA_DIRECTORY);
    dosfindclose(s);
}

TEST_F(SearchTest, RecordsCarrySizeTimeAndAttributes)
{
    writehost(C + "/five.txt", "12345");
    struct timespec times[2] = {{0, 0}, {0, 0}};
    setenv("TZ", "UTC", 1);
    tzset();
    // Both access and modification time are set, and only after the file is written, since writing
    // would change the modification time again.
    times[0].tv_sec = times[1].tv_sec = 1709646330;   // 2024-03-05 13:45:30 UTC
    utimensat(AT_FDCWD, (C + "/five.txt").c_str(), times, 0);
    SearchRec s;
    ASSERT_EQ(dosfindfirst("C:\\FIVE.TXT", FA_ANYFILE, s), 0);
    EXPECT_STREQ(s.Name, "FIVE.TXT");
    EXPECT_EQ(s.Size, 5);
    EXPECT_EQ(s.Attr, FA_ARCHIVE);
    // Year 2024 is stored as 44 and 30 seconds as 15, the units of a packed DOS time.
    EXPECT_EQ(s.Time, static_cast<uint32_t>(44 << 25 | 3 << 21 | 5 << 16 | 13 << 11 | 45 << 5 | 15));
    EXPECT_EQ(dosfindnext(s), DOSE_NOMOREFILES);
    // A finished search stays finished: asking again gives the same answer and does not start
    // over.
    EXPECT_EQ(dosfindnext(s), DOSE_NOMOREFILES);
}

TEST_F(SearchTest, ManySearchesOpenAtOnceStayApart)
{
    // a tree scan keeps one search a level; programs never close theirs
    std::vector<SearchRec> recs(100);
    for (auto &r : recs) ASSERT_EQ(dosfindfirst("C:\\*.TXT", 0, r), 0);
    SearchRec last;
    ASSERT_EQ(dosfindfirst("C:\\*.TXT", 0, last), 0);
    // Two files match, PLAIN.TXT and RO.TXT. The first call returned one, this one returns the
    // other, and the next finds the end.
    EXPECT_EQ(dosfindnext(last), 0);
    EXPECT_EQ(dosfindnext(last), DOSE_NOMOREFILES);
    // the oldest were given up: they end, and never walk another search
    EXPECT_EQ(dosfindnext(recs[0]), DOSE_NOMOREFILES);
}

TEST_F(SearchTest, ALinkToAFolderListsAsAFolder)
{
    std::string outside = Root + "/outside";
    mkdir(outside.c_str(), 0755);
    writehost(outside + "/keep.txt", "k");
    symlink(outside.c_str(), (C + "/outl").c_str());
    SearchRec s;
    ASSERT_EQ(dosfindfirst("C:\\OUTL", FA_DIRECTORY, s), 0);
    EXPECT_EQ(s.Attr & FA_DIRECTORY, FA_DIRECTORY);
    EXPECT_TRUE(s.IsLink);
    EXPECT_EQ(list("C:\\OUTL\\*.TXT", 0), std::vector<std::string>{"KEEP.TXT"});
    // The linked folder passes the directories-only filter just like the real one.
    EXPECT_EQ(found("C:\\*.*", FA_DIRECTORY | FA_DIRSONLY), (std::set<std::string>{"OUTL", "SUB"}));
}

// The tree scan the shell makes: every directory once, skipping one already
// on the current path (found by its host identity).
static void scan(const std::string &path, std::vector<std::pair<uint64_t, uint64_t>> &onpath,
                 std::vector<std::string> &seen)
{
    seen.push_back(path);
    // A fatal assertion returns from the current function only, and is allowed here because scan
    // returns nothing. The limit turns an endless recursion into a failed test.
    ASSERT_LT(seen.size(), 1000u) << "the scan loops";
    SearchRec s;
    // Each level has its own record, so the outer search goes on where it was after the recursion
    // has run others.
    for (int r = dosfindfirst((path + "\\*.*").c_str(), FA_ANYFILE, s); r == 0; r = dosfindnext(s)) {
        if (!(s.Attr & FA_DIRECTORY) || s.Name[0] == '.') continue;
        auto id = std::make_pair(s.Dev, s.Ino);
        // Only folders on the way down to here are compared, not everything in seen. A folder
        // reached by two separate branches would therefore be listed under both paths.
        if (std::find(onpath.begin(), onpath.end(), id) != onpath.end()) continue;
        onpath.push_back(id);
        scan(path + "\\" + s.Name, onpath, seen);
        // The identity leaves the path once its subtree is done, so that siblings are compared
        // with their own ancestors only.
        onpath.pop_back();
    }
}

TEST_F(SearchTest, ALinkLoopInATreeIsScannedOnce)
{
    symlink("..", (C + "/sub/deep/up").c_str());           // back to SUB
    symlink(C.c_str(), (C + "/sub/root").c_str());         // back to the root
    uint64_t dev, ino;
    ASSERT_EQ(dosdirid("C:\\", &dev, &ino), 0);
    // scan adds only the folders it descends into, so the root's identity has to be put in
    // beforehand. Otherwise the link back to the root would be followed once.
    std::vector<std::pair<uint64_t, uint64_t>> onpath = {{dev, ino}};
    std::vector<std::string> seen;
    scan("C:", onpath, seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"C:", "C:\\SUB", "C:\\SUB\\DEEP"}));
}

TEST_F(SearchTest, PathsWithDotDotStayInsideTheDrive)
{
    ASSERT_EQ(doschdir("C:\\SUB\\DEEP"), 0);
    // Climbing stops at the root however many ".." follow. Slashes count as backslashes, and a
    // drive without a path means its current folder. "d:foo" does not pick up the folder set on
    // C:.
    const struct { const char *Path; const char *Full; } cases[] = {
        {"..\\X", "C:\\SUB\\X"},
        {"..\\..\\..\\..\\X", "C:\\X"},
        {"\\A\\.\\B\\..\\C", "C:\\A\\C"},
        {"C:/sub/deep/../deep", "C:\\SUB\\DEEP"},
        {"..", "C:\\SUB"},
        {"d:foo", "D:\\FOO"},
        {"C:", "C:\\SUB\\DEEP"},
        {"\\..\\..", "C:\\"},
    };
    for (auto &c : cases) {
        std::string full;
        EXPECT_EQ(dosfullpath(c.Path, full), 0) << c.Path;
        EXPECT_EQ(full, c.Full) << c.Path;
    }
    std::string host;
    EXPECT_EQ(doshostpath("..\\..\\..\\..\\..", host), 0);
    EXPECT_EQ(host, C);
    EXPECT_EQ(list("..\\..\\..\\*.TXT", 0).size(), 2u);   // the root's files, nothing above
    std::string full;
    EXPECT_EQ(dosfullpath("Q:\\X", full), DOSE_INVALIDDRIVE);
    EXPECT_EQ(dosfullpath("1:\\X", full), DOSE_INVALIDDRIVE);
}

TEST_F(SearchTest, DevicesAreFoundInEveryFolderThatExists)
{
    // No such file was made on the host; the device answers in any existing folder, while a
    // missing folder is still an error.
    EXPECT_EQ(list("C:\\SUB\\NUL", 0), std::vector<std::string>{"NUL"});
    SearchRec s;
    EXPECT_EQ(dosfindfirst("C:\\NOSUCH\\NUL", 0, s), DOSE_PATHNOTFOUND);
}

TEST_F(SearchTest, DirectoryIdentityOfLinksIsTheTarget)
{
    symlink((C + "/sub").c_str(), (C + "/again").c_str());
    uint64_t d1, i1, d2, i2;
    ASSERT_EQ(dosdirid("C:\\SUB", &d1, &i1), 0);
    ASSERT_EQ(dosdirid("C:\\AGAIN", &d2, &i2), 0);
    EXPECT_EQ(d1, d2);
    EXPECT_EQ(i1, i2);
    bool link = false;
    EXPECT_EQ(dosislink("C:\\AGAIN", &link), 0);
    EXPECT_TRUE(link);
    // link still holds true from the call before, so this also shows that the function writes
    // false and does not merely leave the variable alone.
    EXPECT_EQ(dosislink("C:\\SUB", &link), 0);
    EXPECT_FALSE(link);
    // A plain file has no directory identity, and the error is the one for a missing path.
    EXPECT_EQ(dosdirid("C:\\PLAIN.TXT", &d1, &i1), DOSE_PATHNOTFOUND);
}
