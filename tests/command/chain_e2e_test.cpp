// The command chain on the headless machine: -c lines start a program of
// ours, which types "chaining" into the BIOS keyboard buffer; the prompt
// reads it as typed, chaining.bat and temp.bat hand over to each other
// three times, and the last run types "exit", which turns the machine off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "e2e.h"
#include "fonts.h"

namespace fs = std::filesystem;

static std::string lowerfile(const std::string &dir, const std::string &name)
{
    std::string text = e2ereadfile(dir + "/" + name);
    if (!text.empty()) return text;
    std::string low = name;
    for (char &c : low) c = char(std::tolower(uint8_t(c)));
    return e2ereadfile(dir + "/" + low);
}

TEST(ChainE2e, TwoBatchFilesLoopThreeTimesAndStop)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string c = dir + "/c";
    fs::create_directories(c + "/WORK");
    fs::copy_file(PROBE_BIN, c + "/PROBE.EXE");
    ASSERT_TRUE(e2ewritefile(c + "/CHAINING.BAT",
                             "@echo off\r\ncls\r\nC:\r\ncd \\\r\nprobe \xDB %1 /CHAIN:3\r\nC:\r\ncd \\\r\ntemp\r\n"));
    E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "cd \\",
                             "-c", "probe start /KEY:chaining"},
                            "", 60000);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(lowerfile(c, "RUNS.TXT"),
              "start\r\n\xDB\r\nrun1 in C:\\WORK\r\n\xDB *\r\nrun2 in C:\\WORK\r\n\xDB *\r\nrun3 in C:\\WORK\r\n");
    EXPECT_EQ(lowerfile(c, "TEMP.BAT"), "@echo off\r\ncls\r\nC:\r\ncd \\WORK\r\nC:\\probe run3 /CWD\r\nC:\r\ncd \\\r\n");
    EXPECT_EQ(lowerfile(c, "CHAINING.BAT"),
              "@echo off\r\ncls\r\nC:\r\ncd \\\r\nprobe \xDB %1 /CHAIN:3\r\nC:\r\ncd \\\r\ntemp\r\n");
    e2eremovedir(dir);
}

// The prompt's line editing and history, typed by a script; each command
// leaves a file, so what was really run can be read back.
TEST(PromptE2e, EditingKeysAndHistory)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string c = dir + "/c";
    fs::create_directories(c);
    std::string script =
        "type echo abd\nkey Backspace\ntype c> e1.txt\nkey Enter\n"                 // Backspace
        "type xcho two> e2.txt\nkey Home\nkey Del\ntype e\nkey Enter\n"             // Home, Del, insert
        "key Up\nkey Home\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\n"  // history, Right
        "key Ins\ntype TWO\nkey Ins\nkey End\nkey Left\nkey Left\nkey Left\nkey Left\n"
        "type 3\nkey Enter\n"                                    // overwrite, End, Left
        "type junk\nkey Esc\ntype echo esc> e4.txt\nkey Enter\n"                     // Esc
        "type del e2.txt\nkey Enter\n"
        "key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Down\nkey Enter\n"                // Up and Down
        "type exit\nkey Enter\nwait-exit\n";
    E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "cd \\"}, script, 60000);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(lowerfile(c, "E1.TXT"), "abc\r\n");
    EXPECT_EQ(lowerfile(c, "E2.TXT"), "two\r\n");
    EXPECT_EQ(lowerfile(c, "E23.TXT"), "TWO\r\n");
    EXPECT_EQ(lowerfile(c, "E4.TXT"), "esc\r\n");
    e2eremovedir(dir);
}

// Ctrl+C at a PAUSE stops the batch file after its question.
TEST(PromptE2e, CtrlCStopsABatchFile)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string c = dir + "/c";
    fs::create_directories(c);
    ASSERT_TRUE(e2ewritefile(c + "/T.BAT", "@echo off\r\necho one> one.txt\r\npause\r\necho two> two.txt\r\n"));
    std::string script = "type t\nkey Enter\nkey Ctrl-C\ntype y\ntype exit\nkey Enter\nwait-exit\n";
    E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "cd \\"}, script, 60000);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(lowerfile(c, "ONE.TXT"), "one\r\n");
    EXPECT_FALSE(fs::exists(c + "/two.txt") || fs::exists(c + "/TWO.TXT"));
    e2eremovedir(dir);
}

// REBOOT 1 makes the machine boot again: the -c lines run a second time and
// find the file the first boot left.
TEST(RebootE2e, WarmRebootBootsTheMachineAgain)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string c = dir + "/c";
    fs::create_directories(c);
    E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "cd \\",
                             "-c", "echo boot>> boots.txt", "-c", "if exist second.txt exit",
                             "-c", "echo x> second.txt", "-c", "reboot 1", "-c", "echo never>> boots.txt"},
                            "", 60000);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(lowerfile(c, "BOOTS.TXT"), "boot\r\nboot\r\n");
    e2eremovedir(dir);
}

// Output redirected to PRN reaches the printer's spool file in the machine
// folder, as the configuration maps it by default.
TEST(DeviceE2e, RedirectionToThePrinter)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string c = dir + "/c";
    fs::create_directories(c);
    E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "cd \\",
                             "-c", "echo printed> prn", "-c", "echo more>> lpt1", "-c", "exit"},
                            "", 60000);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(dir + "/m/lpt1.prn"), "printed\r\nmore\r\n");
    e2eremovedir(dir);
}

// The text of one row of a text-mode snapshot (640 x 400, 8 x 16 cells),
// read back through the font: each cell becomes the byte whose glyph it
// shows, with the cell's background colour taken from its top-left pixel
// when the glyph leaves it blank.
static std::string screenrow(const E2eImage &img, int row)
{
    std::string text;
    for (int col = 0; col < 80; col++) {
        int x0 = col * 8, y0 = row * 16;
        int background = e2epixel(img, x0, y0);
        char best = '?';
        for (int c = 32; c < 127; c++) {
            bool same = true;
            int fg = -1;
            for (int y = 0; y < 16 && same; y++) {
                for (int x = 0; x < 8 && same; x++) {
                    int p = e2epixel(img, x0 + x, y0 + y);
                    bool on = font8x16[c][y] & (0x80 >> x);
                    if (!on) same = p == background || (y >= 14 && c == ' ');   // the cursor's lines
                    else if (fg < 0) fg = p;
                    else same = p == fg;
                }
            }
            if (same) {
                best = char(c);
                break;
            }
        }
        text += best;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// What COMMAND.COM writes reaches the text screen through the console.
TEST(ScreenE2e, PromptAndOutputOnTheTextScreen)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string c = dir + "/c";
    fs::create_directories(c);
    std::string snap = dir + "/screen.png";
    E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "cd \\",
                             "-c", "echo hello"},
                            "type dir /b /on\nkey Enter\nsnap " + snap + "\ntype exit\nkey Enter\nwait-exit\n", 60000);
    EXPECT_EQ(run.Status, 0) << run.Output;
    E2eImage img = e2ereadpng(snap);
    ASSERT_TRUE(img.Ok) << img.Error;
    ASSERT_EQ(img.Width, 640);
    ASSERT_EQ(img.Height, 400);
    EXPECT_EQ(screenrow(img, 0), "C:\\>cd \\");
    EXPECT_EQ(screenrow(img, 2), "C:\\>echo hello");
    EXPECT_EQ(screenrow(img, 3), "hello");
    EXPECT_EQ(screenrow(img, 5), "C:\\>dir /b /on");
    EXPECT_EQ(screenrow(img, 6), "AUTOEXEC.BAT");
    EXPECT_EQ(screenrow(img, 7), "VENTRIX");
    EXPECT_EQ(screenrow(img, 9), "C:\\>");
    e2eremovedir(dir);
}

// EXIT at the top-level prompt turns the machine off cleanly whatever the
// last ERRORLEVEL was (XCOPY without parameters leaves 4): the interpreter's
// exit code is not the machine's.
TEST(ExitE2e, TopLevelExitAfterAnErrorlevelTurnsTheMachineOff)
{
    struct Case {
        const char *Name;
        std::vector<std::string> Lines;   // -c lines after "cd \"
        std::string Script;
    };
    const Case cases[] = {
        {"typed at the prompt", {"xcopy", "echo ok"}, "type exit\nkey Enter\nwait-exit\n"},
        {"given as a -c line", {"xcopy", "exit"}, ""},
        {"after a failing program of a batch file", {"t"}, "type exit\nkey Enter\nwait-exit\n"},
    };
    for (const Case &k : cases) {
        std::string dir = e2emakedir();
        ASSERT_FALSE(dir.empty());
        std::string c = dir + "/c";
        fs::create_directories(c);
        ASSERT_TRUE(e2ewritefile(c + "/T.BAT", "@echo off\r\nxcopy\r\n"));
        std::vector<std::string> args = {"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "cd \\"};
        for (const std::string &l : k.Lines) {
            args.push_back("-c");
            args.push_back(l);
        }
        E2eRun run = e2eventrix(args, k.Script, 60000);
        EXPECT_EQ(run.Status, 0) << k.Name << "\n" << run.Output;
        EXPECT_EQ(run.Output.find("exit code"), std::string::npos) << k.Name << "\n" << run.Output;
        e2eremovedir(dir);
    }
}

// The shell's temp.bat may say EXIT (typed at its command line): the batch
// file run by the top-level interpreter goes on to its later lines, and only
// EXIT at the prompt turns the machine off.
TEST(ExitE2e, ExitInABatchFileOfTheTopLevelInterpreterGoesOn)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string c = dir + "/c";
    fs::create_directories(c);
    ASSERT_TRUE(e2ewritefile(c + "/TEMP.BAT", "@echo off\r\necho one> one.txt\r\nexit\r\npause\r\necho two> two.txt\r\n"));
    E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "cd \\", "-c", "temp"},
                            "key Enter\ntype exit\nkey Enter\nwait-exit\n", 60000);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(lowerfile(c, "ONE.TXT"), "one\r\n");
    EXPECT_EQ(lowerfile(c, "TWO.TXT"), "two\r\n");
    e2eremovedir(dir);
}

// The questions DOS answers with a line (DEL *.*, DELTREE, FORMAT) take the
// Enter after the letter: it is not left for the prompt, which would show an
// empty command line and a second prompt.  A wrong answer asks again.
TEST(AnswerE2e, YesNoQuestionsTakeTheirEnter)
{
    struct Case {
        const char *Name;
        std::string Line;      // run at the prompt after "cd \"
        std::string Answer;    // script lines
        const char *Gone;      // a path below the folder that must be gone, or null
        const char *Kept;      // one that must stay, or null
    };
    const Case cases[] = {
        {"DEL *.* answered no after a wrong answer", "del d\\*.*", "type x\nkey Enter\ntype n\nkey Enter\n",
         nullptr, "c/D/X.TXT"},
        {"DEL *.* answered yes", "del d\\*.*", "type y\nkey Enter\n", "c/D/X.TXT", nullptr},
        {"DELTREE answered yes", "deltree d", "type y\nkey Enter\n", "c/D", nullptr},
        {"DELTREE answered no", "deltree d", "type n\nkey Enter\n", nullptr, "c/D/X.TXT"},
        {"FORMAT's Format another answered no", "format a: /q /v:x", "key Enter\ntype n\nkey Enter\n",
         "a/F.TXT", nullptr},
    };
    for (const Case &k : cases) {
        std::string dir = e2emakedir();
        ASSERT_FALSE(dir.empty());
        fs::create_directories(dir + "/c/D");
        fs::create_directories(dir + "/a");
        ASSERT_TRUE(e2ewritefile(dir + "/c/D/X.TXT", "x"));
        ASSERT_TRUE(e2ewritefile(dir + "/a/F.TXT", "f"));
        std::string snap = dir + "/screen.png";
        E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + dir + "/c", "--drive",
                                 "A=" + dir + "/a,floppy", "-c", "cd \\", "-c", k.Line},
                                k.Answer + "snap " + snap + "\ntype exit\nkey Enter\nwait-exit\n", 60000);
        EXPECT_EQ(run.Status, 0) << k.Name << "\n" << run.Output;
        E2eImage img = e2ereadpng(snap);
        ASSERT_TRUE(img.Ok) << k.Name << ": " << img.Error;
        int prompts = 0, last = -1;
        for (int row = 0; row < 25; row++) {
            std::string text = screenrow(img, row);
            if (text == "C:\\>") prompts++;
            if (!text.empty()) last = row;
        }
        EXPECT_EQ(prompts, 1) << k.Name;
        EXPECT_EQ(screenrow(img, last), "C:\\>") << k.Name;
        if (k.Gone) {
            EXPECT_FALSE(fs::exists(dir + "/" + k.Gone)) << k.Name;
        }
        if (k.Kept) {
            EXPECT_TRUE(fs::exists(dir + "/" + k.Kept)) << k.Name;
        }
        e2eremovedir(dir);
    }
}
