// The main loop's dispatch by area, with the edges two areas share, and
// the macro button that stops a recording.
#include <gtest/gtest.h>

#include <unistd.h>

#include "base/settings.h"
#include "graphics.h"
#include "gui/mouse.h"
#include "shell/shell.h"
#include "shelltest.h"

TEST(DispatchTest, AreasInTheirOrderOfTests)
{
    // Both sides of a border are tried: with y within 0 to 50, x 100 is still AREA_APPS and 101
    // already AREA_UTILS; y 51 falls to AREA_WINDOWS, and y 950 starts AREA_MODES.
    const struct {
        int X, Y, Area;
    } cases[] = {
        {0, 0, AREA_APPS},          {100, 25, AREA_APPS},      // a shared edge: the left button
        {101, 0, AREA_UTILS},       {200, 50, AREA_UTILS},     {201, 50, AREA_MACROS},
        {300, 10, AREA_MACROS},     {400, 10, AREA_SETUP},     {500, 25, AREA_HELP},
        {501, 25, AREA_QUIT},       {600, 0, AREA_QUIT},       {600, 50, AREA_QUIT},
        {601, 25, AREA_WINDOWS},    {800, 25, AREA_WINDOWS},   {300, 51, AREA_WINDOWS},
        {500, 949, AREA_WINDOWS},   {0, 950, AREA_MODES},      {1000, 1000, AREA_MODES},
        {500, 975, AREA_MODES},
    };
    for (const auto &c : cases) EXPECT_EQ(clickarea(c.X, c.Y), c.Area) << c.X << "," << c.Y;
}

class RecordTest : public ::testing::Test {
  protected:
    HomeFixture H;
    void SetUp() override
    {
        H = makehome();
        firstrundefaults();
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
    }
    void TearDown() override
    {
        closegraph();
        // The last case does not stop the recording, so the global flag would otherwise stay set
        // for later tests.
        MacroRecording = false;
        removehome(H);
    }
};

TEST_F(RecordTest, TheMacroButtonStopsTheRecording)
{
    // The hits at 600 and 650,50 and the misses at 599, 651 and y 51 pin the button's edges as
    // inclusive.
    const struct {
        int X, Y;
        bool Stops;
    } cases[] = {{599, 25, false}, {600, 25, true}, {650, 50, true}, {651, 0, false}, {625, 51, false}};
    MacroName = HomeDir + "T.MAC";
    std::string records;
    for (const auto &c : cases) {
        MacroRecording = true;
        recordclick(c.X, c.Y, MB_LEFT);
        // The file grows over the cases, and the stopping click is recorded too: after the second
        // it holds 599, 25, 1, 600, 25, 1, one number to a line.
        records += std::to_string(c.X) + "\r\n" + std::to_string(c.Y) + "\r\n1\r\n";
        EXPECT_EQ(readhost(findhost(H.Home, "T.MAC")), records) << "written before the test";
        EXPECT_EQ(MacroRecording, !c.Stops) << c.X << "," << c.Y;
        std::string ini = readhost(findhost(H.Home, "vtx.ini"));
        EXPECT_EQ(!ini.empty(), c.Stops) << c.X << "," << c.Y;   // saved when it stopped
        if (c.Stops) EXPECT_EQ(ini, settingstext());
        // Without this, a file saved by one case would make the next non-stopping click look as if
        // it had saved.
        unlink(findhost(H.Home, "vtx.ini").c_str());
    }
}
