// The File menus and the file rows' modes through the shell's own main
// loop on the headless machine: each entry reached at its place in its
// menu of its pair, and what it did to fixture files: moves and renames
// that keep every file, the keyword round trip and a wrong keyword, split
// and splice, sort and append, undelete from the trash, attributes, dates,
// find file, wipe and xcopy.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "e2ewin.h"

// Four windows: slot 1 above, slot 2 below.  Row r of a file list has its
// middle at y = 120 + 20r, plus 450 for slot 2; in a subdirectory row 0 is
// "\" and row 1 "..".
static std::string filerow(int slot, int r, const char *button = "")
{
    return "click 600 " + std::to_string(120 + 20 * r + 450 * (slot - 1)) + (*button ? " " : "") + button + "\n";
}
static std::string tag(int slot, int r) { return filerow(slot, r, "right"); }
static std::string file(int slot) { return "click 175 " + std::to_string(75 + 450 * (slot - 1)) + "\n"; }
// Entry i of a centred menu of n entries.
static std::string entry(int i, int n) { return "click 500 " + std::to_string(500 - 20 * n + 40 * i) + "\n"; }
static std::string typed(const std::string &text) { return "type " + text + "\nkey Enter\n"; }
// An edit line holding a suggestion: emptied first.
static std::string retyped(const std::string &text)
{
    std::string s;
    for (int i = 0; i < 14; i++) s += "key Backspace\n";
    return s + typed(text);
}
static const char TITLE[] = "click 500 500\n";
static const char OKAY[] = "click 200 470\n";   // a message box taken away
static const char SAVE[] = "click 25 975\n";    // Run mode chosen: the settings saved

// The full pair's menus have 21 and 19 entries, the short pair's 18 and 16.
enum { FULL1 = 21, FULL2 = 19, SHORT1 = 18, SHORT2 = 16 };
static std::string full2(int i) { return entry(FULL1 - 1, FULL1) + entry(i, FULL2); }

static std::string hostcase(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash);
    if (hostsize(dir) < 0 && dir.size() > 1) dir = hostcase(dir);
    return findhost(dir, path.substr(slash + 1));
}
static bool exists(const std::string &path) { return hostsize(hostcase(path)) >= 0; }
static std::string content(const std::string &path) { return e2ereadfile(hostcase(path)); }

static std::vector<std::string> names(const std::string &dir)
{
    std::vector<std::string> out;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            for (char &c : n) c = (char)toupper((unsigned char)c);
            if (n != "." && n != ".." && n != "VTXTREE.DAT" && n != "DESCRIPT.ION") out.push_back(n);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

static std::string bytes(size_t n)
{
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) s[i] = char((i * 13 + i / 253) & 0xFF);
    return s;
}

using Setting = IniSetting;
enum { CONFIRMOVERWRITES = 34, VIEWLAYOUT = 40, KIND1 = 41, KIND2 = 42, MODE = 43, DIR1 = 49, DIR2 = 50,
       TRASHON = 63 };
enum { MODE_RUN = 1, MODE_MOVE = 4, MODE_REN = 6, MODE_WIPE = 11, MODE_XCPY = 12 };

// C:\SRC and C:\DST, in four windows unless a test says otherwise.
struct FileMenus : ::testing::Test {
    WinMachine M;
    void SetUp() override
    {
        E2eRun first = M.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
        mkdir((M.C + "/SRC").c_str(), 0755);
        mkdir((M.C + "/DST").c_str(), 0755);
        unlink(findhost(M.C, "vtxtree.dat").c_str());
    }
    void put(const std::string &path, const std::string &text)
    {
        unlink(hostcase(M.C + "/" + path).c_str());
        ASSERT_TRUE(e2ewritefile(M.C + "/" + path, text));
    }
    void set(int mode, const std::vector<Setting> &more = {}, const std::string &dir1 = "C:\\SRC",
             const std::string &dir2 = "C:\\DST")
    {
        std::vector<Setting> lines = {{CONFIRMOVERWRITES, "t"}};
        lines.insert(lines.end(), more.begin(), more.end());
        ASSERT_TRUE(M.setwindows(mode, dir1, dir2, lines));
    }
    E2eRun run(const std::string &steps)
    {
        E2eRun r = M.run(TITLE + steps);
        EXPECT_EQ(r.Status, 0) << r.Output;
        return r;
    }
    std::string src(const std::string &name) { return M.C + "/SRC/" + name; }
    std::string dst(const std::string &name) { return M.C + "/DST/" + name; }
};

// ---- moves, renames, copies: no file lost ----

TEST_F(FileMenus, MoveKeepsEveryFileAndAsksBeforeATakenName)
{
    put("SRC/A.TXT", "alpha");
    put("SRC/B.TXT", "new bee");
    put("SRC/C.TXT", "gamma");
    put("DST/B.TXT", "old bee");
    set(MODE_RUN);
    // A and B tagged (rows 2, 3), File - Move (17th of the full first
    // menu); B is taken: No keeps both.
    run(tag(1, 2) + tag(1, 3) + file(1) + entry(17, FULL1) + entry(2, 3));
    EXPECT_EQ(content(dst("A.TXT")), "alpha");
    EXPECT_FALSE(exists(src("A.TXT")));
    EXPECT_EQ(content(src("B.TXT")), "new bee");
    EXPECT_EQ(content(dst("B.TXT")), "old bee");
    // Move mode on B (now row 2), Yes: the old one goes to the trash.
    set(MODE_MOVE, {{TRASHON, "t"}});
    run(filerow(1, 2) + entry(1, 3));
    EXPECT_EQ(content(dst("B.TXT")), "new bee");
    EXPECT_EQ(content(findhost(M.Home, "trash") + "/B.TXT"), "old bee");
    // Across drives the file is copied whole, then its source removed.
    std::string d = M.Dir + "/d";
    mkdir(d.c_str(), 0755);
    M.Args.push_back("--drive");
    M.Args.push_back("D=" + d);
    set(MODE_MOVE, {}, "C:\\SRC", "D:\\");
    run(filerow(1, 2));
    EXPECT_EQ(content(d + "/C.TXT"), "gamma");
    EXPECT_EQ(names(M.C + "/SRC"), std::vector<std::string>{});
}

TEST_F(FileMenus, MoveInOneWindowSaysWhyAndMovesNothing)
{
    put("SRC/A.TXT", "alpha");
    set(MODE_MOVE, {{VIEWLAYOUT, "2"}});
    // one window: row r at y = 120 + 20r
    run("click 200 160\n" "snap " + M.snap("told") + "\n" + OKAY);
    EXPECT_EQ(content(src("A.TXT")), "alpha");
    EXPECT_EQ(names(M.C + "/DST"), std::vector<std::string>{});
}

TEST_F(FileMenus, RenameRefusesATakenNameAndCarriesTheNote)
{
    put("SRC/A.TXT", "alpha");
    put("SRC/B.TXT", "bee");
    put("SRC/DESCRIPT.ION", "A.TXT the first letter\r\n");
    set(MODE_REN);
    run(filerow(1, 3) + retyped("A.TXT") + OKAY);   // B.TXT to A.TXT: refused
    EXPECT_EQ(content(src("A.TXT")), "alpha");
    EXPECT_EQ(content(src("B.TXT")), "bee");
    run(filerow(1, 2) + retyped("Z.TXT"));
    EXPECT_EQ(content(src("Z.TXT")), "alpha");
    EXPECT_FALSE(exists(src("A.TXT")));
    EXPECT_NE(content(src("DESCRIPT.ION")).find("Z.TXT the first letter"), std::string::npos);
    // The short pair (one window): More... (17th of 18), Rename first of 16.
    set(MODE_RUN, {{VIEWLAYOUT, "2"}});
    run("click 200 160 right\n" "click 175 75\n" + entry(SHORT1 - 1, SHORT1) + entry(1, SHORT2) + retyped("BEE.DOC"));
    EXPECT_EQ(content(src("BEE.DOC")), "bee");
}

TEST_F(FileMenus, CopyAsAndXcopy)
{
    put("SRC/A.TXT", "alpha");
    struct stat st;
    ASSERT_EQ(stat(hostcase(src("A.TXT")).c_str(), &st), 0);
    struct timespec old[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec - 86400 * 400, 0}};
    utimensat(AT_FDCWD, hostcase(src("A.TXT")).c_str(), old, 0);
    set(MODE_RUN);
    run(tag(1, 2) + file(1) + entry(5, FULL1) + retyped("COPY.TXT"));
    EXPECT_EQ(content(dst("COPY.TXT")), "alpha");
    EXPECT_EQ(content(src("A.TXT")), "alpha");
    // Xcpy mode keeps the date; the shell's Copy dates the copy now.
    set(MODE_XCPY);
    run(filerow(1, 2));
    struct stat a, b;
    ASSERT_EQ(stat(hostcase(src("A.TXT")).c_str(), &a), 0);
    ASSERT_EQ(stat(hostcase(dst("A.TXT")).c_str(), &b), 0);
    EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec);
    EXPECT_EQ(content(dst("A.TXT")), "alpha");
}

// ---- keywords ----

TEST_F(FileMenus, EncryptThenDecryptGivesTheBytesBackAndAWrongKeywordWritesNothing)
{
    std::string secret = bytes(150000);
    put("SRC/PLAN.TXT", secret);
    set(MODE_RUN);
    // Encrypt: 12th entry, the keyword twice.
    run(tag(1, 2) + file(1) + entry(12, FULL1) + typed("tulip 42") + typed("tulip 42"));
    ASSERT_TRUE(exists(src("PLAN.XXX")));
    EXPECT_EQ(content(src("PLAN.TXT")), secret) << "the original stays";
    EXPECT_EQ(content(src("PLAN.XXX")).find(secret.substr(5000, 100)), std::string::npos);
    // Rows: PLAN.TXT 2, PLAN.XXX 3.  Decrypt (7th) with a wrong keyword.
    run(tag(1, 3) + file(1) + entry(7, FULL1) + typed("tulip 43") + OKAY);
    EXPECT_FALSE(exists(src("PLAN.DDD")));
    // The right one; the box names the file's name before encryption.
    run(tag(1, 3) + file(1) + entry(7, FULL1) + typed("tulip 42") + OKAY);
    EXPECT_TRUE(content(src("PLAN.DDD")) == secret);
    // Keywords that differ encrypt nothing.
    unlink(hostcase(src("PLAN.XXX")).c_str());
    run(tag(1, 2) + file(1) + entry(12, FULL1) + typed("one") + typed("two") + OKAY);
    EXPECT_FALSE(exists(src("PLAN.XXX")));
}

// ---- split, splice, sort, append ----

TEST_F(FileMenus, SplitForFloppiesAndSpliceBackIdentical)
{
    std::string big = bytes(800000);
    put("SRC/ORIG.BIN", big);
    set(MODE_RUN);
    // Split: 9th of the second menu; 360 KB (the first size of 5).
    run(tag(1, 2) + file(1) + full2(9) + entry(1, 6) + OKAY);
    EXPECT_EQ(hostsize(hostcase(src("ORIG.001"))), 362496);
    EXPECT_EQ(hostsize(hostcase(src("ORIG.002"))), 362496);
    EXPECT_EQ(hostsize(hostcase(src("ORIG.003"))), 800000 - 2 * 362496);
    EXPECT_FALSE(exists(src("ORIG.004")));
    // Splice: ORIG.001 is row 2 (before ORIG.BIN); 8th entry; a name typed.
    run(tag(1, 2) + file(1) + full2(8) + retyped("ORIG.NEW") + OKAY);
    EXPECT_TRUE(content(src("ORIG.NEW")) == big) << "spliced byte for byte";
    // With the pieces alone, Enter takes the name offered.
    unlink(hostcase(src("ORIG.BIN")).c_str());
    unlink(hostcase(src("ORIG.NEW")).c_str());
    run(tag(1, 2) + file(1) + full2(8) + "key Enter\n" + OKAY);
    EXPECT_TRUE(content(src("ORIG")) == big) << "spliced into the name offered";
    // Beside the file that was split, its name is offered: the overwrite
    // question, Yes.
    put("SRC/ORIG.BIN", "older");
    run(tag(1, 3) + file(1) + full2(8) + "key Enter\n" + entry(1, 3) + OKAY);
    EXPECT_TRUE(content(src("ORIG.BIN")) == big) << "the file of the split made again";
}

TEST_F(FileMenus, SpliceMakesNoFileShortOfAPiece)
{
    std::string piece = bytes(362496);
    struct Case {
        const char *What;
        std::vector<std::pair<const char *, std::string>> Pieces;
    } cases[] = {
        {"a middle piece missing", {{"ORIG.001", piece}, {"ORIG.003", "end"}}},
        {"one piece alone", {{"ORIG.001", piece}}},
        {"a middle piece cut short", {{"ORIG.001", piece}, {"ORIG.002", piece.substr(9)}, {"ORIG.003", "end"}}},
    };
    set(MODE_RUN);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        for (const std::string &n : names(M.C + "/SRC"))
            unlink(hostcase(src(n)).c_str());
        for (const auto &[name, text] : c.Pieces)
            put(std::string("SRC/") + name, text);
        // A name typed all the same: the box that says why takes the keys.
        run(tag(1, 2) + file(1) + full2(8) + retyped("WHOLE.BIN"));
        EXPECT_FALSE(exists(src("WHOLE.BIN")));
        EXPECT_EQ(names(M.C + "/SRC").size(), c.Pieces.size());
    }
}

TEST_F(FileMenus, SortWritesSrtAndAppendJoinsInNumberOrder)
{
    put("SRC/A.TXT", "pear\r\napple\r\nBanana\r\n");
    put("SRC/B.TXT", "bee\r\n");
    set(MODE_RUN);
    run(tag(1, 2) + file(1) + full2(7));
    EXPECT_EQ(content(src("A.SRT")), "apple\r\nBanana\r\npear\r\n");
    EXPECT_EQ(content(src("A.TXT")), "pear\r\napple\r\nBanana\r\n");
    // Rows: A.SRT 2, A.TXT 3, B.TXT 4.  Numbered B, then A.TXT.
    run(filerow(1, 4, "middle") + filerow(1, 3, "middle") + file(1) + entry(1, FULL1) + typed("BOTH.TXT"));
    EXPECT_EQ(content(src("BOTH.TXT")), "bee\r\npear\r\napple\r\nBanana\r\n");
}

// ---- undelete, attributes, dates ----

TEST_F(FileMenus, UndeleteBringsAFileBackFromTheTrash)
{
    put("SRC/GONE.TXT", "was deleted");
    // Del mode deletes it into the trash.
    set(3, {{TRASHON, "t"}, {33, "f"}});
    run(filerow(1, 2));
    ASSERT_FALSE(exists(src("GONE.TXT")));
    ASSERT_EQ(content(findhost(M.Home, "trash") + "/GONE.TXT"), "was deleted");
    // Into the other window's directory: Undelete (10th), the one entry.
    set(MODE_RUN, {{TRASHON, "t"}});
    run(file(2) + full2(10) + entry(1, 2));
    EXPECT_EQ(content(dst("GONE.TXT")), "was deleted");
    EXPECT_FALSE(exists(findhost(M.Home, "trash") + "/GONE.TXT"));
}

TEST_F(FileMenus, SetAttributesIsSeenByDirAndTheHostAndSetDateByDir)
{
    put("SRC/A.TXT", "alpha");
    put("SRC/B.TXT", "bee");
    set(MODE_RUN);
    // Set attributes (4th): Read-only switched on, Ok.
    run(tag(1, 2) + file(1) + full2(4) + entry(1, 6) + entry(5, 6));
    struct stat st;
    ASSERT_EQ(stat(hostcase(src("A.TXT")).c_str(), &st), 0);
    EXPECT_FALSE(st.st_mode & S_IWUSR) << "read-only is the owner's write bit";
    E2eRun dir = e2eventrix({"--headless", "--machine", M.Path, "-c", "DIR C:\\SRC /A:R > C:\\DIR.TXT", "-c", "EXIT"});
    EXPECT_EQ(dir.Status, 0) << dir.Output;
    EXPECT_NE(content(M.C + "/DIR.TXT").find("A        TXT"), std::string::npos) << content(M.C + "/DIR.TXT");
    // Cancel changes nothing; switching it off again clears it.
    run(tag(1, 2) + file(1) + full2(4) + entry(1, 6) + entry(6, 6));
    ASSERT_EQ(stat(hostcase(src("A.TXT")).c_str(), &st), 0);
    EXPECT_FALSE(st.st_mode & S_IWUSR);
    run(tag(1, 2) + file(1) + full2(4) + entry(1, 6) + entry(5, 6));
    ASSERT_EQ(stat(hostcase(src("A.TXT")).c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    // Hidden on B.TXT (row 3): kept where Linux file servers keep it, and
    // DIR lists it only among the hidden files.
    run(tag(1, 3) + file(1) + full2(4) + entry(2, 6) + entry(5, 6));
    char value[32] = {};
    ssize_t n = getxattr(hostcase(src("B.TXT")).c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    ASSERT_GT(n, 0) << "user.DOSATTRIB";
    EXPECT_TRUE(strtol(value, nullptr, 16) & 2) << value;
    dir = e2eventrix({"--headless", "--machine", M.Path, "-c", "DIR C:\\SRC /A:H > C:\\DIR.TXT", "-c",
                      "DIR C:\\SRC > C:\\ALL.TXT", "-c", "EXIT"});
    EXPECT_NE(content(M.C + "/DIR.TXT").find("B        TXT"), std::string::npos) << content(M.C + "/DIR.TXT");
    EXPECT_EQ(content(M.C + "/ALL.TXT").find("B        TXT"), std::string::npos) << content(M.C + "/ALL.TXT");

    // Set date/time (5th): a date and a time typed over the suggestions.
    set(MODE_RUN);
    run(tag(1, 2) + file(1) + full2(5) + retyped("7-04-1993") + retyped("12:05:00"));
    E2eRun d = e2eventrix({"--headless", "--machine", M.Path, "-c", "DIR C:\\SRC\\A.TXT > C:\\DIR.TXT", "-c", "EXIT"});
    EXPECT_EQ(d.Status, 0) << d.Output;
    std::string listing = content(M.C + "/DIR.TXT");
    EXPECT_NE(listing.find("07-04-93  12:05p"), std::string::npos) << listing;
}

// ---- find file ----

TEST_F(FileMenus, FindFileListsTheHitsAndGoesToTheOneChosen)
{
    mkdir((M.C + "/SRC/DEEP").c_str(), 0755);
    put("SRC/DEEP/NEEDLE.FND", "x");
    put("DST/OTHER.FND", "y");
    put("Z.FND", "z");
    // Find file (14th); the list holds the hits in the tree's order (the
    // root's file first, then the directories by name) and Close.
    const struct { int Entry; const char *Dir; } hits[] = {
        {1, "C:\\"}, {2, "C:\\DST"}, {3, "C:\\SRC\\DEEP"},
    };
    for (const auto &h : hits) {
        SCOPED_TRACE(h.Dir);
        set(MODE_RUN);
        run(file(1) + entry(14, FULL1) + typed("*.FND") + entry(h.Entry, 4) + SAVE);
        EXPECT_EQ(M.settings()[DIR1], h.Dir);
    }
    set(MODE_RUN);
    run(file(1) + entry(14, FULL1) + typed("*.NON") + OKAY + SAVE);
    EXPECT_EQ(M.settings()[DIR1], "C:\\SRC") << "nothing found: the window stays";
}

// ---- wipe ----

TEST_F(FileMenus, WipeModeAndWipeOutRemoveFilesForGoodAfterAsking)
{
    put("SRC/A.TXT", std::string(5000, 'a'));
    put("SRC/B.TXT", std::string(5000, 'b'));
    put("SRC/C.TXT", std::string(5000, 'c'));
    set(MODE_WIPE, {{TRASHON, "t"}});
    run(filerow(1, 2) + entry(2, 2));   // No
    EXPECT_TRUE(exists(src("A.TXT")));
    run(filerow(1, 2) + entry(1, 2) + OKAY);   // Yes
    EXPECT_FALSE(exists(src("A.TXT")));
    EXPECT_EQ(names(findhost(M.Home, "trash")), std::vector<std::string>{}) << "never through the trash";
    // Wipe out (16th of the second menu) on B and C, each asked.
    set(MODE_RUN, {{TRASHON, "t"}});
    run(tag(1, 2) + tag(1, 3) + file(1) + full2(16) + entry(1, 3) + entry(1, 3) + OKAY);
    EXPECT_EQ(names(M.C + "/SRC"), std::vector<std::string>{});
}

// ---- find text ----

TEST_F(FileMenus, FindTextShowsTheFileAtTheLineFound)
{
    std::string text;
    for (int i = 1; i <= 90; i++)
        text += "line " + std::to_string(i) + (i == 50 ? " holds the needle" : "") + "\r\n";
    put("SRC/HAY.TXT", text);
    set(MODE_RUN);
    // Find text (15th) on the tagged file; the one hit of two entries.  The
    // viewer as it opens, then at its top, then 49 lines down again.
    std::string down;
    for (int i = 0; i < 49; i++) down += "key Down\n";
    run(tag(1, 2) + file(1) + entry(15, FULL1) + typed("needle") + entry(1, 2) + "snap " + M.snap("opened") +
        "\nkey Home\nsnap " + M.snap("top") + "\n" + down + "snap " + M.snap("down") + "\n");
    E2eImage opened = e2ereadpng(M.snap("opened")), top = e2ereadpng(M.snap("top")), at = e2ereadpng(M.snap("down"));
    ASSERT_TRUE(opened.Ok && top.Ok && at.Ok);
    // the text area of the viewer (100,100)-(900,900), in pixels
    int same = 0, fromtop = 0;
    for (int y = 100; y < 380; y++)
        for (int x = 70; x < 540; x++) {
            same += e2epixel(opened, x, y) == e2epixel(at, x, y);
            fromtop += e2epixel(opened, x, y) != e2epixel(top, x, y);
        }
    EXPECT_EQ(same, 280 * 470) << "opened with line 50 at the top";
    EXPECT_GT(fromtop, 100) << "not at the top of the file";
}

// ---- batch files of a run ----

TEST_F(FileMenus, ARunLeavesNoBatchFileBehind)
{
    put("SRC/S.TXT", "zeta\r\nalpha\r\n");
    set(MODE_RUN);
    // Zip (18th of the second menu) on the tagged file; the pause after it.
    run(tag(1, 2) + file(1) + full2(18) + typed("PACK") + "key Enter\n");
    EXPECT_TRUE(exists(src("PACK.ZIP")));
    EXPECT_FALSE(exists(src("S.TXT"))) << "moved into the archive";
    EXPECT_FALSE(exists(M.Home + "/ARCHIVE.BAT"));
    // Two files through Debug run one after the other from a batch.
    put("SRC/A.BIN", "a");
    put("SRC/B.BIN", "b");
    run(tag(1, 2) + tag(1, 3) + file(1) + entry(6, FULL1) + "type q\nkey Enter\ntype q\nkey Enter\nkey Enter\n");
    EXPECT_FALSE(exists(M.Home + "/VTXFILES.BAT"));
    EXPECT_EQ(content(src("A.BIN")), "a");
}
