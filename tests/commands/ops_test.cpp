// The window commands that need no DOS command run in place, in the test's
// own process: tagging in bulk with the counts behind the status line, the
// tagged copy through the DOS layer's copy routine (its refusals, a full
// disk, the overwrite answers, the heap buffer), the directory tests of the
// copies and the nearest directory left after a removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstring>
#include <strings.h>
#include <dirent.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/copy.h"
#include "commands/dirops.h"
#include "commands/follow.h"
#include "commands/refresh.h"
#include "commands/tagging.h"
#include "commands/viewmenu.h"
#include "dos.h"
#include "fixture.h"
#include "hostfiles.h"
#include "gui/popup.h"
#include "pc.h"
#include "windows/layout.h"

// ---- tagging ----

TEST(Specmatch, NamePartsAndExtensionsPositionByPosition)
{
    struct Case {
        const char *Name, *Spec;
        bool Match;
    } cases[] = {
        {"A.BAK", "*.BAK", true},     {"LONGNAME.BAK", "*.BAK", true}, {"A.BAT", "*.BAK", false},
        {"ZABC", "?ABC", true},       {"ABC", "?ABC", false},          {"README.TXT", "*.*", true},
        {"README", "*.*", true},      {"README.TXT", "READ*.T?T", true}, {"README.TXT", "R?AD.*", false},
        {"AB.TXT", "ABC.TXT", false}, {"ABC.TXT", "AB.TXT", false},    {"A.TXT", "A??.TXT", true},
        {"README", "README", true},   {"README.TXT", "README", false}, {"A.C", "A.*", true},
        {"A", "A.*", true},           {"X.TXT", ".TXT", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(specmatch(c.Name, c.Spec), c.Match) << c.Name << " " << c.Spec;
    // The same judgement as the search that filters a file list.
    for (const Case &c : cases)
        EXPECT_EQ(specmatch(c.Name, c.Spec), doswildmatch(c.Spec, c.Name)) << c.Name << " " << c.Spec;
}

// Rows 1 to 3 are directories and rows 4 to 8 the files. The file sizes are 1K, 2K, 4K, 8K and
// 16K, so every set of tagged files has its own byte total and a wrong row shows up in the sum.
struct Tags : ::testing::Test {
    WinSetup Setup;
    void SetUp() override
    {
        // A packed DOS date keeps the year as an offset from 1980 in its top seven bits. 2050
        // gives 70, which sets the highest bit, while 1990 gives 10; a signed comparison would put
        // 2050 before 1990.
        uint32_t old = packdatetime(1990, 1, 1, 0, 0, 0), now = packdatetime(2050, 6, 1, 12, 0, 0);
        setfiles(1, {{"\\", FA_DIRECTORY, 0, 0},
                     {"..", FA_DIRECTORY, 0, 0},
                     {"SUB", FA_DIRECTORY, 0, 0},
                     {"A.BAK", FA_ARCHIVE, 1024, old},
                     {"B.BAK", FA_READONLY, 2048, now},
                     {"C.TXT", FA_HIDDEN, 4096, old},
                     {"D.TXT", FA_ARCHIVE | FA_SYSFILE, 8192, now},
                     {"E.COM", 0, 16384, old}});
    }
    // Joins the names of the tagged rows in list order, each followed by a space. Directory rows
    // are walked too, so one tagged by mistake would appear in the string.
    std::string tagged()
    {
        std::string t;
        const WindowState &w = Windows[filerec(1)];
        for (int k = 1; k <= w.Count; k++)
            if (fileatk(slotfiles(1), k).Tagged)
                t += namestr(fileatk(slotfiles(1), k).Name) + " ";
        return t;
    }
    std::string status() { return statustext(1, 0); }
};

TEST_F(Tags, EveryWayKeepsTheStatusFiguresInStep)
{
    // Five files make 1 + 2 + 4 + 8 + 16 = 31K.
    tagall(1);
    EXPECT_EQ(tagged(), "A.BAK B.BAK C.TXT D.TXT E.COM ") << "directories stay untagged";
    EXPECT_NE(status().find("Tagged:5 "), std::string::npos) << status();
    EXPECT_NE(status().find("Tagged:31K"), std::string::npos) << status();

    untagall(1);
    // These flags are set behind the counters' back, which untagall left at zero. Toggling must
    // therefore end with figures that fit the rows: C, D and E make 3 files and 4 + 8 + 16 = 28K,
    // whereas stepping the stale count by two down and three up would give 1.
    fileatk(slotfiles(1), 4).Tagged = fileatk(slotfiles(1), 5).Tagged = 1;
    toggletags(1);
    EXPECT_EQ(tagged(), "C.TXT D.TXT E.COM ");
    EXPECT_NE(status().find("Tagged:28K"), std::string::npos) << status();
    EXPECT_NE(status().find("Tagged:3 "), std::string::npos) << status();

    untagall(1);
    // If a row that is already tagged were added again, the byte total would be 6144 and not 1024
    // + 2048 = 3072.
    tagbymatch(1, "*.bak");
    tagbymatch(1, "*.BAK");
    EXPECT_EQ(tagged(), "A.BAK B.BAK ") << "twice the same filespec counts once";
    EXPECT_EQ(Windows[filerec(1)].TagBytes, 3072);

    // D.TXT carries both the archive and the system bit and is expected in both cases, so one
    // shared bit is enough and the attributes need not be equal.
    struct AttrCase {
        uint8_t Bits;
        const char *Tagged;
    } attrs[] = {{FA_READONLY, "B.BAK "}, {FA_ARCHIVE, "A.BAK D.TXT "}, {FA_SYSFILE, "D.TXT "}, {FA_HIDDEN, "C.TXT "}};
    for (const AttrCase &c : attrs) {
        // Tagging adds to the tags already there, so each case has to start from none.
        untagall(1);
        tagbyattrbits(1, c.Bits);
        EXPECT_EQ(tagged(), c.Tagged);
    }
}

TEST_F(Tags, DateAndTimeCompareInOrderPastTheTopBit)
{
    // Exactly the stamp of B.BAK and D.TXT, which makes the first call test that an equal time is
    // included.
    uint32_t moment = packdatetime(2050, 6, 1, 12, 0, 0);
    tagbytime(1, moment, true);
    EXPECT_EQ(tagged(), "B.BAK D.TXT ") << "at or after, 2050 has the date's top bit set";
    untagall(1);
    // The packed value is used as a plain number here: one less than the moment need not be a
    // valid time, it only has to sort between the old files and the new ones.
    tagbytime(1, moment - 1, false);
    EXPECT_EQ(tagged(), "A.BAK C.TXT E.COM ");
    untagall(1);
    tagbytime(1, packdatetime(2099, 12, 31, 23, 59, 59), true);
    EXPECT_EQ(tagged(), "");
    EXPECT_EQ(Windows[filerec(1)].TagCount, 0);
}

TEST_F(Tags, UntagAllClearsTheSequentialNumbers)
{
    WindowState &w = Windows[filerec(1)];
    // The numbers are put on rows 4 and 6 by hand with the counter to match, so the test does not
    // depend on how numbers are given out.
    fileatk(slotfiles(1), 4).SeqNumber = 1;
    fileatk(slotfiles(1), 6).SeqNumber = 2;
    w.SeqCounter = 2;
    tagall(1);
    EXPECT_EQ(w.SeqCounter, 2) << "only Untag all touches them";
    untagall(1);
    EXPECT_EQ(w.SeqCounter, 0);
    EXPECT_EQ(fileatk(slotfiles(1), 4).SeqNumber, 0);
    EXPECT_EQ(fileatk(slotfiles(1), 6).SeqNumber, 0);
    EXPECT_EQ(w.TagCount, 0);
    EXPECT_EQ(w.TagBytes, 0);
}

// ---- the tagged copy ----

// C:\SRC holds A.TXT, B.TXT, C.TXT; D: is another folder; both slots are
// shown in four windows.
struct TaggedCopy : ::testing::Test {
    WinSetup Setup;
    std::string C, D;
    void SetUp() override
    {
        // The host folders have to exist and be mapped before show() reads them through the DOS
        // paths.
        C = makefolder({"VENTRIX/", "SRC/", "SRC/SUB/"});
        D = makefolder({});
        writehost(C + "/SRC/A.TXT", "alpha");
        writehost(C + "/SRC/B.TXT", std::string(10000, 'b'));
        writehost(C + "/SRC/C.TXT", "gamma");
        mapdrive('C', C);
        mapdrive('D', D);
        HomeDir = "C:\\VENTRIX\\";
        ViewLayout = LAYOUT_FOUR;
        // This is a global that some tests switch off, so it is set again before each test.
        ConfirmOverwrites = true;
        show(1, "C:\\SRC");
        show(2, "D:\\");
    }
    void TearDown() override
    {
        // E: is mapped by some tests only, and the image tests have already unmapped D:
        // themselves, so both calls must cope with a drive that is not mapped. The drives go
        // before the folders behind them.
        unmapdrive('D');
        unmapdrive('E');
        removefolder(C);
        removefolder(D);
    }
    void show(int s, const std::string &dir)
    {
        // The tree and the file list of a slot each hold their own directory. Both are set before
        // the reads that follow, so the two windows agree.
        Windows[treerec(s)].Dir = dir;
        Windows[filerec(s)].Dir = dir;
        loadtree(s);
        readfiles(s);
        sortfiles(s);
    }
    // Tags the files of slot 1 and copies them, answering the dialogs.
    void copy(const std::vector<InputStep> &answers)
    {
        // Only files get tagged, so SRC's subdirectory SUB is not part of the copy. Tagging anew
        // on each call lets a test copy twice.
        tagall(1);
        // The answers must be playing before the copy starts, because copytagged returns only
        // after its dialogs have been answered.
        InputPlayer *in = startinput(answers);
        copytagged(1);
        stopinput(in);
    }
};

static const InputStep CLICK = {500, 500, 1}, UP = {500, 500, 0};
// Entry i of a centred menu of n entries.
static std::vector<InputStep> choose(int i, int n)
{
    // Entries are 40 units apart and i counts from 1. In a menu of three, y is 480 for Yes, 520
    // for No and 560 for Cancel.
    int y = 500 - 20 * n + 40 * i;
    return {{500, y, 1}, {500, y, 0}};
}

TEST_F(TaggedCopy, CopiesEveryTaggedFileAndTheirBytes)
{
    // The target is empty, so no overwrite question comes up and no answers are needed.
    copy({});
    EXPECT_EQ(hostnames(D), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_EQ(readhost(D + "/B.TXT"), std::string(10000, 'b'));
    EXPECT_EQ(Windows[filerec(2)].Count, 4) << "the target list is read again (with the tree cache)";
}

TEST_F(TaggedCopy, OverwriteNoSkipsAndCancelStops)
{
    writehost(D + "/A.TXT", "old a");
    writehost(D + "/B.TXT", "old b");
    std::vector<InputStep> answers = choose(2, 3);   // A.TXT: No
    for (const InputStep &s : choose(3, 3))          // B.TXT: Cancel
        answers.push_back(s);
    copy(answers);
    EXPECT_EQ(readhost(D + "/A.TXT"), "old a");
    EXPECT_EQ(readhost(D + "/B.TXT"), "old b");
    EXPECT_EQ(hostsize(D + "/C.TXT"), -1) << "nothing after Cancel";
    // Yes replaces it, whole.
    std::vector<InputStep> yes = choose(1, 3);
    // Two answers are enough: C.TXT was never copied, so there is nothing to ask about it.
    for (const InputStep &s : choose(1, 3))
        yes.push_back(s);
    copy(yes);
    EXPECT_EQ(readhost(D + "/A.TXT"), "alpha");
    EXPECT_EQ(readhost(D + "/B.TXT"), std::string(10000, 'b'));
}

TEST_F(TaggedCopy, AFullDiskStopsAtTheFileAndLeavesNoPartOfIt)
{
    writehost(D + "/B.TXT", "old b");
    ConfirmOverwrites = false;
    // A disk that takes at most 4096 bytes a file: B.TXT does not fit.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and the copy can report it.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
    // back afterwards.
    struct rlimit small = {4096, saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    copy({CLICK, UP});
    // Restored before the checks, as the limit holds for every file this process writes, the
    // test's own output included.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(Lines[0], "Error: disk full");
    EXPECT_EQ(Lines[1], "D:\\B.TXT was not copied");
    EXPECT_EQ(readhost(D + "/A.TXT"), "alpha") << "copied before it";
    // The old contents survive only if the copy leaves the existing target alone until the new
    // data is known to fit.
    EXPECT_EQ(readhost(D + "/B.TXT"), "old b") << "the old target stays";
    EXPECT_EQ(hostsize(D + "/C.TXT"), -1) << "the rest is not copied";
    EXPECT_EQ(hostnames(D), (std::vector<std::string>{"A.TXT", "B.TXT"})) << "no partial file";
}

TEST_F(TaggedCopy, RefusalsChangeNothing)
{
    // The same directory by name, and through a drive on the same folder.
    mapdrive('E', C + "/SRC");
    struct Case {
        const char *Target;
        const char *Options;
        const char *Said;
    } cases[] = {
        {"C:\\SRC", "", "Can`t copy to same directory"},
        {"E:\\", "", "Can`t copy to same directory"},
        {"D:\\", "ro", "Disk is write protected"},
    };
    for (const Case &c : cases) {
        // D: is mapped anew for each case because the last one needs it write protected; show()
        // must come after it to read the new mapping.
        mapdrive('D', D, c.Options);
        show(2, c.Target);
        // Cleared so that the message of the case before cannot satisfy this one.
        Lines[0].clear();
        copy({CLICK, UP});
        EXPECT_EQ(Lines[0], c.Said) << c.Target;
        EXPECT_EQ(readhost(C + "/SRC/A.TXT"), "alpha");
        EXPECT_EQ(hostnames(D), std::vector<std::string>{}) << c.Target;
    }
}

TEST_F(TaggedCopy, NoCopyBufferNoCopy)
{
    uint32_t budget = pcshared()->HeapBudget;
    // One byte less than the tagged copy's buffer needs, the closest budget that must still fail.
    pcshared()->HeapBudget = COPYBUF_TAGGED - 1;
    copy({CLICK, UP});
    pcshared()->HeapBudget = budget;
    EXPECT_EQ(Lines[0], "Error: insufficient heap space to allocate copy buffer");
    EXPECT_EQ(hostnames(D), std::vector<std::string>{});
    EXPECT_EQ(maxavail(), budget) << "the buffer is given back";
    // The same balance after a copy that succeeds, where the buffer really was taken.
    copy({});
    EXPECT_EQ(maxavail(), budget);
}

// ---- directories ----

TEST_F(TaggedCopy, InsideADirectoryByNameAndByFolder)
{
    mapdrive('E', C + "/SRC");
    // SRCX begins with the letters of SRC but is a different directory, so a bare prefix
    // comparison would be wrong. A root as From already ends in a backslash, and E:\SUB is inside
    // only by way of the host folder, its name having nothing in common with C:\SRC.
    struct Case {
        const char *From, *To;
        bool Inside;
    } cases[] = {
        {"C:\\SRC", "C:\\SRC\\SUB", true}, {"C:\\SRC", "C:\\SRC", true}, {"C:\\SRC", "C:\\SRCX", false},
        {"C:\\SRC", "C:\\", false},        {"C:\\", "C:\\SRC", true},    {"C:\\SRC", "E:\\SUB", true},
        {"C:\\SRC", "D:\\", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(insidedir(c.From, c.To), c.Inside) << c.From << " " << c.To;
    InputPlayer *in = startinput({CLICK, UP});
    EXPECT_FALSE(xcopydir("C:\\SRC", "E:\\SUB"));
    stopinput(in);
    EXPECT_EQ(Lines[0], "Can`t copy C:\\SRC into itself:");
    EXPECT_EQ(hostnames(C + "/SRC/SUB"), std::vector<std::string>{});
}

TEST_F(TaggedCopy, AWindowOnARemovedDirectoryMovesUp)
{
    // The window is opened while SUB still exists and the directory is removed under it
    // afterwards. Slot 1 stands on SRC, which remains, and must not move.
    show(2, "C:\\SRC\\SUB");
    rmdir((C + "/SRC/SUB").c_str());
    // Neither DEEP nor SUB exists, so the search climbs two levels. A root has no parent and is
    // its own answer.
    EXPECT_EQ(nearestdir("C:\\SRC\\SUB\\DEEP"), "C:\\SRC");
    EXPECT_EQ(followremoved(), 2);
    EXPECT_EQ(Windows[filerec(2)].Dir, "C:\\SRC");
    EXPECT_EQ(Windows[treerec(2)].Dir, "C:\\SRC");
    EXPECT_EQ(Windows[filerec(1)].Dir, "C:\\SRC");
    EXPECT_EQ(nearestdir("C:\\"), "C:\\");
}

TEST(Filespec, OnlyNamesOfTheWindowsOwnDirectory)
{
    // Wildcards are fine, but a drive colon or either kind of slash would lead out of the
    // directory and is refused.
    for (const char *ok : {"*.*", "*.TXT", "A?C", "README.DOC"})
        EXPECT_TRUE(filespecok(ok)) << ok;
    for (const char *bad : {"..\\*.*", "C:*.*", "\\DOS\\*.*", "A/B"})
        EXPECT_FALSE(filespecok(bad)) << bad;
}

// ---- making directories ----

// Types each answer and Enter once the program waits for it (the text entry
// flushes the keyboard when it opens).
struct KeyPlayer {
    std::thread Thread;
    // Lets the destructor end a thread that is still waiting for a prompt that never opened;
    // without it the join would hang.
    std::atomic<bool> Stop{false};
    explicit KeyPlayer(const std::vector<std::string> &answers)
    {
        // The answers are captured by value, since the caller's list may be gone while the thread
        // still types.
        Thread = std::thread([this, answers] {
            SharedState *s = pcshared();
            for (const std::string &a : answers) {
                // The flag is a plain integer in the shared state that another thread writes,
                // hence the atomic view of it.
                while (!Stop && !(std::atomic_ref<uint32_t>(s->IdleWaiting).load() == 1))
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                if (Stop)
                    return;
                for (char c : a)
                    biosputkey(uint16_t(uint8_t(c)));
                biosputkey(0x1C0D);
                // Waits until the keys have been taken before looking for the next prompt.
                // Otherwise the flag of the present prompt could be mistaken for the next one, and
                // the keys typed early would be flushed when that one opens.
                while (!Stop && biospeekkey() != 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ~KeyPlayer()
    {
        Stop = true;
        Thread.join();
    }
};

TEST_F(TaggedCopy, MakeAsksForEachTaggedDirectoryAndStopsAtAnEmptyName)
{
    // C:'s tree: \, SRC, SUB, VENTRIX
    show(1, "C:\\");
    ASSERT_EQ(Windows[treerec(1)].Count, 4);
    treeat(slottree(1), 2).Tagged = 1;   // SRC
    treeat(slottree(1), 4).Tagged = 1;   // VENTRIX
    {
        // The player has to exist before makedirs, which blocks on its prompts. The inner block
        // joins the thread before the checks run.
        KeyPlayer keys({"new1", ""});
        makedirs(1);
    }
    EXPECT_TRUE(pathexists("C:\\SRC\\NEW1"));
    EXPECT_EQ(Windows[treerec(1)].Count, 4) << "an empty name ends it at once, without a rescan";

    treeat(slottree(1), 2).Tagged = 1;
    treeat(slottree(1), 4).Tagged = 1;
    {
        KeyPlayer keys({"new2", "new3"});
        makedirs(1);
    }
    EXPECT_TRUE(pathexists("C:\\SRC\\NEW2"));
    EXPECT_TRUE(pathexists("C:\\VENTRIX\\NEW3"));
    // The root, SRC, SUB and VENTRIX plus NEW1, NEW2 and NEW3. NEW1 was made in the first round
    // but is counted only now, after a rescan.
    EXPECT_EQ(Windows[treerec(1)].Count, 7) << "the tree is read again with the three";
}

// ---- following changes made outside the shell ----

// The records are written here as the machine's watcher writes them; the
// idle wait's pass reads them, rescans just the part of the tree that
// changed (tags elsewhere stay) and reads the list of a changed folder.
struct Follow : ::testing::Test {
    WinSetup Setup;
    std::string C;
    void SetUp() override
    {
        C = makefolder({"VENTRIX/", "A/", "A/IN/", "B/"});
        mapdrive('C', C);
        HomeDir = "C:\\VENTRIX\\";
        ViewLayout = LAYOUT_FOUR;
        // Two slots on different folders of one drive, so a change under A has to reach the tree
        // of slot 2 as well.
        for (int s = 1; s <= 2; s++) {
            Windows[treerec(s)].Dir = Windows[filerec(s)].Dir = s == 1 ? "C:\\A" : "C:\\B";
            loadtree(s);
            readfiles(s);
        }
        pcfolderchanges();
    }
    void TearDown() override { removefolder(C); }
};

TEST_F(Follow, AChangedFolderIsReadAgainAndTheRestOfTheTreeStays)
{
    int b = findtreeentry(1, "\\B");
    ASSERT_GT(b, 0);
    treeat(slottree(1), b).Tagged = 1;
    ASSERT_EQ(mkdir((C + "/A/NEW").c_str(), 0755), 0);
    writehost(C + "/A/F.TXT", "f");
    // The record names the changed folder by its host path, and this one record covers both the
    // new directory and the new file.
    pcnotechange(C + "/A", true);
    EXPECT_TRUE(changeswaiting());
    followchanges(false);
    EXPECT_FALSE(changeswaiting());
    EXPECT_EQ(treerows(1), (std::vector<std::string>{"0 \\", "1 A", "2 IN", "2 NEW", "1 B", "1 VENTRIX"}));
    EXPECT_EQ(treerows(2), treerows(1)) << "one drive: the other tree from the cache";
    // The row is looked up again because NEW was inserted above it: B moves from row 4 to row 5,
    // and the old index would point at the wrong entry.
    EXPECT_EQ(treeat(slottree(1), findtreeentry(1, "\\B")).Tagged, 1) << "a tag outside the part read again";
    std::vector<std::string> names = filenames(1);
    EXPECT_NE(std::find(names.begin(), names.end(), "F.TXT"), names.end());

    // a folder that went away: the window on it moves up
    ASSERT_EQ(rmdir((C + "/A/IN").c_str()), 0);
    ASSERT_EQ(rmdir((C + "/A/NEW").c_str()), 0);
    ASSERT_EQ(unlink((C + "/A/F.TXT").c_str()), 0);
    ASSERT_EQ(rmdir((C + "/A").c_str()), 0);
    // A itself no longer exists, so the change is noted on its parent.
    pcnotechange(C, true);
    followchanges(false);
    EXPECT_EQ(treerows(1), (std::vector<std::string>{"0 \\", "1 B", "1 VENTRIX"}));
    EXPECT_EQ(Windows[filerec(1)].Dir, "C:\\");
}

// ---- onto a disk image ----

// A 160K image made by mkfs.fat (145,408 bytes free) with 4 KB left: A.TXT
// fits, B.TXT (10000 bytes) does not.
static std::string nearlyfullimage(const std::string &dir)
{
    std::string img = dir + "/disk.img", fill = dir + "/fill.bin";
    // 145,408 - 4,096 = 141,312 bytes of filler.
    std::ofstream(fill, std::ios::binary) << std::string(145408 - 4096, 'f');
    std::string cmd = "mkfs.fat -C " + img + " 160 >/dev/null 2>&1 && mcopy -i " + img + " " + fill + " ::FILL.BIN";
    // An empty name tells the caller that one of the tools is missing or failed, and the test is
    // then skipped.
    return system(cmd.c_str()) == 0 ? img : "";
}

TEST_F(TaggedCopy, OntoAnImageUntilItIsFull)
{
    std::string dir = makefolder({});
    std::string img = nearlyfullimage(dir);
    if (img.empty()) GTEST_SKIP() << "dosfstools and mtools come with tools/setup.sh";
    // Replaces the folder that SetUp mapped as D:, so the list of slot 2 must be read again.
    mapdrive('D', img);
    show(2, "D:\\");
    ConfirmOverwrites = false;
    copy({CLICK, UP});
    EXPECT_EQ(Lines[0], "Error: disk full");
    EXPECT_EQ(Lines[1], "D:\\B.TXT was not copied");
    std::string out = dir + "/a.out";
    // The results are read with mtools and not through the program's own disk code. The image is
    // still mapped at this point, so the data must already have reached the file.
    ASSERT_EQ(system(("mcopy -n -i " + img + " ::A.TXT " + out).c_str()), 0);
    EXPECT_EQ(readhost(out), "alpha") << "the file before it is whole";
    EXPECT_NE(system(("mdir -i " + img + " ::B.TXT >/dev/null 2>&1").c_str()), 0) << "no part of B.TXT";
    // With -n the check repairs nothing; a nonzero status would mean that the failed copy left the
    // file system inconsistent.
    EXPECT_EQ(system(("fsck.fat -n " + img + " >/dev/null").c_str()), 0);
    unmapdrive('D');
    removefolder(dir);
}

TEST_F(TaggedCopy, AWriteProtectedImageRefusesIt)
{
    std::string dir = makefolder({});
    std::string img = nearlyfullimage(dir);
    if (img.empty()) GTEST_SKIP() << "dosfstools and mtools come with tools/setup.sh";
    // The whole image is kept for a comparison byte by byte, so even a changed directory entry
    // would show.
    std::string before = readhost(img);
    mapdrive('D', img, "ro");
    show(2, "D:\\");
    Lines[0].clear();
    copy({CLICK, UP});
    EXPECT_EQ(Lines[0], "Disk is write protected");
    EXPECT_EQ(readhost(img), before) << "the image is untouched";
    unmapdrive('D');
    removefolder(dir);
}
