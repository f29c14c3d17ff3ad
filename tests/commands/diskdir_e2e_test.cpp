// The Disk and Dir menus and the tree rows' modes through the shell's own
// main loop on the headless machine: Read Tree with both windows on one
// drive and in one window, the figures and listings printed into the
// spool file, notes in descript.ion, directories moved, renamed, copied
// and spread over floppies, the reports the viewer shows.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2ewin.h"

// Four windows: slot 1 above, slot 2 below; row r of a tree has its middle
// at y = 120 + 20r, plus 450 for slot 2.
static std::string treerow(int slot, int r, const char *button = "")
{
    return "click 100 " + std::to_string(120 + 20 * r + 450 * (slot - 1)) + (*button ? " " : "") + button + "\n";
}
// Entry i of a centred menu of n entries.
static std::string entry(int i, int n) { return "click 500 " + std::to_string(500 - 20 * n + 40 * i) + "\n"; }
static std::string disk(int slot) { return "click 75 " + std::to_string(75 + 450 * (slot - 1)) + "\n"; }
static std::string dir(int slot) { return "click 125 " + std::to_string(75 + 450 * (slot - 1)) + "\n"; }
static const char TITLE[] = "click 500 500\n";
// A click on the Run mode button: the settings are saved.
static const char SAVE[] = "click 25 975\n";
// A message box taken away: a click below the last tree row.
static const char OKAY[] = "click 200 470\n";

static std::string hostcase(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash);
    if (hostsize(dir) < 0 && dir.size() > 1) dir = hostcase(dir);
    return findhost(dir, path.substr(slash + 1));
}
static bool exists(const std::string &path) { return hostsize(hostcase(path)) >= 0; }
static std::string content(const std::string &path) { return e2ereadfile(hostcase(path)); }

using Setting = IniSetting;
enum { VIEWLAYOUT = 40, KIND1 = 41, KIND2 = 42, MODE = 43, DIR1 = 49, DIR2 = 50, CONFIRMOVERWRITES = 34 };
enum { MODE_RUN = 1, MODE_DEL = 3, MODE_MOVE = 4, MODE_REN = 6, MODE_PRNT = 7, MODE_NOTE = 8, MODE_2FLP = 13 };

// The tree of C: is \, AAA, BBB, VENTRIX, TRASH: rows 0..4.
struct DiskDir : ::testing::Test {
    WinMachine M;
    void SetUp() override
    {
        E2eRun first = M.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
        mkdirs({"AAA", "BBB"});
        file("AAA/ONE.TXT", std::string(1000, 'a'));
        file("AAA/TWO.TXT", std::string(1000, 'b'));
    }
    void drive(const std::string &option)
    {
        M.Args.push_back("--drive");
        M.Args.push_back(option);
    }
    void mkdirs(const std::vector<std::string> &dirs)
    {
        for (const std::string &d : dirs) mkdir((M.C + "/" + d).c_str(), 0755);
        unlink(findhost(M.C, "vtxtree.dat").c_str());
    }
    void file(const std::string &path, const std::string &text) { ASSERT_TRUE(e2ewritefile(M.C + "/" + path, text)); }
    void set(int mode, const std::string &dir1, const std::string &dir2, const std::vector<Setting> &more = {})
    {
        ASSERT_TRUE(M.setwindows(mode, dir1, dir2, more));
    }
    E2eRun run(const std::string &steps)
    {
        E2eRun r = M.run(TITLE + steps);
        EXPECT_EQ(r.Status, 0) << r.Output;
        return r;
    }
    // The steps end with a message in the middle of the screen: how many
    // pixels there its removal changes.
    int messagepixels(const std::string &steps)
    {
        run(steps + "snap " + M.snap("told") + "\n" + OKAY + "snap " + M.snap("after") + "\n");
        E2eImage told = e2ereadpng(M.snap("told")), after = e2ereadpng(M.snap("after"));
        if (!told.Ok || !after.Ok) return -1;
        int changed = 0;
        for (int y = 200; y < 280; y++)
            for (int x = 100; x < 540; x++) changed += e2epixel(told, x, y) != e2epixel(after, x, y);
        return changed;
    }
    std::string printed() { return e2ereadfile(M.Path + "/lpt1.prn"); }
    void unprint() { unlink((M.Path + "/lpt1.prn").c_str()); }
};

// ---- Read Tree ----

TEST_F(DiskDir, ReadTreeUpdatesBothTreesOnOneDrive)
{
    set(MODE_RUN, "C:\\", "C:\\");
    run("");   // the tree cache is written with AAA and BBB
    // A rename made while the machine was off, behind a cache written after
    // it: the start trusts the cache (as many folders, none newer than it).
    std::string cache = content(M.C + "/vtxtree.dat");
    ASSERT_EQ(rename((M.C + "/BBB").c_str(), (M.C + "/ABC").c_str()), 0);
    unlink((M.C + "/vtxtree.dat").c_str());
    ASSERT_TRUE(e2ewritefile(M.C + "/vtxtree.dat", cache));
    run("");
    EXPECT_EQ(content(M.C + "/vtxtree.dat"), cache) << "the cached tree, with BBB";
    set(MODE_RUN, "C:\\", "C:\\");
    run(disk(1) + entry(11, 17) + treerow(2, 2) + SAVE);
    EXPECT_EQ(M.settings()[DIR2], "C:\\ABC") << "the lower tree took the new tree from the cache";
    EXPECT_NE(content(M.C + "/vtxtree.dat").find("ABC"), std::string::npos);
}

TEST_F(DiskDir, ReadTreeInOneWindow)
{
    set(MODE_RUN, "C:\\", "C:\\", {{VIEWLAYOUT, "2"}, {KIND1, "2"}});
    run("");
    mkdir((M.C + "/ABC").c_str(), 0755);
    // one window, its tree: the short menu (14 entries), Read Tree 9th;
    // then row 2 of the tree (y = 110 + 40 .. 170)
    run(disk(1) + entry(9, 14) + "click 100 160\n" + SAVE);
    EXPECT_EQ(M.settings()[DIR1], "C:\\ABC");
}

// ---- figures and listings printed ----

TEST_F(DiskDir, SpaceAvailableUsageAndPrintTree)
{
    set(MODE_RUN, "C:\\", "C:\\");
    unprint();
    // Space available, printed from its message box with P
    run(disk(1) + entry(13, 17) + "type p\n" + OKAY);
    std::string p = printed();
    EXPECT_NE(p.find("Space available on drive C:"), std::string::npos) << p;
    EXPECT_NE(p.find("Total: "), std::string::npos) << p;
    EXPECT_NE(p.find("Free:  "), std::string::npos) << p;

    unprint();
    EXPECT_GT(messagepixels(disk(1) + entry(10, 17)), 2000) << "the user is told where the tree went";
    p = printed();
    EXPECT_NE(p.find("C:\\\r\n\xC3\xC4\xC4\xC4" "AAA\r\n\xC3\xC4\xC4\xC4" "BBB\r\n\xC0\xC4\xC4\xC4" "VENTRIX\r\n    \xC0\xC4\xC4\xC4"
                     "TRASH\r\n"),
              std::string::npos)
        << p;
    EXPECT_EQ(p.back(), '\f') << "the job ends with a form feed";

    // Usage in the viewer (its lines are tested in the shell's own
    // process); Esc closes it and no report file is left behind
    run(disk(1) + entry(16, 17) + "snap " + M.snap("usage") + "\nkey Esc\nsnap " + M.snap("closed") + "\n");
    E2eImage shown = e2ereadpng(M.snap("usage")), closed = e2ereadpng(M.snap("closed"));
    ASSERT_TRUE(shown.Ok && closed.Ok);
    int changed = 0;
    for (int y = 100; y < 900; y += 4)
        for (int x = 100; x < 900; x += 4) changed += e2epixel(shown, x * 640 / 1000, y * 480 / 1000) !=
                                                        e2epixel(closed, x * 640 / 1000, y * 480 / 1000);
    EXPECT_GT(changed, 1000) << "the viewer was on the screen";
    EXPECT_FALSE(exists(M.Home + "/usage.txt"));
}

TEST_F(DiskDir, PrntModeAndPrintFilesAndSize)
{
    set(MODE_PRNT, "C:\\", "C:\\");
    unprint();
    EXPECT_GT(messagepixels(treerow(1, 1)), 2000) << "the user is told where the listing went";
    std::string p = printed();
    EXPECT_NE(p.find(" Directory of C:\\AAA\r\n"), std::string::npos) << p;
    EXPECT_NE(p.find("ONE      TXT         1,000 "), std::string::npos) << p;
    EXPECT_NE(p.find("        2 file(s)          2,000 bytes"), std::string::npos) << p;

    // Print files of the tagged AAA and BBB: two listings, two jobs.
    unprint();
    set(MODE_RUN, "C:\\", "C:\\");
    EXPECT_GT(messagepixels(treerow(1, 1, "right") + treerow(1, 2, "right") + dir(1) + entry(9, 17)), 2000);
    p = printed();
    EXPECT_NE(p.find(" Directory of C:\\AAA\r\n"), std::string::npos) << p;
    EXPECT_NE(p.find(" Directory of C:\\BBB\r\n"), std::string::npos) << p;

    // Size of the window's own directory (nothing tagged), printed with P.
    unprint();
    set(MODE_RUN, "C:\\AAA", "C:\\");
    run(dir(1) + entry(13, 17) + "type p\n" + OKAY);
    p = printed();
    EXPECT_NE(p.find("C:\\AAA: 2 files, 2,000 bytes"), std::string::npos) << p;
    EXPECT_NE(p.find("Bytes free on drive C: "), std::string::npos) << p;
}

// ---- notes ----

TEST_F(DiskDir, NoteModeAndTheNotesEntryWriteDescriptIon)
{
    set(MODE_NOTE, "C:\\", "C:\\");
    // the note dialog: (no note), Edit, Remove, Done
    run(treerow(1, 1) + entry(2, 4) + "type letters to keep\nkey Enter\n" + entry(4, 4));
    EXPECT_EQ(content(M.C + "/descript.ion"), "AAA letters to keep\r\n");

    // Notes of the tagged AAA and BBB: Next after the first, Done after the last
    set(MODE_RUN, "C:\\", "C:\\");
    run(treerow(1, 1, "right") + treerow(1, 2, "right") + dir(1) + entry(8, 17) + entry(3, 5) + entry(4, 5) +
        entry(2, 4) + "type bee\nkey Enter\n" + entry(4, 4));
    EXPECT_EQ(content(M.C + "/descript.ion"), "BBB bee\r\n") << "AAA's note removed, BBB's written";
}

// ---- moving and renaming ----

TEST_F(DiskDir, MoveModeCarriesTheDirectoryAndItsNote)
{
    file("descript.ion", "AAA the a's\r\n");
    set(MODE_MOVE, "C:\\", "C:\\BBB");
    // "Move C:\AAA to C:\BBB ?" Yes, No, Cancel: as the Move entry asks
    for (int answer : {3, 2}) {
        run(treerow(1, 1) + entry(answer, 3));
        EXPECT_TRUE(exists(M.C + "/AAA/ONE.TXT")) << answer;
    }
    run(treerow(1, 1) + "key Enter\n");   // Yes is the popup's default
    EXPECT_FALSE(exists(M.C + "/AAA"));
    EXPECT_EQ(content(M.C + "/BBB/AAA/ONE.TXT"), std::string(1000, 'a'));
    EXPECT_EQ(content(M.C + "/BBB/AAA/TWO.TXT"), std::string(1000, 'b'));
    EXPECT_EQ(content(M.C + "/BBB/descript.ion"), "AAA the a's\r\n");
    EXPECT_FALSE(exists(M.C + "/descript.ion"));

    // Into another drive, and a window inside it follows.
    mkdir((M.C + "/DDRIVE").c_str(), 0755);
    drive("D=" + M.C + "/DDRIVE");
    set(MODE_MOVE, "C:\\BBB\\AAA", "D:\\");
    run(treerow(1, 2) + entry(1, 3) + SAVE);   // the tree as cached: \ BBB AAA VENTRIX TRASH
    EXPECT_FALSE(exists(M.C + "/BBB/AAA"));
    EXPECT_EQ(content(M.C + "/DDRIVE/AAA/ONE.TXT"), std::string(1000, 'a'));
    EXPECT_EQ(M.settings()[DIR1], "D:\\AAA") << "the window went along";

    // The Move entry asks the same for each tagged directory: No keeps
    // CCC where it is, Enter moves DDD.
    mkdirs({"CCC", "DDD"});
    set(MODE_RUN, "C:\\", "C:\\BBB");   // rows: \ BBB CCC DDD VENTRIX TRASH
    run(treerow(1, 2, "right") + treerow(1, 3, "right") + dir(1) + entry(7, 17) + entry(2, 3) + "key Enter\n");
    EXPECT_TRUE(exists(M.C + "/CCC")) << "No: CCC stays";
    EXPECT_TRUE(exists(M.C + "/BBB/DDD")) << "Enter: DDD moved";
}

TEST_F(DiskDir, MovingADirectoryIntoItselfOrOntoATakenNameIsRefused)
{
    mkdirs({"BBB/AAA"});
    set(MODE_MOVE, "C:\\", "C:\\BBB");
    run(treerow(1, 1) + OKAY);   // that name is already in use
    EXPECT_TRUE(exists(M.C + "/AAA/ONE.TXT"));
    set(MODE_MOVE, "C:\\", "C:\\BBB\\AAA");
    run(treerow(1, 2) + OKAY);   // BBB into its own AAA
    EXPECT_TRUE(exists(M.C + "/BBB/AAA"));
}

// Renamed or moved away, C:\VENTRIX would leave the next round trip with
// no shell to start: the row's mode and the entry with nothing tagged (the
// window's own directory) are refused before anything is asked.
TEST_F(DiskDir, TheShellsOwnDirectoryIsNeitherRenamedMovedNorRemoved)
{
    struct Case {
        int Mode;
        std::string Steps;
    } cases[] = {
        // a click where the name's entry would wait for keys
        {MODE_REN, treerow(1, 3) + OKAY},
        {MODE_RUN, dir(1) + entry(11, 17) + OKAY},
        // then a click where the question's Yes would be
        {MODE_MOVE, treerow(1, 3) + OKAY + entry(1, 3)},
        {MODE_RUN, dir(1) + entry(7, 17) + OKAY + entry(1, 3)},
        // Del mode's Ok, and Remove of the tagged row's Yes
        {MODE_DEL, treerow(1, 3) + OKAY + entry(1, 2)},
        {MODE_RUN, treerow(1, 3, "right") + dir(1) + entry(10, 17) + OKAY + entry(1, 3)},
    };
    for (const Case &c : cases) {
        set(c.Mode, "C:\\VENTRIX", "C:\\BBB");   // rows: \ AAA BBB VENTRIX TRASH
        run(c.Steps + SAVE);
        EXPECT_TRUE(exists(M.C + "/VENTRIX/VTX.EXE")) << c.Steps;
        EXPECT_FALSE(exists(M.C + "/VX")) << c.Steps;
        EXPECT_FALSE(exists(M.C + "/BBB/VENTRIX")) << c.Steps;
        EXPECT_TRUE(exists(M.C + "/AAA/ONE.TXT")) << c.Steps;
    }
}

TEST_F(DiskDir, RenModeAndRenameTheTagged)
{
    file("descript.ion", "AAA noted\r\n");
    set(MODE_REN, "C:\\AAA", "C:\\");
    run(treerow(1, 1) + "type newname\nkey Enter\n" + SAVE);
    EXPECT_FALSE(exists(M.C + "/AAA"));
    EXPECT_TRUE(exists(M.C + "/NEWNAME/ONE.TXT"));
    EXPECT_EQ(content(M.C + "/descript.ion"), "NEWNAME noted\r\n");
    EXPECT_EQ(M.settings()[DIR1], "C:\\NEWNAME");

    // Rename of the tagged: a taken name is refused, an empty one ends it.
    // rows: \ BBB NEWNAME VENTRIX
    set(MODE_RUN, "C:\\", "C:\\");
    run(treerow(1, 1, "right") + treerow(1, 2, "right") + dir(1) + entry(11, 17) + "type newname\nkey Enter\n" + OKAY +
        "type x.y\nkey Enter\n");
    EXPECT_TRUE(exists(M.C + "/BBB"));
    EXPECT_TRUE(exists(M.C + "/X.Y/ONE.TXT"));
}

TEST_F(DiskDir, CopyTheTaggedUnderTheirOwnNames)
{
    mkdirs({"DST"});
    // rows: \ AAA BBB DST VENTRIX
    set(MODE_RUN, "C:\\", "C:\\DST");
    file("BBB/B.TXT", "bee");
    run(treerow(1, 1, "right") + treerow(1, 2, "right") + dir(1) + entry(4, 17) + entry(1, 3) + entry(1, 3));
    EXPECT_EQ(content(M.C + "/DST/AAA/ONE.TXT"), std::string(1000, 'a'));
    EXPECT_EQ(content(M.C + "/DST/BBB/B.TXT"), "bee");
    EXPECT_TRUE(exists(M.C + "/AAA/ONE.TXT")) << "a copy keeps the source";
}

// ---- compare ----

TEST_F(DiskDir, CompareShowsWhatDiffers)
{
    file("BBB/ONE.TXT", std::string(1000, 'a'));
    file("BBB/TWO.TXT", std::string(999, 'b') + "c");
    set(MODE_RUN, "C:\\AAA", "C:\\BBB");
    // the report in the viewer (its lines are tested in the shell's own
    // process), gone once the viewer closes
    run(dir(1) + entry(3, 17) + "key Esc\n");
    EXPECT_FALSE(exists(M.Home + "/compare.txt"));
}

// ---- floppies ----

TEST_F(DiskDir, TwoFlpCopiesTheDirectoryToTheFloppy)
{
    std::string a = M.Dir + "/floppy";
    mkdir(a.c_str(), 0755);
    drive("A=" + a + ",floppy");
    mkdirs({"AAA/SUB"});
    file("AAA/SUB/THREE.TXT", "three");
    set(MODE_2FLP, "C:\\", "C:\\");
    // drive A:, then Ok for the first disk, then the summary
    run(treerow(1, 1) + entry(1, 3) + entry(1, 2) + OKAY);
    EXPECT_EQ(content(a + "/AAA/ONE.TXT"), std::string(1000, 'a'));
    EXPECT_EQ(content(a + "/AAA/SUB/THREE.TXT"), "three");
}

// ---- the entries that run a DOS program ----

// A stand-in for a DOS program of the user's DOS directory: a Linux script
// (shell built-ins only) that appends its name and arguments to a log.
static std::string fakeprogram(const std::string &name, const std::string &log)
{
    return "#!/bin/sh\nprintf '%s' '" + name + "' >> '" + log + "'\nfor a in \"$@\"; do printf ' %s' \"$a\" >> '" + log +
           "'; done\necho >> '" + log + "'\n";
}

TEST_F(DiskDir, EntriesRunTheProgramOfTheDosDirectoryThroughTheChain)
{
    std::string dos = M.C + "/DOS", log = M.Dir + "/programs.log", ddir = M.Dir + "/ddrive";
    mkdir(dos.c_str(), 0755);
    mkdir(ddir.c_str(), 0755);
    drive("D=" + ddir);
    // whole-disk entries work on disk images: two floppies
    std::string a = M.Dir + "/a.img", b = M.Dir + "/b.img";
    if (system(("mkfs.fat -C " + a + " 720 >/dev/null && mkfs.fat -C " + b + " 720 >/dev/null").c_str()) != 0)
        GTEST_SKIP() << "dosfstools comes with tools/setup.sh";
    drive("A=" + a);
    drive("B=" + b);
    struct Case {
        int Entry;          // in the full Disk menu
        const char *Program;
        const char *Args;   // the drives it gets
        const char *Dir1, *Dir2;
    } cases[] = {
        {1, "CHKDSK.COM", "C:", "C:\\", "D:\\"},           {2, "DBLSPACE.EXE", "", "C:\\", "D:\\"},
        {3, "DEFRAG.EXE", "C:", "C:\\", "D:\\"},           {4, "DISKCOMP.COM", "A: B:", "A:\\", "B:\\"},
        {5, "DISKCOPY.COM", "A: B:", "A:\\", "B:\\"},      {6, "FDISK.EXE", "", "C:\\", "D:\\"},
        {8, "LABEL.EXE", "C:", "C:\\", "D:\\"},            {9, "MSBACKUP.EXE", "", "C:\\", "D:\\"},
        {14, "SYS.COM", "C:\\ D:", "C:\\", "D:\\"},      {15, "UNFORMAT.COM", "A:", "A:\\", "D:\\"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Program);
        std::string prog = dos + "/" + c.Program;
        ASSERT_TRUE(e2ewritefile(prog, fakeprogram(std::string(c.Program).substr(0, std::string(c.Program).find('.')), log)));
        chmod(prog.c_str(), 0755);
        unlink(log.c_str());
        set(MODE_RUN, c.Dir1, c.Dir2, {{0, "C:\\DOS\\"}});
        // the program runs, its pause takes a key, the shell comes back
        run(disk(1) + entry(c.Entry, 17) + "key Enter\n");
        std::string want = std::string(c.Program).substr(0, std::string(c.Program).find('.'));
        std::string got = e2ereadfile(log);
        ASSERT_FALSE(got.empty()) << "the program did not run";
        EXPECT_EQ(got.substr(0, want.size()), want) << got;
        // one argument a drive
        size_t words = 0;
        for (char ch : got) words += ch == ' ';
        size_t wantwords = 0;
        for (char ch : std::string(c.Args)) wantwords += ch == ':';
        EXPECT_EQ(words, wantwords) << got;
        // a folder drive reaches a host program as the folder it names
        if (std::string(c.Args).find("D:") != std::string::npos) EXPECT_NE(got.find(ddir), std::string::npos) << got;
        unlink(prog.c_str());
    }
}

TEST_F(DiskDir, WithoutTheProgramTheEntrySaysWhyAndNothingRuns)
{
    // The DOS directory has none of them; drive Z: has no DoubleSpace,
    // defragmenter, fdisk or MS Backup of its own.
    std::string dos = M.C + "/DOS";
    mkdir(dos.c_str(), 0755);
    for (int e : {2, 3, 6}) {
        SCOPED_TRACE(e);
        set(MODE_RUN, "C:\\", "C:\\", {{0, "C:\\DOS\\"}});
        EXPECT_GT(messagepixels(disk(1) + entry(e, 17)), 2000) << "a message was shown in the middle of the screen";
        EXPECT_FALSE(exists(M.Home + "/temp.bat") && content(M.Home + "/temp.bat").size() > 0) << "nothing was run";
    }
}

// Diskcopy where the other window's drive cannot take the disk (Z:): the
// drives that can are offered, Cancel last, and the copy is made; on a
// folder drive the shell says why before anything runs.
TEST_F(DiskDir, DiskcopyOffersTheDrivesThatCanTakeTheDisk)
{
    std::string a = M.Dir + "/a.img", b = M.Dir + "/b.img";
    if (system(("mkfs.fat -C " + a + " 720 >/dev/null && mkfs.fat -C " + b + " 720 >/dev/null && echo hi > " +
                M.Dir + "/hi.txt && mcopy -i " + a + " " + M.Dir + "/hi.txt ::HI.TXT").c_str()) != 0)
        GTEST_SKIP() << "dosfstools and mtools come with tools/setup.sh";
    drive("A=" + a);
    drive("B=" + b);
    // B:, "A: (this drive: the disks are swapped)", Cancel
    set(MODE_RUN, "A:\\", "Z:\\");
    run(disk(1) + entry(5, 17) + entry(3, 3));
    EXPECT_TRUE(content(M.Home + "/temp.bat").empty()) << "Cancel is the last entry";
    // B:, then DISKCOPY's own questions: the source disk, another copy, the pause
    run(disk(1) + entry(5, 17) + entry(1, 3) + "key Enter\ntype n\nkey Enter\n");
    EXPECT_EQ(e2ereadfile(b), e2ereadfile(a)) << "the disk in A: was copied to B:";

    set(MODE_RUN, "C:\\", "A:\\");
    for (int e : {4, 5, 15}) {   // Diskcomp, Diskcopy, Unformat
        SCOPED_TRACE(e);
        EXPECT_GT(messagepixels(disk(1) + entry(e, 17)), 2000) << "a message was shown in the middle of the screen";
        EXPECT_TRUE(content(M.Home + "/temp.bat").empty()) << "nothing was run";
    }
}

// ---- Subst, Append, Backup and Restore with drive Z:'s programs ----

TEST_F(DiskDir, SubstMakesADriveForTheWindowsDirectoryAndDeletesIt)
{
    set(MODE_RUN, "C:\\AAA", "C:\\");
    // Subst: Make, Show, Cancel; then the free letters D: .. Y: and
    // Cancel; the drive made is told.  Drv then takes the window to D:
    // (Cancel, A:, B:, C:, D:, Z:).
    std::string drv = "click 25 75\n";
    run(dir(1) + entry(14, 17) + entry(1, 3) + entry(1, 23) + OKAY + drv + entry(5, 6) + SAVE);
    EXPECT_EQ(M.settings()[DIR1], "D:\\") << "drive D: stood for C:\\AAA";
    // A later boot has no substitutes: make it again, and delete it from
    // a window on it (Make, Delete, Show, Cancel): the window goes back to
    // the directory it stood for.
    set(MODE_RUN, "C:\\AAA", "C:\\");
    run(dir(1) + entry(14, 17) + entry(1, 3) + entry(1, 23) + OKAY + drv + entry(5, 6) + dir(1) + entry(14, 17) +
        entry(2, 4) + SAVE);
    EXPECT_EQ(M.settings()[DIR1], "C:\\AAA");
}

TEST_F(DiskDir, AppendAddsTheWindowsDirectoryToTheList)
{
    set(MODE_RUN, "C:\\AAA", "C:\\");
    // Add C:\AAA (through the chain, a key for its pause), then from
    // C:\BBB add that too: the list APPEND keeps grows.
    run(dir(1) + entry(1, 17) + entry(1, 5) + "key Enter\n" + treerow(1, 2) + dir(1) + entry(1, 17) + entry(1, 5) +
        "key Enter\n" + "type append>c:\\app.txt\nkey Enter\nkey Enter\n");
    std::string shown = content(M.C + "/app.txt");
    EXPECT_NE(shown.find("APPEND=C:\\AAA;C:\\BBB"), std::string::npos) << shown;
}

TEST_F(DiskDir, MsBackupAndRestoreARoundTrip)
{
    std::string ddir = M.Dir + "/ddrive";
    mkdir(ddir.c_str(), 0755);
    drive("D=" + ddir);
    set(MODE_RUN, "C:\\AAA", "D:\\");
    // C: holds no backup set yet: Restore from it says so and runs nothing
    EXPECT_GT(messagepixels(disk(1) + entry(12, 17)), 2000);
    EXPECT_TRUE(content(M.Home + "/temp.bat").empty()) << "nothing was run";
    run(disk(1) + entry(9, 17) + "key Enter\n");
    EXPECT_TRUE(exists(ddir + "/BACKUP.001")) << "the backup set is on D:";
    EXPECT_TRUE(exists(ddir + "/CONTROL.001"));
    ASSERT_EQ(unlink(hostcase(M.C + "/AAA/ONE.TXT").c_str()), 0);
    // Restore from the lower window's D: onto C:, the upper window's drive
    run(disk(2) + entry(12, 17) + "key Enter\n");
    EXPECT_EQ(content(M.C + "/AAA/ONE.TXT"), std::string(1000, 'a'));
}

TEST_F(DiskDir, FormatOpensTheFormatDialog)
{
    set(MODE_RUN, "C:\\", "C:\\");
    run(disk(1) + entry(7, 17) + "snap " + M.snap("dialog") + "\nkey Esc\nsnap " + M.snap("after") + "\n");
    E2eImage dialog = e2ereadpng(M.snap("dialog")), after = e2ereadpng(M.snap("after"));
    ASSERT_TRUE(dialog.Ok && after.Ok);
    int changed = 0;
    for (int y = 100; y < 380; y++)
        for (int x = 100; x < 540; x++) changed += e2epixel(dialog, x, y) != e2epixel(after, x, y);
    EXPECT_GT(changed, 2000) << "the dialog was on the screen";
    EXPECT_TRUE(content(M.Home + "/temp.bat").empty()) << "nothing went through the chain";
}
