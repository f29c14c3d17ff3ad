// The lists' places kept across the command chain (vtxplace.dat): put back
// on the same list, and nothing put back from a file that is not whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "e2e.h"
#include "fixture.h"
#include "windows/layout.h"
#include "windows/places.h"

struct Places : ::testing::Test {
    WinSetup Setup;
    std::string Folder;
    void SetUp() override
    {
        Folder = makefolder({"VENTRIX/"});
        mapdrive('C', Folder);
        HomeDir = "C:\\VENTRIX\\";
    }
    void TearDown() override
    {
        dropplaces();
        unmapdrive('C');
        removefolder(Folder);
    }
    // Slot 1's files: F01 .. F60 in C:\WORK, scrolled to top.
    void listed(int top)
    {
        std::vector<FileSpec> files;
        for (int i = 1; i <= 60; i++) {
            char name[8];
            snprintf(name, sizeof name, "F%02d", i);
            files.push_back({name, 0x20, 1, 0});
        }
        setfiles(1, files);
        Windows[filerec(1)].Dir = "C:\\WORK";
        Windows[filerec(1)].Top = int16_t(top);
    }
    std::string placefile() { return Folder + "/VENTRIX/vtxplace.dat"; }
};

TEST_F(Places, AFileListComesBackOnItsFirstRowOnlyForTheSameDirectory)
{
    listed(30);
    saveplaces({filerec(1), 35});
    listed(0);
    takeplaces();
    placefiles(1);
    EXPECT_EQ(Windows[filerec(1)].Top, 30);
    MarkPlace mark;
    ASSERT_TRUE(placemark(mark));
    EXPECT_EQ(mark.Rec, filerec(1));
    EXPECT_EQ(mark.Entry, 35);

    // another directory at the next start: the list stays at its top
    listed(30);
    saveplaces({0, 0});
    listed(0);
    Windows[filerec(1)].Dir = "C:\\OTHER";
    takeplaces();
    placefiles(1);
    EXPECT_EQ(Windows[filerec(1)].Top, 0);
    EXPECT_FALSE(placemark(mark));
}

TEST_F(Places, AFileCutAnywhereOrLongerPutsNothingBack)
{
    listed(30);
    saveplaces({filerec(1), 35});
    std::string whole = e2ereadfile(placefile());
    ASSERT_FALSE(whole.empty());
    for (size_t n = 0; n <= whole.size(); n++) {
        std::string bytes = n < whole.size() ? whole.substr(0, n) : whole + "x";
        ASSERT_TRUE(e2ewritefile(placefile(), bytes));
        listed(0);
        takeplaces();
        placefiles(1);
        EXPECT_EQ(Windows[filerec(1)].Top, 0) << n << " bytes";
        MarkPlace mark;
        EXPECT_FALSE(placemark(mark)) << n << " bytes";
    }
}
