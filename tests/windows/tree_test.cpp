// Trees read from fixture folders mapped as DOS drives, and their cache files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "../dos/killpoints.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "fixture.h"
#include "kernel.h"
#include "windows/notice.h"
#include "windows/tree.h"

typedef std::vector<std::string> Rows;

// Drive C: holds the home directory C:\VENTRIX\; drive E: is the folder
// under test.
struct TreeDrives : ::testing::Test {
    WinSetup Setup;
    std::string Home, Folder;

    void SetUp() override
    {
        Home = makefolder({"VENTRIX/"});
        mapdrive('C', Home);
        HomeDir = "C:\\VENTRIX\\";
    }
    void TearDown() override
    {
        unmapdrive('E');
        removefolder(Home);
        if (!Folder.empty())
            removefolder(Folder);
    }
    void drive(const std::vector<std::string> &paths, const std::string &options = "")
    {
        Folder = makefolder(paths);
        mapdrive('E', Folder, options);
        Windows[treerec(1)].Dir = "E:\\";
        Windows[treerec(2)].Dir = "E:\\";
    }
    std::string hostfile(const std::string &rel) { return readhost(Folder + "/" + rel); }
    static std::string readhost(const std::string &path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // The host file of C:\\VENTRIX\\vtxtreeE.dat (DOS names are not case
    // sensitive; the host file's case is the DOS layer's choice).
    std::string homecache()
    {
        std::string host;
        doshostpath("C:\\VENTRIX\\VTXTREEE.DAT", host);
        return host;
    }
    static bool hostexists(const std::string &path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
};

TEST_F(TreeDrives, ScanSortsSiblingsAndKeepsSubtreesInPreOrder)
{
    drive({"DOS/", "DOS/SUB/", "DOS/ADD/", "BINARY/", "BINARY/Z/", "BIN/", "BIN/X/", "BIN/X/DEEP/", "FILE.TXT"});
    readtree(1);
    EXPECT_EQ(treerows(1),
              (Rows{"0 \\", "1 BIN", "2 X", "3 DEEP", "1 BINARY", "2 Z", "1 DOS", "2 ADD", "2 SUB"}));
    EXPECT_EQ(Windows[treerec(1)].Top, 0);
    EXPECT_FALSE(TreeIncomplete[1]);
}

TEST_F(TreeDrives, HiddenDirectoriesAreInTheTreeAndDotEntriesNever)
{
    drive({".hidden/", "SHOWN/", "SHOWN/.deep/"});
    readtree(1);
    Rows rows = treerows(1);
    ASSERT_EQ(rows.size(), 4u);
    for (const std::string &r : rows) {
        EXPECT_NE(r.substr(2), ".");
        EXPECT_NE(r.substr(2), "..");
    }
    EXPECT_EQ(rows[0], "0 \\");
}

TEST_F(TreeDrives, ARootAloneGivesOneEntryAndA15ByteCache)
{
    drive({"A.TXT", "B.TXT"});
    readtree(1);
    EXPECT_EQ(treerows(1), Rows{"0 \\"});
    std::string bytes = hostfile("vtxtree.dat");
    ASSERT_EQ(bytes.size(), 15u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], '\\');
    EXPECT_EQ(bytes[13], 0);   // depth
    EXPECT_EQ(bytes[14], 0);   // tagged
}

TEST_F(TreeDrives, TheCacheFileHoldsTheEntriesFieldByField)
{
    drive({"DOS/", "DOS/TEMP/"});
    readtree(1);
    std::string bytes = hostfile("vtxtree.dat");
    ASSERT_EQ(bytes.size(), 45u);
    std::string expect(45, '\0');
    expect[0] = 1, expect[1] = '\\';
    expect[15] = 3, expect.replace(16, 3, "DOS"), expect[28] = 1;
    expect[30] = 4, expect.replace(31, 4, "TEMP"), expect[43] = 2;
    EXPECT_EQ(bytes, expect);
    EXPECT_FALSE(hostexists(homecache()));
}

TEST_F(TreeDrives, AWriteProtectedDriveWithSpaceSavesInTheHomeDirectory)
{
    drive({"DOS/"}, "ro");
    readtree(1);
    EXPECT_FALSE(hostexists(Folder + "/vtxtree.dat"));
    EXPECT_EQ(readhost(homecache()).size(), 30u);
}

TEST_F(TreeDrives, AFullDriveSavesNothing)
{
    // A folder of a file system with no free space at all.
    Folder.clear();
    mapdrive('E', "/proc/sys/fs", "ro");
    Windows[treerec(1)].Dir = "E:\\";
    readtree(1);
    EXPECT_GE(Windows[treerec(1)].Count, 1);
    EXPECT_FALSE(hostexists(homecache()));
    EXPECT_FALSE(hostexists("/proc/sys/fs/vtxtree.dat"));
}

TEST_F(TreeDrives, LoadReadsTheCacheWithoutScanning)
{
    drive({"DOS/", "DOS/TEMP/"});
    readtree(1);
    // A directory made after the scan is not seen: the cache is trusted.
    mkdir((Folder + "/NEW").c_str(), 0755);
    Windows[treerec(1)].Top = 7;
    treeat(slottree(1), 2).Tagged = 1;
    loadtree(1);
    EXPECT_EQ(treerows(1), (Rows{"0 \\", "1 DOS", "2 TEMP"}));
    EXPECT_EQ(Windows[treerec(1)].Top, 0);
    EXPECT_EQ(treeat(slottree(1), 2).Tagged, 0);
}

TEST_F(TreeDrives, AStaleRootCacheWinsOverTheHomeCopy)
{
    drive({"OLD/"});
    readtree(1);   // E:\vtxtree.dat: \ OLD
    // A newer tree saved in the home directory is not looked at.
    rmdir((Folder + "/OLD").c_str());
    mkdir((Folder + "/NEW").c_str(), 0755);
    std::string root = readhost(Folder + "/vtxtree.dat");
    std::string home = root;
    home.replace(16, 3, "NEW");
    std::ofstream(homecache(), std::ios::binary) << home;
    loadtree(1);
    EXPECT_EQ(treerows(1), (Rows{"0 \\", "1 OLD"}));
}

TEST_F(TreeDrives, WithoutARootCacheTheHomeCacheIsUsed)
{
    drive({"REAL/"});
    std::string bytes(30, '\0');
    bytes[0] = 1, bytes[1] = '\\';
    bytes[15] = 4, bytes.replace(16, 4, "HOME"), bytes[28] = 1;
    std::ofstream(homecache(), std::ios::binary) << bytes;
    loadtree(1);
    EXPECT_EQ(treerows(1), (Rows{"0 \\", "1 HOME"}));
}

TEST_F(TreeDrives, NoCacheAnywhereScansAndSaves)
{
    drive({"ONE/"});
    loadtree(1);
    EXPECT_EQ(treerows(1), (Rows{"0 \\", "1 ONE"}));
    EXPECT_EQ(hostfile("vtxtree.dat").size(), 30u);
}

TEST_F(TreeDrives, TwoSlotsOnOneDriveShareARescan)
{
    drive({"A/"});
    loadtree(1);
    loadtree(2);
    mkdir((Folder + "/B").c_str(), 0755);
    readtree(1);   // "Read tree" in slot 1
    loadtree(2);   // the other slot on the same drive reloads the new file
    EXPECT_EQ(treerows(2), (Rows{"0 \\", "1 A", "1 B"}));
}

// A cache that is damaged or cannot be read is only a lost copy: the drive
// is scanned again, the cache written anew, and the user told once, after
// the redraw (not over whatever is on the screen while the tree loads).
TEST_F(TreeDrives, ADamagedOrUnreadableCacheIsReadAgainFromTheDrive)
{
    enum Fault { BADDEPTH, DANGLINGLINK, NOPERMISSION };
    for (Fault fault : {BADDEPTH, DANGLINGLINK, NOPERMISSION}) {
        SCOPED_TRACE(fault);
        if (fault == NOPERMISSION && geteuid() == 0)
            continue;   // root reads a mode-000 file; the link case covers a failed open
        drive({"GOOD/"});
        std::string cache = Folder + "/vtxtree.dat";
        if (fault == DANGLINGLINK) {
            ASSERT_EQ(symlink((Folder + "/gone.dat").c_str(), cache.c_str()), 0);
        } else {
            // Depth jumps from 0 to 2: no walk of the tree could trust it.
            std::string bytes(30, '\0');
            bytes[0] = 1, bytes[1] = '\\';
            bytes[15] = 3, bytes.replace(16, 3, "BAD"), bytes[28] = 2;
            std::ofstream(cache, std::ios::binary) << bytes;
            if (fault == NOPERMISSION)
                ASSERT_EQ(chmod(cache.c_str(), 0), 0);
        }
        loadtree(1);   // nothing asked yet: the notice waits for the redraw
        EXPECT_EQ(treerows(1), (Rows{"0 \\", "1 GOOD"}));
        InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}});   // dismiss the notice
        tellnotices();
        EXPECT_EQ(stopinput(in), 2u);
        EXPECT_EQ(hostfile("vtxtree.dat").size(), 30u);
        unmapdrive('E');
        removefolder(Folder);
        Folder.clear();
    }
}

// A record's name must be one a scan could have stored, or a row would
// lead somewhere else than its folder (the parent, a deeper path, the
// drive's current directory).
TEST(TreeCache, OnlyNamesAScanStoresAreTrusted)
{
    auto record = [](const std::string &name, int depth) {
        std::string r(15, '\0');
        r[0] = char(name.size());
        r.replace(1, name.size(), name);
        r[13] = char(depth);
        return r;
    };
    const struct {
        std::string Root, Child;
        bool Valid;
    } cases[] = {
        {"\\", "DOS", true},   {"\\", "A~1.B$", true},  {"", "DOS", false},
        {"X", "DOS", false},    {"\\", "", false},       {"\\", "..", false},
        {"\\", ".", false},     {"\\", "DOS\\TEMP", false}, {"\\", "C:", false},
        {"\\", "A\x01B", false}, {"\\", "A*", false},
    };
    static TreeArray t;
    for (const auto &c : cases) {
        std::string bytes = record(c.Root, 0) + record(c.Child, 1);
        EXPECT_EQ(unpacktree((const uint8_t *)bytes.data(), 2, &t), c.Valid) << "[" << c.Root << "] [" << c.Child << "]";
    }
}

// Killed at any file event of a rescan, the drive's cache is the old tree
// or the new one, never a part of either.
TEST_F(TreeDrives, KilledAtAnyFileEventTheCacheIsTheOldTreeOrTheNew)
{
    drive({"GOOD/", "GOOD/DEEP/"});
    readtree(1);
    std::string old = hostfile("vtxtree.dat");
    ASSERT_EQ(mkdir((Folder + "/NEW").c_str(), 0755), 0);
    readtree(1);
    std::string now = hostfile("vtxtree.dat");
    ASSERT_NE(old, now);
    int kills = killateach([&] { std::ofstream(Folder + "/vtxtree.dat", std::ios::binary) << old; },
                           [] { readtree(1); },
                           [&](int n, bool) {
                               std::string left = hostfile("vtxtree.dat");
                               EXPECT_TRUE(left == old || left == now) << "kill at event " << n;
                           });
    EXPECT_GE(kills, 2);
}

TEST_F(TreeDrives, LinkedFoldersNeverLoop)
{
    drive({"A/", "A/B/"});
    ASSERT_EQ(symlink(Folder.c_str(), (Folder + "/A/B/UP").c_str()), 0);
    ASSERT_EQ(symlink((Folder + "/A").c_str(), (Folder + "/SIDE").c_str()), 0);
    readtree(1);
    Rows rows = treerows(1);
    // UP leads back to the root, which is on the path: not entered.  SIDE
    // is another way to A: listed with A's subtree, which leads nowhere new.
    EXPECT_LT(rows.size(), 12u);
    EXPECT_EQ(rows[0], "0 \\");
    EXPECT_EQ(rows[1], "1 A");
}

TEST_F(TreeDrives, ADriveWithMoreDirectoriesThanATreeHoldsStopsAtTheBlock)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 90; i++) {
        char d[16];
        snprintf(d, sizeof d, "D%02d/", i);
        paths.push_back(d);
        for (int j = 0; j < 50; j++) {
            char sub[24];
            snprintf(sub, sizeof sub, "D%02d/S%02d/", i, j);
            paths.push_back(sub);
        }
    }
    drive(paths);   // 1 + 90 + 4500 directories
    InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}});   // the "incomplete" message
    readtree(1);
    tellnotices();   // as the redraw after it does
    EXPECT_EQ(stopinput(in), 2u);
    EXPECT_EQ(Windows[treerec(1)].Count, TREE_MAX);
    EXPECT_TRUE(TreeIncomplete[1]);
    EXPECT_EQ(hostfile("vtxtree.dat").size(), (size_t)TREE_MAX * 15);
}

TEST_F(TreeDrives, ACacheOfMoreRecordsThanATreeHoldsIsCutAndSaidSo)
{
    drive({});
    std::string bytes(15 * (TREE_MAX + 10), '\0');
    bytes[0] = 1, bytes[1] = '\\';
    for (int k = 1; k < TREE_MAX + 10; k++) {
        std::string name = "D" + std::to_string(k);
        bytes[15 * k] = (char)name.size();
        bytes.replace(15 * k + 1, name.size(), name);
        bytes[15 * k + 13] = 1;
    }
    std::ofstream(Folder + "/vtxtree.dat", std::ios::binary) << bytes;
    // Both slots load it, as at start-up: the user is told once.
    InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}, {500, 500, 1}, {500, 500, 0}});
    loadtree(1);
    loadtree(2);
    tellnotices();
    EXPECT_EQ(stopinput(in, 300), 2u);
    EXPECT_EQ(Windows[treerec(1)].Count, TREE_MAX);
    EXPECT_TRUE(TreeIncomplete[1]);
    EXPECT_TRUE(TreeIncomplete[2]);
}

// ---- the walk against searches ----

// The tree as a search of each folder gives it, the way scans were made
// before the directory-only walk: the reference the walk must equal.  With
// attr FA_ANYFILE every name of every folder is looked at (full tables).
static void searchtree(const std::string &dir, const std::string &name, int depth, int attr,
                       std::vector<std::pair<uint64_t, uint64_t>> &path, Rows &rows)
{
    rows.push_back(std::to_string(depth) + " " + name);
    uint64_t dev = 0, ino = 0;
    dosdirid(dir.c_str(), &dev, &ino);
    path.push_back({dev, ino});
    std::string base = dir.back() == '\\' ? dir : dir + "\\";
    SearchRec s;
    for (int rc = dosfindfirst((base + "*.*").c_str(), attr, s); rc == DOSE_OK;
         rc = dosfindnext(s)) {
        bool seen = std::find(path.begin(), path.end(), std::make_pair(s.Dev, s.Ino)) != path.end();
        if ((s.Attr & FA_DIRECTORY) && strcmp(s.Name, ".") != 0 && strcmp(s.Name, "..") != 0 && !seen)
            searchtree(base + s.Name, s.Name, depth + 1, attr, path, rows);
    }
    path.pop_back();
}

// Folders a root cannot be kept out of by their modes: as root, the scans
// run without the two capabilities that override them.
static bool setoverride(bool on)
{
    if (geteuid() != 0) return true;
    __user_cap_header_struct head = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2];
    if (syscall(SYS_capget, &head, data) != 0) return false;
    uint32_t bits = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
    data[0].effective = on ? data[0].effective | bits : data[0].effective & ~bits;
    return syscall(SYS_capset, &head, data) == 0;
}

TEST_F(TreeDrives, TheWalkFindsTheTreeASearchOfEveryFolderFinds)
{
    drive({// long names whose aliases collide with each other and with plain
           // files of the same stem, a fitting name holding a tilde, case twins
           "Program Files/", "Program Files (x86)/", "Programmer/", "Program Files/Common Files/",
           "Program Files/Common Files/System/", "PROGRA~1", "programs are here", "progress.txt",
           "Docs/", "DOCS", "docs.txt", "Report 2024.final/", "Report 2024.final.doc", "REPORT~1.FIN",
           // names DOS cannot hold, a device name, a dot folder
           "Ünïcode folder/", "Ünïcode folder/inner/", "con/", "aux.c/", ".config/", ".config/Sub dir/",
           // folders hidden and system by their attributes
           "HIDDEN/", "HIDDEN/INSIDE/", "SYSTEM/",
           // folders that cannot be read, listed or entered
           "LOCKED/", "LOCKED/BELOW/", "NOLOOK/", "NOLOOK/BELOW/", "NOLIST/", "NOLIST/BELOW/",
           // deep enough that paths are long
           "a/", "a/b/", "a/b/c/", "a/b/c/d/", "a/b/c/d/Deep folder name/", "a/b/c/d/Deep folder name/g/",
           "a/b/c/d/Deep folder name/another long one/"});
    for (const char *dir : {"HIDDEN", "SYSTEM"})
        setxattr((Folder + "/" + dir).c_str(), "user.DOSATTRIB", dir[0] == 'H' ? "0x12" : "0x14", 4, 0);
    // links to folders (one inside the drive, one outside, one back to the
    // root), to a file, and to nothing
    std::string outside = makefolder({"OUT/", "OUT/MORE/"});
    ASSERT_EQ(symlink((Folder + "/Program Files").c_str(), (Folder + "/Link to programs").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (Folder + "/a/b/OUTSIDE").c_str()), 0);
    ASSERT_EQ(symlink(Folder.c_str(), (Folder + "/a/b/c/UP").c_str()), 0);
    ASSERT_EQ(symlink((Folder + "/docs.txt").c_str(), (Folder + "/DOCLINK").c_str()), 0);
    ASSERT_EQ(symlink((Folder + "/gone").c_str(), (Folder + "/Dangling link").c_str()), 0);
    struct {
        const char *Dir;
        mode_t Mode;
    } locks[] = {{"LOCKED", 0}, {"NOLOOK", 0444}, {"NOLIST", 0111}};
    for (const auto &l : locks)
        ASSERT_EQ(chmod((Folder + "/" + l.Dir).c_str(), l.Mode), 0);

    // fresh tables, and again with every folder's full table cached first
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "after full listings" : "fresh");
        ASSERT_TRUE(setoverride(false));
        dosforgetall();
        Rows want, full;
        std::vector<std::pair<uint64_t, uint64_t>> path;
        searchtree("E:\\", "\\", 0, FA_ANYFILE | FA_DIRSONLY, path, want);
        dosforgetall();
        if (listed) {
            searchtree("E:\\", "\\", 0, FA_ANYFILE, path, full);
            EXPECT_EQ(full, want);
        }
        readtree(1);
        ASSERT_TRUE(setoverride(true));
        settree(2, want);
        sorttree(2);
        EXPECT_EQ(treerows(1), treerows(2));
        // what the fixture is for: each kind of folder is there or not as it should be
        Rows got = treerows(1);
        for (const char *row : {"1 LOCKED", "1 NOLOOK", "1 NOLIST", "1 HIDDEN", "2 INSIDE", "1 SYSTEM",
                                "1 CON~6", "1 DOCS~2", "1 CONFIG~4", "1 LINKTO~8", "2 COMMON~3", "5 MORE"})
            EXPECT_NE(std::find(got.begin(), got.end(), row), got.end()) << row;
        for (const char *row : {"2 BELOW", "4 UP", "1 DANGLI~1", "1 DOCLINK"})
            EXPECT_EQ(std::find(got.begin(), got.end(), row), got.end()) << row;
    }
    for (const auto &l : locks)
        chmod((Folder + "/" + l.Dir).c_str(), 0755);
    removefolder(outside);
}

// A disk image has no host folders to open: its walk is made of searches.
TEST_F(TreeDrives, TheWalkOfADiskImageFindsWhatItsSearchesFind)
{
    drive({});
    DriveInfo a{};
    a.Mapped = a.Floppy = a.Image = true;
    a.Host = Folder + "/a.img";
    dosmapdrive('A', a);
    ASSERT_EQ(dosformatimage(0, 1440, 0, "WALK", 0x1234ABCD), DOSE_OK);
    for (const char *dir : {"A:\\DOS", "A:\\GAMES", "A:\\GAMES\\DOOM", "A:\\GAMES\\DOOM\\WADS", "A:\\UTIL"})
        ASSERT_EQ(dosmkdir(dir), DOSE_OK) << dir;
    Windows[treerec(1)].Dir = "A:\\";
    readtree(1);
    Rows want;
    std::vector<std::pair<uint64_t, uint64_t>> path;
    searchtree("A:\\", "\\", 0, FA_ANYFILE | FA_DIRSONLY, path, want);
    settree(2, want);
    sorttree(2);
    EXPECT_EQ(treerows(1), treerows(2));
    EXPECT_EQ(treerows(1), (Rows{"0 \\", "1 DOS", "1 GAMES", "2 DOOM", "3 WADS", "1 UTIL"}));
    unmapdrive('A');
}
