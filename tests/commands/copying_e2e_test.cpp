// The window commands through the shell's own main loop on the headless
// machine: Copy and Del mode on files and tree rows, the trash and its
// limits, the refusals (same directory, a drive on the same folder, a
// write-protected drive, a directory into itself), a window on a removed
// directory, the Tag, Drv and View buttons, and a view that survives a
// restart of the shell.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2ewin.h"

// Four windows: slot 1 above, slot 2 below.  Row r of a file list or tree
// (r = 0 the first) has its middle at y = 120 + 20r, plus 450 for slot 2.
static std::string filerow(int slot, int r, const char *button = "")
{
    return "click 600 " + std::to_string(120 + 20 * r + 450 * (slot - 1)) + (*button ? " " : "") + button + "\n";
}
static std::string treerow(int slot, int r)
{
    return "click 100 " + std::to_string(120 + 20 * r + 450 * (slot - 1)) + "\n";
}
// Entry i of a centred menu of n entries.
static std::string entry(int i, int n) { return "click 500 " + std::to_string(500 - 20 * n + 40 * i) + "\n"; }
// A click that takes a message box away: below the last tree row, where a
// click does nothing if no box is there.
static const char OKAY[] = "click 200 470\n";
static const char TITLE[] = "click 500 500\n";

// The host path of a DOS-style path below the machine's folder, each name
// in whatever case the host has it (the DOS layer makes new names in lower
// case).
static std::string hostcase(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash);
    if (hostsize(dir) < 0 && dir.size() > 1)
        dir = hostcase(dir);
    return findhost(dir, path.substr(slash + 1));
}
static bool exists(const std::string &path) { return hostsize(hostcase(path)) >= 0; }
static std::string content(const std::string &path) { return e2ereadfile(hostcase(path)); }

// Names in a host folder, upper case, without the tree cache.
static std::vector<std::string> names(const std::string &dir)
{
    std::vector<std::string> out;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            for (char &c : n)
                c = (char)toupper((unsigned char)c);
            if (n != "." && n != ".." && n != "VTXTREE.DAT")
                out.push_back(n);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Setting {
    int Line;
    const char *Value;
};

// A machine booted once, with settings written for each run.
struct Commands : ::testing::Test {
    WinMachine M;
    // Maps a drive for the runs after the first boot.
    void drive(const std::string &option)
    {
        M.Args.push_back("--drive");
        M.Args.push_back(option);
    }
    void SetUp() override
    {
        E2eRun first = M.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
    }
    void mkdirs(const std::vector<std::string> &dirs)
    {
        for (const std::string &d : dirs)
            mkdir((M.C + "/" + d).c_str(), 0755);
        unlink(findhost(M.C, "vtxtree.dat").c_str());   // the tree is read again with them
    }
    // A file written afresh: a copy may have made it in lower case, and
    // two names differing in case would be two files.
    void file(const std::string &path, const std::string &text)
    {
        unlink(hostcase(M.C + "/" + path).c_str());
        ASSERT_TRUE(e2ewritefile(M.C + "/" + path, text));
    }
    // Four windows, the mode, the two directories and further settings.
    void set(int mode, const std::string &dir1, const std::string &dir2, const std::vector<Setting> &more = {})
    {
        std::vector<std::string> ini = M.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[40] = "1";
        ini[41] = ini[42] = "1";
        ini[43] = std::to_string(mode);
        ini[49] = dir1;
        ini[50] = dir2;
        for (const Setting &s : more)
            ini[s.Line] = s.Value;
        ASSERT_TRUE(M.setsettings(ini));
    }
    E2eRun run(const std::string &steps)
    {
        E2eRun r = M.run(TITLE + steps);
        EXPECT_EQ(r.Status, 0) << r.Output;
        return r;
    }
    std::string trash() { return findhost(M.Home, "trash"); }
};

enum { CONFIRMDELETES = 33, CONFIRMOVERWRITES = 34, FILEDISPLAY1 = 36, FILEDISPLAY2 = 37, FILESPEC1 = 38,
       VIEWLAYOUT = 40, DIR1 = 49, DIR2 = 50, VERIFY = 53, TRASHSIZE = 62, TRASHON = 63, AUTOEMPTY = 64 };
enum { MODE_COPY = 2, MODE_DEL = 3 };

// ---- copying a clicked file ----

TEST_F(Commands, CopyModeCopiesAndTheReplacedFileGoesToTheTrash)
{
    mkdirs({"SRC", "DST"});
    file("SRC/A.TXT", "new a");
    file("SRC/B.TXT", "bee");
    file("DST/A.TXT", "old a");
    for (bool verify : {false, true}) {
        SCOPED_TRACE(verify ? "through COPY /V" : "the shell's own copy");
        file("DST/A.TXT", "old a");
        unlink(hostcase(M.C + "/DST/B.TXT").c_str());
        unlink(hostcase(trash() + "/A.TXT").c_str());
        set(MODE_COPY, "C:\\SRC", "C:\\DST", {{VERIFY, verify ? "t" : "f"}, {TRASHON, "t"}, {CONFIRMOVERWRITES, "t"}});
        // row 2 is A.TXT: asked, Yes; row 3 B.TXT: not asked
        run(filerow(1, 2) + entry(1, 3) + filerow(1, 3));
        EXPECT_EQ(content(M.C + "/DST/A.TXT"), "new a");
        EXPECT_EQ(content(M.C + "/DST/B.TXT"), "bee");
        EXPECT_EQ(content(trash() + "/A.TXT"), "old a") << "the replaced file is in the trash";
        EXPECT_EQ(content(M.C + "/SRC/A.TXT"), "new a");
    }
    // No keeps the old file, and out of the trash.
    file("DST/A.TXT", "old a");
    unlink(hostcase(trash() + "/A.TXT").c_str());
    set(MODE_COPY, "C:\\SRC", "C:\\DST", {{CONFIRMOVERWRITES, "t"}});
    run(filerow(1, 2) + entry(2, 3));
    EXPECT_EQ(content(M.C + "/DST/A.TXT"), "old a");
    EXPECT_FALSE(exists(trash() + "/A.TXT"));
}

// A box over the foot of slot 1's tree, left of the middle: a message (or
// a menu) was shown there.
static bool boxshown(const E2eImage &during, const E2eImage &after)
{
    return dominant(during, 330, 458, 380, 472) != dominant(after, 330, 458, 380, 472);
}

TEST_F(Commands, CopiesThatWouldLoseTheSourceAreRefused)
{
    mkdirs({"SRC", "RO"});
    file("SRC/A.TXT", "alpha");
    drive("D=" + M.C + "/SRC");      // the same folder as C:\SRC
    drive("E=" + M.C + "/RO,ro");    // write-protected
    struct Case {
        const char *Dir2;
        int Layout;
    } cases[] = {{"C:\\SRC", 1}, {"D:\\", 1}, {"E:\\", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Dir2);
        set(MODE_COPY, "C:\\SRC", c.Dir2, {{TRASHON, "t"}, {CONFIRMOVERWRITES, "f"}});
        run(filerow(1, 2) + "snap " + M.snap("during") + "\n" + OKAY + "snap " + M.snap("after") + "\n");
        E2eImage during = e2ereadpng(M.snap("during")), after = e2ereadpng(M.snap("after"));
        ASSERT_TRUE(during.Ok && after.Ok);
        EXPECT_TRUE(boxshown(during, after)) << "the refusal is told";
        EXPECT_EQ(content(M.C + "/SRC/A.TXT"), "alpha");
        EXPECT_EQ(names(M.C + "/SRC"), std::vector<std::string>{"A.TXT"});
        EXPECT_EQ(names(trash()), std::vector<std::string>{}) << "the trash never takes the source";
        EXPECT_EQ(names(M.C + "/RO"), std::vector<std::string>{});
    }
    // One window: there is no other directory, nothing happens.
    set(MODE_COPY, "C:\\SRC", "C:\\RO", {{VIEWLAYOUT, "2"}});
    std::vector<std::string> ini = M.settings();
    ini[VIEWLAYOUT] = "2";
    ASSERT_TRUE(M.setsettings(ini));
    run(filerow(1, 2));
    EXPECT_EQ(names(M.C + "/RO"), std::vector<std::string>{});
}

// ---- deleting through the trash ----

TEST_F(Commands, DelModeAndTheTrashLimits)
{
    mkdirs({"WORK"});
    struct Case {
        const char *What;
        std::vector<Setting> Settings;
        std::string Old;        // already in the trash (OLD.TXT), or nothing
        std::string Steps;      // after the click on A.TXT
        bool InTrash;           // A.TXT ends in the trash
        bool OldStays;          // OLD.TXT is still in the trash
        const char *TrashOn;    // the setting saved afterwards
    } cases[] = {
        {"into the trash", {{TRASHSIZE, "1024"}, {AUTOEMPTY, "f"}}, "", entry(1, 2), true, true, "t"},
        {"No keeps it", {{TRASHSIZE, "1024"}}, "", entry(2, 2), false, true, "t"},
        {"bigger than the trash", {{TRASHSIZE, "1"}}, "", entry(1, 2) + OKAY, false, true, "t"},
        {"exactly full is full: turned off", {{TRASHSIZE, "1"}, {AUTOEMPTY, "f"}}, std::string(524, 'o'),
         entry(1, 2) + entry(2, 2), false, true, "f"},
        {"full: emptied on request", {{TRASHSIZE, "1"}, {AUTOEMPTY, "f"}}, std::string(600, 'o'),
         entry(1, 2) + entry(1, 2), true, false, "t"},
        {"full: emptied by itself", {{TRASHSIZE, "1"}, {AUTOEMPTY, "t"}}, std::string(600, 'o'), entry(1, 2),
         true, false, "t"},
        {"trash off", {{TRASHON, "f"}}, "", entry(1, 2), false, true, "f"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        for (const std::string &n : names(trash()))
            unlink(hostcase(trash() + "/" + n).c_str());
        if (!c.Old.empty())
            ASSERT_TRUE(e2ewritefile(trash() + "/OLD.TXT", c.Old));
        // 500 bytes; 1000 when the trash holds 1 KB, bigger than it
        bool big = c.What == std::string("bigger than the trash");
        file("WORK/A.TXT", std::string(big ? 1024 : 500, 'a'));
        file("WORK/B.TXT", "bee");
        std::vector<Setting> s = {{TRASHON, "t"}, {CONFIRMDELETES, "t"}};
        s.insert(s.end(), c.Settings.begin(), c.Settings.end());
        set(MODE_DEL, "C:\\WORK", "C:\\WORK", s);
        // the mode button saves the settings at the end
        run(filerow(1, 2) + c.Steps + "click 125 975\n");
        bool asked = c.Steps != entry(2, 2);
        EXPECT_EQ(exists(M.C + "/WORK/A.TXT"), !asked) << "deleted unless No";
        EXPECT_EQ(exists(trash() + "/A.TXT"), c.InTrash);
        EXPECT_EQ(exists(trash() + "/OLD.TXT"), c.OldStays && !c.Old.empty());
        EXPECT_EQ(content(M.C + "/WORK/B.TXT"), "bee");
        EXPECT_EQ(M.settings()[TRASHON], c.TrashOn);
    }
}

TEST_F(Commands, ADeleteInsideTheTrashIsForGoodAndAReadOnlyFileStays)
{
    mkdirs({"WORK"});
    ASSERT_TRUE(e2ewritefile(trash() + "/A.TXT", "in the trash"));
    set(MODE_DEL, "C:\\VENTRIX\\TRASH", "C:\\VENTRIX\\TRASH", {{TRASHON, "t"}, {CONFIRMDELETES, "f"}});
    run(filerow(1, 2));
    EXPECT_EQ(names(trash()), std::vector<std::string>{});

    // read-only with the trash off: left in place without a message
    file("WORK/R.TXT", "keep");
    chmod(hostcase(M.C + "/WORK/R.TXT").c_str(), 0444);
    set(MODE_DEL, "C:\\WORK", "C:\\WORK", {{TRASHON, "f"}, {CONFIRMDELETES, "f"}});
    run(filerow(1, 2));
    EXPECT_EQ(content(M.C + "/WORK/R.TXT"), "keep");
}

// ---- directories on tree rows ----

// The tree of C: is \, A, SUB, B, VENTRIX, TRASH: rows 0..5.
struct Dirs : Commands {
    void make()
    {
        mkdirs({"A", "A/SUB", "A/SUB/EMPTY", "B"});
        file("A/F.TXT", "f");
        file("A/SUB/G.TXT", "g");
    }
};

TEST_F(Dirs, DelModeOnATreeRowRemovesItAndTheWindowOnItMovesUp)
{
    make();
    // Cancel, and the root, leave everything
    set(MODE_DEL, "C:\\B", "C:\\A\\SUB");
    run(treerow(1, 1) + entry(2, 2) + treerow(1, 0) + "click 125 975\n");
    EXPECT_TRUE(exists(M.C + "/A/SUB/G.TXT"));
    EXPECT_EQ(M.settings()[DIR2], "C:\\A\\SUB");

    run(treerow(1, 1) + entry(1, 2) + "click 125 975\n");
    EXPECT_FALSE(exists(M.C + "/A"));
    EXPECT_TRUE(exists(M.C + "/B"));
    std::vector<std::string> ini = M.settings();
    EXPECT_EQ(ini[DIR1], "C:\\B");
    EXPECT_EQ(ini[DIR2], "C:\\") << "the lower window was on C:\\A\\SUB";
}

// A directory removed while the shell was not running (by a program it
// ran, or by hand) must not come back as a window on nothing: the start
// moves the window up to what is left.
TEST_F(Dirs, AWindowOnADirectoryGoneSinceTheLastStartMovesUp)
{
    make();
    set(MODE_DEL, "C:\\A\\SUB\\GONE", "C:\\GONE\\DEEPER");
    run("snap " + M.snap("gone") + "\nclick 125 975\n");
    std::vector<std::string> ini = M.settings();
    EXPECT_EQ(ini[DIR1], "C:\\A\\SUB");
    EXPECT_EQ(ini[DIR2], "C:\\");
}

TEST_F(Dirs, CopyModeOnATreeRowCopiesWhatIsInsideAndRefusesItself)
{
    make();
    set(MODE_COPY, "C:\\", "C:\\B", {{VERIFY, "f"}});
    run(treerow(1, 1) + entry(1, 2));
    EXPECT_EQ(content(M.C + "/B/F.TXT"), "f");
    EXPECT_EQ(content(M.C + "/B/SUB/G.TXT"), "g");
    EXPECT_TRUE(exists(M.C + "/B/SUB/EMPTY")) << "empty directories too";
    EXPECT_FALSE(exists(M.C + "/B/A")) << "no directory A is made";

    // Into itself: told, nothing copied, no endless copy.
    set(MODE_COPY, "C:\\", "C:\\A\\SUB");
    run(treerow(1, 1) + entry(1, 2) + "snap " + M.snap("during") + "\n" + OKAY + "snap " + M.snap("after") + "\n");
    E2eImage during = e2ereadpng(M.snap("during")), after = e2ereadpng(M.snap("after"));
    ASSERT_TRUE(during.Ok && after.Ok);
    EXPECT_TRUE(boxshown(during, after));
    EXPECT_EQ(names(M.C + "/A/SUB"), (std::vector<std::string>{"EMPTY", "G.TXT"}));

    // Cancel copies nothing.
    for (const std::string &n : names(M.C + "/B/SUB"))
        unlink(hostcase(M.C + "/B/SUB/" + n).c_str());
    set(MODE_COPY, "C:\\A", "C:\\B");
    run(treerow(1, 2) + entry(2, 2));
    EXPECT_FALSE(exists(M.C + "/B/G.TXT"));
}

// ---- the Tag, Drv and View buttons ----

// File row r of slot 1 on the tagged background (data files).
static bool rowtagged(const E2eImage &img, int r)
{
    return dominant(img, 920, 113 + 20 * r, 938, 127 + 20 * r) == 4;
}

TEST_F(Commands, TagMenuTagsAllAndByFilespec)
{
    mkdirs({"WORK", "WORK/SUB"});
    file("WORK/A.TXT", "a");
    file("WORK/B.DAT", "b");
    set(1, "C:\\WORK", "C:\\");
    // rows: \ .. SUB A.TXT B.DAT
    std::string tag = "click 225 75\n";
    run(tag + entry(1, 7) + "snap " + M.snap("all") + "\n" + tag + entry(2, 7) + tag + entry(4, 7) +
        "type *.dat\nkey Enter\nsnap " + M.snap("spec") + "\n");
    E2eImage all = e2ereadpng(M.snap("all")), spec = e2ereadpng(M.snap("spec"));
    ASSERT_TRUE(all.Ok && spec.Ok);
    EXPECT_FALSE(rowtagged(all, 2)) << "a directory is never tagged";
    EXPECT_TRUE(rowtagged(all, 3));
    EXPECT_TRUE(rowtagged(all, 4));
    EXPECT_FALSE(rowtagged(spec, 3)) << "untagged, and A.TXT does not match";
    EXPECT_TRUE(rowtagged(spec, 4));
}

TEST_F(Commands, DrvMovesTheSlotToTheOtherDrive)
{
    mkdirs({"DDRIVE"});
    drive("D=" + M.C + "/DDRIVE");
    set(1, "C:\\VENTRIX", "C:\\");
    // Cancel, A:, B:, C:, D:, Z:; the mode button saves the settings
    std::string drv = "click 25 75\n";
    run(drv + entry(1, 6) + "click 25 975\n");
    EXPECT_EQ(M.settings()[DIR1], "C:\\VENTRIX");
    run(drv + entry(5, 6) + "click 25 975\n");
    EXPECT_EQ(M.settings()[DIR1], "D:\\");
    EXPECT_EQ(M.settings()[DIR2], "C:\\");
}

TEST_F(Commands, ViewChangesAreSavedAndSurviveARestart)
{
    set(1, "C:\\VENTRIX", "C:\\");
    std::string view1 = "click 275 75\n", view2 = "click 275 525\n";
    // Slot 2 names only; slot 1's filespec; a filespec with a directory
    // in it is refused; an empty one keeps the old.
    run(view2 + entry(5, 7) + view1 + entry(6, 7) + "type *.ini\nkey Enter\n" + view1 + entry(6, 7) +
        "type ..\\*.*\nkey Enter\n" + OKAY + view1 + entry(6, 7) + "key Enter\n" + "snap " + M.snap("four") +
        "\n" + view1 + entry(1, 7));
    std::vector<std::string> ini = M.settings();
    EXPECT_EQ(ini[FILEDISPLAY1], "1");
    EXPECT_EQ(ini[FILEDISPLAY2], "2");
    EXPECT_EQ(ini[FILESPEC1], "*.ini");
    EXPECT_EQ(ini[VIEWLAYOUT], "2") << "one window";

    run("snap " + M.snap("again") + "\nclick 25 975\n");
    EXPECT_EQ(M.settings()[VIEWLAYOUT], "2");
    E2eImage four = e2ereadpng(M.snap("four")), again = e2ereadpng(M.snap("again"));
    ASSERT_TRUE(four.Ok && again.Ok);
    EXPECT_NE(dominant(four, 5, 505, 45, 545), dominant(again, 5, 505, 45, 545))
        << "slot 2's Drv button is gone after the restart";
}

// ---- a clicked copy that cannot be made ----

TEST_F(Commands, AFullDiskOrNoCopyBufferKeepsTheOldTarget)
{
    mkdirs({"SRC", "DST"});
    // The disk takes no file larger than the limit (the boot's copy of the
    // shell must still fit); the source is bigger.
    off_t limit = hostsize(e2ebin("vtx")) + (8 << 20);
    ASSERT_TRUE(e2ewritefile(M.C + "/SRC/A.TXT", std::string(size_t(limit) + 4096, 'n')));
    file("DST/A.TXT", "old a");
    set(MODE_COPY, "C:\\SRC", "C:\\DST", {{TRASHON, "f"}, {CONFIRMOVERWRITES, "f"}});
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = {rlim_t(limit), saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    run(filerow(1, 2) + "snap " + M.snap("during") + "\n" + OKAY + "snap " + M.snap("after") + "\n");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    E2eImage during = e2ereadpng(M.snap("during")), after = e2ereadpng(M.snap("after"));
    ASSERT_TRUE(during.Ok && after.Ok);
    EXPECT_TRUE(boxshown(during, after)) << "Error: disk full";
    EXPECT_EQ(content(M.C + "/DST/A.TXT"), "old a");
    EXPECT_EQ(names(M.C + "/DST"), std::vector<std::string>{"A.TXT"}) << "no partial file";

    // A heap with room for the four lists and the Working box but not for
    // the 2048-byte buffer: told, nothing copied.
    file("SRC/A.TXT", "new a");
    std::string cfg = e2ereadfile(M.Path + "/ventrix.cfg");
    size_t at = cfg.find("heap = ");
    ASSERT_NE(at, std::string::npos);
    cfg.replace(at, cfg.find('\n', at) - at, "heap = " + std::to_string(4 * 64650 + 6600 + 1500));
    ASSERT_TRUE(e2ewritefile(M.Path + "/ventrix.cfg", cfg));
    run(filerow(1, 2) + "snap " + M.snap("during") + "\n" + OKAY + "snap " + M.snap("after") + "\n");
    during = e2ereadpng(M.snap("during")), after = e2ereadpng(M.snap("after"));
    ASSERT_TRUE(during.Ok && after.Ok);
    EXPECT_TRUE(boxshown(during, after)) << "Error: insufficient heap space to allocate copy buffer";
    EXPECT_EQ(content(M.C + "/DST/A.TXT"), "old a");
}

// ---- one click, one action ----

// A mode that acts without a question acts once a click: the button still
// held after it is not taken for a click on the next file.
TEST_F(Commands, AClickInAModeThatAsksNothingActsOnce)
{
    mkdirs({"PR"});
    file("PR/A.TXT", "alpha\r\n");
    file("PR/B.TXT", "bravo\r\n");
    set(7, "C:\\PR", "C:\\");   // Prnt; rows "\\", "..", A.TXT, B.TXT
    unlink((M.Path + "/lpt1.prn").c_str());
    run(filerow(1, 2));
    std::string printed = e2ereadfile(M.Path + "/lpt1.prn");
    size_t first = printed.find("alpha");
    ASSERT_NE(first, std::string::npos) << printed;
    EXPECT_EQ(printed.find("alpha", first + 1), std::string::npos) << "printed twice:\n" << printed;
    EXPECT_EQ(printed.find("bravo"), std::string::npos);
}

