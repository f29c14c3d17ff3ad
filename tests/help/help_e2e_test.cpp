// The Help button on the headless machine: a page's screens one after the
// other, a page of a submenu returning to that submenu, the manual written
// to VENTRIX.MAN byte for byte (twice: still one copy), printed to a port
// mapped to a spool file, and a port that is not ready with Retry and
// Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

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

namespace {

// Line i of the centred message box of m lines (its prompt included), as
// pixel columns: for each x between the box's inner edges, the rows of the
// line's band drawn in the text's colour.
struct BoxLine {
    int Left = 0;                      // the pixel x of Columns[0]
    std::vector<std::string> Columns;  // one char a band row: '#' text, '.' not
    int first() const
    {
        for (size_t x = 0; x < Columns.size(); x++)
            if (Columns[x].find('#') != std::string::npos) return Left + int(x);
        return -1;
    }
    int last() const
    {
        for (size_t x = Columns.size(); x-- > 0;)
            if (Columns[x].find('#') != std::string::npos) return Left + int(x);
        return -1;
    }
    // Columns x..x+n-1 from their first row of text to their last: lines stand at
    // different fractions of a pixel, and the same text drawn at the same
    // x gives the same slice.
    std::vector<std::string> slice(int x, int n) const
    {
        std::vector<std::string> v;
        size_t from = std::string::npos, to = 0;
        for (int i = x; i < x + n; i++) {
            v.push_back(i - Left >= 0 && i - Left < int(Columns.size()) ? Columns[size_t(i - Left)] : "");
            size_t last = v.back().rfind('#');
            if (last == std::string::npos) continue;
            from = std::min(from, v.back().find('#'));
            to = std::max(to, last + 1);
        }
        for (std::string &c : v) c = from < to ? c.substr(from, to - from) : "";
        return v;
    }
};

BoxLine boxline(const E2eImage &img, int i, int m, int text)
{
    int top = 500 - (40 * m + 40) / 2, py = (top + 40 * i + 3) * 479 / 1000;
    // the inner box's edges on a row of the line that holds no text
    int left = 320, right = 320;
    while (left > 0 && e2epixel(img, left - 1, py) == MenuFace) left--;
    while (right < 639 && e2epixel(img, right + 1, py) == MenuFace) right++;
    BoxLine b;
    b.Left = left;
    for (int x = left; x <= right; x++) {
        std::string col;
        for (int y = (top + 40 * i + 6) * 479 / 1000; y <= (top + 40 * i + 34) * 479 / 1000; y++)
            col += e2epixel(img, x, y) == text ? '#' : '.';
        b.Columns.push_back(col);
    }
    return b;
}

std::string cols(const char *line, size_t from, size_t to)
{
    std::string s = std::string(line).substr(std::min(from, strlen(line)), to - from);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// The mode table is a page of three columns typed for a printer: on the
// screen each column starts at one pixel column down the table.  Lines
// that hold the same text in a column draw it at the same place, whether
// their first column is a label or blank.
TEST(HelpE2e, TheModeTableColumnsLineUpOnTheScreen)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = Dismiss + HelpButton + pick(3, 7) + Dismiss;   // Mouse and mode buttons, its first screen
    s += "snap " + m.snap("modes") + "\n" + Dismiss + Dismiss + pick(7, 7);
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage img = e2ereadpng(m.snap("modes"));
    ASSERT_TRUE(img.Ok) << img.Error;
    const HelpScreen &t = HelpScreens[HelpPages[HP_MODES].First + 1];
    ASSERT_EQ(std::string(t.Title).find("Click on:"), 13u);
    int lines = t.Count + 1;
    const int Text = 15;   // the menus' text colour of a first run
    int pairs = 0;
    for (int a = 0; a < t.Count; a++)
        for (int b = a + 1; b < t.Count; b++) {
            SCOPED_TRACE(std::string(t.Text[a]) + " | " + t.Text[b]);
            BoxLine la = boxline(img, a + 1, lines, Text), lb = boxline(img, b + 1, lines, Text);
            // the same action: the same last column, ending at the same place
            std::string action = cols(t.Text[a], 31, 80);
            if (!action.empty() && action == cols(t.Text[b], 31, 80) && cols(t.Text[a], 0, 31) != cols(t.Text[b], 0, 31)) {
                pairs++;
                EXPECT_EQ(la.last(), lb.last());
                EXPECT_EQ(la.slice(la.last() - 60, 61), lb.slice(la.last() - 60, 61));
            }
            // the same object after a blank first column and after a label
            std::string object = cols(t.Text[a], 13, 31);
            if (!object.empty() && object == cols(t.Text[b], 13, 31) && t.Text[a][0] == ' ' && t.Text[b][0] != ' ') {
                pairs++;
                EXPECT_EQ(la.slice(la.first(), 30), lb.slice(la.first(), 30));
            }
        }
    EXPECT_GE(pairs, 2) << "the table has lines to compare";
}
