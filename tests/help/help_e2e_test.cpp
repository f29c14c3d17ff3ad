// The Help button on the headless machine: a page's screens one after the
// other, a page of a submenu returning to that submenu, the manual written
// to VENTRIX.MAN byte for byte (twice: still one copy), printed to a port
// mapped to a spool file, and a port that is not ready with Retry and
// Cancel.
#include <gtest/gtest.h>

#include "e2ewin.h"
#include "help/pages.h"

namespace {

int menuy(int i, int n) { return 500 - (40 * n + 40) / 2 + 40 * i + 20; }
std::string pick(int i, int n) { return "click 500 " + std::to_string(menuy(i, n)) + "\n"; }
const std::string HelpButton = "click 450 25\n";
const std::string Dismiss = "click 500 500\n";
const int MenuFace = 3;   // the menus' colour of a first run

// The manual as Print manual writes it: every screen of every page, each
// with an empty line before and after it, every line ending in CR LF.
std::string manualtext()
{
    std::string s;
    for (int i = 0; i < HelpScreenCount; i++) {
        s += "\r\n" + std::string(HelpScreens[i].Title) + "\r\n";
        for (int l = 0; l < HelpScreens[i].Count; l++) s += std::string(HelpScreens[i].Text[l]) + "\r\n";
        s += "\r\n";
    }
    return s;
}

// A message box of n lines and the print prompt, centred: its face reaches
// down to y = bottom and the box's frame 10 units further.  The band just
// above the bottom is the face, the band just below the frame is not, so a
// box one line taller or shorter fails.
void expectmessagelines(const std::string &png, int n)
{
    SCOPED_TRACE(png);
    E2eImage img = e2ereadpng(png);
    ASSERT_TRUE(img.Ok) << img.Error;
    int m = n + 1, bottom = 500 + (40 * m + 40) / 2;
    EXPECT_EQ(dominant(img, 520, bottom - 8, 600, bottom - 3), MenuFace);
    EXPECT_NE(dominant(img, 520, bottom + 13, 600, bottom + 18), MenuFace);
}

// The middle of the screen, where the help popups stand.
std::vector<int> middle(const std::string &png)
{
    E2eImage img = e2ereadpng(png);
    std::vector<int> v;
    for (int y = 120; y < 360; y++)
        for (int x = 160; x < 480; x++) v.push_back(e2epixel(img, x, y));
    return v;
}

// A click as a macro records it: the virtual point the driver gives back
// for the pixel the script's point lands on, and the button.
int virt(int v, int max)
{
    int p = 0;
    while (p * 1000 / max < v) p++;
    return p * 1000 / max;
}
std::string rec(int x, int y) { return std::to_string(virt(x, 639)) + "\r\n" + std::to_string(virt(y, 479)) + "\r\n1\r\n"; }

}  // namespace

TEST(HelpE2e, APageShowsItsScreensInTurnAndReturnsToItsSubmenu)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    const HelpPage &dir = HelpPages[HP_DIR];
    ASSERT_EQ(dir.Screens, 3);
    std::string s = Dismiss;   // the title screen
    s += HelpButton + pick(5, 7);                           // Window menus...
    s += "snap " + m.snap("submenu") + "\n";
    s += pick(4, 8);                                        // Dir menu
    for (int i = 0; i < dir.Screens; i++) s += "snap " + m.snap("dir" + std::to_string(i)) + "\n" + Dismiss;
    s += "snap " + m.snap("back") + "\n";
    s += pick(8, 8) + pick(7, 7);                           // Done, Done
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    for (int i = 0; i < dir.Screens; i++)
        expectmessagelines(m.snap("dir" + std::to_string(i)), HelpScreens[dir.First + i].Count);
    EXPECT_NE(middle(m.snap("dir0")), middle(m.snap("dir1"))) << "the second screen is another text";
    EXPECT_EQ(middle(m.snap("back")), middle(m.snap("submenu"))) << "back in the Window menus submenu";
}

TEST(HelpE2e, TheManualGoesToVentrixManOnceHoweverOftenItIsWritten)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = Dismiss;
    s += HelpButton;
    for (int i = 0; i < 2; i++) s += pick(6, 7) + pick(9, 10) + Dismiss;   // Print manual, Disk, the notice
    s += pick(7, 7);
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string man = findhost(m.Home, "VENTRIX.MAN");
    ASSERT_FALSE(man.empty());
    EXPECT_EQ(e2ereadfile(man), manualtext());
}

TEST(HelpE2e, TheManualPrintsToAPortAndANotReadyPortAsksAgainUntilCancel)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    // LPT2 unconnected: not ready
    std::string cfgpath = m.Path + "/ventrix.cfg", cfg = e2ereadfile(cfgpath);
    size_t at = cfg.find("lpt2 = lpt2.prn");
    ASSERT_NE(at, std::string::npos);
    cfg.replace(at, 15, "lpt2 =");
    ASSERT_TRUE(e2ewritefile(cfgpath, cfg));

    std::string s = Dismiss;
    s += HelpButton + "snap " + m.snap("help") + "\n";
    s += pick(6, 7) + pick(3, 10) + "snap " + m.snap("notready") + "\n";   // Print manual, Lpt2
    s += pick(1, 2) + "snap " + m.snap("again") + "\n";                      // Retry: asked again
    s += pick(2, 2) + "snap " + m.snap("cancelled") + "\n";                  // Cancel: back to Help
    s += pick(6, 7) + pick(2, 10);                                           // Print manual, Lpt1
    s += pick(7, 7);
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(middle(m.snap("again")), middle(m.snap("notready")));
    EXPECT_NE(middle(m.snap("notready")), middle(m.snap("help")));
    EXPECT_EQ(middle(m.snap("cancelled")), middle(m.snap("help")));
    EXPECT_LT(hostsize(m.Path + "/lpt2.prn"), 0) << "nothing printed to the port that was not ready";
    EXPECT_EQ(e2ereadfile(m.Path + "/lpt1.prn"), manualtext());
}

// The Help menus' choices are a macro's choices like any other; P in a
// page's box prints the screen on PRN and is no part of the macro.
TEST(HelpE2e, HelpChoicesAreRecordedInAMacroAndPPrintsTheScreen)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = Dismiss;
    s += "click 250 25\n" + pick(1, 4) + "type HM\nkey Enter\n";   // Macros, Record as HM
    s += HelpButton + pick(4, 7) + pick(4, 7);                       // Main menu..., Macros menu
    s += "key p\n" + Dismiss + pick(7, 7) + pick(7, 7);              // P, the page away, Done, Done
    s += "click 625 25\n";                                          // Stop
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(findhost(m.Home, "HM.MAC")), rec(450, 25) + "4\r\n4\r\n7\r\n7\r\n" + rec(625, 25));
    const HelpScreen &macros = HelpScreens[HelpPages[HP_MACROS].First];
    std::string printed;
    printed += std::string(macros.Title) + "\r\n";
    for (int l = 0; l < macros.Count; l++) printed += std::string(macros.Text[l]) + "\r\n";
    EXPECT_EQ(e2ereadfile(m.Path + "/lpt1.prn"), printed + "\r\n");
}
