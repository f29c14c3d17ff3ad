// The Disk and Dir menus' variants entry by entry, the notes kept in
// descript.ion, the plan that fills a floppy, the tree drawn for printing
// and the directory comparison, in the test's own process.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/compare.h"
#include "commands/dirinfo.h"
#include "commands/diskmenu.h"
#include "commands/dirmenu.h"
#include "commands/notes.h"
#include "commands/tofloppy.h"
#include "dos.h"
#include "fixture.h"
#include "gui/popup.h"

// Reads back the shared Lines table, so it must run right after the disklines or dirlines call
// that filled it. The bound is inclusive because n counts entries while the menu's title sits in
// Lines[0]: the full Disk menu has n = 17 and gives 18 strings.
static std::vector<std::string> shownlines(int n)
{
    std::vector<std::string> out;
    for (int i = 0; i <= n; i++) out.push_back(Lines[i]);
    return out;
}

// One row's window arrangement: the layout, what slots 1 and 2 display, and the slot whose menu is
// asked for. Slot is not part of the global state; the tests pass it to the call themselves.
struct Layout {
    int View, Kind1, Kind2, Slot;
};

// Puts a row into the globals the menus are built from. DisplayKind is indexed by slot number, so
// entry 0 is left alone.
static void setlayout(const Layout &l)
{
    ViewLayout = (int16_t)l.View;
    DisplayKind[1] = (int16_t)l.Kind1;
    DisplayKind[2] = (int16_t)l.Kind2;
}

TEST(DiskMenu, FullWhereASecondDirectoryShowsShortElsewhere)
{
    WinSetup setup;
    const std::vector<std::string> full = {"Disk...", "Chkdsk", "Dblspace", "Defrag", "Diskcomp", "Diskcopy", "Fdisk",
                                           "Format", "Label", "MS Backup", "Print tree", "Read Tree", "Restore",
                                           "Space available", "Sys", "Unformat", "Usage", "Cancel"};
    const std::vector<std::string> shortmenu = {"Disk...", "Chkdsk", "Dblspace", "Defrag", "Fdisk", "Format",
                                                "Label", "MS Backup", "Print tree", "Read Tree", "Restore",
                                                "Space available", "Unformat", "Usage", "Cancel"};
    // Layout four gives the full menu, and so does layout two while its slots show a tree and
    // files. A contents view in either slot shortens it by Diskcomp, Diskcopy and Sys. The last
    // row has a tree and files as well, but layout one still gets the short menu.
    struct Case {
        Layout L;
        bool Full;
    } cases[] = {
        {{LAYOUT_FOUR, SHOW_TREE, SHOW_FILES, 1}, true},     {{LAYOUT_FOUR, SHOW_TREE, SHOW_FILES, 2}, true},
        {{LAYOUT_TWO, SHOW_TREE, SHOW_FILES, 1}, true},      {{LAYOUT_TWO, SHOW_FILES, SHOW_TREE, 1}, true},
        {{LAYOUT_TWO, SHOW_FILES, SHOW_CONTENTS, 1}, false}, {{LAYOUT_TWO, SHOW_CONTENTS, SHOW_TREE, 2}, false},
        {{LAYOUT_ONE, SHOW_FILES, SHOW_FILES, 1}, false},    {{LAYOUT_ONE, SHOW_TREE, SHOW_FILES, 1}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.L.View << " kinds " << c.L.Kind1 << c.L.Kind2 << " slot " << c.L.Slot);
        setlayout(c.L);
        int ids[DISK_COUNT];
        int n = disklines(c.L.Slot, ids);
        EXPECT_EQ(shownlines(n), c.Full ? full : shortmenu);
        // ids counts from 0 and Lines from 1 because of the title, so the entry with ids[i] has
        // its text in Lines[i + 1]. Cancel closes both variants.
        EXPECT_EQ(ids[n - 1], DISK_CANCEL);
        for (int i = 0; i < n; i++) EXPECT_NE(ids[i], -1);
    }
}

// Diskcopy and Diskcomp offer the drives that can hold a disk, Sys,
// Backup and Restore those that take files; never Z: or a read-only drive,
// and the source only as one floppy drive with the disks swapped (last).
TEST(DiskMenu, SecondDrivesOfferOnlyTargetsThatCanWork)
{
    WinSetup setup;
    std::string dir = makefolder({"img/", "c/", "e/", "z/"});
    std::string a = dir + "/img/a.img", d = dir + "/img/d.img";
    // mkfs.fat -C creates the image file itself and takes its size in blocks of 1024 bytes, so 720
    // makes 737,280 bytes. A missing tool or a failure of either command gives a nonzero status.
    // The skip comes before a drive is remapped, so no mapping has to be put back.
    if (system(("mkfs.fat -C " + a + " 720 >/dev/null && mkfs.fat -C " + d + " 1440 >/dev/null").c_str()) != 0)
        GTEST_SKIP() << "dosfstools comes with tools/setup.sh";
    DriveInfo oldc;
    // The test replaces C: with its own folder. hadc remembers whether there was a mapping at all,
    // which decides between restoring and unmapping at the end.
    bool hadc = dosdriveinfo('C', oldc);
    mapdrive('A', a);
    unmapdrive('B');   // a floppy drive with no disk in it
    mapdrive('C', dir + "/c");
    mapdrive('D', d);
    mapdrive('E', dir + "/e", "ro");
    mapdrive('Z', dir + "/z", "ro");
    // Drives is compared as a string, so the order counts too. Copying a disk from A: gives "BDA":
    // B: although it is empty, then D:, then A: itself for swapping. For files from A: the source
    // drops out and the folder on C: comes in, giving "BCD". E: is read-only and still works as a
    // source, with "ABCD", but is not offered as a target.
    struct Case {
        char Source;
        TargetKind Kind;
        const char *Drives;
    } cases[] = {
        {'A', TARGET_DISK, "BDA"}, {'C', TARGET_DISK, "ABD"}, {'D', TARGET_DISK, "AB"},
        {'C', TARGET_FILES, "ABD"}, {'A', TARGET_FILES, "BCD"}, {'E', TARGET_FILES, "ABCD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Source << " kind " << c.Kind);
        EXPECT_EQ(targetdrives(c.Source, c.Kind), c.Drives);
    }
    for (char l : {'A', 'B', 'D', 'E', 'Z'}) unmapdrive(l);
    // Puts back the saved mapping, or leaves C: unmapped if it was so before the test.
    if (hadc) dosmapdrive('C', oldc);
    else unmapdrive('C');
    removefolder(dir);
}

TEST(DirMenu, FiveVariantsEachWithItsEntriesInOrder)
{
    WinSetup setup;
    typedef std::vector<std::string> Entries;
    // The other four lists are cuts of this one. B lacks Reread; C lacks Copy, Move, Notes, Remove
    // and Rename; D is B without Compare, Copy and Move; E is C without Compare.
    const Entries a = {"Directory...", "Append", "ARJ", "Compare", "Copy", "LHA", "Make", "Move", "Notes",
                       "Print files", "Remove", "Rename", "Reread", "Size", "Subst", "To floppy", "Zip", "Cancel"};
    const Entries b = {"Directory...", "Append", "ARJ", "Compare", "Copy", "LHA", "Make", "Move", "Notes",
                       "Print files", "Remove", "Rename", "Size", "Subst", "To floppy", "Zip", "Cancel"};
    const Entries c = {"Directory...", "Append", "ARJ", "Compare", "LHA", "Make", "Print files", "Reread",
                       "Size", "Subst", "To floppy", "Zip", "Cancel"};
    const Entries d = {"Directory...", "Append", "ARJ", "LHA", "Make", "Notes", "Print files", "Remove",
                       "Rename", "Size", "Subst", "To floppy", "Zip", "Cancel"};
    const Entries e = {"Directory...", "Append", "ARJ", "LHA", "Make", "Print files", "Reread", "Size",
                       "Subst", "To floppy", "Zip", "Cancel"};
    // Layout four gives A whatever the slots show. In layout two a tree slot gets B and a files
    // slot C, as long as the other slot shows a tree or files. With layout one, or contents in the
    // other slot, these become D and E. Want points at the lists above, which must outlive the
    // table.
    struct Case {
        Layout L;
        char Variant;
        const Entries *Want;
    } cases[] = {
        {{LAYOUT_FOUR, SHOW_TREE, SHOW_FILES, 1}, 'A', &a},    {{LAYOUT_FOUR, SHOW_FILES, SHOW_FILES, 2}, 'A', &a},
        {{LAYOUT_TWO, SHOW_TREE, SHOW_FILES, 1}, 'B', &b},     {{LAYOUT_TWO, SHOW_TREE, SHOW_TREE, 2}, 'B', &b},
        {{LAYOUT_TWO, SHOW_FILES, SHOW_TREE, 1}, 'C', &c},     {{LAYOUT_TWO, SHOW_FILES, SHOW_FILES, 2}, 'C', &c},
        {{LAYOUT_ONE, SHOW_TREE, SHOW_FILES, 1}, 'D', &d},     {{LAYOUT_TWO, SHOW_TREE, SHOW_CONTENTS, 1}, 'D', &d},
        {{LAYOUT_TWO, SHOW_CONTENTS, SHOW_TREE, 2}, 'D', &d},  {{LAYOUT_ONE, SHOW_FILES, SHOW_TREE, 1}, 'E', &e},
        {{LAYOUT_TWO, SHOW_FILES, SHOW_CONTENTS, 1}, 'E', &e},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << k.Variant);
        setlayout(k.L);
        // The slot asked for decides, not slot 1: with contents in slot 1 and a tree in slot 2,
        // asking for slot 2 gives D.
        EXPECT_EQ(dirvariant(k.L.Slot), k.Variant);
        int ids[DIR_COUNT];
        int n = dirlines(k.L.Slot, ids);
        EXPECT_EQ(shownlines(n), *k.Want);
        EXPECT_EQ(ids[n - 1], DIR_CANCEL);
    }
}

TEST(DirMenu, TaggedDirectoriesOrTheWindowsOwn)
{
    WinSetup setup;
    // The number before a name is its depth, so B lies in A and the second depth 1 entry goes back
    // up to the root. Entries are addressed from 1: 1 is the root, 3 is C:\A\B and 4 is C:\C.
    settree(1, {"0 \\", "1 A", "2 B", "1 C"});
    setslotdir(1, "C:\\A\\B");
    EXPECT_EQ(taggeddirs(1), std::vector<std::string>{"C:\\A\\B"}) << "none tagged: the window's directory";
    treeat(slottree(1), 1).Tagged = 1;
    treeat(slottree(1), 3).Tagged = 1;
    treeat(slottree(1), 4).Tagged = 1;
    // A is not tagged and stays out, although B below it is tagged. Results follow the order of
    // the tree.
    EXPECT_EQ(taggeddirs(1), (std::vector<std::string>{"C:\\", "C:\\A\\B", "C:\\C"}));
    EXPECT_EQ(taggeddirs(1, false), (std::vector<std::string>{"C:\\A\\B", "C:\\C"})) << "the root cannot move";
    // The window's own directory is used when nothing is tagged, so the tags have to go before
    // that case can be tried again with the root.
    for (int k = 1; k <= 4; k++) treeat(slottree(1), k).Tagged = 0;
    setslotdir(1, "C:\\");
    // With the root excluded and nothing tagged, the list comes back empty instead of falling back
    // to C:\, so a caller that passes false must cope with no directories.
    EXPECT_TRUE(taggeddirs(1, false).empty());
}

// ---- notes ----

struct Notes : ::testing::Test {
    // As a member it is built before SetUp and destroyed after TearDown, so it is in place for as
    // long as N: is mapped.
    WinSetup Setup;
    std::string Host;
    void SetUp() override
    {
        // Names ending in a slash become directories, the others files. The long name with a space
        // is there for the test that reaches it through its short alias.
        Host = makefolder({"DOCS/", "DOCS/A.TXT", "DOCS/B.TXT", "DOCS/SUB/", "Long Name.txt"});
        mapdrive('N', Host);
    }
    void TearDown() override
    {
        unmapdrive('N');
        removefolder(Host);
    }
    // Reads the note file straight from the host folder, past the DOS calls, so the tests see its
    // exact bytes. The name is matched without regard to case because the host may hold it in
    // either. "(none)" tells a missing file from an empty one, and also stands for a folder that
    // cannot be opened.
    std::string notefile(const std::string &dir)
    {
        std::string folder = Host + (dir.empty() ? "" : "/" + dir);
        if (DIR *d = opendir(folder.c_str())) {
            while (dirent *e = readdir(d))
                if (strcasecmp(e->d_name, "descript.ion") == 0) {
                    // The path is copied before closedir, because the entry's name belongs to the
                    // open directory stream.
                    std::string path = folder + "/" + e->d_name;
                    closedir(d);
                    std::ifstream f(path, std::ios::binary);
                    return std::string(std::istreambuf_iterator<char>(f), {});
                }
            closedir(d);
        }
        return "(none)";
    }
};

TEST_F(Notes, KeptInTheDirectorysDescriptIonBesideOtherProgramsLines)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before readnote looks at it. Binary mode keeps the line ends exactly as given.
    std::ofstream(Host + "/DOCS/descript.ion", std::ios::binary)
        << "b.txt written by another program\r\n\"some long.name\" quoted\r\nGONE.TXT kept though the file is gone\r\n";
    EXPECT_EQ(readnote("N:\\DOCS\\B.TXT"), "written by another program") << "names match in any case";
    EXPECT_EQ(readnote("N:\\DOCS\\A.TXT"), "");

    ASSERT_EQ(writenote("N:\\DOCS\\A.TXT", "the first letter"), DOSE_OK);
    ASSERT_EQ(writenote("N:\\DOCS\\B.TXT", "changed"), DOSE_OK);
    ASSERT_EQ(writenote("N:\\DOCS\\SUB", "a directory's note"), DOSE_OK);
    // B.TXT is changed in its old place in the file, while the two new notes are added at the end
    // in the order they were written.
    EXPECT_EQ(notefile("DOCS"), "b.txt changed\r\n\"some long.name\" quoted\r\nGONE.TXT kept though the file is gone\r\n"
                                "A.TXT the first letter\r\nSUB a directory's note\r\n")
        << "a changed line keeps its name as written; others stay as they were";
    // A directory's note is found with or without the trailing backslash.
    EXPECT_EQ(readnote("N:\\DOCS\\SUB\\"), "a directory's note");

    // Removing every note of ours leaves the other lines.
    for (const char *p : {"N:\\DOCS\\A.TXT", "N:\\DOCS\\B.TXT", "N:\\DOCS\\SUB"}) ASSERT_EQ(writenote(p, ""), DOSE_OK);
    // The line for b.txt goes too, though another program wrote it first: lines are matched by
    // name, not by who made them.
    EXPECT_EQ(notefile("DOCS"), "\"some long.name\" quoted\r\nGONE.TXT kept though the file is gone\r\n");
}

TEST_F(Notes, TheLastNoteRemovedTakesTheFileAlongAndRootsHaveNone)
{
    ASSERT_EQ(writenote("N:\\DOCS\\A.TXT", "x"), DOSE_OK);
    int attr = 0;
    // Shows that the note file was really created, so that its absence further down proves a
    // removal.
    ASSERT_EQ(dosgetattr("N:\\DOCS\\DESCRIPT.ION", &attr), DOSE_OK);
    ASSERT_EQ(writenote("N:\\DOCS\\A.TXT", ""), DOSE_OK);
    EXPECT_EQ(notefile("DOCS"), "(none)");
    EXPECT_EQ(writenote("N:\\DOCS\\A.TXT", ""), DOSE_OK) << "removing a note that is not there";
    EXPECT_EQ(notefile("DOCS"), "(none)") << "and no empty file made for it";
    // A root has no parent directory whose note file could name it, so writing is refused, while
    // reading just gives an empty note.
    EXPECT_EQ(writenote("N:\\", "root"), DOSE_ACCESSDENIED);
    EXPECT_EQ(readnote("N:\\"), "");
}

TEST_F(Notes, LongHostNamesLineEndsAndMoves)
{
    // Another file manager on the host writes the long name in quotes.
    std::ofstream(Host + "/descript.ion", std::ios::binary) << "\"Long Name.txt\" from the host\r\n";
    // The digits of the short alias are not assumed; the search finds whatever name the drive
    // gives out. The note is then asked for by that alias, though the file lists it under the
    // quoted long name.
    SearchRec s;
    ASSERT_EQ(dosfindfirst("N:\\LONGNA~*.TXT", FA_ARCHIVE, s), DOSE_OK);
    std::string alias = std::string("N:\\") + s.Name;
    dosfindclose(s);
    EXPECT_EQ(readnote(alias), "from the host");

    // The carriage return and the line feed each turn into a space, hence the two blanks in what
    // is read back. Left in, they would split the note into two lines of the file.
    ASSERT_EQ(writenote("N:\\DOCS\\A.TXT", "two\r\nlines"), DOSE_OK);
    EXPECT_EQ(readnote("N:\\DOCS\\A.TXT"), "two  lines") << "a note is one line";

    // A rename or move carries the note to its new place, on any drive.
    ASSERT_EQ(dosrename("N:\\DOCS\\A.TXT", "N:\\DOCS\\C.TXT"), DOSE_OK);
    // The rename and the note are two separate steps, and movenote takes the old and the new full
    // path.
    ASSERT_EQ(movenote("N:\\DOCS\\A.TXT", "N:\\DOCS\\C.TXT"), DOSE_OK);
    EXPECT_EQ(readnote("N:\\DOCS\\C.TXT"), "two  lines");
    EXPECT_EQ(readnote("N:\\DOCS\\A.TXT"), "");
    // No file was moved here, so movenote does not depend on one standing at the new path. Taking
    // the last note out of DOCS also removes its note file, as an explicit removal does.
    ASSERT_EQ(movenote("N:\\DOCS\\C.TXT", "N:\\DOCS\\SUB\\C.TXT"), DOSE_OK);
    EXPECT_EQ(notefile("DOCS/SUB"), "C.TXT two  lines\r\n");
    EXPECT_EQ(notefile("DOCS"), "(none)");
}

TEST_F(Notes, AReadOnlyNoteFileOrDriveIsRefusedAndKept)
{
    ASSERT_EQ(writenote("N:\\DOCS\\A.TXT", "old"), DOSE_OK);
    ASSERT_EQ(dossetattr("N:\\DOCS\\DESCRIPT.ION", FA_READONLY), DOSE_OK);
    EXPECT_NE(writenote("N:\\DOCS\\A.TXT", "new"), DOSE_OK);
    EXPECT_EQ(readnote("N:\\DOCS\\A.TXT"), "old");
    // Makes the file writable again, so that the next refusal can come from the drive alone.
    ASSERT_EQ(dossetattr("N:\\DOCS\\DESCRIPT.ION", FA_ARCHIVE), DOSE_OK);
    // Maps the same folder over the existing N:, now read-only. Reading notes still works there.
    mapdrive('N', Host, "ro");
    EXPECT_EQ(writenote("N:\\DOCS\\A.TXT", "new"), DOSE_WRITEPROTECT);
    EXPECT_EQ(readnote("N:\\DOCS\\A.TXT"), "old");
}

// ---- floppies, the printed tree, comparing ----

TEST(FloppyPlan, LargestFirstEachThatStillFitsInWholeClusters)
{
    // Take holds indexes into Sizes, not sizes. With 950 free, 700 leaves 250, 300 is passed over,
    // 200 leaves 50 and 100 no longer fits, giving {1, 3}. An exact fit counts, as 700 + 300 in
    // 1000 shows. With clusters of 512, two files of one byte fill 1024 and the third is left out;
    // among equal sizes the earlier index wins.
    struct Case {
        std::vector<int64_t> Sizes;
        int64_t Free, Cluster;
        std::vector<size_t> Take;
    } cases[] = {
        {{100, 700, 300, 200}, 1000, 1, {1, 2}},          // 700 + 300
        {{100, 700, 300, 200}, 950, 1, {1, 3}},           // 700, 300 too big, 200
        {{600, 600, 600}, 1000, 1, {0}},                  // one a disk
        {{1, 1, 1}, 1024, 512, {0, 1}},                   // a byte takes a cluster
        {{2000}, 1000, 1, {}},                            // never fits
        {{}, 1000, 1, {}},
    };
    for (const Case &c : cases) EXPECT_EQ(fillplan(c.Sizes, c.Free, c.Cluster), c.Take);
}

TEST(PrintTree, LinesAsTreeDrawsThem)
{
    WinSetup setup;
    settree(1, {"0 \\", "1 DOS", "2 SUB", "2 TEMP", "1 WORK", "2 X"});
    setslotdir(1, "C:\\");
    std::vector<std::string> lines = treelines(1);
    // Six tree entries make seven lines: a line at index 0, which is not checked here, and then
    // the root and its directories.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "C:\\");
    // The bytes are line-drawing characters of code page 437: C3 a branch, C4 a horizontal line,
    // B3 a vertical line, C0 a corner. The literal is split before DOS because D is a hex digit
    // and would otherwise be read as part of the escape.
    EXPECT_EQ(lines[2], "\xC3\xC4\xC4\xC4" "DOS");
    // DOS has a later sibling, WORK, so a vertical line runs on past its children. WORK is the
    // last at its level, so X below it is indented with four blanks instead.
    EXPECT_EQ(lines[3], "\xB3   \xC3\xC4\xC4\xC4" "SUB");
    EXPECT_EQ(lines[4], "\xB3   \xC0\xC4\xC4\xC4" "TEMP");
    EXPECT_EQ(lines[5], "\xC0\xC4\xC4\xC4" "WORK");
    EXPECT_EQ(lines[6], "    \xC0\xC4\xC4\xC4" "X");
}

TEST(Compare, NamesSizesAndBytes)
{
    WinSetup setup;
    std::string host = makefolder({"A/", "B/"});
    auto put = [&](const std::string &p, const std::string &t) { std::ofstream(host + "/" + p, std::ios::binary) << t; };
    put("A/SAME.TXT", "same");
    put("B/SAME.TXT", "same");
    put("A/SIZE.TXT", "short");
    put("B/SIZE.TXT", "longer");
    // Both files have four bytes and differ in the last one, so comparing sizes is not enough to
    // tell them apart.
    put("A/BYTES.TXT", "abcd");
    put("B/BYTES.TXT", "abce");
    put("A/ONLYA.TXT", "a");
    put("B/ONLYB.TXT", "b");
    mapdrive('N', host);
    std::vector<std::string> lines = comparelines("N:\\A", "N:\\B");
    std::string all;
    // The lines are joined so that one search covers a heading, its count and the entry right
    // below it.
    for (const std::string &l : lines) all += l + "\n";
    EXPECT_EQ(lines[0], "N:\\A and N:\\B differ");
    EXPECT_NE(all.find("Only in N:\\A (1):\n    ONLYA.TXT\n"), std::string::npos) << all;
    EXPECT_NE(all.find("Only in N:\\B (1):\n    ONLYB.TXT\n"), std::string::npos) << all;
    EXPECT_NE(all.find("    BYTES.TXT (same size, other bytes)\n"), std::string::npos) << all;
    EXPECT_NE(all.find("    SIZE.TXT (5 and 6 bytes)\n"), std::string::npos) << all;
    EXPECT_NE(all.find("The same (1):\n    SAME.TXT"), std::string::npos) << all;
    // Deletes on the host whatever differs, leaving SAME.TXT on both sides. The second comparison
    // must read the directories afresh to reach the other verdict.
    for (const char *p : {"A/SIZE.TXT", "B/SIZE.TXT", "A/BYTES.TXT", "B/BYTES.TXT", "A/ONLYA.TXT", "B/ONLYB.TXT"})
        unlink((host + "/" + p).c_str());
    EXPECT_EQ(comparelines("N:\\A", "N:\\B")[0], "N:\\A and N:\\B hold the same files");
    unmapdrive('N');
    removefolder(host);
}

// What lies below the two directories counts as well: a directory on one
// side only is named once (not every file in it), files of a directory on
// both sides are compared by their paths.
TEST(Compare, SubdirectoriesToo)
{
    WinSetup setup;
    std::string host = makefolder({"A/", "B/", "A/SUB/", "B/SUB/", "A/ONLY/", "A/ONLY/DEEP/", "E/", "F/", "F/X/", "F/Y/"});
    auto put = [&](const std::string &p, const std::string &t) { std::ofstream(host + "/" + p, std::ios::binary) << t; };
    put("A/SUB/SAME.TXT", "same");
    put("B/SUB/SAME.TXT", "same");
    put("A/SUB/DIFF.TXT", "abcd");
    put("B/SUB/DIFF.TXT", "abce");
    put("A/ONLY/DEEP/IN.TXT", "x");
    mapdrive('N', host);
    std::vector<std::string> lines = comparelines("N:\\A", "N:\\B");
    std::string all;
    for (const std::string &l : lines) all += l + "\n";
    EXPECT_EQ(lines[0], "N:\\A and N:\\B differ");
    EXPECT_NE(all.find("Only in N:\\A (1):\n    ONLY\\\n"), std::string::npos) << all;
    EXPECT_NE(all.find("Different (1):\n    SUB\\DIFF.TXT (same size, other bytes)\n"), std::string::npos) << all;
    EXPECT_NE(all.find("The same (1):\n    SUB\\SAME.TXT\n"), std::string::npos) << all;
    // directories only, against an empty one
    lines = comparelines("N:\\F", "N:\\E");
    // The loop below appends, so text left from the first comparison could satisfy the search by
    // mistake.
    all.clear();
    for (const std::string &l : lines) all += l + "\n";
    EXPECT_EQ(lines[0], "N:\\F and N:\\E differ");
    EXPECT_NE(all.find("Only in N:\\F (2):\n    X\\\n    Y\\\n"), std::string::npos) << all;
    unmapdrive('N');
    removefolder(host);
}

TEST(Usage, ALinePerDirectoryAndTheTotal)
{
    WinSetup setup;
    std::string host = makefolder({"DOS/", "WORK/", "WORK/A", "WORK/B"});
    // Opening the stream replaces what makefolder put in the file, so WORK holds exactly 1500 +
    // 500 = 2,000 bytes.
    std::ofstream(host + "/WORK/A", std::ios::binary) << std::string(1500, 'a');
    std::ofstream(host + "/WORK/B", std::ios::binary) << std::string(500, 'b');
    mapdrive('N', host);
    settree(1, {"0 \\", "1 DOS", "1 WORK"});
    // The tree lines name no drive; the window's directory does, and the report is for N:.
    setslotdir(1, "N:\\");
    std::vector<std::string> lines = usagelines(1);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(0, 16), "Usage of drive N");
    // The first 27 characters are the file count, right-aligned in 9, and the bytes in 18. The
    // root shows zeros because the files in WORK are counted on that directory's own line, not on
    // its parent's.
    EXPECT_EQ(lines[3].substr(0, 27), "        0                 0") << lines[3];
    EXPECT_EQ(lines[3].substr(lines[3].size() - 4), " N:\\") << "the root";
    EXPECT_EQ(lines[5].substr(0, 27), "        2             2,000") << lines[5];
    EXPECT_EQ(lines[5].substr(lines[5].size() - 8), " N:\\WORK");
    // The last line is the total. It equals WORK's figures since the other directories are empty.
    EXPECT_EQ(lines[7].substr(0, 27), "        2             2,000") << lines[7];
    unmapdrive('N');
    removefolder(host);
}

TEST(DirFigures, FilesBytesAndDirectoriesBelow)
{
    std::string host = makefolder({"T/", "T/A", "T/S/", "T/S/B", "T/S/C"});
    std::ofstream(host + "/T/A", std::ios::binary) << "12345";
    mapdrive('N', host);
    // Without the flag just T/A counts, with its 5 bytes. With it, T/S/B and T/S/C add the one
    // byte each that makefolder gives them, making 3 files and 7 bytes. Dirs counts S but not T
    // itself.
    DirFigures own = dirfigures("N:\\T", false), all = dirfigures("N:\\T", true);
    EXPECT_EQ(own.Files, 1);
    EXPECT_EQ(own.Bytes, 5);
    EXPECT_EQ(all.Files, 3);
    EXPECT_EQ(all.Bytes, 7);
    EXPECT_EQ(all.Dirs, 1);
    EXPECT_EQ(groupdigits(1234567), "1,234,567");
    // 999 and 1000 are the two sides of the point where the first comma appears.
    EXPECT_EQ(groupdigits(999), "999");
    EXPECT_EQ(groupdigits(1000), "1,000");
    unmapdrive('N');
    removefolder(host);
}

TEST(MoveDir, OneStepOnItsDriveLongNamesAndAllAndTheRefusals)
{
    std::string host = makefolder({"A/", "A/SUB/", "B/", "C/", "C/A/"});
    std::ofstream(host + "/A/SUB/Long Name.text", std::ios::binary) << "long";
    std::string other = makefolder({});
    mapdrive('N', host);
    mapdrive('O', other);
    // The cases below build on this move: afterwards A lies in B with its contents, N:\A is free
    // and C still has an A of its own.
    EXPECT_EQ(dosmovedir("N:\\A", "N:\\B\\A"), DOSE_OK);
    SearchRec s;
    ASSERT_EQ(dosfindfirst("N:\\B\\A\\SUB\\*.*", FA_ARCHIVE, s), DOSE_OK);
    std::string hostpath;
    // Goes from the short DOS name back to the host's path, where the long name can be checked.
    ASSERT_EQ(doshostpath((std::string("N:\\B\\A\\SUB\\") + s.Name).c_str(), hostpath), DOSE_OK);
    dosfindclose(s);
    EXPECT_EQ(hostpath.substr(hostpath.rfind('/') + 1), "Long Name.text") << "the host's long name stays";
    EXPECT_FALSE(pathexists("N:\\A"));
    struct Case {
        const char *From, *To;
        int Result;
    } refused[] = {
        {"N:\\B", "N:\\B\\A\\B", DOSE_ACCESSDENIED},   // into itself
        {"N:\\B\\A", "N:\\C\\A", DOSE_ACCESSDENIED},   // the name is taken
        {"N:\\B", "O:\\B", DOSE_NOTSAMEDEVICE},        // another drive
        {"N:\\NONE", "N:\\C\\NONE", DOSE_FILENOTFOUND},
    };
    for (const Case &c : refused) {
        EXPECT_EQ(dosmovedir(c.From, c.To), c.Result) << c.From << " -> " << c.To;
        // A refused move must leave its source complete, and the following rows rely on that as
        // well.
        EXPECT_TRUE(pathexists("N:\\B\\A\\SUB"));
    }
    mapdrive('N', host, "ro");
    // N:\A has been free since the first move, so the refusal comes from the read-only drive and
    // not from a name already taken.
    EXPECT_EQ(dosmovedir("N:\\B\\A", "N:\\A"), DOSE_WRITEPROTECT);
    unmapdrive('N');
    unmapdrive('O');
    removefolder(host);
    removefolder(other);
}
