// The shell's start on the headless machine with a window saved on a drive
// that this start does not have.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "e2ewin.h"

static std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

static const std::string Title = click(500, 500);
static const std::string CopyMode = click(75, 975);

static void fixture(WinMachine &m)
{
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
}

// A window left on a drive that is not there at this start (a --drive of an
// earlier one): the drive check asks "Drive D: not ready" with Retry and
// Cancel, once for both slots on it, and Cancel moves the window home.
struct GoneCase {
    const char *What;
    bool WithD;          // D: given at this start
    const char *Dir1, *Dir2;
    std::string Steps;   // after the title
    const char *Saved1, *Saved2;
};

TEST(ReturnE2e, AWindowOnADriveThatIsGoneIsAskedForAndMovedHome)
{
    std::string ddir = e2emakedir();
    ASSERT_EQ(mkdir((ddir + "/WORK").c_str(), 0755), 0);
    const std::string retry = click(500, 500 - 40 + 40), cancel = click(500, 500 - 40 + 80);
    const GoneCase cases[] = {
        {"gone: Cancel", false, "D:\\WORK", "C:\\", "snap SNAP\n" + cancel, "C:\\VENTRIX", "C:\\"},
        {"both slots on it: asked once", false, "D:\\WORK", "D:\\", cancel, "C:\\VENTRIX", "C:\\VENTRIX"},
        {"Retry asks again", false, "C:\\", "D:\\WORK", retry + cancel, "C:\\", "C:\\VENTRIX"},
        {"there: nothing asked", true, "D:\\WORK", "D:\\", "", "D:\\WORK", "D:\\"},
    };
    WinMachine m;
    fixture(m);
    std::vector<std::string> plain = m.Args;
    for (const GoneCase &c : cases) {
        m.Args = plain;
        if (c.WithD) m.Args.insert(m.Args.end(), {"--drive", "D=" + ddir});
        ASSERT_TRUE(m.setwindows(2, c.Dir1, c.Dir2));
        std::string steps = c.Steps;
        size_t at = steps.find("SNAP");
        if (at != std::string::npos) steps.replace(at, 4, m.snap("asked"));
        E2eRun run = m.run(Title + steps + CopyMode);
        ASSERT_EQ(run.Status, 0) << c.What << "\n" << run.Output;
        std::vector<std::string> saved = m.settings();
        ASSERT_EQ(saved.size(), 66u) << c.What;
        EXPECT_EQ(saved[INI_MODE], "2") << c.What << ": the main screen took the click";
        EXPECT_EQ(saved[INI_DIR1], c.Saved1) << c.What;
        EXPECT_EQ(saved[INI_DIR2], c.Saved2) << c.What;
    }
    // The question is a popup in the menu colours over the middle.
    E2eImage asked = e2ereadpng(m.snap("asked"));
    ASSERT_TRUE(asked.Ok) << asked.Error;
    EXPECT_EQ(dominant(asked, 420, 470, 580, 550), 3);
    e2eremovedir(ddir);
}
