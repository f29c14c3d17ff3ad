// The screen blanker on its own: the screen comes back exactly as it was,
// the scheduler's poll keeps running meanwhile, and with a password the key
// that woke the screen is not part of the answer.
#include "base/password.h"
#include "base/settings.h"
#include "gui/blank.h"
#include "gui/hooks.h"
#include "guitest.h"

namespace {

using Blank = GuiTest;

int Polls;
void countpoll() { Polls++; }

// Something on the screen to get back.
void drawsomething()
{
    fillgraf(100, 100, 600, 400, 4, 1);
    fillgraf(300, 300, 900, 800, 2, 1);
}

TEST_F(Blank, TheScreenComesBackAsItWasAndTheSchedulerRuns)
{
    drawsomething();
    std::vector<uint8_t> before = screen();
    Polls = 0;
    GuiHooks.SchedPoll = countpoll;
    BlankPassword.clear();
    int pollsblanked = 0, redpixels = -1;
    FakeUser user;
    user.check([&] {
        pollsblanked = Polls;
        redpixels = countcolor(4);
    });
    user.move(10, 10);
    user.start();
    blankscreen();
    EXPECT_EQ(user.finish(), 0u);
    GuiHooks.SchedPoll = nullptr;
    EXPECT_GT(pollsblanked, 0) << "the scheduler's poll runs while blanked";
    EXPECT_LT(redpixels, 100) << "a starfield, not the screen";
    EXPECT_EQ(screen(), before);
}

// The wake-up key x is thrown away: "ab" is the whole answer.  Were it
// kept, the first answer would be "xab" and a second round would be
// needed (and played).
TEST_F(Blank, TheKeyThatWokeTheScreenIsNoPartOfThePassword)
{
    drawsomething();
    std::vector<uint8_t> before = screen();
    BlankPassword = passwordhash("ab");
    FakeUser user;
    user.key('x');
    user.type("ab");
    user.key(0x1C0D);
    user.key('z');   // a second round, played only if the first failed
    user.type("ab");
    user.key(0x1C0D);
    user.start();
    blankscreen();
    EXPECT_EQ(user.finish(), 4u) << "back after the first answer";
    BlankPassword.clear();
    EXPECT_EQ(screen(), before);
}

TEST_F(Blank, AWrongAnswerOrEscKeepsItBlanked)
{
    drawsomething();
    std::vector<uint8_t> before = screen();
    BlankPassword = passwordhash("ab");
    int afterwrong = -1, afteresc = -1;
    FakeUser user;
    user.move(10, 10);
    user.type("AB");   // case counts
    user.key(0x1C0D);
    user.check([&] { afterwrong = countcolor(4); });
    user.key('q');
    user.key(0x011B);   // Esc
    user.check([&] { afteresc = countcolor(4); });
    user.move(20, 20);
    user.type("ab");
    user.key(0x1C0D);
    user.start();
    blankscreen();
    EXPECT_EQ(user.finish(), 0u);
    BlankPassword.clear();
    EXPECT_LT(afterwrong, 100);
    EXPECT_LT(afteresc, 100);
    EXPECT_EQ(screen(), before);
}

}  // namespace
