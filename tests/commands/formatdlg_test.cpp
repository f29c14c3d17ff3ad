// The format dialog in the test's own process: its lines as each popup
// shows them, the choices that change them, the arguments FORMAT gets,
// and the white-on-red warning before a hard disk, whose Cancel formats
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "base/settings.h"
#include "commands/formatdlg.h"
#include "dos.h"
#include "fixture.h"
#include "gui/popup.h"

namespace {

std::string readhost(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Entry i of a centred menu of n entries.
std::vector<InputStep> choose(int i, int n)
{
    int y = 500 - 20 * n + 40 * i;
    return {{500, y, 1}, {500, y, 0}};
}

std::vector<InputStep> steps(const std::vector<std::vector<InputStep>> &parts)
{
    std::vector<InputStep> all;
    for (const auto &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// What each popup showed, taken just before its click.
std::vector<std::vector<std::string>> Shown;
int RedPixels;

void look(size_t step)
{
    if (step % 2) return;   // the release of a click
    std::vector<std::string> lines;
    for (int i = 0; i <= 10; i++) lines.push_back(Lines[i]);
    Shown.push_back(lines);
    RedPixels = vcount(300, 300, 700, 700, 4);
}

struct FormatDialog : ::testing::Test {
    WinSetup Setup;
    std::string C;
    void SetUp() override
    {
        C = makefolder({"VENTRIX/", "KEEP.TXT"});
        for (char d = 'D'; d <= 'Z'; d++) unmapdrive(d);
        mapdrive('C', C);
        HomeDir = "C:\\VENTRIX\\";
        DosDir = "C:\\DOS\\";
        Shown.clear();
    }
    void TearDown() override { removefolder(C); }
    void run(const std::vector<InputStep> &clicks)
    {
        InputPlayer *in = startinput(clicks, look);
        formatdialog();
        EXPECT_EQ(stopinput(in), clicks.size());
    }
};

TEST_F(FormatDialog, OpensWithItsDefaultsAndShowsEveryChange)
{
    run(steps({choose(7, 10), choose(2, 4), choose(8, 10), choose(6, 10), choose(10, 10)}));
    ASSERT_EQ(Shown.size(), 5u);
    EXPECT_EQ(Shown[0], (std::vector<std::string>{"Format...", "Drive: A:", "  360K", "  720K", "  1.2M", "* 1.44M",
                                                  "  Default size", "Type: Unconditional", "Boot disk: No",
                                                  "Start format...", "Cancel"}));
    EXPECT_EQ(Shown[1][0], "Format type...");
    EXPECT_EQ((std::vector<std::string>(Shown[1].begin() + 1, Shown[1].begin() + 5)),
              (std::vector<std::string>{"Unconditional", "Quick", "Safe", "Cancel"}));
    EXPECT_EQ(Shown[2][7], "Type: Quick");
    EXPECT_EQ(Shown[3][8], "Boot disk: Yes");
    EXPECT_EQ(Shown[4][5], "  1.44M");
    EXPECT_EQ(Shown[4][6], "* Default size");
}

TEST_F(FormatDialog, AHardDiskIsWarnedAboutInWhiteOnRedAndCancelFormatsNothing)
{
    // the drive chooser: Cancel, A:, B:, C:
    run(steps({choose(1, 10), choose(4, 4), choose(9, 10), choose(2, 2)}));
    ASSERT_EQ(Shown.size(), 4u);
    EXPECT_EQ(Shown[1][0], "Format...");
    EXPECT_EQ(Shown[2][1], "Drive: C:");
    EXPECT_EQ(Shown[3][0], "WARNING: ALL DATA ON C: WILL BE LOST.");
    EXPECT_EQ(Shown[3][1], "Continue");
    EXPECT_EQ(Shown[3][2], "Cancel");
    EXPECT_GT(RedPixels, 1000) << "the warning's face is red";
    EXPECT_EQ(access((C + "/KEEP.TXT").c_str(), F_OK), 0) << "nothing formatted";
}

// A quick or safe format at another size than the disk in the drive keeps
// nothing for UNFORMAT: the dialog asks first, and Cancel leaves the disk.
TEST_F(FormatDialog, AnotherSizeOfAFormattedImageAsksAndCancelKeepsTheDisk)
{
    std::string img = C + "/a.img";
    ASSERT_EQ(system(("mkfs.fat -C " + img + " 1440 >/dev/null 2>&1").c_str()), 0) << "mkfs.fat comes with setup";
    std::string before = readhost(img);
    mapdrive('A', img);
    // 720K, type Safe, Start, then the question's Cancel
    run(steps({choose(3, 10), choose(7, 10), choose(3, 4), choose(9, 10), choose(2, 2)}));
    ASSERT_EQ(Shown.size(), 5u);
    EXPECT_EQ(Shown[3][7], "Type: Safe");
    EXPECT_EQ(Shown[4][0], "Existing format differs from that specified: this disk cannot be unformatted.");
    EXPECT_EQ(Shown[4][1], "Proceed with Format");
    EXPECT_EQ(Shown[4][2], "Cancel");
    EXPECT_TRUE(readhost(img) == before) << "nothing formatted";
    unmapdrive('A');
}

TEST(FormatArguments, AreBuiltAsTheDialogSays)
{
    struct Case {
        char Drive;
        int Size, Type;
        bool Boot;
        const char *Args;
    } cases[] = {
        {'A', 4, 2, true, "A: /f:1440 /q /s"},   // drive A, 1.44M, quick, a boot disk
        {'a', 1, 1, false, "A: /f:360 /u"},
        {'B', 2, 3, false, "B: /f:720"},
        {'A', 3, 2, false, "A: /f:1200 /q"},
        {'B', 5, 3, false, "B:"},                // default size, safe: no switches
        {'C', 5, 1, true, "C: /u /s"},
    };
    for (const Case &c : cases) EXPECT_EQ(formatarguments(c.Drive, c.Size, c.Type, c.Boot), c.Args);
}

}   // namespace
