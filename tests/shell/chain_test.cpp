// The command chain: chaining.bat and temp.bat byte for byte, the keys
// typed into the BIOS buffer, the Quit menu's choices and the files each
// leaves, and the runtime log's lines.
#include <gtest/gtest.h>

#include "base/chain.h"
#include "base/fatal.h"
#include "base/runlog.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "pc.h"
#include "shell/quit.h"
#include "shell/shell.h"
#include "shelltest.h"
#include "../dos/killpoints.h"

// Runs the calls that write the batch files, settings and log, then compares what they leave in a
// throwaway home directory. Each fixture test starts from default settings, an empty key buffer
// and the log switched off; those that check the log turn it on. Calls that hand over to the chain
// run in a child process, and the test then reads the files and the BIOS key buffer they left
// behind. The crash tests repeat one action, kill it at successive file events and judge the files
// after each kill. The line format and the midnight arithmetic are plain tables and need no home.
class ChainTest : public ::testing::Test {
  protected:
    HomeFixture H;
    static void SetUpTestSuite() { useshareblock(); }
    void SetUp() override
    {
        H = makehome({"DOS/"});
        firstrundefaults();
        // Keys left by an earlier test would be read as typed by the next one, so the buffer is
        // drained until the peek gives 0.
        RunLogOn = false;
        while (biospeekkey() != 0) biosreadkey();
    }
    void TearDown() override { removehome(H); }
    std::string home(const std::string &name) { return readhost(findhost(H.Home, name)); }
    // Counts only lines closed by CR LF: "a\r\nb" gives the one line "a", so a log line without
    // its ending shows up as a missing line.
    std::vector<std::string> loglines()
    {
        std::string text = home("runlog.dat");
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
            lines.push_back(text.substr(start, i - start));
        return lines;
    }
};

static bool endswith(const std::string &s, const std::string &tail)
{
    // The size test must come first: the subtraction is unsigned, and with a tail longer than s it
    // would wrap to a huge position at which compare throws.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(ChainTest, WriteChainingWritesTheEightLinesAndTypesChaining)
{
    // The child keeps the change to ExitProc, and whatever the call does to its process, out of
    // the test; the files and the typed keys remain to be checked here.
    int status = runchild([] {
        ExitProc = nullptr;
        writechaining();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(home("chaining.bat"), "@echo off\r\ncls\r\nC:\r\ncd C:\\VENTRIX\r\n"
                                    "vtx \xDB %1\r\nC:\r\ncd C:\\VENTRIX\r\ntemp\r\n");
    std::string typed;
    while (biospeekkey() != 0) {
        uint16_t k = biosreadkey();
        // Every stuffed key carries the same high byte 47, the closing carriage return too, so
        // only the low byte tells the characters apart.
        EXPECT_EQ(k >> 8, 47);
        typed += char(k & 0xFF);
    }
    EXPECT_EQ(typed, "chaining\r");
}

// A chaining.bat cut by a crash of an older version (no temp line, no vtx
// line, empty) is found at the next start and written again.
TEST_F(ChainTest, AChainingBatThatIsNotWholeIsFound)
{
    std::vector<std::string> lines = chaininglines(HomeDir);
    writebatch("chaining.bat", lines);
    EXPECT_TRUE(chainingwhole());
    std::string path = findhost(H.Home, "chaining.bat");
    // Keeping 0 lines gives an empty file, 4 stops after the first cd, just before the vtx line at
    // index 4, and size - 1 drops only the final temp.
    for (size_t keep : {size_t(0), size_t(4), lines.size() - 1}) {
        std::vector<std::string> cut(lines.begin(), lines.begin() + long(keep));
        writehost(path, crlf(cut));
        EXPECT_FALSE(chainingwhole()) << keep;
    }
    // All the right lines followed by one more must fail as well, so a check of the beginning
    // alone would not do.
    writehost(path, crlf(lines) + "extra\r\n");
    EXPECT_FALSE(chainingwhole());
    unlink(path.c_str());
    EXPECT_FALSE(chainingwhole());
}

TEST_F(ChainTest, ChainingLinesOfAHomeInARootKeepTheBackslash)
{
    std::vector<std::string> lines = chaininglines("D:\\");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "D:");
    // The backslash matters: in DOS "cd D:" only shows the current directory of D:, while "cd D:\"
    // goes to its root.
    EXPECT_EQ(lines[3], "cd D:\\");
    EXPECT_EQ(lines[4], "vtx \xDB %1");
}

// The tail wraps from the end of the buffer to its start; the head is left
// alone.
TEST_F(ChainTest, StuffKeysWritesTheBufferAndWrapsTheTail)
{
    uint8_t *mem = pcshared()->RealMem;
    auto word = [mem](int at) { return mem[at] | mem[at + 1] << 8; };
    // Head equal to tail means an empty buffer. The offsets count from 0x400, so 0x38 is the slot
    // at 0x438. Two letters and the carriage return fill 0x38, 0x3A and 0x3C; the tail would then
    // be 0x3E, the end of the buffer, and goes back to 0x1E.
    mem[BDA_KBD_HEAD] = 0x38;
    mem[BDA_KBD_HEAD + 1] = 0;
    mem[BDA_KBD_TAIL] = 0x38;
    mem[BDA_KBD_TAIL + 1] = 0;
    stuffkeys("ab");
    EXPECT_EQ(word(BDA_KBD_HEAD), 0x38);
    EXPECT_EQ(word(BDA_KBD_TAIL), 0x1E);
    EXPECT_EQ(mem[0x438], 'a');
    EXPECT_EQ(mem[0x439], 47);
    EXPECT_EQ(mem[0x43A], 'b');
    EXPECT_EQ(mem[0x43C], 13);
    EXPECT_EQ(biosreadkey(), 47 << 8 | 'a');
    EXPECT_EQ(biosreadkey(), 47 << 8 | 'b');
    EXPECT_EQ(biosreadkey(), 47 << 8 | 13);
    EXPECT_EQ(biospeekkey(), 0);
}

struct CommandCase {
    const char *Name;
    bool Pause;
    const char *Directory;
    const char *Command;
    std::vector<std::string> Lines;
};

TEST_F(ChainTest, RunCommandWritesTempBatSavesAndLogs)
{
    // The trailing backslash of "C:\DOS\" is dropped in the cd line, but the one of the root "C:\"
    // stays. The odd spaces of the third command must come through untouched.
    const CommandCase cases[] = {
        {"from a directory, with pause", true, "C:\\DOS\\", "edit readme.txt",
         {"@echo off", "cls", "C:", "cd C:\\DOS", "edit readme.txt", "pause", "C:", "cd C:\\VENTRIX",
          "chaining *"}},
        {"from the root, without pause", false, "C:\\", "chkdsk c:",
         {"@echo off", "cls", "C:", "cd C:\\", "chkdsk c:", "C:", "cd C:\\VENTRIX", "chaining *"}},
        {"another drive, command unchanged", true, "D:\\WORK", "  dir /w  > nul",
         {"@echo off", "cls", "D:", "cd D:\\WORK", "  dir /w  > nul", "pause", "C:", "cd C:\\VENTRIX",
          "chaining *"}},
    };
    RunLogOn = true;
    for (const CommandCase &c : cases) {
        // With the old file gone, a vtx.ini found afterwards can only come from this round. The
        // log is not removed and grows, which is why only its last line is compared.
        unlink(findhost(H.Home, "vtx.ini").c_str());
        int status = runchild([&c] {
            ExitProc = nullptr;
            runcommand(c.Pause, c.Directory, c.Command);
        });
        EXPECT_EQ(status, 0) << c.Name;
        EXPECT_EQ(home("temp.bat"), crlf(c.Lines)) << c.Name;
        EXPECT_EQ(home("vtx.ini"), settingstext()) << c.Name;
        ASSERT_FALSE(loglines().empty());
        EXPECT_TRUE(endswith(loglines().back(),
                             std::string(" Running ") + c.Command + " from " + c.Directory))
            << loglines().back();
    }
}

// One choice of the Quit menu with the temp.bat it must leave. Ends is the expected return value
// of quitchoice; a null Log also means that no settings are saved.
struct QuitCase {
    int Choice;
    std::string TempBat;
    const char *Log;   // nullptr: no line
    bool Ends;
};

TEST_F(ChainTest, QuitChoicesLeaveTheirFiles)
{
    // Choices 3 and 4 quit to the directories of these two records; the second is a root, to see
    // that its backslash is kept.
    Windows[filerec(1)].Dir = "D:\\WORK";
    Windows[filerec(2)].Dir = "C:\\";
    const QuitCase cases[] = {
        {1, "c:\r\ncd \\\r\n", "Quit Ventrix to C:\\", true},
        {2, "", "Quit Ventrix to Ventrix directory", true},
        {3, "D:\r\ncd D:\\WORK\r\n", "Quit Ventrix to D:\\WORK", true},
        {4, "C:\r\ncd C:\\\r\n", "Quit Ventrix to C:\\", true},
        {7, "", nullptr, false},
    };
    RunLogOn = true;
    for (const QuitCase &c : cases) {
        // Emptied first, so that choices 2 and 7, which expect an empty file, are not judged by
        // the lines of the round before.
        writebatch("temp.bat", {});
        unlink(findhost(H.Home, "runlog.dat").c_str());
        unlink(findhost(H.Home, "vtx.ini").c_str());
        EXPECT_EQ(quitchoice(c.Choice), c.Ends) << c.Choice;
        EXPECT_EQ(home("temp.bat"), c.TempBat) << c.Choice;
        if (c.Log) {
            ASSERT_EQ(loglines().size(), 1u) << c.Choice;
            EXPECT_TRUE(endswith(loglines()[0], std::string(" ") + c.Log)) << loglines()[0];
            EXPECT_EQ(home("vtx.ini"), settingstext());
        } else {
            EXPECT_FALSE(hostexists(findhost(H.Home, "runlog.dat")));
            EXPECT_FALSE(hostexists(findhost(H.Home, "vtx.ini")));
        }
    }
}

TEST_F(ChainTest, RebootChoicesRunRebootThroughTheChain)
{
    RunLogOn = true;
    const struct {
        int Choice;
        const char *Command, *Log;
    } cases[] = {{5, "reboot 1", "Warm boot"}, {6, "reboot 2", "Cold boot"}};
    for (const auto &c : cases) {
        unlink(findhost(H.Home, "runlog.dat").c_str());
        int status = runchild([&c] {
            ExitProc = nullptr;
            quitchoice(c.Choice);
            // Should quitchoice return after all, the status would be 77 and the check for 0 below
            // would fail.
            _exit(77);   // never reached: the chain takes over
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(home("temp.bat"), crlf({"@echo off", "cls", "C:", "cd C:\\VENTRIX", c.Command, "C:",
                                          "cd C:\\VENTRIX", "chaining *"}));
        std::vector<std::string> log = loglines();
        // The kind of boot is logged first, then the command that carries it out, so one choice
        // gives two lines.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(endswith(log[0], std::string(" ") + c.Log));
        EXPECT_TRUE(endswith(log[1], std::string(" Running ") + c.Command + " from C:\\VENTRIX\\"));
    }
}

// A reboot writes the settings before its log line: killed at any file
// event, a log that tells of the reboot is never ahead of vtx.ini.
TEST_F(ChainTest, ARebootSavesTheSettingsBeforeItsLogLine)
{
    RunLogOn = true;
    savesettings();
    std::string before = home("vtx.ini");
    // Flipping one setting gives the text the file must have after the save; flipping it back
    // leaves this process with the old value, from which the action below makes the same change.
    Verify = !Verify;
    std::string after = settingstext();
    Verify = !Verify;
    int kills = killateach(
        [&] {
            writehost(findhost(H.Home, "vtx.ini"), before);
            unlink(findhost(H.Home, "runlog.dat").c_str());
        },
        [] {
            Verify = !Verify;
            quitchoice(5);
        },
        [&](int n, bool) {
            recoversettings();
            // Only kills that left the log line say anything about the order; with no "Warm boot"
            // in the log, either state of vtx.ini is accepted.
            if (home("runlog.dat").find("Warm boot") != std::string::npos)
                EXPECT_EQ(home("vtx.ini"), after) << "kill at event " << n;
        });
    // Without a lower bound the test would pass even if no kill had ever happened.
    EXPECT_GE(kills, 3);
}

// ---- the runtime log ----

TEST(RunLogTest, LineFormat)
{
    // The last number of a date is the weekday, with 0 for Sunday. The last number of a time is
    // left out of the line, as the 99 in the second case shows, and an empty text still leaves the
    // space after the time.
    const struct {
        PcDate Date;
        PcTime Time;
        const char *Text, *Line;
    } cases[] = {
        {{1993, 3, 5, 5}, {9, 5, 8, 0}, "Startup Ventrix", "Friday 03/05/1993 09:05:08 Startup Ventrix"},
        {{2026, 12, 20, 0}, {23, 59, 59, 99}, "Warm boot", "Sunday 12/20/2026 23:59:59 Warm boot"},
        {{2000, 1, 1, 6}, {0, 0, 0, 0}, "", "Saturday 01/01/2000 00:00:00 "},
        {{1999, 10, 13, 3}, {12, 30, 0, 0}, "Running x from C:\\DOS\\",
         "Wednesday 10/13/1999 12:30:00 Running x from C:\\DOS\\"},
    };
    for (const auto &c : cases) EXPECT_EQ(loglinetext(c.Date, c.Time, c.Text), c.Line);
}

TEST_F(ChainTest, LogIsWrittenOnlyWhileOn)
{
    RunLogOn = false;
    logevent("Startup Ventrix");
    EXPECT_FALSE(hostexists(findhost(H.Home, "runlog.dat")));
    RunLogOn = true;
    logevent("Startup Ventrix");
    logevent("Return to Ventrix");
    std::vector<std::string> log = loglines();
    ASSERT_EQ(log.size(), 2u);   // appended, not rewritten
    EXPECT_TRUE(endswith(log[0], " Startup Ventrix"));
    EXPECT_TRUE(endswith(log[1], " Return to Ventrix"));
}

// ---- the idle timer ----

TEST(IdleTimerTest, SecondsRunOnAcrossMidnight)
{
    // A Now smaller than Since means midnight has passed, and a day of 86400 seconds is added:
    // from 86390 to 50 is 50 - 86390 + 86400 = 60.
    const struct {
        int32_t Since, Now, Elapsed;
    } cases[] = {{100, 160, 60}, {0, 0, 0}, {86390, 86399, 9}, {86390, 50, 60}, {86399, 0, 1}};
    for (const auto &c : cases) EXPECT_EQ(idleseconds(c.Since, c.Now), c.Elapsed) << c.Since << " " << c.Now;
}

// Killed at any file event while the shell writes chaining.bat, temp.bat or
// vtx.ini: each is its old self or whole and new, so the next start runs
// (a missing chaining.bat is written again there).
TEST_F(ChainTest, KilledAtAnyFileEventTheChainAndTheSettingsStayWhole)
{
    std::vector<std::string> oldchain = {"@echo off", "rem an older chaining.bat"};
    std::string chain = crlf(chaininglines(HomeDir)), old = crlf(oldchain);
    // The old batch is put back before each run, so every kill starts from the same state; a
    // mixture or a shortened file equals neither text and fails.
    int kills = killateach([&] { writebatch("chaining.bat", oldchain); },
                           [] { writebatch("chaining.bat", chaininglines(HomeDir)); },
                           [&](int n, bool) {
                               std::string now = home("chaining.bat");
                               EXPECT_TRUE(now == old || now == chain) << "kill at event " << n;
                           });
    EXPECT_GE(kills, 2);

    savesettings();
    std::string before = home("vtx.ini");
    Verify = !Verify;
    std::string after = settingstext();
    Verify = !Verify;
    kills = killateach([&] { writehost(findhost(H.Home, "vtx.ini"), before); },
                       [] {
                           Verify = !Verify;
                           savesettings();
                       },
                       [&](int n, bool) {
                           // The file is judged after recoversettings, not as the kill left it, so
                           // what counts is the state once recovery has run.
                           recoversettings();
                           std::string now = home("vtx.ini");
                           EXPECT_TRUE(now == before || now == after) << "kill at event " << n;
                       });
    EXPECT_GE(kills, 3);
}
