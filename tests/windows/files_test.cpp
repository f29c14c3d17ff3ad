// File lists read from fixture folders mapped as DOS drives.
#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/screen.h"
#include "dos.h"
#include "fixture.h"
#include "gui/draw.h"
#include "windows/layout.h"
#include "windows/notice.h"

typedef std::vector<std::string> Names;

struct FileDrive : ::testing::Test {
    WinSetup Setup;
    std::string Folder;

    void TearDown() override
    {
        unmapdrive('E');
        if (!Folder.empty())
            removefolder(Folder);
    }
    void drive(const std::vector<std::string> &paths)
    {
        Folder = makefolder(paths);
        mapdrive('E', Folder);
    }
    void list(const std::string &dir, const std::string &filespec = "*.*")
    {
        Windows[filerec(1)].Dir = dir;
        Windows[filerec(1)].Filespec = filespec;
        readfiles(1);
        sortfiles(1);
    }
};

TEST_F(FileDrive, ASubdirectoryListsItselfThenItsParentFirst)
{
    drive({"SUB/", "SUB/ZED/", "SUB/ABC/", "SUB/0NE/", "SUB/B.TXT", "SUB/A.EXE"});
    for (int t = 2; t <= 10; t++) {
        SortType = (int16_t)t;
        list("E:\\SUB");
        Names n = filenames(1);
        ASSERT_EQ(n.size(), 7u) << t;
        EXPECT_EQ(n[0], "\\") << t;
        EXPECT_EQ(n[1], "..") << t;
        EXPECT_EQ((Names{n[2], n[3], n[4]}), (Names{"0NE", "ABC", "ZED"})) << t;
    }
}

TEST_F(FileDrive, DirectoriesComeBeforeFilesInEverySortType)
{
    drive({"ZZZ/", "AAA.TXT", "MMM.EXE", "YYY/"});
    for (int t = 1; t <= 10; t++) {
        SortType = (int16_t)t;
        list("E:\\");
        Names n = filenames(1);
        ASSERT_EQ(n.size(), 4u) << t;
        for (int k = 1; k <= 2; k++)
            EXPECT_TRUE(fileatk(slotfiles(1), k).Attr & FA_DIRECTORY) << t << " " << k;
        for (int k = 3; k <= 4; k++)
            EXPECT_FALSE(fileatk(slotfiles(1), k).Attr & FA_DIRECTORY) << t << " " << k;
    }
}

TEST_F(FileDrive, TheRootHasNoSelfOrParentEntry)
{
    drive({"DOS/", "X.TXT"});
    list("E:\\");
    EXPECT_EQ(filenames(1), (Names{"DOS", "X.TXT"}));
}

TEST_F(FileDrive, ExtensionAndFiletypeOrdersOfReadmeAndABat)
{
    drive({"README", "A.BAT"});
    struct Case {
        int Type;
        Names Order;
    } cases[] = {{3, {"README", "A.BAT"}}, {10, {"A.BAT", "README"}}, {2, {"A.BAT", "README"}}};
    for (const Case &c : cases) {
        SortType = (int16_t)c.Type;
        list("E:\\");
        EXPECT_EQ(filenames(1), c.Order) << c.Type;
    }
}

TEST_F(FileDrive, AFilespecStillListsEverySubdirectoryAndCountsOnlyMatchedFiles)
{
    drive({"SUB/", "DOCS.X/", "A.TXT", "B.TXT", "C.DOC"});
    truncate((Folder + "/A.TXT").c_str(), 1000);
    truncate((Folder + "/B.TXT").c_str(), 2000);
    truncate((Folder + "/C.DOC").c_str(), 400000);
    SortType = 2;
    list("E:\\", "*.TXT");
    EXPECT_EQ(filenames(1), (Names{"DOCS.X", "SUB", "A.TXT", "B.TXT"}));
    EXPECT_EQ(Windows[filerec(1)].TotalBytes, 3000);
    EXPECT_EQ(Windows[filerec(1)].Count, 4);
}

TEST_F(FileDrive, ReadingResetsTopTagsAndCounters)
{
    drive({"A.TXT"});
    WindowState &w = Windows[filerec(1)];
    w.Top = 9, w.SeqCounter = 4, w.TagCount = 3, w.TagBytes = 77;
    list("E:\\");
    EXPECT_EQ(w.Top, 0);
    EXPECT_EQ(w.SeqCounter, 0);
    EXPECT_EQ(w.TagCount, 0);
    EXPECT_EQ(w.TagBytes, 0);
    EXPECT_EQ(fileatk(slotfiles(1), 1).Tagged, 0);
}

TEST_F(FileDrive, LargeFilesSaturateTheTotalInsteadOfWrapping)
{
    drive({"BIG1", "BIG2", "SMALL"});
    // sparse files: nothing is written to the disk
    ASSERT_EQ(truncate((Folder + "/BIG1").c_str(), 1500000000LL), 0);
    ASSERT_EQ(truncate((Folder + "/BIG2").c_str(), 1500000000LL), 0);
    list("E:\\");
    EXPECT_EQ(Windows[filerec(1)].TotalBytes, INT32_MAX);
}

TEST_F(FileDrive, AMissingDirectoryListsNothing)
{
    drive({});
    list("E:\\GONE");
    EXPECT_EQ(Windows[filerec(1)].Count, 0);
}

// A directory that is there but cannot be listed keeps the way back (the
// root and the parent) and says once, in one line, why it is empty.
TEST_F(FileDrive, ADirectoryThatCannotBeListedKeepsTheWayBackAndSaysWhy)
{
    drive({"D/", "LOCKED/"});
    // D\L leads back to D: 41 deep, D\L\...\L is still found in its
    // parent, but the host will not open it (too many links in one path)
    ASSERT_EQ(symlink(".", (Folder + "/D/L").c_str()), 0);
    std::string deep = "E:\\D";
    for (int i = 0; i < 41; i++)
        deep += "\\L";
    struct Case {
        std::string Dir;
        bool NeedsUser;   // permissions bind only a user who is not root
    } cases[] = {{deep, false}, {"E:\\LOCKED", true}};
    chmod((Folder + "/LOCKED").c_str(), 0);
    for (const Case &c : cases) {
        if (c.NeedsUser && geteuid() == 0)
            continue;
        dropnotices();
        list(c.Dir);
        EXPECT_EQ(filenames(1), (Names{"\\", ".."})) << c.Dir;
        InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}});
        tellnotices();
        EXPECT_EQ(stopinput(in), 2u) << "the message, " << c.Dir;
        list(c.Dir);   // the next redraw of the same directory says nothing
        in = startinput({{500, 500, 1}, {500, 500, 0}});
        tellnotices();
        EXPECT_EQ(stopinput(in, 200), 0u) << c.Dir;
    }
    chmod((Folder + "/LOCKED").c_str(), 0755);
}

TEST_F(FileDrive, ADirectoryOfMoreEntriesThanAListHoldsStopsAtTheBlock)
{
    std::vector<std::string> paths;
    for (int i = 0; i < FILE_MAX + 20; i++)
        paths.push_back("F" + std::to_string(i) + ".DAT");
    drive(paths);
    SortType = 1;
    InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}});
    list("E:\\");
    tellnotices();   // what the redraw after a reading does
    EXPECT_EQ(stopinput(in), 2u);   // the message was shown and dismissed
    EXPECT_EQ(Windows[filerec(1)].Count, FILE_MAX);
    EXPECT_TRUE(FilesIncomplete[1]);
    // Said once: reading the same listing again shows no message.
    in = startinput({{500, 500, 1}, {500, 500, 0}});
    list("E:\\");
    tellnotices();
    EXPECT_EQ(stopinput(in, 200), 0u);
    EXPECT_EQ(Windows[filerec(1)].Count, FILE_MAX);
}

TEST_F(FileDrive, VolumeLabelsShowWithoutTheirDots)
{
    Folder = makefolder({"A.TXT"});
    struct Case {
        const char *Label, *Shown;
    } cases[] = {{"", ""}, {"MY.DISK", "MYDISK"}, {"WORK", "WORK"}, {"MYDISKLABEL", "MYDISKLABEL"}};
    for (const Case &c : cases) {
        mapdrive('E', Folder, std::string("label=") + c.Label);
        EXPECT_EQ(shownlabel('E'), c.Shown) << c.Label;
    }
}

// Both slots on the same overfull directory: the user is told once, over
// the whole screen (slot 2's window is drawn by then).
static int Slot2Frame = -1;
static void lookatslot2(size_t step)
{
    if (step == 0)
        Slot2Frame = vpixel(700, 940);
}

TEST_F(FileDrive, AnOverfullDirectoryInBothSlotsIsToldOnceAfterTheScreenIsDrawn)
{
    std::vector<std::string> paths;
    for (int i = 0; i < FILE_MAX + 20; i++)
        paths.push_back("F" + std::to_string(i) + ".DAT");
    drive(paths);
    for (int layout : {LAYOUT_FOUR, LAYOUT_TWO}) {
        ViewLayout = (int16_t)layout;
        DisplayKind[1] = DisplayKind[2] = SHOW_FILES;
        for (int s = 1; s <= 2; s++) {
            Windows[filerec(s)].Dir = "E:\\";
            // another listing for each layout, so that each is told
            Windows[filerec(s)].Filespec = layout == LAYOUT_FOUR ? "*.*" : "F*.*";
        }
        dropnotices();
        clearback(0, 0, 1000, 1000);
        Slot2Frame = -1;
        InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}, {500, 500, 1}, {500, 500, 0}}, lookatslot2);
        drawscreen();
        EXPECT_EQ(stopinput(in, 300), 2u) << "one message, layout " << layout;
        EXPECT_EQ(Slot2Frame, Colors[CS_FILEWINDOWS]) << "slot 2's files drawn, layout " << layout;
        readfiles(1);   // as after a command: each slot has said it already
        readfiles(2);
        in = startinput({{500, 500, 1}, {500, 500, 0}});
        tellnotices();
        EXPECT_EQ(stopinput(in, 200), 0u);
    }
}
