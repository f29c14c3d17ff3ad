// The mouse in virtual units, the waits and the hit tests.
#include "gui/mouse.h"
#include "guitest.h"
#include "pc.h"

namespace {

using MouseTest = GuiTest;

TEST(Hits, BoundsAreInclusiveAndNeighboursShareEdges)
{
    struct Case {
        bool (*Hit)(int, int, int, int);
        int W, X, Y;
        bool Expected;
    };
    const Case cases[] = {
        {hit150, 150, 500, 100, true},  {hit150, 150, 650, 100, true},  {hit150, 150, 651, 100, false},
        {hit150, 150, 499, 100, false}, {hit150, 150, 650, 150, true},  {hit150, 150, 650, 151, false},
        {hit150, 150, 500, 99, false},  {hit100, 100, 600, 150, true},  {hit100, 100, 601, 120, false},
        {hit50, 50, 550, 125, true},    {hit50, 50, 551, 125, false},   {hit50, 50, 500, 150, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Hit(c.X, c.Y, 500, 100), c.Expected) << "width " << c.W << " at " << c.X << "," << c.Y;
    // The right edge of one button is the left edge of the next; the order
    // of the tests decides.
    EXPECT_TRUE(hit150(650, 120, 500, 100));
    EXPECT_TRUE(hit150(650, 120, 650, 100));
    EXPECT_TRUE(inbox(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(inbox(1, 0, 0, 0, 0, 0));
}

TEST_F(MouseTest, PresenceFollowsTheDriver)
{
    EXPECT_TRUE(mousepresent());
    pcshared()->MouseInstalled = 0;
    EXPECT_FALSE(mousepresent());
    pcshared()->MouseInstalled = 1;
}

// With the range set at start-up the pointer stops at 638 x 478, which is
// 998 x 997 in virtual units.
TEST_F(MouseTest, RangesAndVirtualPosition)
{
    mousereset(true);
    EXPECT_EQ(pcshared()->MouseMaxX, 638);
    EXPECT_EQ(pcshared()->MouseMaxY, 478);
    setpointer(700, 600);
    EXPECT_EQ(rawmousex(), 638);
    EXPECT_EQ(rawmousey(), 478);
    EXPECT_EQ(mousex(), 998);
    EXPECT_EQ(mousey(), 997);
    setpointer(0, 0);
    EXPECT_EQ(mousex(), 0);
    EXPECT_EQ(mousey(), 0);
    setpointer(319, 239);
    EXPECT_EQ(mousex(), 499);
    EXPECT_EQ(mousey(), 498);
}

TEST_F(MouseTest, ButtonStatesPassThrough)
{
    for (int b : {0, 1, 2, 3, 4, 5}) {
        pcshared()->MouseButtons = b;
        EXPECT_EQ(mousebuttons(), b);
    }
    pcshared()->MouseButtons = 0;
}

TEST_F(MouseTest, WaitclickWithoutReleaseReturnsAtOnceWhenDown)
{
    setpointer(192, 192);
    pcshared()->MouseButtons = 1;
    VPoint p = waitclick(false);
    EXPECT_EQ(p.X, 300);
    EXPECT_EQ(p.Y, 400);
    EXPECT_EQ(pcshared()->PointerLevel, -1);
    pcshared()->MouseButtons = 0;
}

// The pointer shows only while waiting; a button held from before must be
// released before a new click counts.
TEST_F(MouseTest, WaitclickShowsThePointerOnlyWhileWaiting)
{
    pcshared()->MouseButtons = 2;
    FakeUser user;
    int levelheld = 99, levelwaiting = 99;
    user.check([&] { levelheld = pcshared()->PointerLevel; });
    user.release();
    user.check([&] { levelwaiting = pcshared()->PointerLevel; });
    // Only the press: waitclick returns with the buttons down, so nothing
    // waits for input any more and a release step could never be played.
    user.press(300, 400, 3);
    user.start();
    VPoint p = waitclick(true);
    int buttons = mousebuttons();
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(levelheld, -1) << "hidden while the old button is held";
    EXPECT_EQ(levelwaiting, 0) << "shown while waiting";
    EXPECT_EQ(pcshared()->PointerLevel, -1) << "hidden on return";
    EXPECT_EQ(p.X, 300);
    EXPECT_EQ(p.Y, 400);
    EXPECT_EQ(buttons, 3) << "still down on return";
}

TEST_F(MouseTest, FlushkeysTakesWholeKeys)
{
    biosputkey('a');
    biosputkey(uint16_t(SC_LEFT << 8));
    biosputkey('b');
    flushkeys();
    EXPECT_FALSE(keypressed());
    biosputkey('z');
    EXPECT_EQ(readkey(), 'z');
}

}  // namespace
