// The load-and-go list through Setup on the headless machine: Add twice
// for one extension and once for another, Show in the viewer, Delete of
// the extension taking both its lines, and a read-only list reported and
// left alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "e2ewin.h"

namespace {

int menuy(int i, int n) { return 500 - (40 * n + 40) / 2 + 40 * i + 20; }
std::string pick(int i, int n) { return "click 500 " + std::to_string(menuy(i, n)) + "\n"; }
// From the main screen into Setup's "Load and go list..." menu.
const std::string ToList = std::string("click 350 25\n") + pick(3, 11);
const std::string LeaveList = pick(4, 4) + pick(11, 11);

// Add: the extension typed, then entry e (1-based) of the programs of C:\
// chosen in the browser, or its Cancel for e = 0.
std::string add(const std::string &ext, int e)
{
    std::string choose = e > 0 ? "click 670 " + std::to_string(195 + 20 * e) + "\n" : "click 625 855\n";
    return pick(1, 4) + "type " + ext + "\nkey Enter\n" + choose;
}

}  // namespace

TEST(LoadGoE2e, AddShowAndDeleteWithTwoLinesForOneExtension)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string s = "click 500 500\n" + ToList;
    // The programs of C:\ in the browser's order: AUTOEXEC.BAT, EDIT.COM,
    // OTHER.EXE, PAINT.EXE.
    for (const char *p : {"EDIT.COM", "OTHER.EXE", "PAINT.EXE", "README.TXT"})
        ASSERT_TRUE(e2ewritefile(m.C + "/" + p, "x"));
    s += add("txt", 2) + add("TXT", 3) + add("bmp", 4) + add(".gif", 0);
    s += pick(3, 4) + "snap " + m.snap("shown") + "\nkey Esc\n" + LeaveList;
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::string list = findhost(m.Home, "loadgo.dat");
    EXPECT_EQ(e2ereadfile(list), "TXT C:\\EDIT.COM\r\nTXT C:\\OTHER.EXE\r\nBMP C:\\PAINT.EXE\r\n.GIF \r\n");
    E2eImage shown = e2ereadpng(m.snap("shown"));
    ASSERT_TRUE(shown.Ok);
    EXPECT_EQ(dominant(shown, 300, 600, 800, 850), 3) << "the list in the viewer's menu colours";

    s = "click 500 500\n" + ToList + pick(2, 4) + "type txt\nkey Enter\n" + LeaveList;
    run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(list), "BMP C:\\PAINT.EXE\r\n.GIF \r\n");
    EXPECT_FALSE(hostsize(findhost(m.Home, "loadgo2.dat")) >= 0);
}

TEST(LoadGoE2e, AReadOnlyListIsReportedAndLeftAlone)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::string list = m.Home + "/LOADGO.DAT";
    ASSERT_TRUE(e2ewritefile(list, "TXT C:\\EDIT.COM\r\n"));
    chmod(list.c_str(), 0444);
    std::string s = "click 500 500\n" + ToList + pick(1, 4) + "snap " + m.snap("add") + "\nclick 500 500\n";
    s += pick(2, 4) + "snap " + m.snap("delete") + "\nclick 500 500\n" + LeaveList;
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(list), "TXT C:\\EDIT.COM\r\n");
    EXPECT_FALSE(hostsize(findhost(m.Home, "loadgo2.dat")) >= 0);
    E2eImage add = e2ereadpng(m.snap("add")), del = e2ereadpng(m.snap("delete"));
    ASSERT_TRUE(add.Ok && del.Ok);
    // The message box over the windows, and no question box before it.
    for (const E2eImage *img : {&add, &del}) {
        EXPECT_EQ(dominant(*img, 300, 470, 700, 490), 3) << "the message";
        EXPECT_NE(dominant(*img, 30, 350, 250, 390), 3) << "no extension asked";
    }
}
