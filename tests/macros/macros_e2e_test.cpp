// Macros on the headless machine: a recording made through the shell's own
// main loop is checked line by line, played back on a second machine with
// the same files (through a restart of the shell in the middle), and
// stepped through in the editor.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "e2ewin.h"

// The virtual value the mouse reports for a scripted point: the script
// puts the pointer on the first pixel at or past the value, the driver
// gives that pixel back in virtual units.
static int virt(int v, int max)
{
    int p = 0;
    while (p * 1000 / max < v) p++;
    return p * 1000 / max;
}
static std::string rec(int x, int y, int button = 1)
{
    return std::to_string(virt(x, 639)) + "\r\n" + std::to_string(virt(y, 479)) + "\r\n" +
           std::to_string(button) + "\r\n";
}
static std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
// The centre of entry i of a centred popup of n entries.
static std::string entry(int n, int i) { return click(500, 500 - 20 * n + 40 * i); }

static const std::string Macros = click(250, 25);
static const std::string StopButton = click(625, 25);
static std::string recordas(const std::string &name) { return Macros + entry(4, 1) + "type " + name + "\nkey Enter\n"; }
// The file chooser lists "More...", "Cancel", then the macros.
static std::string playfirst() { return Macros + entry(4, 2) + entry(3, 3); }
static std::string editfirst() { return Macros + entry(4, 3) + entry(3, 3); }

// Four windows in Run mode on C:\DOS, which holds SUB (with a batch file
// that leaves a trace) and a text file.
static void fixture(WinMachine &m)
{
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    ASSERT_EQ(mkdir((m.C + "/DOS").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m.C + "/DOS/SUB").c_str(), 0755), 0);
    ASSERT_TRUE(e2ewritefile(m.C + "/DOS/NOTE.TXT", "a note\r\n"));
    ASSERT_TRUE(e2ewritefile(m.C + "/DOS/SUB/RUN.BAT", "@echo off\r\necho ran>>C:\\RAN.TXT\r\n"));
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    ini[40] = "1";   // four windows
    ini[43] = "1";   // Run
    ini[49] = ini[50] = "C:\\DOS";
    ASSERT_TRUE(m.setsettings(ini));
}

// Rows of slot 1's file window: "\", "..", SUB; in SUB: "\", "..", RUN.BAT.
static const std::string SubRow = click(600, 160);
static const std::string RunBatRow = click(600, 160);
static const std::string CopyMode = click(75, 975);
static const std::string RunMode = click(25, 975);
static const std::string Quit = click(550, 25);

// The parts of the screen a macro decides: the main menubar left of the
// clock, the mode bar, the windows' menubars, paths and trees, and the file
// names (file times and the free space differ between two machines).
static bool samescreen(const E2eImage &a, const E2eImage &b, std::string &where)
{
    if (!a.Ok || !b.Ok || a.Width != b.Width || a.Height != b.Height) {
        where = "no comparable snapshots: " + a.Error + " / " + b.Error;
        return false;
    }
    const struct {
        int X1, Y1, X2, Y2;   // pixels
    } parts[] = {{0, 0, 414, 24}, {0, 455, 639, 479}, {0, 25, 290, 454}, {322, 50, 372, 454}, {0, 25, 360, 34}};
    for (const auto &r : parts)
        for (int y = r.Y1; y <= r.Y2; y++)
            for (int x = r.X1; x <= r.X2; x++)
                if (e2epixel(a, x, y) != e2epixel(b, x, y)) {
                    where = std::to_string(x) + "," + std::to_string(y);
                    return false;
                }
    return true;
}

TEST(MacrosE2e, RecordedOnOneMachinePlaysTheSameOnAnother)
{
    // Recorded: a mode change, a directory change, the Quit menu's Cancel,
    // then RUN.BAT through the run dialog with a pause (the shell ends and
    // the chain starts it again, still recording), a mode change after it,
    // and Stop.
    WinMachine a;
    fixture(a);
    std::string script = click(500, 500) + recordas("DEMO");
    script += CopyMode + RunMode + SubRow + Quit + entry(7, 7);
    script += RunBatRow + entry(13, 11) + entry(13, 12) + "key Enter\n";
    script += CopyMode + StopButton;
    E2eRun run = a.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;

    std::string head = rec(75, 975) + rec(25, 975) + rec(600, 160) + rec(550, 25) + "7\r\n";
    std::string ran = rec(600, 160) + "11\r\n12\r\n";
    std::string tail = rec(75, 975);
    std::string mac = e2ereadfile(findhost(a.Home, "DEMO.MAC"));
    EXPECT_EQ(mac, head + ran + tail + rec(625, 25));
    EXPECT_EQ(e2ereadfile(findhost(a.C, "RAN.TXT")), "ran\r\n") << run.Output;
    std::vector<std::string> ini = a.settings();
    ASSERT_EQ(ini.size(), 66u);
    EXPECT_EQ(ini[43], "2");
    EXPECT_EQ(ini[49], "C:\\DOS\\SUB");
    EXPECT_EQ(ini[44], "f") << "recording ended";
    run = a.run(click(500, 500) + "snap " + a.snap("recorded") + "\n");
    ASSERT_EQ(run.Status, 0) << run.Output;

    // Played on a fresh machine with the same files, the run left out (the
    // next test plays one): the macro quits to DOS before its Stop, the
    // machine started the chain by a command line and turns off after it,
    // and the next boot goes on playing at the line after the Quit menu's
    // choice.
    WinMachine b;
    fixture(b);
    std::string played = head + tail + rec(550, 25) + "2\r\n" + rec(625, 25);
    ASSERT_TRUE(e2ewritefile(b.Home + "/DEMO.MAC", played));
    std::vector<std::string> args = b.Args;
    for (const char *line : {"cd \\ventrix", "chaining", "EXIT"}) {
        args.push_back("-c");
        args.push_back(line);
    }
    run = e2eventrix(args, click(500, 500) + playfirst() + "wait-exit\n", 120000);
    ASSERT_EQ(run.Status, 0) << run.Output;
    ini = b.settings();
    ASSERT_EQ(ini.size(), 66u);
    EXPECT_EQ(ini[43], "2");
    EXPECT_EQ(ini[49], "C:\\DOS\\SUB");
    EXPECT_EQ(ini[45], "t") << "still playing when the shell ended";
    EXPECT_EQ(ini[47], std::to_string(std::count(played.begin(), played.end(), '\n') - 3));

    run = b.run(click(500, 500));
    ASSERT_EQ(run.Status, 0) << run.Output;
    ini = b.settings();
    EXPECT_EQ(ini[45], "f") << "the Stop record ended it";
    EXPECT_EQ(ini[47], std::to_string(std::count(played.begin(), played.end(), '\n')));
    EXPECT_EQ(e2ereadfile(findhost(b.Home, "DEMO.MAC")), played) << "playing leaves the file alone";
    // The screen each machine comes back to (the boot after the end, so the
    // snapshot waits for nothing a macro does).
    run = b.run(click(500, 500) + "snap " + b.snap("played") + "\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string where;
    EXPECT_TRUE(samescreen(e2ereadpng(a.snap("recorded")), e2ereadpng(b.snap("played")), where)) << where;
}

// A played macro keeps the shell busy to the machine: a played click has
// no button to wait for, so the press animations do not look at the mouse,
// and the script's key for the pause reaches COMMAND.COM's PAUSE, not the
// shell.  The macro runs RUN.BAT through the run dialog with a pause, the
// chain starts the shell again, and playback goes on to the Stop record.
TEST(MacrosE2e, PlaybackRunsACommandThroughTheChainAndItsPause)
{
    WinMachine m;
    fixture(m);
    std::string mac = rec(75, 975) + rec(25, 975) + rec(600, 160) + rec(550, 25) + "7\r\n" +
                      rec(600, 160) + "11\r\n12\r\n" + rec(75, 975) + rec(625, 25);
    ASSERT_TRUE(e2ewritefile(m.Home + "/DEMO.MAC", mac));
    E2eRun run = m.run(click(500, 500) + playfirst() + "key Enter\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.C, "RAN.TXT")), "ran\r\n") << run.Output;
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    EXPECT_EQ(ini[43], "2") << "the mode change after the run was played";
    EXPECT_EQ(ini[49], "C:\\DOS\\SUB");
    EXPECT_EQ(ini[45], "f") << "the Stop record ended playback";
    EXPECT_EQ(ini[47], std::to_string(std::count(mac.begin(), mac.end(), '\n')));
}

// The editor's popup for a click at x: right of the click up to x 500,
// else left of it; entry i of its eight lines.
static std::string editor(int x, int i) { return click(x <= 500 ? 620 : 120, 320 + 40 * i + 20); }
enum { CHANGE = 5, FORWARD = 6, BACK = 7, QUITEDIT = 8 };

// Forward acts on the click shown, back returns to the click shown before,
// a change replaces just that click's three lines and acts on the new
// one, and the file's end (its last record, or a record cut off) or a
// line that is no number ends editing.
TEST(MacrosE2e, TheEditorStepsAndChangesAClick)
{
    const std::string t1 = rec(100, 400), t2 = rec(100, 420), t3 = rec(100, 440), stop = rec(625, 25);
    struct Case {
        const char *Name;
        std::string File, Steps, After;
    } cases[] = {
        {"forward, back, change", t1 + t2 + t3 + stop,
         editor(100, FORWARD) + editor(100, BACK) + editor(100, FORWARD) + editor(100, FORWARD) +
             editor(100, CHANGE) + click(100, 380),
         t1 + t2 + rec(100, 380) + stop},
        {"cut inside a record", t1 + "125\r\n97", editor(100, FORWARD), t1 + "125\r\n97"},
        // told in one line, which waits for a click: the state is saved first
        {"a word", t1 + "x\r\n", editor(100, FORWARD), t1 + "x\r\n"},
    };
    for (const Case &c : cases) {
        WinMachine m;
        fixture(m);
        ASSERT_TRUE(e2ewritefile(m.Home + "/EDIT.MAC", c.File));
        E2eRun r = m.run(click(500, 500) + editfirst() + c.Steps);
        ASSERT_EQ(r.Status, 0) << c.Name << ": " << r.Output;
        EXPECT_EQ(e2ereadfile(findhost(m.Home, "EDIT.MAC")), c.After) << c.Name;
        std::vector<std::string> ini = m.settings();
        ASSERT_EQ(ini.size(), 66u);
        EXPECT_EQ(ini[48], "f") << c.Name << ": editing ended with the file";
    }
}

// Clicks the editor hands on that press a button (the mode buttons here)
// keep the shell busy to the machine until they are done, so the script's
// next click reaches the editor's popup; "* Quit" ends editing, acts on
// the click it showed and leaves the file alone.
TEST(MacrosE2e, TheEditorActsOnButtonClicksAndQuits)
{
    WinMachine m;
    fixture(m);
    std::string file = rec(25, 975) + rec(75, 975) + rec(25, 975) + rec(625, 25);
    ASSERT_TRUE(e2ewritefile(m.Home + "/EDIT.MAC", file));
    E2eRun r = m.run(click(500, 500) + editfirst() + editor(25, FORWARD) + editor(75, QUITEDIT));
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.Home, "EDIT.MAC")), file);
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    EXPECT_EQ(ini[48], "f") << "editing ended";
    EXPECT_EQ(ini[43], "2") << "both shown clicks acted on: Run, then Copy";
}
