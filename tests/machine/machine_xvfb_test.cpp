// The machine in a real SDL window under Xvfb, driven by real X input
// (xdotool), looked at through what the X server shows (xwd):
//
// - at scale 1 the window matches the machine's own F12 snapshot pixel for
//   pixel, away from the pointer, which the machine draws on the screen only;
// - at any window size the picture fills the largest 4:3 box, whole pixels at
//   whole scales and sharp-bilinear between, and clicks land where they point;
// - the wheel reaches the mouse driver; the pointer stays drawn while a
//   button is held; F12 says where it saved; a machine that cannot start says
//   why in a message window.
//
// Every wait is for an event (a window, a file, a picture) and never for a
// time: the deadlines only end a test whose event can no longer come.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "e2e.h"
#include "graphics.h"
#include "hostrun.h"
#include "mkfile.h"
#include "machine.h"
#include "xvfb.h"

namespace {

enum { GIVE_UP_MS = 30000 };


std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

class Window : public testing::Test {
  protected:
    std::string Dir;
    Xserver X;
    std::string Win;   // the machine's window, once found
    E2eRun Machine;
    std::thread Run;
    std::atomic<bool> Ended{false};
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0 ||
            access("/usr/bin/xwd", X_OK) != 0)
            GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
        Dir = e2emakedir();
        ASSERT_TRUE(xvfbstart(X, 1024, 768));
    }
    void TearDown() override
    {
        if (Run.joinable()) {
            if (!Win.empty()) xdotool({"key", "--window", Win, "Escape"});
            Run.join();
        }
        xvfbstop(X);
        if (!Dir.empty()) e2eremovedir(Dir);
    }
    E2eRun x(const std::vector<std::string> &argv)
    {
        return e2erunprogram(argv, GIVE_UP_MS, {"DISPLAY=" + X.Display});
    }
    E2eRun xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/usr/bin/xdotool");
        return x(args);
    }
    // Whether the machine's window has DOSBox's child window, that child has
    // the keyboard and DOSBox takes its keys (or the machine ended).
    bool childtakeskeys()
    {
        std::string list = x({"/usr/bin/xwininfo", "-children", "-id", Win}).Output;
        size_t at = list.find("1 child:");
        at = at == std::string::npos ? at : list.find("0x", at);
        if (at == std::string::npos) return bool(Ended);
        std::string child = list.substr(at, list.find_first_of(" \n", at) - at);
        std::string events = x({"/usr/bin/xwininfo", "-events", "-id", child}).Output;
        std::string focus = trim(xdotool({"getwindowfocus"}).Output);
        return (events.find("KeyPress") != std::string::npos &&
                focus == std::to_string(std::stoul(child, nullptr, 16))) ||
               Ended;
    }
    // The first visible window whose name matches, or "".
    std::string findwindow(const std::string &name)
    {
        std::string w = trim(xdotool({"search", "--onlyvisible", "--name", name}).Output);
        if (w.find('\n') != std::string::npos) w = w.substr(0, w.find('\n'));
        return w.find_first_not_of("0123456789") == std::string::npos ? w : "";
    }
    // A window by its whole name from the server's tree (SDL's message
    // window is not found by xdotool's search), as a decimal id, or "".
    std::string treewindow(const std::string &name)
    {
        std::string tree = x({"/usr/bin/xwininfo", "-root", "-tree"}).Output;
        size_t at = tree.find("\"" + name + "\"");
        if (at == std::string::npos) return "";
        size_t id = tree.rfind("0x", at);
        return id == std::string::npos ? "" : std::to_string(std::stoul(tree.substr(id), nullptr, 16));
    }
    // Starts the machine in its window with a program, and finds the window.
    void start(std::vector<std::string> program, std::vector<std::string> options = {})
    {
        std::vector<std::string> argv = {e2ebin("ventrix"), "--mute", "--machine", Dir + "/m"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("--exec");
        argv.insert(argv.end(), program.begin(), program.end());
        Ended = false;
        Run = std::thread([this, argv] {
            Machine = e2erunprogram(argv, 2 * GIVE_UP_MS, {"DISPLAY=" + X.Display, "TZ=UTC"});
            Ended = true;
        });
        ASSERT_TRUE(xvfbuntil([&] { return !(Win = findwindow("^Ventrix$")).empty() || Ended; }))
            << xvfbstate(X) << "\n" << x({"/usr/bin/xwininfo", "-root", "-tree"}).Output;
        ASSERT_FALSE(Win.empty()) << "no window appeared: " << (Run.join(), Machine.Output);
    }
    void stop()
    {
        xdotool({"key", "--window", Win, "Escape"});
        Run.join();
        EXPECT_EQ(Machine.Status, 0) << Machine.Output;
    }
    // What the X server shows of the window; an image that is not Ok when
    // there is none to take (xwd fails with BadMatch while the window is
    // between states, as when a child window comes or goes), so a caller
    // that waits for a picture asks again.
    E2eImage screen()
    {
        std::string xwd = Dir + "/screen.xwd", png = Dir + "/screen.png";
        unlink(png.c_str());
        E2eRun shot = x({"/bin/sh", "-c", "xwd -silent -id " + Win + " > " + xwd});
        if (shot.Status != 0) {
            E2eImage none;
            none.Error = "xwd: " + shot.Output;
            return none;
        }
        E2eRun conv = x({"/usr/bin/env", "convert", "xwd:" + xwd, "png:" + png});
        EXPECT_EQ(conv.Status, 0) << conv.Output;
        return e2ereadpng(png);
    }
    // F12 until the machine has written one more snapshot than before; its path.
    std::string snapshot()
    {
        int before = snapshots();
        std::string path;
        // F12 again while none comes: the first may reach the window
        // before the machine takes its keys (an extra snapshot does no harm)
        xvfbuntil([&] {
            xdotool({"key", "--window", Win, "F12"});
            for (int i = 0; i < 25 && snapshots() <= before; i++) usleep(20000);
            return snapshots() > before || Ended;
        });
        EXPECT_FALSE(Ended) << "the machine ended: " << Machine.Output;
        char name[32];
        snprintf(name, sizeof name, "/snapshot%04d.png", snapshots());
        path = Dir + "/m" + name;
        xvfbuntil([&] { return e2ereadpng(path).Ok; });   // written whole
        return path;
    }
    int snapshots()
    {
        int n = 0;
        for (int i = 1; i < 1000; i++) {
            char name[32];
            snprintf(name, sizeof name, "/snapshot%04d.png", i);
            if (access((Dir + "/m" + name).c_str(), F_OK) != 0) break;
            n = i;
        }
        return n;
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

uint32_t rgbat(const E2eImage &img, int x, int y)
{
    size_t i = (size_t(y) * size_t(img.Width) + size_t(x)) * 3;
    return uint32_t(img.Rgb[i]) << 16 | uint32_t(img.Rgb[i + 1]) << 8 | img.Rgb[i + 2];
}

TEST_F(Window, ScreenMatchesTheSnapshotAndReadsRealInput)
{
    start({e2ebin("demo")}, {"--scale", "1"});
    snapshot();   // the machine takes the window's input from now on
    xdotool({"mousemove", "--window", Win, "200", "300"});
    xdotool({"click", "--window", Win, "1"});
    xdotool({"key", "--window", Win, "a", "F5"});

    // snapshots until one shows what the demo made of the input: the mark of
    // the click, and "Keys: 1E61 3F00" with both keys
    E2eImage snap;
    ASSERT_TRUE(xvfbuntil([&] {
        snap = e2ereadpng(snapshot());
        return snap.Ok && e2epixel(snap, 200, 300) == YELLOW && e2epixel(snap, 204, 300) == YELLOW &&
               lit(snap, 56, 424, 87, 431) > 0 && lit(snap, 96, 424, 127, 431) > 0;
    })) << "the click or the keys never reached the demo";

    E2eImage shown = screen();
    ASSERT_TRUE(shown.Ok) << shown.Error;
    ASSERT_EQ(shown.Width, 640);
    ASSERT_EQ(shown.Height, 480);

    // every pixel but the pointer (at 200,300) and the running clock line
    int wrong = 0, compared = 0;
    for (int y = 0; y < 480; y++)
        for (int xx = 0; xx < 640; xx++) {
            bool pointer = xx >= 198 && xx < 214 && y >= 298 && y < 320;
            bool clock = y >= 440 && y < 448;
            if (pointer || clock) continue;
            compared++;
            wrong += rgbat(shown, xx, y) != rgbat(snap, xx, y);
        }
    EXPECT_GT(compared, 300000);
    EXPECT_EQ(wrong, 0) << "pixels of the window that differ from the snapshot";
    // the pointer is on the screen (white inside its arrow) but not in the snapshot
    EXPECT_EQ(rgbat(shown, 202, 305), 0xFFFFFFu);
    EXPECT_NE(e2epixel(snap, 202, 305), WHITE);
    stop();
}

// The picture at window sizes that are a whole scale, between two, and
// smaller than the screen: it fills the largest 4:3 box, centred, black
// around it, and is exactly the snapshot scaled that way (whole pixels, or
// edges mixed one window pixel wide); a click lands where it points.
TEST_F(Window, PictureFillsAnyWindowSizeSharply)
{
    start({e2ebin("demo")});
    // a 1024 x 768 screen has no room for 2x: the window fits it in 4:3
    std::string geometry;
    ASSERT_TRUE(xvfbuntil([&] {
        geometry = xdotool({"getwindowgeometry", Win}).Output;
        return geometry.find("Geometry: 960x720") != std::string::npos;
    })) << geometry;
    std::string first = snapshot();
    E2eImage snap = e2ereadpng(first);
    ASSERT_TRUE(snap.Ok);

    struct Size {
        int W, H;
        bool Whole;
    };
    const Size sizes[] = {{640, 480, true}, {800, 700, false}, {500, 400, false}};
    for (size_t round = 0; round < std::size(sizes); round++) {
        const Size &z = sizes[round];
        SCOPED_TRACE(std::to_string(z.W) + "x" + std::to_string(z.H));
        xdotool({"windowsize", Win, std::to_string(z.W), std::to_string(z.H)});
        int boxw, boxh, offx, offy;
        picturebox(z.W, z.H, SCREEN_H, boxw, boxh, offx, offy);
        // the pointer goes to the box's bottom right corner, out of the way
        // (again each look: a move the machine took before it had the new
        // size put the pointer elsewhere)
        auto corner = [&] {
            xdotool({"mousemove", "--window", Win, std::to_string(offx + boxw - 1), std::to_string(offy + boxh - 1)});
        };
        uint32_t colour[16];
        for (int i = 0; i < 16; i++)
            colour[i] = uint32_t(VgaPalette[i][0]) << 16 | uint32_t(VgaPalette[i][1]) << 8 | VgaPalette[i][2];
        auto sc = std::make_unique<Scaler>();
        scalerset(*sc, SCREEN_H, boxw, boxh, colour);
        EXPECT_EQ(sc->Whole, z.Whole);
        std::vector<uint32_t> want(size_t(boxw) * size_t(boxh));
        int oy0, oy1;
        scalerdraw(*sc, snap.Index.data(), 0, SCREEN_H - 1, reinterpret_cast<uint8_t *>(want.data()), boxw * 4,
                   oy0, oy1);
        // the clock line and the pointer's corner are left out
        auto compared = [&](int x, int y) {
            int sy = y * SCREEN_H / boxh, sx = x * SCREEN_W / boxw;
            return !(sy >= 438 && sy < 450) && !(sx >= 620 && sy >= 460);
        };
        int wrong = 0, border = 0;
        std::string where;
        E2eImage shown;
        // the window shows the new size once SDL has had the resize
        ASSERT_TRUE(xvfbuntil([&] {
            corner();
            shown = screen();
            if (!shown.Ok || shown.Width != z.W || shown.Height != z.H) return false;
            wrong = border = 0;
            where.clear();
            for (int y = 0; y < z.H; y++)
                for (int x = 0; x < z.W; x++) {
                    int bx = x - offx, by = y - offy;
                    if (bx < 0 || by < 0 || bx >= boxw || by >= boxh) border += rgbat(shown, x, y) != 0;
                    else if (compared(bx, by) && rgbat(shown, x, y) != want[size_t(by) * size_t(boxw) + size_t(bx)]) {
                        if (wrong++ < 4) where += " " + std::to_string(bx) + "," + std::to_string(by);
                    }
                }
            return wrong == 0 && border == 0;
        })) << wrong << " pixels differ from the snapshot scaled (at" << where << "), " << border
             << " lit outside the box";
    }
    // a click in the 500 x 400 window lands on the screen pixel it points at
    int boxw, boxh, offx, offy;
    picturebox(500, 400, SCREEN_H, boxw, boxh, offx, offy);
    int wx = offx + (300 * boxw + SCREEN_W - 1) / SCREEN_W, wy = offy + (200 * boxh + SCREEN_H - 1) / SCREEN_H;
    xdotool({"mousemove", "--window", Win, std::to_string(wx), std::to_string(wy)});
    xdotool({"click", "--window", Win, "1"});
    ASSERT_TRUE(xvfbuntil([&] {
        E2eImage s = e2ereadpng(snapshot());
        return s.Ok && e2epixel(s, 300, 200) == YELLOW;
    })) << "the click did not land at 300,200";
    stop();
}

// Wheel notches from X (buttons 4 and 5) reach a program through the
// driver's wheel extension: down (towards the user) counts up.
TEST_F(Window, WheelReachesTheDriver)
{
    std::string file = Dir + "/wheel.txt";
    start({e2ebin("machineprobe"), "wheel", file}, {"--scale", "1"});
    ASSERT_TRUE(xvfbuntil([&] { return e2ereadfile(file) == "0"; }));
    xdotool({"mousemove", "--window", Win, "300", "200"});
    xdotool({"click", "--window", Win, "--repeat", "3", "5"});
    ASSERT_TRUE(xvfbuntil([&] { return e2ereadfile(file) == "3"; })) << e2ereadfile(file);
    xdotool({"click", "--window", Win, "4"});
    ASSERT_TRUE(xvfbuntil([&] { return e2ereadfile(file) == "2"; })) << e2ereadfile(file);
    stop();
}

// The probe hides the pointer while a button is down, as a program does
// while it follows a drag: the machine keeps drawing it until the release.
TEST_F(Window, PointerStaysWhileAButtonIsHeld)
{
    std::string file = Dir + "/hold.txt";
    start({e2ebin("machineprobe"), "hold", file}, {"--scale", "1"});
    ASSERT_TRUE(xvfbuntil([&] { return e2ereadfile(file) == "up"; }));
    xdotool({"mousemove", "--window", Win, "100", "100"});
    ASSERT_TRUE(xvfbuntil([&] {
        E2eImage s = screen();
        return s.Ok && s.Width == 640 && rgbat(s, 102, 105) == 0xFFFFFFu;
    })) << "the pointer never showed";
    xdotool({"mousedown", "--window", Win, "1"});
    ASSERT_TRUE(xvfbuntil([&] { return e2ereadfile(file) == "down"; }));
    xdotool({"mousemove", "--window", Win, "300", "200"});
    ASSERT_TRUE(xvfbuntil([&] {
        E2eImage s = screen();
        return s.Ok && rgbat(s, 302, 205) == 0xFFFFFFu && rgbat(s, 102, 105) == 0x0000AAu;
    })) << "the pointer is not drawn at 300,200 while the button is held";
    xdotool({"mouseup", "--window", Win, "1"});
    ASSERT_TRUE(xvfbuntil([&] { return e2ereadfile(file) == "up"; }));
    stop();
}

// F12 says in the window's title where the snapshot went.
TEST_F(Window, SnapshotKeySaysWhereItSaved)
{
    start({e2ebin("demo")}, {"--scale", "1"});
    snapshot();
    // (an F12 sent again may have saved a later one: the title names that)
    std::string title, prefix = "Ventrix - Snapshot saved to ";
    ASSERT_TRUE(xvfbuntil([&] {
        title = trim(xdotool({"getwindowname", Win}).Output);
        return title.rfind(prefix + Dir + "/m/snapshot", 0) == 0 &&
               access(title.substr(prefix.size()).c_str(), F_OK) == 0;
    })) << title;
    stop();
}

// A real DOS program runs in DOSBox drawing inside the machine's window: a
// child window over the picture, given the keyboard, so a key typed there
// (real X input) reaches the program; DOSBox's picture is scaled to the
// machine's picture box, whole and filling it, at each window size (the
// program paints a block in each corner cell); afterwards the child is gone
// and the window shows the machine's screen again.
TEST_F(Window, DosBoxDrawsInsideTheWindowAndTakesItsKeys)
{
    if (finddosbox("").empty()) GTEST_SKIP() << "DOSBox is not installed";
    ASSERT_EQ(mkdir((Dir + "/d").c_str(), 0755), 0);
    writekeyfile(Dir + "/d/KEYFILE.COM");
    struct Size {
        int W, H;
    };
    const Size sizes[] = {{640, 480}, {960, 640}};
    // each run waits until the window has its size and the test says go
    std::string bat;
    for (size_t i = 0; i < std::size(sizes); i++) {
        std::string n = std::to_string(i);
        bat += ":W" + n + "\r\nIF NOT EXIST D:\\GO" + n + ".TXT GOTO W" + n + "\r\nKEYFILE\r\n";
    }
    { std::ofstream(Dir + "/d/RUN.BAT", std::ios::binary) << bat; }
    // with the speaker on: neither it nor DOSBox says anything on standard
    // error about a sound card there is none of
    std::vector<std::string> argv = {e2ebin("ventrix"), "--machine", Dir + "/m", "--drive", "D=" + Dir + "/d",
                                     "-c", "D:", "-c", "RUN", "-c", "ECHO DONE> D:\\DONE.TXT"};
    Run = std::thread([this, argv] {
        Machine = e2erunprogram(argv, 4 * GIVE_UP_MS, {"DISPLAY=" + X.Display, "TZ=UTC", "HOME=" + Dir});
        Ended = true;
    });
    ASSERT_TRUE(xvfbuntil([&] { return !(Win = findwindow("^Ventrix")).empty() || Ended; }));
    auto children = [&] { return x({"/usr/bin/xwininfo", "-children", "-id", Win}).Output; };
    auto notblack = [](const E2eImage &img) {
        int n = 0;
        for (int y = 0; y < img.Height; y++)
            for (int xx = 0; xx < img.Width; xx++) n += rgbat(img, xx, y) != 0;
        return n;
    };
    E2eImage inside;
    for (size_t round = 0; round < std::size(sizes); round++) {
        const Size &z = sizes[round];
        SCOPED_TRACE(std::to_string(z.W) + "x" + std::to_string(z.H));
        unlink((Dir + "/d/KEY.TXT").c_str());
        xdotool({"windowsize", Win, std::to_string(z.W), std::to_string(z.H)});
        // the text screen's box, where the machine shows its prompt
        int boxw, boxh, offx, offy;
        picturebox(z.W, z.H, TEXT_ROWS * 16, boxw, boxh, offx, offy);
        // the machine's screen shows at the new size; then DOSBox starts
        E2eImage prompt;
        ASSERT_TRUE(xvfbuntil([&] {
            prompt = screen();
            return (prompt.Ok && prompt.Width == z.W && prompt.Height == z.H && notblack(prompt) > 100) || Ended;
        })) << prompt.Width << "x" << prompt.Height << " " << prompt.Error << Machine.Output;
        { std::ofstream(Dir + "/d/GO" + std::to_string(round) + ".TXT") << "go"; }
        ASSERT_TRUE(xvfbuntil([&] { return children().find("1 child:") != std::string::npos || Ended; }))
            << children() << Machine.Output;
        EXPECT_EQ(trim(xdotool({"getwindowname", Win}).Output), "Ventrix") << "DOSBox has no window of its own";
        // DOSBox's picture fills the box: a white block in each corner
        // cell, blue between, black around
        auto filled = [&](const E2eImage &img, std::string &why) {
            if (!img.Ok || img.Width != z.W || img.Height != z.H) return why = "no picture", false;
            int cw = boxw / 80, ch = boxh / 25;
            auto white = [&](int x0, int y0) {
                int n = 0;
                for (int y = y0; y < y0 + ch; y++)
                    for (int xx = x0; xx < x0 + cw; xx++) n += rgbat(img, xx, y) == 0xFFFFFF;
                return n > cw * ch / 2;
            };
            if (!white(offx, offy) || !white(offx + boxw - cw, offy) || !white(offx, offy + boxh - ch) ||
                !white(offx + boxw - cw, offy + boxh - ch))
                return why = "a corner block is missing", false;
            int outside = 0, unlit = 0;
            for (int y = 0; y < img.Height; y++)
                for (int xx = 0; xx < img.Width; xx++) {
                    bool in = xx >= offx && xx < offx + boxw && y >= offy && y < offy + boxh;
                    if (in) unlit += rgbat(img, xx, y) == 0;
                    else outside += rgbat(img, xx, y) != 0;
                }
            why = std::to_string(outside) + " pixels lit outside the box, " + std::to_string(unlit) + " black in it";
            return outside == 0 && unlit == 0;
        };
        std::string why;
        EXPECT_TRUE(xvfbuntil([&] {
            inside = screen();
            return filled(inside, why) || Ended;
        })) << why << "\n" << children();
        // one key typed to whatever has the keyboard, as a user types, once
        // the child has it and DOSBox takes the child's keys (a key more
        // would wait in the machine for the next PAUSE)
        ASSERT_TRUE(xvfbuntil([&] { return childtakeskeys(); })) << children();
        xdotool({"key", "q"});
        ASSERT_TRUE(xvfbuntil([&] { return !e2ereadfile(Dir + "/d/KEY.TXT").empty() || Ended; })) << Machine.Output;
        EXPECT_EQ(e2ereadfile(Dir + "/d/KEY.TXT"), "q");
        EXPECT_TRUE(xvfbuntil([&] { return children().find("0 children") != std::string::npos || Ended; }))
            << children();
    }
    ASSERT_TRUE(xvfbuntil([&] { return e2ereadfile(Dir + "/d/done.txt") != "" || Ended; }));
    // the machine's own screen again, drawn over what DOSBox left: its DOS
    // prompt, lit, and far from DOSBox's picture
    int changed = 0;
    EXPECT_TRUE(xvfbuntil([&] {
        E2eImage after = screen();
        if (!after.Ok || after.Width != inside.Width || after.Height != inside.Height) return bool(Ended);
        changed = 0;
        for (int y = 0; y < after.Height; y++)
            for (int xx = 0; xx < after.Width; xx++) changed += rgbat(after, xx, y) != rgbat(inside, xx, y);
        return (changed > 1000 && notblack(after) > 100) || Ended;
    })) << changed << " pixels changed";
    EXPECT_FALSE(Ended) << Machine.Output;
    xdotool({"key", "--window", Win, "e", "x", "i", "t", "Return"});
    Run.join();
    EXPECT_EQ(Machine.Status, 0) << Machine.Output;
    EXPECT_EQ(Machine.Output.find("ALSA"), std::string::npos) << Machine.Output;
}

// A DOS program that is the machine's very first command (before the window
// has shown anything at its size) still gets the whole box of a window larger
// than 640 x 480, not the unscaled one.
TEST_F(Window, DosBoxAsTheFirstCommandFillsALargerWindow)
{
    if (finddosbox("").empty()) GTEST_SKIP() << "DOSBox is not installed";
    ASSERT_EQ(mkdir((Dir + "/d").c_str(), 0755), 0);
    writekeyfile(Dir + "/d/KEYFILE.COM");
    std::vector<std::string> argv = {e2ebin("ventrix"), "--mute", "--machine", Dir + "/m", "--scale", "2",
                                     "--drive", "D=" + Dir + "/d", "-c", "D:", "-c", "KEYFILE", "-c", "EXIT"};
    Run = std::thread([this, argv] {
        Machine = e2erunprogram(argv, 4 * GIVE_UP_MS, {"DISPLAY=" + X.Display, "TZ=UTC", "HOME=" + Dir});
        Ended = true;
    });
    ASSERT_TRUE(xvfbuntil([&] { return !(Win = findwindow("^Ventrix")).empty() || Ended; }));
    auto children = [&] { return x({"/usr/bin/xwininfo", "-children", "-id", Win}).Output; };
    ASSERT_TRUE(xvfbuntil([&] { return children().find("1 child:") != std::string::npos || Ended; }))
        << children() << Machine.Output;
    std::string why;
    EXPECT_TRUE(xvfbuntil([&] {
        E2eImage img = screen();
        if (!img.Ok || img.Width <= 640) return why = "window " + std::to_string(img.Width), bool(Ended);
        int boxw, boxh, offx, offy;
        picturebox(img.Width, img.Height, TEXT_ROWS * 16, boxw, boxh, offx, offy);
        int cw = boxw / 80, ch = boxh / 25;
        auto white = [&](int x0, int y0) { return rgbat(img, x0 + cw / 2, y0 + ch / 2) == 0xFFFFFF; };
        why = std::to_string(img.Width) + "x" + std::to_string(img.Height) + ": a corner block is missing";
        return (white(offx, offy) && white(offx + boxw - cw, offy) && white(offx, offy + boxh - ch) &&
                white(offx + boxw - cw, offy + boxh - ch)) ||
               Ended;
    })) << why;
    EXPECT_FALSE(Ended) << Machine.Output;
    // one key, once the child has the keyboard and DOSBox takes its keys
    ASSERT_TRUE(xvfbuntil([&] { return childtakeskeys(); })) << children();
    xdotool({"key", "q"});
    Run.join();
    EXPECT_EQ(e2ereadfile(Dir + "/d/KEY.TXT"), "q");
    EXPECT_EQ(Machine.Status, 0) << Machine.Output;
}

// Started without a terminal, a machine that cannot start shows why in a
// message window as well as on standard error, before any window of its own.
TEST_F(Window, StartFailuresAreShownInAMessageWindow)
{
    struct Case {
        const char *Drive;
        int Status;
        const char *Message;
    };
    const Case cases[] = {
        {"D=/etc/passwd", 2, "/etc/passwd is a file, not a folder"},
        {"D=/nonexistent/dir", 1, "drive D: folder /nonexistent/dir does not exist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Drive);
        E2eRun r;
        std::string box;
        std::atomic<bool> ended{false};
        std::thread t([&] {
            r = e2erunprogram({e2ebin("ventrix"), "--mute", "--machine", Dir + "/m", "--drive", c.Drive},
                              2 * GIVE_UP_MS, {"DISPLAY=" + X.Display});
            ended = true;
        });
        bool found = xvfbuntil([&] { return !(box = treewindow("Ventrix cannot start")).empty() || ended; });
        EXPECT_FALSE(box.empty()) << "no message window: " << (t.join(), r.Output) << xvfbstate(X);
        EXPECT_TRUE(findwindow("^Ventrix$").empty()) << "the machine's window opened";
        if (found && !box.empty()) xvfbuntil([&] {
            xdotool({"key", "--window", box, "Return"});
            for (int i = 0; i < 25 && !ended; i++) usleep(20000);
            return bool(ended);
        });
        if (t.joinable()) t.join();
        EXPECT_EQ(r.Status, c.Status) << r.Output;
        EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
    }
}

} // namespace
