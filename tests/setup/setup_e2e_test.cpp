// The setup menus through the shell on the headless machine: every entry
// changes its vtx.ini line when the menu is left with Done, a colour is
// seen on the screen at once, and the setup password guards the menu.
#include <gtest/gtest.h>

#include "base/password.h"
#include "e2ewin.h"

namespace {

// The centre of line i of a centred menu of n lines.
int menuy(int i, int n) { return 500 - (40 * n + 40) / 2 + 40 * i + 20; }
std::string pick(int i, int n) { return "click 500 " + std::to_string(menuy(i, n)) + "\n"; }
// A colour of the picker (17 rows: the 16 colours and Cancel).
std::string colour(int c) { return "click 500 " + std::to_string(200 + 40 * c) + "\n"; }
// A number typed on the keypad, then OK.
std::string number(const std::string &digits)
{
    static const int X[10] = {500, 450, 500, 550, 450, 500, 550, 450, 500, 550};
    static const int Y[10] = {600, 450, 450, 450, 500, 500, 500, 550, 550, 550};
    std::string s;
    for (char d : digits) s += "click " + std::to_string(X[d - '0']) + " " + std::to_string(Y[d - '0']) + "\n";
    return s + "click 550 600\n";
}
const char *SetupButton = "click 350 25\n";

}  // namespace

TEST(SetupE2e, EveryEntryChangesItsLineAndTheScreen)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::vector<std::string> before = m.settings();
    ASSERT_EQ(before.size(), 66u);

    std::string trashed = findhost(m.Home, "trash") + "/OLD.TXT";
    ASSERT_TRUE(e2ewritefile(trashed, "deleted before"));
    std::string s = "click 500 500\n";   // the title screen
    s += SetupButton;
    s += pick(6, 11) + pick(7, 11) + pick(9, 11);                     // the three switches
    s += pick(4, 11) + pick(1, 3) + pick(2, 3) + number("30") + pick(3, 3);   // Blankscreen
    s += pick(1, 11);                                                  // Directories
    s += pick(1, 5) + "type c:\\dos\nkey Enter\n";
    s += pick(2, 5) + "type c:\\pk\nkey Enter\n" + pick(5, 5);
    s += pick(10, 11) + pick(1, 5) + pick(2, 5) + number("500") + pick(3, 5);   // Trash
    s += pick(4, 5) + pick(5, 5);                                      // Empty trash dir, Done
    s += pick(5, 11) + pick(6, 11);                                    // Sort type: Filename Z-A
    s += pick(2, 11);                                                  // Colors
    s += pick(2, 15) + colour(4);                                      // Main menu buttons: red
    s += pick(14, 15) + pick(7, 16) + colour(2) + pick(16, 16);        // Menus (page 2): green
    s += pick(15, 15) + "snap " + m.snap("colours") + "\n";            // Done: the screen redrawn
    s += pick(8, 11) + pick(1, 3) + "type Blanky\nkey Enter\n" + pick(2, 3) + "type Setty\nkey Enter\n";
    s += "snap " + m.snap("passwords") + "\n" + pick(3, 3);
    s += pick(11, 11);                                                 // Done: saved
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;

    std::vector<std::string> after = m.settings();
    ASSERT_EQ(after.size(), 66u);
    const struct {
        int Line;
        const char *Value;
    } lines[] = {
        {1, "c:\\dos\\"}, {2, "c:\\pk"}, {5, "4"}, {23, "2"}, {32, "f"}, {33, "30"}, {34, "f"},
        {35, "f"}, {36, "6"}, {54, "t"}, {63, "500"}, {64, "f"}, {65, "f"},
    };
    for (const auto &l : lines) {
        EXPECT_EQ(after[size_t(l.Line - 1)], l.Value) << "line " << l.Line;
        after[size_t(l.Line - 1)] = before[size_t(l.Line - 1)];
    }
    EXPECT_TRUE(ishashedpassword(after[51]) && passwordmatches(after[51], "Blanky"));
    EXPECT_TRUE(ishashedpassword(after[52]) && passwordmatches(after[52], "Setty"));
    after[51] = before[51];
    after[52] = before[52];
    EXPECT_EQ(after, before) << "no other line changed";

    EXPECT_LT(hostsize(trashed), 0) << "the trash emptied";

    E2eImage colours = e2ereadpng(m.snap("colours")), pw = e2ereadpng(m.snap("passwords"));
    ASSERT_TRUE(colours.Ok && pw.Ok);
    EXPECT_EQ(dominant(colours, 5, 5, 95, 45), 4) << "the Apps button in the new red";
    EXPECT_EQ(dominant(colours, 105, 5, 195, 45), 4) << "and Utils";
    EXPECT_EQ(dominant(pw, 420, 420, 580, 440), 2) << "the menus in the new green";
}

TEST(SetupE2e, TheSetupPasswordGuardsTheMenu)
{
    WinMachine m;
    ASSERT_EQ(m.firstboot().Status, 0);
    std::vector<std::string> ini = m.settings();
    ini[52] = "Plain";   // written by hand: a plain password
    ini[33] = "f";       // Confirm deletes off, to see that nothing is saved
    ASSERT_TRUE(m.setsettings(ini));

    std::string s = "click 500 500\n";
    s += SetupButton + std::string("type plain\nkey Enter\n") + pick(6, 11);   // wrong: no menu
    s += "snap " + m.snap("wrong") + "\n";
    s += SetupButton + std::string("key Esc\n") + "snap " + m.snap("esc") + "\n";
    s += SetupButton + std::string("type Plain\nkey Enter\n") + "snap " + m.snap("menu") + "\n";
    s += pick(11, 11);
    E2eRun run = m.run(s);
    ASSERT_EQ(run.Status, 0) << run.Output;

    E2eImage wrong = e2ereadpng(m.snap("wrong")), esc = e2ereadpng(m.snap("esc")),
             menu = e2ereadpng(m.snap("menu"));
    ASSERT_TRUE(wrong.Ok && esc.Ok && menu.Ok);
    EXPECT_NE(dominant(wrong, 420, 300, 580, 340), 3) << "no setup menu after a wrong password";
    EXPECT_NE(dominant(esc, 420, 300, 580, 340), 3) << "nor after Esc";
    EXPECT_EQ(dominant(menu, 420, 300, 580, 340), 3) << "the menu after the right one";
    std::vector<std::string> saved = m.settings();
    EXPECT_EQ(saved[33], "f") << "the click after the wrong password changed nothing";
    EXPECT_TRUE(ishashedpassword(saved[52])) << "rewritten hashed by the save of Done";
    EXPECT_TRUE(passwordmatches(saved[52], "Plain"));
}
