// The wheel and the keys from a real X server: the shell in a window under
// Xvfb, driven by xdotool's wheel buttons and key presses.  Each step waits
// until the machine's own snapshot (F12) shows what the same steps show on
// the headless machine, so the real input is checked against the scripted
// input the other tests use, and the rows clicked are told by the
// directory the shell saves.
//
// Every wait is for an event (a window, a snapshot, a file) and never for a
// time: the deadline only ends a test whose event can no longer come.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "e2ewin.h"
#include "xvfb.h"

namespace {

enum { GIVE_UP_MS = 30000 };


// The pixel of a virtual point at scale 1, as the script player puts it.
std::string px(int v) { return std::to_string((v * 639 + 999) / 1000); }
std::string py(int v) { return std::to_string((v * 479 + 999) / 1000); }

// The rows compared: all but the main menubar, whose clock boxes run, and
// the windows' status lines, which show the host disk's free space.
bool compared(int y) { return y >= 48 && !(y >= 240 && y < 262); }

int differing(const E2eImage &a, const E2eImage &b)
{
    if (!a.Ok || !b.Ok) return -1;
    int n = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640 && compared(y); x++) n += e2epixel(a, x, y) != e2epixel(b, x, y);
    return n;
}

class KeysWindow : public testing::Test {
  protected:
    WinMachine M;
    Xserver X;
    std::string Win;
    std::thread Run;
    std::atomic<bool> Ended{false};
    std::vector<std::string> Ini;   // the settings each run starts from

    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        E2eRun first = M.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
        // C:\DOS holds D01..D30: its file list is "\", "..", D01..D30 (19
        // rows shown in four windows)
        ASSERT_EQ(mkdir((M.C + "/DOS").c_str(), 0755), 0);
        for (int i = 1; i <= 30; i++) {
            char name[8];
            snprintf(name, sizeof name, "D%02d", i);
            ASSERT_EQ(mkdir((M.C + "/DOS/" + name).c_str(), 0755), 0);
        }
        unlink(findhost(M.C, "vtxtree.dat").c_str());
        Ini = M.settings();
        ASSERT_EQ(Ini.size(), 66u);
        Ini[40] = "1";   // four windows
        Ini[43] = "1";   // Run
        Ini[49] = Ini[50] = "C:\\DOS";
        ASSERT_TRUE(M.setsettings(Ini));
        ASSERT_TRUE(xvfbstart(X, 1024, 768));
    }
    void TearDown() override
    {
        // the display going away ends the machine
        xvfbstop(X);
        if (Run.joinable()) Run.join();
    }
    E2eRun xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/usr/bin/xdotool");
        return e2erunprogram(args, GIVE_UP_MS, {"DISPLAY=" + X.Display});
    }
    // What the headless machine shows after the steps (from the title).
    E2eImage headless(const std::string &steps, const std::string &name)
    {
        EXPECT_TRUE(M.setsettings(Ini));
        E2eRun run = M.run(steps + "snap " + M.snap(name) + "\n");
        EXPECT_EQ(run.Status, 0) << run.Output;
        EXPECT_TRUE(M.setsettings(Ini));
        return e2ereadpng(M.snap(name));
    }
    void start()
    {
        std::vector<std::string> argv = {e2ebin("ventrix"), "--mute", "--scale", "1", "--machine", M.Path};
        Run = std::thread([this, argv] {
            e2erunprogram(argv, 4 * GIVE_UP_MS, {"DISPLAY=" + X.Display, "TZ=UTC"});
            Ended = true;
        });
        ASSERT_TRUE(xvfbuntil([&] {
            std::string w = xdotool({"search", "--onlyvisible", "--name", "^Ventrix$"}).Output;
            if (w.find('\n') != std::string::npos) w = w.substr(0, w.find('\n'));
            if (!w.empty() && w.find_first_not_of("0123456789") == std::string::npos) Win = w;
            return !Win.empty() || Ended;
        }));
        ASSERT_FALSE(Win.empty()) << "no window appeared";
    }
    int snapshots()
    {
        int n = 0;
        for (int i = 1; i < 10000; i++) {
            char name[32];
            snprintf(name, sizeof name, "/snapshot%04d.png", i);
            if (access((M.Path + name).c_str(), F_OK) != 0) break;
            n = i;
        }
        return n;
    }
    // F12 until one more snapshot is written whole; the picture.
    E2eImage snapshot()
    {
        int before = snapshots();
        xvfbuntil([&] {
            xdotool({"key", "--window", Win, "F12"});
            for (int i = 0; i < 25 && snapshots() <= before; i++) usleep(20000);
            return snapshots() > before || Ended;
        });
        char name[32];
        snprintf(name, sizeof name, "/snapshot%04d.png", snapshots());
        E2eImage img;
        xvfbuntil([&] { return (img = e2ereadpng(M.Path + name)).Ok || Ended; });
        return img;
    }
    // Snapshots until one shows what want shows.
    bool shows(const E2eImage &want)
    {
        return xvfbuntil([&] { return differing(snapshot(), want) == 0 || Ended; }) && !Ended;
    }
    void mouse(int vx, int vy) { xdotool({"mousemove", "--window", Win, px(vx), py(vy)}); }
    void click(int vx, int vy)
    {
        mouse(vx, vy);
        xdotool({"click", "--window", Win, "1"});
    }
    // The main screen after the title was clicked away.
    void mainscreen()
    {
        E2eImage title = headless("", "title"), main = headless("click 500 500\n", "main");
        ASSERT_TRUE(title.Ok && main.Ok);
        start();
        ASSERT_TRUE(shows(title)) << "the title never showed";
        click(500, 500);
        ASSERT_TRUE(shows(main)) << "the main screen never showed";
    }
    // The settings once a mode click has saved them (Copy, the second).
    std::vector<std::string> saved()
    {
        std::vector<std::string> ini;
        xvfbuntil([&] { return (ini = M.settings()).size() == 66u && ini[43] == "2"; });
        return ini;
    }
};

// Two notches down over slot 1's file list scroll it two line steps: its
// first row is then D09, and a click on it goes there.
TEST_F(KeysWindow, ARealWheelScrollsTheFileListUnderThePointer)
{
    E2eImage scrolled = headless("click 500 500\nwheel 700 300 2\n", "scrolled");
    E2eImage there = headless("click 500 500\nwheel 700 300 2\nclick 600 120\n", "there");
    ASSERT_TRUE(scrolled.Ok && there.Ok);
    mainscreen();
    mouse(700, 300);
    xdotool({"click", "--window", Win, "--repeat", "2", "5"});
    ASSERT_TRUE(shows(scrolled)) << "the list never showed the two notches";
    click(600, 120);   // the first row
    // (the next click's move must not come before the shell took this one)
    ASSERT_TRUE(shows(there)) << "the row click never went to D09";
    click(75, 975);    // Copy mode saves the settings
    std::vector<std::string> ini = saved();
    ASSERT_EQ(ini.size(), 66u);
    EXPECT_EQ(ini[43], "2");
    EXPECT_EQ(ini[49], "C:\\DOS\\D09");
}

// The first arrow shows the highlight on the list under the pointer, Down
// moves it, Enter is a click on its row (D01, the third), and Shift+F2 the
// click on the second mode button.
TEST_F(KeysWindow, RealKeysShowTheHighlightMoveItAndClickItsRow)
{
    E2eImage shown = headless("click 500 500\nmove 700 300\nkey Down\n", "shown");
    ASSERT_TRUE(shown.Ok);
    mainscreen();
    mouse(700, 300);
    xdotool({"key", "--window", Win, "Down"});
    ASSERT_TRUE(shows(shown)) << "the highlight never showed";
    xdotool({"key", "--window", Win, "Down", "Down", "Return", "shift+F2"});
    std::vector<std::string> ini = saved();
    ASSERT_EQ(ini.size(), 66u);
    EXPECT_EQ(ini[43], "2");
    EXPECT_EQ(ini[49], "C:\\DOS\\D01");
}

} // namespace
