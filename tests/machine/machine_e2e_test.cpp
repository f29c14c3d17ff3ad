// End to end: the headless machine runs the demo and the probe under
// scripts; snapshots, exit statuses and the one-line reasons are checked.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "e2e.h"
#include "fonts.h"
#include "graphics.h"
#include "machine.h"
#include "pc.h"

namespace {

// Runs the machine headless as a child program and judges it from outside: by exit status, output
// text, files left behind and the PNG snapshots its script asked for. SetUp gives the test a
// folder, run() keeps the machine's own folder inside it, and TearDown removes the lot, so two
// runs in one test meet the same machine again. Snapshot pixels are colour numbers and are
// compared with the font table or with what expectline draws in this process. The failing runs are
// rows of a table that one loop plays.
class Headless : public testing::Test {
  protected:
    std::string Dir;
    void SetUp() override
    {
        Dir = e2emakedir();
        // A fatal failure in SetUp keeps the test body from running. With an empty Dir the paths
        // built below, such as Dir + "/m", would start at the root of the file system.
        ASSERT_FALSE(Dir.empty());
    }
    void TearDown() override { e2eremovedir(Dir); }

    E2eRun run(const std::vector<std::string> &program, const std::string &script,
               std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--headless", "--machine", Dir + "/m"};
        // The extra options go in before --exec, because the parser hands everything after the
        // program's name to the program. Added later, "--scale 0" would reach the demo as its own
        // arguments.
        args.insert(args.end(), extra.begin(), extra.end());
        if (!program.empty()) {
            args.push_back("--exec");
            args.insert(args.end(), program.begin(), program.end());
        }
        // The fixed time zone keeps the host's local time out of the child, so the dates and hours
        // in the snapshots can be written down as constants.
        return e2eventrix(args, script, 60000, {"TZ=UTC"});
    }
};

// The status lines of the demo, drawn here with the same library into this
// test's private screen, must match the snapshot pixel for pixel.
void expectline(const E2eImage &img, int y, const std::string &text, int chars = -1)
{
    pcattach();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    cleardevice();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    outtextxy(8, y, text.c_str());
    // Size 1 of the default font is 8 pixels to a character, so 24 characters cover x 8 to 199.
    // The comparison stops there, and whatever the demo shows further right is not looked at.
    int width = 8 * (chars < 0 ? int(text.size()) : chars);
    int wrong = 0;
    // Background pixels count as well as lit ones, so a wrong colour behind the text or leftovers
    // of an older line fail too. Both sides are colour numbers, not RGB, which is why the snapshot
    // has to be an indexed PNG.
    for (int py = y; py < y + 8; py++)
        for (int px = 8; px < 8 + width; px++)
            if (e2epixel(img, px, py) != pcshared()->Vram[py * SCREEN_W + px]) wrong++;
    closegraph();
    EXPECT_EQ(wrong, 0) << "status line '" << text << "'";
}

TEST_F(Headless, DemoEchoesClicksKeysAndTheClock)
{
    std::string a = Dir + "/a.png", b = Dir + "/b.png";
    E2eRun r = run({e2ebin("demo")},
                   "# the demo under clicks, keys and the clock\n"
                   "click 500 500\n"
                   "click 250 750 right\n"
                   "key F5\n"
                   "type ab\n"
                   "key Alt-D\n"
                   "clock 2030-01-02 03:04:05\n"
                   "snap " + a + "\n"
                   "click 900 100 middle\n"
                   "clock +86400\n"
                   "snap " + b + "\n"
                   "key Esc\n"
                   "wait-exit\n");
    ASSERT_EQ(r.Status, 0) << r.Output;
    E2eImage img = e2ereadpng(a);
    ASSERT_TRUE(img.Ok) << img.Error;
    EXPECT_EQ(img.Width, 640);
    EXPECT_EQ(img.Height, 480);
    ASSERT_TRUE(img.Indexed);
    // Sixteen colours of three bytes. This is an ASSERT because the loop below indexes the palette
    // up to byte 47.
    ASSERT_EQ(img.Palette.size(), 48u);
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(img.Palette[size_t(i * 3 + c)], VgaPalette[i][c]);
    // the colour bars in palette order
    for (int c = 0; c < 16; c++) EXPECT_EQ(e2epixel(img, c * 40 + 20, 15), c);
    // marks where the clicks were: 500,500 is pixel 320,240; 250,750 is 160,360;
    // the pointer (last at 160,360) is not in the snapshot
    EXPECT_EQ(e2epixel(img, 320, 240), YELLOW);
    EXPECT_EQ(e2epixel(img, 316, 240), YELLOW);
    EXPECT_EQ(e2epixel(img, 160, 360), LIGHTRED);
    EXPECT_EQ(e2epixel(img, 163, 365), CYAN);   // the copied bars, no arrow over them
    // The line shows the latest click before the first snapshot, the right one, as button bit 2.
    // The middle click that follows gives bit 4.
    expectline(img, 408, "Click: x 160 y 360 buttons 2");
    // BIOS key words, scan code in the high byte and character in the low one: F5 is 3F00 with no
    // character, "type ab" makes the two keys 1E61 and 3062, and Alt-D is 2000.
    expectline(img, 424, "Keys: 3F00 1E61 3062 2000");
    // The seconds are left off because the clock runs on after it is set. From 03:04:05 there are
    // 55 seconds until the minute shown here would change.
    expectline(img, 440, "Clock: 2030-01-02 03:04:", 24);

    E2eImage img2 = e2ereadpng(b);
    ASSERT_TRUE(img2.Ok) << img2.Error;
    // Click positions are thousandths of the screen: 900 * 640 / 1000 is 576 and 100 * 480 / 1000
    // is 48.
    EXPECT_EQ(e2epixel(img2, 576, 48), LIGHTGREEN);
    expectline(img2, 408, "Click: x 576 y 48 buttons 4");
    // "clock +86400" moves the clock by 24 hours from where it stands, so the date goes on by one
    // day and the hour and minute stay.
    expectline(img2, 440, "Clock: 2030-01-03 03:04:", 24);
}

TEST_F(Headless, ClockOffsetIsKeptAcrossBoots)
{
    E2eRun r = run({e2ebin("demo")}, "clock 2031-05-06 07:08:09\n");
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(e2ereadfile(Dir + "/m/clock.txt"), "");
    std::string a = Dir + "/a.png";
    // The second boot uses the same machine folder and its script sets no clock, so the date it
    // shows can come only from what the first boot kept.
    r = run({e2ebin("demo")}, "snap " + a + "\n");
    ASSERT_EQ(r.Status, 0) << r.Output;
    E2eImage img = e2ereadpng(a);
    ASSERT_TRUE(img.Ok) << img.Error;
    // Compared up to the hour, since starting a second machine takes time: from 07:08:09 there are
    // more than 51 minutes before the hour changes.
    expectline(img, 440, "Clock: 2031-05-06 07:", 21);
}

TEST_F(Headless, ScriptThatRunsOutTurnsTheMachineOff)
{
    // There is no Esc and no wait-exit here, so the demo is still running when the last step is
    // done. That counts as a normal end, with status 0 and nothing printed.
    E2eRun r = run({e2ebin("demo")}, "click 500 500\nkey a\n");
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_EQ(r.Output, "");
}

// The text screen: console output, bytes written to the console pipe, a
// line read with echo; snapshots of text mode are 640 x 400.
TEST_F(Headless, TextModeConsoleAndSnapshot)
{
    std::string a = Dir + "/t.png";
    E2eRun r = run({e2ebin("machineprobe"), "text"},
                   "type dir\nkey Enter\nsnap " + a + "\nkey a\nwait-exit\n");
    ASSERT_EQ(r.Status, 0) << r.Output;
    E2eImage img = e2ereadpng(a);
    ASSERT_TRUE(img.Ok) << img.Error;
    EXPECT_EQ(img.Width, 640);
    EXPECT_EQ(img.Height, 400);
    struct Cell {
        int Col, Row;
        uint8_t Ch, Fg, Bg;
    };
    // Columns 4 and 5 of the top row sit on either side of a colour change, yellow on blue and
    // then grey on black, so an attribute that ran one cell too far would show.
    const Cell cells[] = {
        {0, 0, 'H', 14, 1}, {4, 0, 'o', 14, 1}, {5, 0, ' ', 7, 0},
        {0, 1, 'p', 7, 0},  {3, 1, 'e', 7, 0},                      // from the pipe
        {0, 2, 'd', 7, 0},  {2, 2, 'r', 7, 0},                      // the echo
        {0, 3, 'g', 7, 0},  {3, 3, ':', 7, 0}, {6, 3, 'r', 7, 0},
    };
    for (const Cell &c : cells) {
        int wrong = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 8; x++) {
                // Bit 7 of a font row is the leftmost pixel. The cell at column 6, row 3 covers x
                // 48 to 55 and y 48 to 63 of the snapshot.
                int want = (font8x16[c.Ch][y] & (0x80 >> x)) ? c.Fg : c.Bg;
                if (e2epixel(img, c.Col * 8 + x, c.Row * 16 + y) != want) wrong++;
            }
        EXPECT_EQ(wrong, 0) << "cell " << c.Col << "," << c.Row << " '" << c.Ch << "'";
    }
}

TEST_F(Headless, RebootStartsTheProgramAgain)
{
    std::string marker = Dir + "/booted";
    E2eRun r = run({e2ebin("machineprobe"), "reboot", marker}, "wait-exit\n");
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_EQ(e2ereadfile(marker), "");
    // The marker has to exist as well as be empty; the text compared above does not by itself tell
    // an empty file from none.
    EXPECT_EQ(access(marker.c_str(), F_OK), 0);
}

TEST_F(Headless, PowerOffByAProgram)
{
    E2eRun r = run({e2ebin("machineprobe"), "poweroff"}, "key a\nwait-exit\n");
    EXPECT_EQ(r.Status, 0) << r.Output;
}

struct Failure {
    const char *Name;
    std::vector<std::string> Program;   // after --exec; "demo" and "probe" are ours
    std::string Script;                 // empty: no --script
    std::vector<std::string> Extra;
    // 2 stands for an option or script line that is refused, 1 for a machine that could not start
    // or go on. A drive on a plain file gives 2, but one on a missing folder gives 1.
    int Status;
    // Looked for as a part of the output, so the program may print more around it.
    const char *Message;
};

// Works on its own copy, so the table keeps the short names. Only the first word is replaced; the
// arguments after it, and a path such as /nonexistent/prog, pass through as they are.
std::vector<std::string> resolve(std::vector<std::string> p)
{
    if (!p.empty() && p[0] == "demo") p[0] = e2ebin("demo");
    if (!p.empty() && p[0] == "probe") p[0] = e2ebin("machineprobe");
    return p;
}

TEST_F(Headless, FailuresSayWhyInOneLine)
{
    // Script lines are counted from 1. In "turned off early" Esc ends the demo while "key a" is
    // still to come: steps left over are a failure, whereas a script that simply runs out is not.
    const Failure cases[] = {
        {"bad line", {"demo"}, "key Enter\nclick 500\n", {}, 2, "line 2: needs two numbers X Y"},
        {"unknown key", {"demo"}, "key Foo\n", {}, 2, "line 1: unknown key name 'Foo'"},
        {"unknown option", {"demo"}, "", {"--frobnicate"}, 2, "unknown option --frobnicate"},
        {"bad scale", {"demo"}, "", {"--scale", "0"}, 2, "--scale needs a whole number"},
        {"drive that is a file", {"demo"}, "", {"--drive", "D=/etc/passwd"}, 2,
         "--drive D=/etc/passwd: /etc/passwd is a file, not a folder"},
        {"drive that is missing", {"demo"}, "", {"--drive", "D=/nonexistent/dir"}, 1,
         "drive D: folder /nonexistent/dir does not exist"},
        {"turned off early", {"demo"}, "key Esc\nkey a\n", {}, 1,
         "the machine turned off before script line 2"},
        {"nobody waits", {"probe", "busy"}, "key a\n", {"--idle-timeout", "1"}, 1,
         "script line 1: no program has waited for input for 1 s"},
        {"headless without script", {"demo"}, "", {}, 1,
         "a program waits for input, and headless without a script nothing can give it"},
        {"snapshot unwritable", {"demo"}, "snap /nonexistent/dir/x.png\n", {}, 1,
         "script line 1: cannot write snapshot /nonexistent/dir/x.png"},
        {"program fails", {"probe", "exit", "3"}, "", {}, 1, "ended with exit code 3"},
        {"program missing", {"/nonexistent/prog"}, "", {}, 1, "cannot start /nonexistent/prog"},
    };
    for (const Failure &f : cases) {
        E2eRun r = run(resolve(f.Program), f.Script, f.Extra);
        // A program's own exit code is not passed on: the probe ends with 3, the machine with 1,
        // and the 3 appears in the message.
        EXPECT_EQ(r.Status, f.Status) << f.Name << ": " << r.Output;
        EXPECT_NE(r.Output.find(f.Message), std::string::npos) << f.Name << ": " << r.Output;
        if (f.Status == 1) {   // a machine that could not go on says why in one line
            EXPECT_EQ(std::count(r.Output.begin(), r.Output.end(), '\n'), 1) << f.Name << ": " << r.Output;
        }
    }
}

// The wheel step turns the wheel at a point by notches; a program that asked
// the driver for the wheel reads them in BH of the position call.
TEST_F(Headless, WheelStepReachesTheDriver)
{
    std::string file = Dir + "/wheel.txt";
    E2eRun r = run({e2ebin("machineprobe"), "wheel", file}, "wheel 500 500 3\nwheel 10 10 -1\nkey Esc\n");
    ASSERT_EQ(r.Status, 0) << r.Output;
    // The notches add up with their signs until the program reads them: 3 and then -1 leave 2.
    EXPECT_EQ(e2ereadfile(file), "2");
}

TEST_F(Headless, MissingScriptFile)
{
    // Started without run(), which takes the script as text. Here --script must name a file that
    // was never made.
    E2eRun r = e2erunprogram({e2ebin("ventrix"), "--headless", "--machine", Dir + "/m", "--script",
                              Dir + "/none.txt", "--exec", e2ebin("demo")});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Output.find("cannot read script"), std::string::npos) << r.Output;
}

} // namespace
