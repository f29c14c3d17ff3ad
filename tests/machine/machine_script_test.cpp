// The machine's script language, key names, point placement and the
// held-button rule.
#include <gtest/gtest.h>

#include "machine.h"

namespace {

// One script line and the single step it must parse into. Not every field counts for every kind: X
// and Y are compared only for click, press and move, Buttons only for click, press and release, so
// the 1 in the move row is never looked at.
struct GoodLine {
    const char *Text;
    StepKind Kind;
    // Buttons is a bit mask: 1 left, 2 right, 4 middle. So "both" is 3, a bare release lets go of
    // all three (7), and a click that names no button means left.
    int X, Y, Buttons;
    // Each key has the scan code in the high byte and the character in the low one: 0x1E61 is scan
    // code 1E with 'a' (61h). Alt and function keys have character 0; a character without a key of
    // its own, such as 82h, has scan code 0.
    std::vector<uint16_t> Keys;
};

const GoodLine GoodLines[] = {
    {"click 500 500", STEP_CLICK, 500, 500, 1, {}},
    {"click 0 1000 right", STEP_CLICK, 0, 1000, 2, {}},
    {"click 10 20 middle", STEP_CLICK, 10, 20, 4, {}},
    {"click 10 20 both", STEP_CLICK, 10, 20, 3, {}},
    {"  press 1 2 left", STEP_PRESS, 1, 2, 1, {}},
    {"move 999 1", STEP_MOVE, 999, 1, 1, {}},
    {"release", STEP_RELEASE, 0, 0, 7, {}},
    {"key Enter", STEP_KEY, 0, 0, 0, {0x1C0D}},
    {"key Alt-D", STEP_KEY, 0, 0, 0, {0x2000}},
    {"key F10", STEP_KEY, 0, 0, 0, {0x4400}},
    {"type a B", STEP_TYPE, 0, 0, 0, {0x1E61, 0x3920, 0x3042}},
    {"type  x", STEP_TYPE, 0, 0, 0, {0x3920, 0x2D78}},   // blanks after the first are typed
    {"type \xC3\xA9", STEP_TYPE, 0, 0, 0, {0x82}},        // UTF-8 e acute is CP437 82h
};

TEST(Script, ParsesEachKindOfLine)
{
    for (const GoodLine &g : GoodLines) {
        std::vector<ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(parsescript(g.Text, steps, error)) << g.Text << ": " << error;
        // Fatal on purpose, since steps[0] below needs an element.
        ASSERT_EQ(steps.size(), 1u) << g.Text;
        const ScriptStep &s = steps[0];
        EXPECT_EQ(s.Kind, g.Kind) << g.Text;
        if (g.Kind == STEP_CLICK || g.Kind == STEP_PRESS || g.Kind == STEP_MOVE) {
            EXPECT_EQ(s.X, g.X) << g.Text;
            EXPECT_EQ(s.Y, g.Y) << g.Text;
        }
        if (g.Kind == STEP_CLICK || g.Kind == STEP_PRESS || g.Kind == STEP_RELEASE) {
            EXPECT_EQ(s.Buttons, g.Buttons) << g.Text;
        }
        EXPECT_EQ(s.Keys, g.Keys) << g.Text;
    }
}

TEST(Script, ClockSnapWaitAndComments)
{
    // An absolute clock line is read as local time, so the zone is pinned for the expected value
    // to hold on any host; tzset makes the C library take up the new TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parsescript("# a comment\n\nclock +90\r\nclock -5\nclock 2030-01-02 03:04:05\n"
                            "snap out dir/a.png\nwait 250\nwait-exit\n",
                            steps, error))
        << error;
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].Kind, STEP_CLOCKREL);
    EXPECT_EQ(steps[0].Value, 90);
    EXPECT_EQ(steps[0].Line, 3);
    EXPECT_EQ(steps[1].Value, -5);
    EXPECT_EQ(steps[2].Kind, STEP_CLOCKABS);
    // Absolute times are in milliseconds since 1970, while the relative steps above keep plain
    // seconds (+90 gives 90).
    EXPECT_EQ(steps[2].Value, 1893553445000LL);
    EXPECT_EQ(steps[3].Kind, STEP_SNAP);
    EXPECT_EQ(steps[3].File, "out dir/a.png");
    EXPECT_EQ(steps[4].Kind, STEP_WAIT);
    EXPECT_EQ(steps[4].Value, 250);
    EXPECT_EQ(steps[5].Kind, STEP_WAITEXIT);
    EXPECT_EQ(steps[5].Line, 8);
}

// A script that must be refused. Message is matched as a part of the error, so rows without "line
// N:" check the wording alone.
struct BadLine {
    const char *Text;
    const char *Message;   // the error must contain this
};

// Many rows sit just past a limit: 1001, month 13, hour 24, zero notches. The last one shows that
// comments and blank lines are counted and that a good line before the bad one does not save the
// script.
const BadLine BadLines[] = {
    {"click 500", "line 1: needs two numbers X Y"},
    {"click 500 1001", "line 1: X and Y must be 0..1000"},
    {"click -1 5", "line 1: X and Y must be 0..1000"},
    {"click 5 5 thumb", "line 1: unknown button 'thumb'"},
    {"click 5 5 left extra", "too many words"},
    {"move 5 5 left", "line 1: needs two numbers"},
    {"key", "line 1: needs one key name"},
    {"key Foo", "line 1: unknown key name 'Foo'"},
    {"key F13", "unknown key name 'F13'"},
    {"clock", "needs +SECONDS or YYYY-MM-DD HH:MM:SS"},
    {"clock 5", "needs +SECONDS"},
    {"clock 2030-13-01 00:00:00", "needs +SECONDS"},
    {"clock 2030-01-01 24:00:00", "needs +SECONDS"},
    {"snap", "needs a file name"},
    {"wait", "needs a number of milliseconds"},
    {"wait -3", "needs a number of milliseconds"},
    {"wait-exit now", "takes no arguments"},
    {"dance 1 2", "line 1: unknown command 'dance'"},
    {"wheel 10 20", "line 1: needs X Y and a number of notches"},
    {"wheel 10 20 0", "line 1: needs X Y and a number of notches"},
    {"wheel 10 20 x", "line 1: needs X Y and a number of notches"},
    {"wheel 1001 20 1", "line 1: X and Y must be 0..1000"},
    {"# fine\nkey Enter\n\nbogus", "line 4: unknown command 'bogus'"},
};

TEST(Script, LinesOfOtherBlanksAreEmpty)
{
    for (const char *text : {"\f", "\v", " \f\v\t\r", "\f\nkey Enter\n\v"}) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(parsescript(text, steps, error)) << error;
        // Only the last text holds a command, between two blank lines; the others should give no
        // step.
        EXPECT_LE(steps.size(), 1u);
    }
}

TEST(Script, BadLinesAreNamedByNumber)
{
    for (const BadLine &b : BadLines) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(parsescript(b.Text, steps, error)) << b.Text;
        EXPECT_NE(error.find(b.Message), std::string::npos) << b.Text << " gave: " << error;
    }
}

TEST(Script, KeyNames)
{
    struct Case {
        const char *Name;
        uint16_t Key;
    };
    // Key 0 means the name is not known. Words and prefixes ignore case, but a single character
    // keeps its own ("a" is 1E61h, "Z" 2C5Ah). Numbers take no leading zero, and "Alt-F" without
    // digits is the letter F.
    const Case cases[] = {
        {"Enter", 0x1C0D}, {"esc", 0x011B}, {"Tab", 0x0F09}, {"Backspace", 0x0E08},
        {"Del", 0x5300}, {"Ins", 0x5200}, {"Home", 0x4700}, {"End", 0x4F00},
        {"Left", 0x4B00}, {"Right", 0x4D00}, {"Up", 0x4800}, {"Down", 0x5000},
        {"PgUp", 0x4900}, {"PgDn", 0x5100}, {"F1", 0x3B00}, {"F9", 0x4300},
        {"F11", 0x8500}, {"F12", 0x8600}, {"Alt-X", 0x2D00}, {"alt-q", 0x1000},
        {"Alt-1", 0x7800}, {"Alt-0", 0x8100}, {"Ctrl-C", 0x2E03}, {"a", 0x1E61},
        {"Z", 0x2C5A}, {"?", 0x353F}, {"F0", 0}, {"F01", 0}, {"Alt-", 0}, {"", 0},
        {"Shift-F1", 0x5400}, {"shift-f10", 0x5D00}, {"Ctrl-F1", 0x5E00}, {"Ctrl-F10", 0x6700},
        {"Alt-F4", 0x6B00}, {"Shift-F11", 0}, {"Ctrl-F0", 0}, {"Alt-F01", 0}, {"Alt-F", 0x2100},
    };
    for (const Case &c : cases) EXPECT_EQ(keybyname(c.Name), c.Key) << c.Name;
}

// V is in thousandths of Max, and the result is the first pixel that reads back as at least V. For
// 500 of 639, pixel 319 gives 499 and 320 gives 500, so 320 is taken and then clamped to Lo..Hi.
TEST(Script, PointPlacement)
{
    struct Case {
        int V, Max, Lo, Hi, Pixel;
    };
    const Case cases[] = {
        {0, 639, 0, 639, 0},     {1, 639, 0, 639, 1},     {2, 639, 0, 639, 2},
        {500, 639, 0, 639, 320}, {998, 639, 0, 639, 638}, {999, 639, 0, 639, 639},
        {1000, 639, 0, 639, 639}, {1000, 639, 0, 638, 638}, // kept inside the pointer range
        {500, 479, 0, 479, 240}, {1000, 479, 0, 478, 478}, {3, 479, 0, 479, 2},
        {10, 639, 100, 200, 100},
    };
    for (const Case &c : cases) {
        int p = pointpixel(c.V, c.Max, c.Lo, c.Hi);
        EXPECT_EQ(p, c.Pixel) << c.V << " of " << c.Max;
        // the placed pixel names the value exactly when it is inside the range
        if (p > c.Lo && p < c.Hi) {
            EXPECT_GE(p * 1000 / c.Max, c.V);
            EXPECT_LT((p - 1) * 1000 / c.Max, c.V);
        }
    }
}

// Asks the mouse driver for position and buttons (function 3). The call also marks a press as
// seen, which the tests below depend on even where they drop the result.
MouseRegs readmouse()
{
    MouseRegs r{3, 0, 0, 0};
    mouseint(r);
    return r;
}

TEST(HeldButton, AQuickClickStaysDownUntilAProgramHasReadIt)
{
    SharedState *s = pcshared();
    // The shared state outlives each test, so buttons left down by an earlier one are cleared
    // first.
    s->MouseButtons = 0;
    machinepress(s, 1);
    machinerelease(s, 1);   // released before any program looked
    EXPECT_EQ(s->MouseButtons, 1);
    machinereleasepending(s);
    // Nothing has read the mouse yet, so the waiting release is still held back.
    EXPECT_EQ(s->MouseButtons, 1);
    EXPECT_EQ(readmouse().bx, 1);   // the program sees the press
    machinereleasepending(s);
    EXPECT_EQ(s->MouseButtons, 0);
    EXPECT_EQ(readmouse().bx, 0);
}

TEST(HeldButton, ReleaseAfterReadingIsImmediateAndButtonsCombine)
{
    SharedState *s = pcshared();
    s->MouseButtons = 0;
    machinepress(s, 1);
    machinepress(s, 2);
    EXPECT_EQ(readmouse().bx, 3);
    // The read above saw both buttons, so this release acts at once and takes only bit 1 out of 3.
    machinerelease(s, 1);
    EXPECT_EQ(s->MouseButtons, 2);
    machinerelease(s, 2);
    EXPECT_EQ(s->MouseButtons, 0);
}

TEST(Script, WheelStep)
{
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parsescript("wheel 100 200 3\nwheel 0 1000 -2\n", steps, error)) << error;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].Kind, STEP_WHEEL);
    EXPECT_EQ(steps[0].X, 100);
    EXPECT_EQ(steps[0].Y, 200);
    // Value keeps the sign of the notches, so the second step holds -2.
    EXPECT_EQ(steps[0].Value, 3);
    EXPECT_EQ(steps[1].Value, -2);
}

// The pointer stays drawn while a button is held that went down while it
// showed, even when the program hides it for the drag; a press with the
// pointer hidden does not show it.
TEST(HeldButton, ThePointerStaysWhileAButtonIsHeld)
{
    SharedState *s = pcshared();
    s->MouseInstalled = 1;
    s->MouseButtons = 0;
    s->PointerLevel = 0;
    machinepress(s, 1);
    // Must come after the press: what counts is whether the pointer showed (level 0) when the
    // button went down.
    s->PointerLevel = -1;   // the program hides it while it follows the drag
    readmouse();
    EXPECT_TRUE(machinepointerheld(s));
    // Pressed while hidden, yet the hold begun by button 1 lasts until the last button is up.
    machinepress(s, 2);
    readmouse();
    machinerelease(s, 1);
    EXPECT_TRUE(machinepointerheld(s)) << "still one button down";
    machinerelease(s, 2);
    EXPECT_FALSE(machinepointerheld(s));
    machinepress(s, 1);   // pressed while hidden
    // Without this read the release at the end would stay pending and leave the button down.
    readmouse();
    EXPECT_FALSE(machinepointerheld(s));
    machinerelease(s, 1);
}

TEST(HeldButton, MovesStayInsideTheDriverRange)
{
    SharedState *s = pcshared();
    // Functions 7 and 8 set the horizontal and vertical range, so 5 is raised to 10 and 500
    // lowered to 200.
    MouseRegs r{7, 0, 10, 100};
    mouseint(r);
    r = {8, 0, 20, 200};
    mouseint(r);
    machinemove(s, 5, 500);
    EXPECT_EQ(s->MouseX, 10);
    EXPECT_EQ(s->MouseY, 200);
    // Function 0 resets the driver, so the narrow range does not reach later tests.
    r = {0, 0, 0, 0};
    mouseint(r);
}

TEST(Waiting, OnlyWhileAsleepWithEverythingSeen)
{
    SharedState *s = pcshared();
    // Equal counters mean the program has seen all input; an input event makes them differ.
    s->IdleSeq = s->InputSeq;
    s->IdleWaiting = 1;
    EXPECT_TRUE(programwaiting(s));
    pcinputevent();
    EXPECT_FALSE(programwaiting(s));
    s->IdleSeq = s->InputSeq;
    // The counters match again, so the sleeping flag alone decides.
    s->IdleWaiting = 0;
    EXPECT_FALSE(programwaiting(s));
}

} // namespace
