// Drive, path and device checks against the DOS layer's states: floppies
// without a folder, unformatted ones, write-protected drives, directories
// removed behind the shell's back.  The menus answer from a script.
#include <gtest/gtest.h>

#include <unistd.h>

#include "dos.h"
#include "gui/checks.h"
#include "gui/popup.h"
#include "kernel.h"
#include "shelltest.h"

// Scripted answers of the checks' menus, and what each asked.
static std::vector<int> Answers;
static std::vector<std::string> Asked;

static int scriptedmenu(int n)
{
    std::string all = Lines[0];
    for (int i = 1; i <= n; i++) all += "|" + Lines[i];
    Asked.push_back(all);
    if (Answers.empty()) return n;   // the last entry: Cancel
    int a = Answers.front();
    Answers.erase(Answers.begin());
    return a;
}

static void scriptedmessage(int n)
{
    std::string all = Lines[0];
    for (int i = 1; i <= n; i++) all += "|" + Lines[i];
    Asked.push_back("message:" + all);
}

class ChecksTest : public ::testing::Test {
  protected:
    HomeFixture H;
    std::string Floppy;
    void SetUp() override
    {
        H = makehome({"DOS/"});
        Floppy = H.Root + "/floppy";
        std::string cmd = "mkdir -p '" + Floppy + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        mapdrive('A', "", "floppy");
        CheckMenu = scriptedmenu;
        CheckMessage = scriptedmessage;
        Answers.clear();
        Asked.clear();
    }
    void TearDown() override
    {
        mapdrive('A', "", "floppy");
        CheckMenu = menu;
        CheckMessage = message;
        CheckVerify = biosdiskverify;
        removehome(H);
    }
};

TEST_F(ChecksTest, AFloppyWithoutAFolderIsNotReady)
{
    EXPECT_EQ(floppystatus('A'), 128);
    Answers = {1, 2};   // Retry, then Cancel
    EXPECT_FALSE(drivecheck('A'));
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0], "Drive A: not ready|Retry|Cancel");
    EXPECT_EQ(Asked[1], Asked[0]);
}

TEST_F(ChecksTest, RetryFindsTheDiskPutInMeanwhile)
{
    // The answer maps the folder first, as a user inserting a disk would.
    static std::string folder;
    folder = Floppy;
    CheckMenu = [](int n) {
        Asked.push_back(Lines[0]);
        mapdrive('A', folder, "floppy");
        return 1;
    };
    EXPECT_TRUE(drivecheck('a'));
    EXPECT_EQ(Asked.size(), 1u);
    // A changed disk answers its first verify with "disk changed"; the
    // second try passes, so nobody is asked.
    Asked.clear();
    mapdrive('A', H.Root + "/DOS", "floppy");
    EXPECT_EQ(floppystatus('A'), 0);
    EXPECT_TRUE(drivecheck('A'));
    EXPECT_TRUE(Asked.empty());
}

TEST_F(ChecksTest, AnUnformattedFloppyOffersFormat)
{
    mapdrive('A', Floppy, "floppy,unformatted");
    int s = floppystatus('A');
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 127);
    Answers = {2, 1, 3};   // Format (tests again), Retry, Cancel
    EXPECT_FALSE(floppycheck('A'));
    ASSERT_EQ(Asked.size(), 3u);
    EXPECT_EQ(Asked[0], "Drive A: unformatted|Retry|Format|Cancel");
}

// Statuses the BIOS may give that our machine never does.
static std::vector<int> Statuses;
static int Verifies;
static int scriptedverify(int)
{
    Verifies++;
    if (Statuses.empty()) return 0xAA;
    int s = Statuses.front();
    Statuses.erase(Statuses.begin());
    return s;
}

TEST_F(ChecksTest, StatusesAbove128AreTriedAgainSilentlyButNotForEver)
{
    CheckVerify = scriptedverify;
    // Not ready on both tries: asked; then a silent round, then ready on
    // the second try of the third round.
    Statuses = {0x80, 0x80, 0xAA, 0xAA, 0xAA, 0};
    Answers = {1};
    Verifies = 0;
    EXPECT_TRUE(floppycheck('A'));
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Verifies, 6);

    Asked.clear();
    Statuses.clear();   // 0xAA for ever: a few silent tries, then the question
    Answers = {2};
    EXPECT_FALSE(floppycheck('B'));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], "Drive B: not ready|Retry|Cancel");
}

TEST_F(ChecksTest, OtherDrivesAskDosForTheirFreeSpace)
{
    EXPECT_TRUE(drivecheck('C'));
    EXPECT_TRUE(Asked.empty());
    Answers = {2};
    EXPECT_FALSE(drivecheck('Q'));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], "Drive Q: not ready|Retry|Cancel");
}

TEST_F(ChecksTest, WriteProtectionIsError150Only)
{
    EXPECT_FALSE(writeprotected('C'));
    EXPECT_FALSE(hostexists(findhost(H.Root, "writprot.tmp")));
    mapdrive('D', H.Root + "/DOS", "ro");
    EXPECT_TRUE(writeprotected('D'));
    EXPECT_FALSE(writeprotected('Q'));   // no drive: another error, not protection
    mapdrive('D', "");
}

TEST_F(ChecksTest, PathCheck)
{
    EXPECT_TRUE(pathcheck("C:\\"));
    EXPECT_TRUE(pathcheck("C:\\DOS"));
    EXPECT_TRUE(pathcheck("C:\\DOS\\"));
    EXPECT_TRUE(Asked.empty());
    // Removed outside the shell: the message with the hint, nothing else.
    ASSERT_EQ(rmdir((H.Root + "/DOS").c_str()), 0);
    EXPECT_FALSE(pathcheck("C:\\DOS\\"));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], "message:C:\\DOS not found|Use Drv - C: to refresh the display");
    // A drive that fails stops before the path is looked at.
    Asked.clear();
    EXPECT_FALSE(pathcheck("A:\\WORK"));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], "Drive A: not ready|Retry|Cancel");
}

// Ports as the machine's configuration maps them: a spool file in a folder
// that exists is ready, one in a folder that does not is not.
static void mapport(int port, const std::string &target)
{
    KernelPort &p = doskernel()->Ports[port];
    p.IsCommand = 0;
    snprintf(p.Target, sizeof p.Target, "%s", target.c_str());
}

TEST_F(ChecksTest, DevicesAskTheirBiosPort)
{
    std::string ok = H.Root + "/spool", bad = H.Root + "/missing/spool";
    const struct {
        const char *Name;
        int Port;   // 0..2 LPT1..3, 3..6 COM1..4
    } cases[] = {{"PRN", 0}, {"lpt1", 0}, {"LPT2", 1}, {"LPT3", 2}, {"COM1", 3}, {"com2", 4}, {"COM4", 6}};
    for (const auto &c : cases) {
        for (int p = 0; p < DOSK_PORTS; p++) mapport(p, p == c.Port ? ok : bad);
        EXPECT_TRUE(deviceready(c.Name)) << c.Name;
        mapport(c.Port, bad);
        EXPECT_FALSE(deviceready(c.Name)) << c.Name;
    }
    EXPECT_FALSE(deviceready("COM"));   // no port number to ask
    Answers = {1, 2};                   // Retry, Cancel
    EXPECT_FALSE(devicecheck("lpt1"));
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0], "lpt1 not ready|Retry|Cancel");
    mapport(0, ok);
    EXPECT_TRUE(devicecheck("lpt1"));
    for (int p = 0; p < DOSK_PORTS; p++) mapport(p, "");
}
