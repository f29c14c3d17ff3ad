// The viewer, the editor and the hex viewer through the shell's own main
// loop on the headless machine: a data file clicked in Run mode, the
// controls at the places of their layout, and what an edit leaves on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "e2ewin.h"

namespace {

// A machine whose shell shows one window of files in C:\V, in the mode
// given; the title screen is clicked away by the script's first step.
struct ViewMachine : WinMachine {
    std::string V;
    bool ready = false;
    explicit ViewMachine(int mode = 1)
    {
        E2eRun first = firstboot();
        EXPECT_EQ(first.Status, 0) << first.Output;
        V = C + "/V";
        mkdir(V.c_str(), 0755);
        std::vector<std::string> ini = settings();
        if (ini.size() != 66u) return;
        ini[40] = "2";   // one window
        ini[41] = "1";   // of files
        ini[43] = std::to_string(mode);
        ini[49] = "C:\\V";
        ready = setsettings(ini);
    }
    // The script with the title screen clicked away first.
    E2eRun play(const std::string &steps) { return run("click 500 500\n" + steps); }
};

// Row r of the one-window list (0 "\", 1 "..", then the entries).
std::string clickrow(int r, const char *button = "left")
{
    return "click 100 " + std::to_string(110 + 20 * r + 10) + " " + button + "\n";
}

}   // namespace

TEST(ViewerE2e, Explore)
{
    ViewMachine m;
    ASSERT_TRUE(m.ready);
    std::string text;
    for (int i = 1; i <= 450; i++) text += "Line " + std::to_string(i) + " of the text\r\n";
    ASSERT_TRUE(e2ewritefile(m.V + "/T.TXT", text));
    std::string bin;
    for (int i = 0; i < 3000; i++) bin += char(i * 7);
    ASSERT_TRUE(e2ewritefile(m.V + "/B.BIN", bin));
    E2eRun run = m.play(clickrow(3) + "snap " + m.snap("open") + "\n" + "click 500 300\ntype Hello\nkey Down\nkey Ins\ntype ab\nsnap " + m.snap("edit") + "\nkey Esc\nsnap " + m.snap("save") + "\nclick 200 235\nsnap " + m.snap("closed") + "\nclick 120 120\n" + clickrow(2) + "snap " + m.snap("hex") + "\nclick 925 200\nsnap " + m.snap("hex2") + "\n");
    ASSERT_EQ(run.Status, 0) << run.Output;
    system(("cp " + m.snap("open") + " " + m.snap("closed") + " " + m.snap("edit") + " " + m.snap("save") + " " + m.snap("hex") + " " + m.snap("hex2") + " /tmp/").c_str());
    system(("head -c 200 " + m.V + "/T.TXT | od -c | head").c_str());
}
