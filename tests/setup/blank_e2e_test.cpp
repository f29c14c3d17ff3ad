// The screen blanker through the shell's idle wait: it starts after
// BlankDelay seconds of a still pointer (the script moves the clock), and
// the screen comes back at a move, or with a password only after the right
// one: a wrong one and Esc keep it blanked, and the key that woke it is no
// part of the answer.
#include <gtest/gtest.h>

#include "base/password.h"
#include "e2ewin.h"

namespace {

// The main menubar's buttons: blue faces on the main screen, a starfield
// (black) while blanked.
bool menubarshown(const E2eImage &img) { return dominant(img, 0, 0, 600, 50) == 9; }
bool blanked(const E2eImage &img) { return dominant(img, 0, 0, 600, 50) == 0 && dominant(img, 0, 100, 1000, 900) == 0; }

}  // namespace

TEST(BlankE2e, StartsAfterTheDelayAndAMoveBringsTheScreenBack)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    ini[32] = "30";   // BlankDelay
    ASSERT_TRUE(m.setsettings(ini));

    std::string script = "click 500 500\n";   // the title screen
    script += "clock +20\nsnap " + m.snap("early") + "\n";
    script += "clock +15\nsnap " + m.snap("blank") + "\n";
    script += "clock +4\nsnap " + m.snap("moved") + "\n";   // the button has jumped
    script += "move 510 510\nsnap " + m.snap("back") + "\n";
    E2eRun run = m.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage early = e2ereadpng(m.snap("early")), blank = e2ereadpng(m.snap("blank")),
             moved = e2ereadpng(m.snap("moved")), back = e2ereadpng(m.snap("back"));
    ASSERT_TRUE(early.Ok && blank.Ok && moved.Ok && back.Ok);
    EXPECT_TRUE(menubarshown(early)) << "20 of 30 seconds";
    EXPECT_TRUE(blanked(blank));
    EXPECT_TRUE(blanked(moved));
    EXPECT_NE(blank.Index, moved.Index) << "a new sky every three seconds";
    EXPECT_TRUE(menubarshown(back));
    // The sky holds the name button in the menu colours (face 3).
    int face = 0;
    for (uint8_t p : blank.Index) face += p == 3;
    EXPECT_GT(face, 1000);
}

TEST(BlankE2e, ComesBackOnlyWithItsPassword)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::vector<std::string> ini = m.settings();
    ini[51] = passwordhash("Sesame");   // BlankPassword
    ASSERT_TRUE(m.setsettings(ini));

    std::string script = "click 500 500\nclock +61\n";
    script += "move 200 200\nsnap " + m.snap("asked") + "\n";
    script += "type sesame\nkey Enter\nsnap " + m.snap("wrong") + "\n";   // case counts
    script += "key S\nkey Esc\nsnap " + m.snap("esc") + "\n";
    script += "key X\ntype Sesame\nkey Enter\nsnap " + m.snap("back") + "\n";   // X woke it only
    E2eRun run = m.run(script);
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage asked = e2ereadpng(m.snap("asked")), wrong = e2ereadpng(m.snap("wrong")),
             esc = e2ereadpng(m.snap("esc")), back = e2ereadpng(m.snap("back"));
    ASSERT_TRUE(asked.Ok && wrong.Ok && esc.Ok && back.Ok);
    EXPECT_EQ(dominant(asked, 400, 345, 970, 395), 3) << "the password box";
    EXPECT_TRUE(blanked(wrong));
    EXPECT_TRUE(blanked(esc));
    EXPECT_TRUE(menubarshown(back));
    // The typed letters were never in any file of the home directory.
    EXPECT_EQ(e2ereadfile(findhost(m.Home, "vtx.ini")).find("Sesame"), std::string::npos);
}
