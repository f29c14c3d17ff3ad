// The Utilities menus through the shell on the headless machine: a job
// added through the menus and run at its time, the runtime log, the
// environment kept across restarts, and what each other entry does.
#include <gtest/gtest.h>

#include <regex>

#include "e2ewin.h"

namespace {

int menuy(int i, int n) { return 500 - (40 * n + 40) / 2 + 40 * i + 20; }
std::string pick(int i, int n) { return "click 500 " + std::to_string(menuy(i, n)) + "\n"; }
const std::string Title = "click 500 500\n";
const std::string Utils = "click 150 25\n";
const std::string More = pick(18, 19);
const std::string Done = pick(19, 19);
std::string typed(const std::string &text) { return "type " + text + "\nkey Enter\n"; }
// Takes n characters back in a field that starts from a value.
std::string backspaces(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += "key Backspace\n";
    return s;
}

// One record of events.dat as the format fixes it.
std::string record(const std::string &program, const std::string &params, std::vector<int> when, bool active)
{
    std::string r(525, '\0');
    r[0] = char(program.size());
    r.replace(1, program.size(), program);
    r[256] = char(params.size());
    r.replace(257, params.size(), params);
    for (int i = 0; i < 6; i++) {
        r[size_t(512 + 2 * i)] = char(when[size_t(i)] & 0xFF);
        r[size_t(513 + 2 * i)] = char(when[size_t(i)] >> 8);
    }
    r[524] = active ? 1 : 0;
    return r;
}

std::vector<std::string> nextjob(WinMachine &m)
{
    std::vector<std::string> ini = m.settings();
    return std::vector<std::string>(ini.begin() + 56, ini.begin() + 62);
}

}  // namespace

TEST(UtilsE2e, AJobAddedThroughTheMenusRunsAtItsTimeAndAPastOneNeverDoes)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    ASSERT_TRUE(e2ewritefile(m.C + "/JOB.BAT", "echo ran %1> C:\\RAN.TXT\r\n"));
    ASSERT_TRUE(e2ewritefile(m.C + "/PAST.BAT", "echo past> C:\\PAST.TXT\r\n"));
    std::string past = record("C:\\PAST.BAT", "", {2026, 7, 4, 13, 50, 0}, true);
    std::string list = m.Home + "/events.dat";
    ASSERT_TRUE(e2ewritefile(list, past));

    std::string s = "clock 2026-07-04 14:00:00\n" + Title + Utils + pick(15, 19);
    s += pick(1, 6);                                              // Scheduler: ON
    s += pick(2, 6) + pick(1, 7) + typed("c:\\job.bat") + pick(2, 7) + typed("hello");
    s += pick(4, 7) + backspaces(8) + typed("14:30") + pick(6, 7);   // the time typed afresh, Ok
    s += pick(6, 6) + Done;
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string job = record("C:\\JOB.BAT", "hello", {2026, 7, 4, 14, 30, 0}, true);
    EXPECT_TRUE(e2ereadfile(list) == past + job) << "the past job kept, the new one after it";
    EXPECT_EQ(nextjob(m), (std::vector<std::string>{"2026", "7", "4", "14", "30", "0"})) << "the past job skipped";
    EXPECT_EQ(m.settings()[55], "t") << "the scheduler on";

    // The clock reaches the job: it runs through the chain, the shell comes back.
    s = Title + "clock 2026-07-04 14:30:00\nsnap " + m.snap("back") + "\n";
    run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.C, "RAN.TXT")), "ran hello\r\n");
    EXPECT_LT(hostsize(findhost(m.C, "PAST.TXT")), 0) << "a job in the past never runs";
    EXPECT_TRUE(e2ereadfile(list) == past + record("C:\\JOB.BAT", "hello", {2026, 7, 4, 14, 30, 0}, false))
        << "marked done in place";
    EXPECT_EQ(nextjob(m), std::vector<std::string>(6, "65535"));
    E2eImage back = e2ereadpng(m.snap("back"));
    ASSERT_TRUE(back.Ok);
    EXPECT_EQ(back.Width, 640) << "the shell's screen again";
}

TEST(UtilsE2e, TheLogIsSwitchedOnShownAndCleared)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = "clock 2026-07-04 14:00:00\n" + Title + Utils + More + pick(6, 19) + pick(1, 4) + pick(4, 4);
    s += pick(10, 19) + typed("exit");   // Shell, and back
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string log = e2ereadfile(findhost(m.Home, "runlog.dat"));
    std::regex lines(
        "Saturday 07/04/2026 14:00:[0-9]{2} Running Z:\\\\COMMAND.COM /k echo Type EXIT to return to Ventrix\\. from "
        "C:\\\\VENTRIX\r\n"
        "Saturday 07/04/2026 14:00:[0-9]{2} Return to Ventrix\r\n");
    EXPECT_TRUE(std::regex_match(log, lines)) << log;

    s = Title + Utils + More + pick(6, 19) + pick(2, 4) + "snap " + m.snap("shown") + "\nkey Esc\n";
    s += pick(3, 4) + pick(1, 2) + pick(1, 4) + pick(4, 4) + Done + Done;   // cleared, then off
    run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_LT(hostsize(findhost(m.Home, "runlog.dat")), 0) << "cleared, and nothing logged since it went off";
    EXPECT_EQ(m.settings()[54], "f");
    E2eImage shown = e2ereadpng(m.snap("shown"));
    ASSERT_TRUE(shown.Ok);
    EXPECT_EQ(dominant(shown, 300, 600, 800, 850), 3) << "the log in the viewer";
}

TEST(UtilsE2e, PathAndSetSurviveARestartOfTheShell)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = Title + Utils + More + pick(4, 19) + typed(";c:\\tools");        // Path: Z:\;C:\TOOLS
    s += pick(7, 19) + pick(1, 4) + typed("foo") + typed("bar 100%") + pick(4, 4);   // Set FOO
    s += pick(10, 19) + typed("set > c:\\env1.txt") + typed("exit");   // Shell: the restart
    s += pick(10, 19) + typed("set > c:\\env2.txt") + typed("exit");   // from the menu shown again
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    for (const char *f : {"ENV1.TXT", "ENV2.TXT"}) {
        std::string env = e2ereadfile(findhost(m.C, f));
        EXPECT_NE(env.find("PATH=Z:\\;C:\\TOOLS\r\n"), std::string::npos) << f << ":\n" << env;
        EXPECT_NE(env.find("FOO=bar 100%\r\n"), std::string::npos) << f << ":\n" << env;
    }
}

// DOSKEY's macros and history at COMMAND.COM's prompt, MODE's ports and
// keyboard, SHARE: the programs of drive Z: the menus run.
TEST(UtilsE2e, DoskeyModeAndShareAtThePrompt)
{
    std::string dir = e2emakedir();
    std::string s = "type doskey ls=echo one $1$Techo two $* $G c:\\two.txt\nkey Enter\n";
    s += "type ls a b\nkey Enter\n";
    s += "type doskey /macros > c:\\mac.txt\nkey Enter\ntype doskey /history > c:\\his.txt\nkey Enter\n";
    s += "type mode lpt1=com2 > c:\\m0.txt\nkey Enter\ntype echo routed> lpt1\nkey Enter\n";
    s += "type mode lpt1\nkey Enter\ntype echo back> lpt1\nkey Enter\n";
    s += "type mode com2:96,n,8,1 > c:\\m1.txt\nkey Enter\ntype mode lpt2 132,8\nkey Enter\n";
    s += "type mode con rate=30 delay=1\nkey Enter\ntype mode con > c:\\m2.txt\nkey Enter\n";
    s += "type mode com9 > c:\\m3.txt\nkey Enter\ntype share > c:\\sh.txt\nkey Enter\ntype exit\nkey Enter\nwait-exit\n";
    E2eRun run = e2eventrix({"--headless", "--mute", "--machine", dir + "/m", "-c", "cls"}, s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string c = dir + "/m/c/";
    EXPECT_EQ(e2ereadfile(c + "two.txt"), "two a b \r\n") << "$T, $* and $G of the macro";
    EXPECT_EQ(e2ereadfile(c + "mac.txt"), "LS=echo one $1$Techo two $* $G c:\\two.txt\r\n");
    EXPECT_EQ(e2ereadfile(c + "his.txt"),
              "doskey ls=echo one $1$Techo two $* $G c:\\two.txt\r\nls a b\r\ndoskey /macros > c:\\mac.txt\r\n"
              "doskey /history > c:\\his.txt\r\n");
    EXPECT_EQ(e2ereadfile(c + "m0.txt"), "LPT1: rerouted to COM2:\r\n");
    EXPECT_EQ(e2ereadfile(dir + "/m/com2.out"), "routed\r\n") << "LPT1 printed where COM2 goes";
    EXPECT_EQ(e2ereadfile(dir + "/m/lpt1.prn"), "back\r\n") << "MODE LPT1 ended the rerouting";
    EXPECT_EQ(e2ereadfile(c + "m1.txt"), "COM2: 9600,n,8,1,-\r\n");
    EXPECT_EQ(e2ereadfile(dir + "/m/lpt2.prn"), "\x0F\x1B" "0") << "132 columns and 8 lines an inch sent";
    EXPECT_NE(e2ereadfile(c + "m2.txt").find("Keyboard rate=30 delay=1\r\n"), std::string::npos);
    EXPECT_EQ(e2ereadfile(c + "m3.txt"), "Invalid parameter - com9\r\n");
    EXPECT_NE(e2ereadfile(c + "sh.txt").find("SHARE is part of this machine"), std::string::npos);
    e2eremovedir(dir);
}

namespace {
// A number typed on the keypad, then OK.
std::string number(const std::string &digits)
{
    static const int X[10] = {500, 450, 500, 550, 450, 500, 550, 450, 500, 550};
    static const int Y[10] = {600, 450, 450, 450, 500, 500, 500, 550, 550, 550};
    std::string s;
    for (char d : digits) s += "click " + std::to_string(X[d - '0']) + " " + std::to_string(Y[d - '0']) + "\n";
    return s + "click 550 600\n";
}
const std::string Close = "click 500 500\n";   // a message box goes with a click
}  // namespace

// Each other entry's effect, seen where it shows: the DOS states and the
// clock at COMMAND.COM's prompt, the printer's spool file, the edited
// AUTOEXEC.BAT, a macro and the keyboard rate set through the menus, and the
// messages of Speed, Ver and an entry that cannot exist here.
TEST(UtilsE2e, TheOtherEntriesDoWhatTheySay)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = "clock 2026-07-04 14:00:00\n" + Title + Utils;
    s += pick(3, 19);                                                   // Break: ON
    s += pick(5, 19) + typed("12/25/26");                               // Date
    s += pick(11, 19) + pick(2, 9) + Close;                             // Formfeed to LPT1
    s += pick(1, 19) + "type rem utils\nkey Enter\nkey Esc\nclick 200 235\n";   // Autoexec.bat, saved
    s += pick(7, 19) + pick(2, 6) + typed("dd") + typed("dir /b $*") + Close + pick(6, 6);   // Doskey: a macro
    s += More + pick(17, 19) + pick(1, 3) + pick(3, 3);                 // Verify on
    s += pick(13, 19) + typed("3:45p");                                 // Time
    s += pick(1, 19) + pick(5, 6) + number("30") + number("1") + Close + pick(6, 6);   // Mode: keyboard rate
    s += pick(12, 19) + "snap " + m.snap("speed") + "\n" + Close;
    s += pick(2, 19) + "snap " + m.snap("msav") + "\n" + Close;
    s += pick(16, 19) + "snap " + m.snap("ver") + "\n" + Close;
    s += pick(10, 19);                                                  // Shell
    for (const char *l : {"break > c:\\brk.txt", "verify > c:\\vfy.txt", "date < nul > c:\\date.txt",
                          "time < nul > c:\\time.txt", "dd > c:\\dd.txt", "mode con > c:\\kbd.txt", "exit"})
        s += typed(l);
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    auto file = [&](const char *name) { return e2ereadfile(findhost(m.C, name)); };
    EXPECT_EQ(file("BRK.TXT"), "BREAK is on\r\n");
    EXPECT_EQ(file("VFY.TXT"), "VERIFY is on\r\n");
    EXPECT_EQ(file("DATE.TXT").substr(0, 30), "Current date is Fri 12-25-2026");
    EXPECT_EQ(file("TIME.TXT").substr(0, 21), "Current time is  3:45") << file("TIME.TXT");
    EXPECT_NE(file("DD.TXT").find("VTX.EXE\r\n"), std::string::npos) << "the macro made in the menu runs";
    EXPECT_NE(file("KBD.TXT").find("Keyboard rate=30 delay=1"), std::string::npos) << file("KBD.TXT");
    EXPECT_EQ(e2ereadfile(m.Path + "/lpt1.prn"), "\x0C");
    EXPECT_EQ(file("AUTOEXEC.BAT").substr(0, 11), "rem utils\r\n");
    for (const char *snap : {"speed", "msav", "ver"}) {
        E2eImage img = e2ereadpng(m.snap(snap));
        ASSERT_TRUE(img.Ok) << snap;
        EXPECT_EQ(dominant(img, 400, 480, 600, 520), 3) << snap << ": a message box over the screen";
    }
}

namespace {
// The rows (pixel y) where two snapshots differ.
std::vector<int> differingrows(const E2eImage &a, const E2eImage &b)
{
    std::vector<int> rows;
    for (int y = 0; y < a.Height && y < b.Height; y++)
        for (int x = 0; x < a.Width; x++)
            if (e2epixel(a, x, y) != e2epixel(b, x, y)) {
                rows.push_back(y);
                break;
            }
    return rows;
}
}  // namespace

// The break and time lines are read afresh each time their menu is shown:
// after Break the first menu differs from before only in its third entry,
// and after a clock step the second only in its thirteenth, at noon's
// twelve-hour hour.
TEST(UtilsE2e, TheStateLinesAreReadAfreshInTheirPlaces)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = "clock 2026-07-04 12:05:00\n" + Title + Utils + "snap " + m.snap("off") + "\n";
    s += pick(3, 19) + "snap " + m.snap("on") + "\n";
    s += More + "snap " + m.snap("t1") + "\n" + pick(12, 19) + Close;   // Speed, to let the clock run on
    s += "clock +1\n" + pick(6, 19) + pick(4, 4) + "snap " + m.snap("t2") + "\n" + Done + Done;
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage off = e2ereadpng(m.snap("off")), on = e2ereadpng(m.snap("on")), t1 = e2ereadpng(m.snap("t1")),
             t2 = e2ereadpng(m.snap("t2"));
    ASSERT_TRUE(off.Ok && on.Ok && t1.Ok && t2.Ok);
    // entry i of a 19-line menu spans virtual y 100 + 40i .. 140 + 40i
    auto inentry = [](int row, int i) { return row * 1000 / 479 >= 100 + 40 * i && row * 1000 / 479 <= 140 + 40 * i; };
    std::vector<int> rows = differingrows(off, on);
    ASSERT_FALSE(rows.empty()) << "Break: OFF became Break: ON";
    for (int r : rows) EXPECT_TRUE(inentry(r, 3)) << "row " << r << " changed outside the break line";
    rows = differingrows(t1, t2);
    ASSERT_FALSE(rows.empty()) << "the time line moved on";
    for (int r : rows)
        EXPECT_TRUE(inentry(r, 13) || r * 1000 / 479 < 50) << "row " << r << " changed outside the time line";
}

namespace {
// True when two snapshots agree pixel for pixel inside a virtual rectangle.
bool samearea(const E2eImage &a, const E2eImage &b, int x1, int y1, int x2, int y2)
{
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; y++)
        for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; x++)
            if (e2epixel(a, x, y) != e2epixel(b, x, y)) return false;
    return true;
}
// The title and the first entries of a 19-line menu, above the first
// menu's date line.
bool samemenu(const E2eImage &a, const E2eImage &b) { return samearea(a, b, 430, 55, 570, 290); }
}  // namespace

// An entry that runs a program through the command chain ends the shell;
// the shell that starts again opens the menu the entry was in, as every
// other entry comes back to its menu.  COMMAND.COM's pause after HELP ends
// with a click as with a key, and the blanker's menu is there at once.
TEST(UtilsE2e, EntriesThroughTheChainOrTheBlankerComeBackToTheirMenu)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = "clock 2026-07-04 14:00:00\n" + Title + Utils + "snap " + m.snap("first") + "\n";
    s += More + "snap " + m.snap("second") + "\n" + Done;
    s += pick(6, 19) + pick(2, 4) + typed("frob") + "snap " + m.snap("pause") + "\n";
    s += "click 500 500\nsnap " + m.snap("afterhelp") + "\n";        // the pause ends with a click
    s += More + pick(10, 19) + typed("exit") + "snap " + m.snap("aftershell") + "\n";
    s += Done + pick(2, 19) + "move 100 100\nsnap " + m.snap("afterblank") + "\n";
    s += Done + "snap " + m.snap("closed") + "\n";
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage first = e2ereadpng(m.snap("first")), second = e2ereadpng(m.snap("second")),
             pause = e2ereadpng(m.snap("pause")), help = e2ereadpng(m.snap("afterhelp")),
             shell = e2ereadpng(m.snap("aftershell")), blank = e2ereadpng(m.snap("afterblank")),
             closed = e2ereadpng(m.snap("closed"));
    ASSERT_TRUE(first.Ok && second.Ok && pause.Ok && help.Ok && shell.Ok && blank.Ok && closed.Ok);
    EXPECT_EQ(dominant(pause, 0, 100, 1000, 1000), 0) << "HELP's answer on the text screen, at the pause";
    EXPECT_FALSE(samemenu(first, second));
    EXPECT_FALSE(samemenu(first, closed)) << "the menus' area tells a menu from the main screen";
    EXPECT_TRUE(samemenu(first, help)) << "Dos help came back to the first menu";
    EXPECT_TRUE(samemenu(second, shell)) << "Shell came back to the second menu";
    EXPECT_TRUE(samemenu(first, blank)) << "Blankscreen came back to the first menu";
    EXPECT_LT(hostsize(findhost(m.Home, "reopen.dat")), 0) << "the note of the menu is taken away";
}

// Set environment refuses a name at its prompt, before the value is asked;
// a name with % reaches COMMAND.COM as typed; a variable that is set is
// edited from its value.  Showing the environment leaves no file behind
// and spares a file of the user's by the name it would take.
TEST(UtilsE2e, SetEnvironmentRefusesABadNameAtOnce)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    ASSERT_TRUE(e2ewritefile(m.Home + "/SET.OUT", "mine\r\n"));
    std::string env = More + pick(7, 19);
    std::string s = Title + Utils + env + pick(1, 4) + typed("qa=hello") + Close;   // refused, nothing more asked
    s += pick(1, 4) + typed("a%b") + typed("one");
    s += pick(1, 4) + typed("qb") + typed("world");
    s += pick(1, 4) + typed("qb") + backspaces(2) + typed("d");   // "world" edited to "word"
    s += pick(3, 4) + "snap " + m.snap("shown") + "\nkey Esc\n";
    s += pick(4, 4) + pick(10, 19) + typed("set > c:\\env.txt") + typed("exit");
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string set = e2ereadfile(findhost(m.C, "ENV.TXT"));
    EXPECT_NE(set.find("\r\nA%B=one\r\n"), std::string::npos) << set;
    EXPECT_NE(set.find("\r\nQB=word\r\n"), std::string::npos) << set;
    EXPECT_EQ(set.find("QA"), std::string::npos) << set;
    E2eImage shown = e2ereadpng(m.snap("shown"));
    ASSERT_TRUE(shown.Ok);
    EXPECT_EQ(dominant(shown, 300, 600, 800, 850), 3) << "the environment in the viewer";
    EXPECT_EQ(e2ereadfile(m.Home + "/SET.OUT"), "mine\r\n");
    EXPECT_LT(hostsize(findhost(m.Home, "set.o1")), 0) << "the shown file is gone";
}

// Delete job asks first; the job form's date and time start from the job's.
TEST(UtilsE2e, AJobIsDeletedOnlyWhenConfirmedAndItsDateIsEditedFromItsOwn)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string list = m.Home + "/events.dat";
    std::string job = record("Z:\\MEM.EXE", "", {2026, 7, 4, 15, 0, 0}, true);
    ASSERT_TRUE(e2ewritefile(list, job));
    std::string sched = "clock 2026-07-04 14:00:00\n" + Title + Utils + pick(15, 19);
    std::string s = sched + pick(4, 6) + pick(1, 2) + pick(2, 3);   // Delete job, the job, No
    s += pick(3, 6) + pick(1, 2);                                     // Edit job, the job
    s += pick(3, 7) + backspaces(2) + typed("27");   // 7/04/26 becomes 7/04/27
    s += pick(4, 7) + backspaces(2) + typed("30") + pick(6, 7);   // 15:00:00 to 15:00:30
    s += pick(6, 6) + Done;
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_TRUE(e2ereadfile(list) == record("Z:\\MEM.EXE", "", {2027, 7, 4, 15, 0, 30}, true))
        << "kept after No, then edited from its own date and time";

    run = m.run(sched + pick(4, 6) + pick(1, 2) + pick(1, 3) + pick(6, 6) + Done);   // Delete job, the job, Yes
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(hostsize(list), 0) << "deleted after Yes";
}

namespace {
// The lowest pixel row inside a virtual rectangle with a pixel other than
// the face colour: where a list drawn there ends.
int lastinkrow(const E2eImage &img, int x1, int y1, int x2, int y2, int face)
{
    int last = -1;
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; y++)
        for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; x++)
            if (e2epixel(img, x, y) != face) last = y;
    return last;
}
}  // namespace

// What an entry changed is shown behind the menu before it comes back: the
// file window of the home directory lists the new job list, and the
// menubar's clock shows the time just set.
TEST(UtilsE2e, TheScreenBehindTheMenusFollowsWhatAnEntryChanged)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = "clock 2026-07-04 14:00:00\n" + Title + Utils + pick(15, 19) + "snap " + m.snap("before") + "\n";
    s += pick(2, 6) + pick(1, 7) + typed("z:\\mem.exe") + pick(6, 7) + "snap " + m.snap("added") + "\n";
    s += pick(6, 6) + More + "snap " + m.snap("clock1") + "\n" + pick(13, 19) + typed("3:45p");
    s += "snap " + m.snap("clock2") + "\n" + Done + Done;
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    ASSERT_GT(hostsize(findhost(m.Home, "events.dat")), 0);
    E2eImage before = e2ereadpng(m.snap("before")), added = e2ereadpng(m.snap("added")),
             clock1 = e2ereadpng(m.snap("clock1")), clock2 = e2ereadpng(m.snap("clock2"));
    ASSERT_TRUE(before.Ok && added.Ok && clock1.Ok && clock2.Ok);
    // the dates column of the upper file window, right of every menu
    EXPECT_GT(lastinkrow(added, 700, 100, 790, 450, 7), lastinkrow(before, 700, 100, 790, 450, 7))
        << "EVENTS.DAT listed behind the menu";
    EXPECT_FALSE(samearea(clock1, clock2, 850, 0, 1000, 48)) << "the clock redrawn after Time";
}

// CONFIG.SYS and UNDELETE.INI do not exist on a new machine: opening them
// only to look (left unsaved) leaves no empty file on C:, while a line
// typed and saved is kept.
TEST(UtilsE2e, AnEditorOpenedOnAMissingFileAndLeftEmptyLeavesNoFile)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    const std::string LeaveUnsaved = "key Esc\nclick 200 275\n";   // Save ? No
    std::string s = Title + Utils;
    s += pick(4, 19) + Close + LeaveUnsaved;                          // Config.sys, looked at
    s += More + pick(15, 19) + LeaveUnsaved + Done;                   // Undelete.ini, looked at
    s += pick(19, 19);
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_LT(hostsize(findhost(m.C, "CONFIG.SYS")), 0) << "no empty CONFIG.SYS left behind";
    EXPECT_LT(hostsize(findhost(m.C, "UNDELETE.INI")), 0) << "no empty UNDELETE.INI left behind";

    s = Title + Utils + pick(4, 19) + Close + "type files=30\nkey Enter\nkey Esc\nclick 200 235\n" + pick(19, 19);
    run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.C, "CONFIG.SYS")).substr(0, 10), "files=30\r\n");
}
