// The shell on the headless machine, driven by scripts: the first boot of a
// fresh machine, the command chain with every way out of the Quit menu and a
// warm reboot, and the start-up messages of a machine without a mouse or
// with a small heap.
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e.h"
#include "shelltest.h"

namespace {

std::vector<std::string> splitcrlf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
        lines.push_back(text.substr(start, i - start));
    return lines;
}

// A machine folder of its own for one test.
struct Machine {
    std::string Dir;    // temporary folder
    std::string Path;   // the machine folder inside it
    std::string C;      // host folder of drive C:
    std::string Home;   // host folder of C:\VENTRIX
    Machine()
    {
        Dir = e2emakedir();
        Path = Dir + "/m";
        C = Path + "/c";
        Home = C + "/ventrix";
    }
    ~Machine() { e2eremovedir(Dir); }
    E2eRun run(const std::string &script, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--headless", "--mute", "--machine", Path};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2eventrix(args, script, 90000);
    }
    std::string home(const std::string &name) { return e2ereadfile(findhost(Home, name)); }
    std::string snap(const std::string &name) { return Dir + "/" + name + ".png"; }
    // Replaces "key = value" lines of the machine's configuration.
    void configure(const std::map<std::string, std::string> &values)
    {
        std::string cfg = e2ereadfile(Path + "/ventrix.cfg"), out;
        for (const std::string &line : splitlf(cfg)) {
            std::string key = line.substr(0, line.find(" ="));
            auto v = values.find(key);
            out += (v == values.end() ? line : key + " = " + v->second) + "\n";
        }
        e2ewritefile(Path + "/ventrix.cfg", out);
    }
    static std::vector<std::string> splitlf(const std::string &text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t i; (i = text.find('\n', start)) != std::string::npos; start = i + 1)
            lines.push_back(text.substr(start, i - start));
        return lines;
    }
    // vtx.ini with some lines (1-based) replaced.
    void setsettings(const std::map<int, std::string> &lines)
    {
        std::vector<std::string> ini = splitcrlf(home("vtx.ini"));
        for (const auto &[n, text] : lines) ini[size_t(n - 1)] = text;
        e2ewritefile(findhost(Home, "vtx.ini"), crlf(ini));
    }
};

// The colour most pixels of a virtual rectangle have.
int dominant(const E2eImage &img, int x1, int y1, int x2, int y2)
{
    std::map<int, int> count;
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; y++)
        for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; x++) count[e2epixel(img, x, y)]++;
    int best = -1, most = 0;
    for (const auto &[c, n] : count)
        if (n > most) best = c, most = n;
    return best;
}

int countcolor(const E2eImage &img, int x1, int y1, int x2, int y2, int color)
{
    int n = 0;
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; y++)
        for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; x++) n += e2epixel(img, x, y) == color;
    return n;
}

// Pixels that differ between two graphics snapshots outside the time box.
int differences(const E2eImage &a, const E2eImage &b)
{
    int n = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            if (y <= 24 && x >= 540) continue;   // the clock
            n += e2epixel(a, x, y) != e2epixel(b, x, y);
        }
    return n;
}

// The first boot asks nothing: FORMAT.COM, PKZIP.EXE, LHA.EXE and ARJ.EXE
// are all found on drive Z:.
const char *FirstBootAnswers = "";

const std::vector<std::string> FirstBootIni = {
    "Z:\\", "Z:\\", "Z:\\",
    "15", "9", "15", "3", "15", "3", "15", "3", "15", "7", "15", "3", "14", "7",
    "11", "7", "15", "1", "15", "3", "15", "4", "15", "4", "15", "4", "15", "3",
    "t", "60", "t", "t", "2", "1", "1", "*.*", "*.*", "1", "2", "1", "1",
    "f", "f", "", "0", "f", "C:\\VENTRIX", "C:\\VENTRIX", "", "", "f", "f", "f",
    "0", "0", "0", "0", "0", "0", "1024", "t", "t", "Z:\\",
};

}  // namespace

TEST(ShellE2eTest, FirstBootOfAFreshMachine)
{
    Machine m;
    std::string script = FirstBootAnswers;
    script += "snap " + m.snap("title") + "\nclick 500 500\nsnap " + m.snap("main") + "\n";
    E2eRun run = m.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;

    EXPECT_EQ(m.home("chaining.bat"), "@echo off\r\ncls\r\nC:\r\ncd C:\\VENTRIX\r\n"
                                      "vtx \xDB %1\r\nC:\r\ncd C:\\VENTRIX\r\ntemp\r\n");
    EXPECT_EQ(m.home("vtx.ini"), crlf(FirstBootIni));   // every tool found on Z:
    EXPECT_TRUE(hostexists(findhost(m.Home, "temp.bat")));
    EXPECT_EQ(m.home("temp.bat"), "");
    struct stat st;
    ASSERT_EQ(stat(findhost(m.Home, "trash").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    E2eImage title = e2ereadpng(m.snap("title"));
    ASSERT_TRUE(title.Ok) << title.Error;
    EXPECT_EQ(dominant(title, 110, 510, 890, 740), 1);    // the blue version box
    EXPECT_GT(countcolor(title, 0, 0, 1000, 450, 14), 500);   // the yellow name

    E2eImage main = e2ereadpng(m.snap("main"));
    ASSERT_TRUE(main.Ok) << main.Error;
    ASSERT_EQ(main.Width, 640);
    const struct {
        const char *What;
        int X1, Y1, X2, Y2, Color;
    } places[] = {
        {"Apps", 0, 0, 100, 50, 9},   {"Utils", 100, 0, 200, 50, 9},   {"Help", 400, 0, 500, 50, 2},
        {"Quit", 500, 0, 600, 50, 4}, {"macro button", 600, 0, 650, 50, 0},
        {"day", 650, 0, 750, 50, 9},  {"date", 750, 0, 850, 50, 9},   {"clock", 850, 0, 1000, 50, 9},
        {"Run (current mode)", 0, 950, 50, 1000, 2}, {"Copy", 50, 950, 100, 1000, 9},
        {"last mode button", 950, 950, 1000, 1000, 9},
    };
    for (const auto &p : places) EXPECT_EQ(dominant(main, p.X1, p.Y1, p.X2, p.Y2), p.Color) << p.What;
    EXPECT_GT(countcolor(main, 850, 0, 1000, 50, 15), 30);   // the time's digits
}

// One machine run: a command typed at the main screen goes through the
// chain and comes back to the same screen; then every Quit choice in turn
// (typing vtx again at the prompt each time), Cancel, and a warm and a cold
// reboot that boot into the shell again.
TEST(ShellE2eTest, TheChainQuitChoicesAndWarmReboot)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    mkdir((m.C + "/DOS").c_str(), 0755);
    mkdir((m.C + "/TMP").c_str(), 0755);
    m.setsettings({{41, "3"}, {42, "1"}, {43, "1"}, {50, "C:\\DOS"}, {51, "C:\\TMP"}, {55, "t"}});

    auto restart = [](const char *cd) {
        std::string s;
        if (cd) s += std::string("type cd ") + cd + "\nkey Enter\n";
        return s + "type vtx\nkey Enter\nclick 500 500\n";
    };
    std::string script = "click 500 500\n";   // the title screen
    script += "snap " + m.snap("before") + "\n";
    script += "type copy c:\\ventrix\\temp.bat c:\\saved.bat\nkey Enter\n";
    script += "snap " + m.snap("pause") + "\nkey Enter\n";
    script += "snap " + m.snap("after") + "\n";
    script += "click 550 25\nclick 500 400\ntype echo x >at1.txt\nkey Enter\n" + restart("\\ventrix");
    script += "click 550 25\nclick 500 440\ntype echo x >at2.txt\nkey Enter\n" + restart(nullptr);
    script += "click 550 25\nclick 500 480\ntype echo x >at3.txt\nkey Enter\n" + restart("\\ventrix");
    script += "click 550 25\nclick 500 520\ntype echo x >at4.txt\nkey Enter\n" + restart("\\ventrix");
    script += "click 550 25\nclick 500 640\nsnap " + m.snap("cancel") + "\n";
    script += "click 550 25\nclick 500 560\nclick 500 500\nsnap " + m.snap("rebooted") + "\n";
    script += "click 550 25\nclick 500 600\nclick 500 500\nsnap " + m.snap("cold") + "\n";
    E2eRun run = m.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;

    // The command ran from slot 1's directory with the nine-line batch.
    EXPECT_EQ(e2ereadfile(findhost(m.C, "saved.bat")),
              crlf({"@echo off", "cls", "C:", "cd C:\\DOS", "copy c:\\ventrix\\temp.bat c:\\saved.bat",
                    "pause", "C:", "cd C:\\VENTRIX", "chaining *"}));
    E2eImage pause = e2ereadpng(m.snap("pause"));
    EXPECT_EQ(pause.Height, 400);   // text mode: the output and "pause"
    E2eImage before = e2ereadpng(m.snap("before")), after = e2ereadpng(m.snap("after"));
    ASSERT_TRUE(before.Ok && after.Ok);
    EXPECT_LT(differences(before, after), 2000);   // same layout and directories, no title
    EXPECT_EQ(dominant(after, 100, 500, 900, 750), dominant(before, 100, 500, 900, 750));

    // Each Quit choice left the prompt where it said.
    EXPECT_TRUE(hostexists(findhost(m.C, "at1.txt")));
    EXPECT_TRUE(hostexists(findhost(m.Home, "at2.txt")));
    EXPECT_TRUE(hostexists(findhost(m.C + "/DOS", "at3.txt")));
    EXPECT_TRUE(hostexists(findhost(m.C + "/TMP", "at4.txt")));

    std::vector<std::string> log = splitcrlf(m.home("runlog.dat"));
    const std::vector<std::string> events = {
        "Startup Ventrix",
        "Running copy c:\\ventrix\\temp.bat c:\\saved.bat from C:\\DOS",
        "Return to Ventrix",
        "Quit Ventrix to C:\\", "Startup Ventrix",
        "Quit Ventrix to Ventrix directory", "Startup Ventrix",
        "Quit Ventrix to C:\\DOS", "Startup Ventrix",
        "Quit Ventrix to C:\\TMP", "Startup Ventrix",
        "Warm boot", "Running reboot 1 from C:\\VENTRIX\\",
        "Startup Ventrix",
        "Cold boot", "Running reboot 2 from C:\\VENTRIX\\",
        "Startup Ventrix",
    };
    ASSERT_EQ(log.size(), events.size()) << m.home("runlog.dat");
    for (size_t i = 0; i < events.size(); i++) {
        const std::string &l = log[i];
        EXPECT_EQ(l.substr(l.size() - events[i].size()), events[i]) << l;
        EXPECT_EQ(l[l.size() - events[i].size() - 1], ' ');
    }
    EXPECT_EQ(m.home("temp.bat"), "");
    E2eImage rebooted = e2ereadpng(m.snap("rebooted"));
    ASSERT_TRUE(rebooted.Ok);
    EXPECT_EQ(dominant(rebooted, 500, 0, 600, 50), 4);   // the main screen again
    E2eImage cold = e2ereadpng(m.snap("cold"));
    ASSERT_TRUE(cold.Ok);
    EXPECT_EQ(dominant(cold, 500, 0, 600, 50), 4);
}

// Keys typed while the Quit menu is open belong to the menu: they do not
// reach the DOS prompt it quits to (they would start its first line).
TEST(ShellE2eTest, KeysTypedInTheQuitMenuDoNotReachThePrompt)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    std::string script = "click 500 500\n";   // the title screen
    script += "click 550 25\ntype dir\nclick 500 400\n";
    script += "type echo x >atc.txt\nkey Enter\ntype exit\nkey Enter\nwait-exit\n";
    E2eRun run = m.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.C, "atc.txt")), "x \r\n");
}

// The start-up messages in text mode, caught by redirecting the shell's
// output to a file.
TEST(ShellE2eTest, WithoutAMouseTheShellSaysSoAndTouchesNothing)
{
    Machine m;
    ASSERT_EQ(m.run("", {"-c", "EXIT"}).Status, 0);
    m.configure({{"mouse", "off"}});
    E2eRun run = m.run("", {"-c", "cd \\ventrix", "-c", "vtx >c:\\out.txt", "-c", "EXIT"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.C, "out.txt")),
              "\r\nError: can`t find the mouse!\r\n\r\n"
              "Make sure your mouse is Microsoft mouse compatable, the driver is\r\n"
              "installed, and the mouse is plugged in. If your mouse supports multiple\r\n"
              "emulation modes, make sure it is in Microsoft emulation mode.\r\n\r\n");
    for (const char *name : {"vtx.ini", "chaining.bat", "temp.bat"})
        EXPECT_FALSE(hostexists(findhost(m.Home, name))) << name;
}

TEST(ShellE2eTest, ASmallHeapNamesTheBlockThatDoesNotFit)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    e2ewritefile(m.Home + "/h.bat", "vtx \xDB >c:\\out.txt\r\n");
    const struct {
        const char *Heap, *Line;
    } cases[] = {
        {"64499", "Error insufficient heap space to alloacte 1st tree array"},
        {"128999", "Error insufficient heap space to alloacte 2nd tree array"},
        {"193799", "Error insufficient heap space to alloacte 1st file array"},
        {"258599", "Error insufficient heap space to alloacte 2nd file array"},
    };
    for (const auto &c : cases) {
        m.configure({{"heap", c.Heap}});
        E2eRun run = m.run("", {"-c", "cd \\ventrix", "-c", "h", "-c", "EXIT"});
        ASSERT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(e2ereadfile(findhost(m.C, "out.txt")), std::string(c.Line) + "\r\n") << c.Heap;
        EXPECT_EQ(m.home("temp.bat"), "");
    }
}

// A vtx.ini of no bytes (an older version's failed write) is no settings
// at all: the first run asks again and writes it whole.
TEST(ShellE2eTest, AnEmptySettingsFileIsTakenAsMissing)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    e2ewritefile(findhost(m.Home, "vtx.ini"), "");
    E2eRun run = m.run(std::string(FirstBootAnswers) + "click 500 500\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(m.home("vtx.ini"), crlf(FirstBootIni));
}

// A damaged vtx.ini stops the start-up on the text screen until a key;
// the chain then ends at the prompt and the file stays as it was.
TEST(ShellE2eTest, ADamagedSettingsFileStopsOnTheTextScreen)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    m.setsettings({{33, "sixty"}});
    std::string damaged = m.home("vtx.ini");
    E2eRun run = m.run("snap " + m.snap("fatal") + "\nkey x\nsnap " + m.snap("prompt") + "\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage fatal = e2ereadpng(m.snap("fatal"));
    ASSERT_TRUE(fatal.Ok);
    EXPECT_EQ(fatal.Height, 400);   // text mode, never graphics
    EXPECT_GT(countcolor(fatal, 0, 0, 1000, 160, 7), 200);   // the four lines at the top
    EXPECT_EQ(countcolor(fatal, 0, 200, 1000, 1000, 7), 0);
    EXPECT_EQ(m.home("vtx.ini"), damaged);
    EXPECT_EQ(m.home("temp.bat"), "");
}

// An I/O error in the main loop (the settings cannot be saved when a mode
// is chosen: a directory has taken the new file's name) shows the red box;
// a click ends the shell back in text mode.
TEST(ShellE2eTest, AnIoErrorInTheMainLoopShowsTheRedBox)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    mkdir((m.Home + "/vtx.new").c_str(), 0755);
    E2eRun run = m.run("click 500 500\nclick 75 975\nsnap " + m.snap("box") + "\nclick 500 500\nsnap " +
                       m.snap("after") + "\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage box = e2ereadpng(m.snap("box"));
    ASSERT_TRUE(box.Ok);
    EXPECT_EQ(box.Height, 480);
    EXPECT_EQ(dominant(box, 300, 400, 700, 600), 4);   // red, in the middle of the screen
    EXPECT_EQ(e2ereadpng(m.snap("after")).Height, 400);
    EXPECT_EQ(m.home("temp.bat"), "");
}

// A key ends the title screen as a click does; the key is not typed on.
TEST(ShellE2eTest, TheTitleScreenEndsOnAKey)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    E2eRun run = m.run("key x\nsnap " + m.snap("main") + "\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage main = e2ereadpng(m.snap("main"));
    ASSERT_TRUE(main.Ok);
    EXPECT_EQ(dominant(main, 500, 0, 600, 50), 4);        // the main screen
    EXPECT_EQ(dominant(main, 100, 400, 450, 450), 7);     // no command line opened by the key
}

// Ten seconds of the machine's clock end the title screen by themselves;
// five do not.
TEST(ShellE2eTest, TheTitleScreenEndsAfterTenSeconds)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    E2eRun run = m.run("clock +5\nsnap " + m.snap("early") + "\nclock +6\nsnap " + m.snap("main") + "\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage early = e2ereadpng(m.snap("early")), main = e2ereadpng(m.snap("main"));
    ASSERT_TRUE(early.Ok && main.Ok);
    EXPECT_EQ(dominant(early, 110, 510, 890, 740), 1);   // still the title's version box
    EXPECT_EQ(dominant(main, 500, 0, 600, 50), 4);       // the main screen
}

// chaining.bat deleted behind the shell's back: the next bare start writes
// it again and the chain runs as before.
TEST(ShellE2eTest, AMissingChainingBatIsWrittenAgain)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    std::string chaining = m.home("chaining.bat");
    ASSERT_EQ(unlink(findhost(m.Home, "chaining.bat").c_str()), 0);
    E2eRun run = m.run("snap " + m.snap("title") + "\nclick 500 500\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(m.home("chaining.bat"), chaining);
    E2eImage title = e2ereadpng(m.snap("title"));
    ASSERT_TRUE(title.Ok);
    EXPECT_EQ(dominant(title, 110, 510, 890, 740), 1);   // started through the chain: the title
}

// A slot saved on a floppy that does not answer starts in the home
// directory, without a message; a slot on the hard disk keeps its place.
TEST(ShellE2eTest, ASavedFloppyDirectoryWithoutADiskFallsBackHome)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    mkdir((m.C + "/DOS").c_str(), 0755);
    m.setsettings({{50, "C:\\DOS"}, {51, "A:\\WORK"}});
    // Quit to the Ventrix directory saves the settings as the shell has them.
    E2eRun run = m.run("click 500 500\nclick 550 25\nclick 500 440\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::vector<std::string> ini = splitcrlf(m.home("vtx.ini"));
    ASSERT_EQ(ini.size(), 66u);
    EXPECT_EQ(ini[49], "C:\\DOS");
    EXPECT_EQ(ini[50], "C:\\VENTRIX");
}

// A plain file named trash in the home directory cannot become the trash
// directory: a run-time error on the text screen, the file left alone.
TEST(ShellE2eTest, AFileNamedTrashIsARuntimeError)
{
    Machine m;
    ASSERT_EQ(m.run(std::string(FirstBootAnswers) + "click 500 500\n").Status, 0);
    std::string trash = findhost(m.Home, "trash");
    ASSERT_EQ(rmdir(trash.c_str()), 0);
    e2ewritefile(trash, "mine");
    E2eRun run = m.run("snap " + m.snap("fatal") + "\nkey x\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage fatal = e2ereadpng(m.snap("fatal"));
    ASSERT_TRUE(fatal.Ok);
    EXPECT_EQ(fatal.Height, 400);
    EXPECT_GT(countcolor(fatal, 0, 0, 1000, 160, 7), 200);
    EXPECT_EQ(e2ereadfile(trash), "mine");
    EXPECT_EQ(m.home("temp.bat"), "");
}
