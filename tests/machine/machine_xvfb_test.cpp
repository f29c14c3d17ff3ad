// The machine in a real SDL window under Xvfb, driven by real X input
// (xdotool): what the X server shows of the window must match the machine's
// own F12 snapshot pixel for pixel at scale 1, away from the pointer, which
// the machine draws on the screen only.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "e2e.h"
#include "graphics.h"

namespace {

struct Xserver {
    pid_t Pid = -1;
    std::string Display;
};

// Starts Xvfb on a free display it picks itself (-displayfd).
bool startxvfb(Xserver &x)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    x.Pid = fork();
    if (x.Pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);   // never outlives a test that crashed
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {0};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n <= 0) return false;
    x.Display = ":" + std::string(buf, size_t(n - (buf[n - 1] == '\n')));
    return true;
}

void stopxvfb(Xserver &x)
{
    if (x.Pid > 0) {
        kill(x.Pid, SIGTERM);
        waitpid(x.Pid, nullptr, 0);
    }
}

class Window : public testing::Test {
  protected:
    std::string Dir;
    Xserver X;
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        Dir = e2emakedir();
        ASSERT_TRUE(startxvfb(X));
    }
    void TearDown() override
    {
        stopxvfb(X);
        if (!Dir.empty()) e2eremovedir(Dir);
    }
    E2eRun x(const std::vector<std::string> &argv)
    {
        return e2erunprogram(argv, 10000, {"DISPLAY=" + X.Display});
    }
    E2eRun xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/usr/bin/xdotool");
        return x(args);
    }
};

// Pixels that are not black in a rectangle of a snapshot.
int lit(const E2eImage &img, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) n += e2epixel(img, x, y) > 0;
    return n;
}

// The newest of the machine's F12 snapshots, and how many there are.
int snapshots(const std::string &dir, std::string &newest)
{
    int n = 0;
    for (int i = 1; i < 1000; i++) {
        char name[32];
        snprintf(name, sizeof name, "/snapshot%04d.png", i);
        if (access((dir + name).c_str(), F_OK) != 0) break;
        newest = dir + name;
        n = i;
    }
    return n;
}

std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Joins the machine's thread however the test ends (a failed assertion
// returns early); the machine ends by Esc or by its timeout.
struct Joiner {
    std::thread &T;
    std::function<void()> Stop;   // asks the machine to end, once its window is known
    ~Joiner()
    {
        if (!T.joinable()) return;
        if (Stop) Stop();
        T.join();
    }
};

TEST_F(Window, ScreenMatchesTheSnapshotAndReadsRealInput)
{
    E2eRun machine;
    std::thread run([&] {
        machine = e2erunprogram({e2ebin("ventrix"), "--scale", "1", "--mute", "--machine",
                                 Dir + "/m", "--exec", e2ebin("demo")},
                                30000, {"DISPLAY=" + X.Display, "TZ=UTC"});
    });
    Joiner joiner{run, nullptr};
    std::string win;
    for (int i = 0; i < 100 && win.empty(); i++) {
        win = trim(xdotool({"search", "--onlyvisible", "--name", "^Ventrix$"}).Output);
        if (win.find('\n') != std::string::npos) win = win.substr(0, win.find('\n'));
        if (win.empty()) usleep(100000);
    }
    ASSERT_FALSE(win.empty()) << "no window appeared";
    joiner.Stop = [&] { xdotool({"key", "--window", win, "Escape"}); };
    // F12 until the machine answers, so it takes the window's input from now on
    std::string newest;
    for (int i = 0; i < 100 && snapshots(Dir + "/m", newest) == 0; i++) {
        xdotool({"key", "--window", win, "F12"});
        usleep(100000);
    }
    ASSERT_GT(snapshots(Dir + "/m", newest), 0) << "the machine never took a snapshot";
    xdotool({"mousemove", "--window", win, "200", "300"});
    xdotool({"click", "--window", win, "1"});
    xdotool({"key", "--window", win, "a", "F5"});

    // F12 until the machine's snapshot shows what the demo made of the input
    E2eImage snap;
    for (int n = 0; n < 50; n++) {
        int before = snapshots(Dir + "/m", newest);
        xdotool({"key", "--window", win, "F12"});
        for (int i = 0; i < 50 && snapshots(Dir + "/m", newest) == before; i++) usleep(20000);
        usleep(50000);   // written whole
        snap = e2ereadpng(newest);
        // the mark of the click, and "Keys: 1E61 3F00" with both keys
        if (snap.Ok && e2epixel(snap, 200, 300) == YELLOW && e2epixel(snap, 204, 300) == YELLOW &&
            lit(snap, 56, 424, 87, 431) > 0 && lit(snap, 96, 424, 127, 431) > 0)
            break;
        usleep(100000);
    }
    ASSERT_TRUE(snap.Ok) << snap.Error;
    ASSERT_EQ(e2epixel(snap, 200, 300), YELLOW) << "the click never reached the demo";

    std::string xwd = Dir + "/screen.xwd", png = Dir + "/screen.png";
    E2eRun shot = x({"/bin/sh", "-c", "xwd -silent -id " + win + " > " + xwd});
    ASSERT_EQ(shot.Status, 0) << shot.Output;
    E2eRun conv = x({"/usr/bin/env", "convert", "xwd:" + xwd, "png:" + png});
    ASSERT_EQ(conv.Status, 0) << conv.Output;
    E2eImage screen = e2ereadpng(png);
    ASSERT_TRUE(screen.Ok) << screen.Error;
    ASSERT_EQ(screen.Width, 640);
    ASSERT_EQ(screen.Height, 480);

    // every pixel but the pointer (at 200,300) and the running clock line
    int wrong = 0, compared = 0;
    for (int y = 0; y < 480; y++)
        for (int xx = 0; xx < 640; xx++) {
            bool pointer = xx >= 198 && xx < 214 && y >= 298 && y < 320;
            bool clock = y >= 440 && y < 448;
            if (pointer || clock) continue;
            compared++;
            size_t i = (size_t(y) * 640 + size_t(xx)) * 3;
            for (int c = 0; c < 3; c++)
                if (screen.Rgb[i + size_t(c)] != snap.Rgb[i + size_t(c)]) {
                    wrong++;
                    break;
                }
        }
    EXPECT_GT(compared, 300000);
    EXPECT_EQ(wrong, 0) << "pixels of the window that differ from the snapshot";
    // the pointer is on the screen (white inside its arrow) but not in the snapshot
    size_t tip = (size_t(305) * 640 + 202) * 3;
    EXPECT_EQ(screen.Rgb[tip], 0xFF);
    EXPECT_NE(e2epixel(snap, 202, 305), WHITE);

    xdotool({"key", "--window", win, "Escape"});
    run.join();
    EXPECT_EQ(machine.Status, 0) << machine.Output;
}

} // namespace
