// The Utilities menus' lines and texts, and the environment changes the
// shell hands to COMMAND.COM.
#include <gtest/gtest.h>

#include "base/chain.h"
#include "base/dosenv.h"
#include "commands/utilsmenu.h"
#include "dos.h"
#include "gui/popup.h"
#include "pc.h"

// Hour 0 reads as 12 AM, 12 stays 12 PM and 13 becomes 1 PM. The hour has no leading zero, while
// minutes, seconds and hundredths take two digits.
TEST(UtilsTexts, TheTwelveHourClockWithHundredths)
{
    struct Case {
        PcTime T;
        const char *Want;
    } cases[] = {
        {{12, 5, 0, 0}, "12:05:00.00 PM"}, {{0, 0, 0, 0}, "12:00:00.00 AM"}, {{0, 59, 59, 99}, "12:59:59.99 AM"},
        {{1, 2, 3, 4}, "1:02:03.04 AM"},   {{11, 59, 0, 50}, "11:59:00.50 AM"}, {{13, 0, 0, 0}, "1:00:00.00 PM"},
        {{23, 45, 6, 7}, "11:45:06.07 PM"},
    };
    for (const Case &c : cases) EXPECT_EQ(utilstimetext(c.T), c.Want);
}

// Only the month goes unpadded; the year is its last two digits, so 2000 must give 00 and not a
// single 0.
TEST(UtilsTexts, TheDateWithoutTheCentury)
{
    EXPECT_EQ(utilsdatetext({1993, 7, 4, 0}), "7/04/93");
    EXPECT_EQ(utilsdatetext({2026, 12, 31, 0}), "12/31/26");
    EXPECT_EQ(utilsdatetext({2000, 1, 1, 0}), "1/01/00");
}

// A two-digit year gets its century from the parser: 93 is 1993, 24 is 2024. The day is checked
// against its month and year, so 2/29 passes in 2024 and fails in 2023, and 1979 lies before the
// first year DOS knows.
TEST(UtilsTexts, TypedDatesAndTimes)
{
    struct DateCase {
        const char *Text;
        bool Ok;
        int Y, M, D;
    } dates[] = {
        {"7/04/93", true, 1993, 7, 4}, {"7-4-2026", true, 2026, 7, 4}, {" 2/29/24 ", true, 2024, 2, 29},
        {"2/29/23", false, 0, 0, 0},   {"13/1/26", false, 0, 0, 0},    {"1/1/1979", false, 0, 0, 0},
        {"7/4", false, 0, 0, 0},        {"7/x/26", false, 0, 0, 0},     {"", false, 0, 0, 0},
    };
    for (const DateCase &c : dates) {
        PcDate d{};
        ASSERT_EQ(parsedatetext(c.Text, d), c.Ok) << c.Text;
        // The fields are compared only for accepted text; what a refused one leaves in d is not
        // fixed here.
        if (c.Ok) EXPECT_TRUE(d.Year == c.Y && d.Month == c.M && d.Day == c.D) << c.Text;
    }
    // Parts left out count as zero. Without a suffix the hour is read on the 24-hour clock; with
    // one, 2:30p becomes 14:30, 12:05a becomes 0:05, and 13:00p is refused.
    struct TimeCase {
        const char *Text;
        bool Ok;
        int H, M, S, C;
    } times[] = {
        {"14:30", true, 14, 30, 0, 0}, {"2:30p", true, 14, 30, 0, 0},     {"2:30:15 PM", true, 14, 30, 15, 0},
        {"12:05a", true, 0, 5, 0, 0},  {"12:05:00.50p", true, 12, 5, 0, 50}, {"9", true, 9, 0, 0, 0},
        {"24:00", false, 0, 0, 0, 0},  {"13:00p", false, 0, 0, 0, 0},     {"10:60", false, 0, 0, 0, 0},
        {"ten", false, 0, 0, 0, 0},
    };
    for (const TimeCase &c : times) {
        PcTime t{};
        ASSERT_EQ(parsetimetext(c.Text, t), c.Ok) << c.Text;
        if (c.Ok) EXPECT_TRUE(t.Hour == c.H && t.Minute == c.M && t.Second == c.S && t.Hundredths == c.C) << c.Text;
    }
}

// Both builders fill the same Lines, so each menu must be checked before the other is built. Entry
// 0 is the title and entry 19 is Done.
TEST(UtilsMenus, BothMenusInOrderWithTheirStateLines)
{
    ASSERT_TRUE(setdate(1993, 7, 4));
    dossetbreak(false);
    utilslines1();
    const char *first[20] = {"Utilities...", "Autoexec.bat", "Blankscreen", "Break: OFF", "Config.sys",
                             "Date: 7/04/93", "Dos help", "Doskey", "Dosshell", "EMM386", "Fastopen",
                             "Formfeed", "Graphics", "Interlnk", "Intersvr", "Job scheduler", "Memory map",
                             "Memmaker", "More...", "Done"};
    for (int i = 0; i < 20; i++) EXPECT_EQ(Lines[i], first[i]) << i;
    dossetbreak(true);
    // The state is put into the text when the lines are built, so a changed break flag shows only
    // after another call.
    utilslines1();
    EXPECT_EQ(Lines[3], "Break: ON");
    dossetbreak(false);

    ASSERT_TRUE(settime(12, 5, 0, 0));
    utilslines2();
    const char *second[20] = {"Utilities...", "Mode", "MS Anti Virus", "MS Diagnostics", "Path", "Prompt",
                              "Runtime log", "Set environment", "Setver", "Share", "Shell", "Smartdrv",
                              "Speed", "Time: 12:05:0", "Undelete", "Undelete.ini", "Ver", "Verify", "Vsafe",
                              "Done"};
    // Entry 13 holds the running clock and cannot be compared whole. Its first 13 characters end
    // at the tens of the seconds, so a few seconds' delay still passes.
    for (int i = 0; i < 20; i++)
        if (i != 13) EXPECT_EQ(Lines[i], second[i]) << i;
    // the clock went on since it was set: the line is read afresh
    EXPECT_EQ(Lines[13].substr(0, 13), second[13]);
    EXPECT_EQ(Lines[13].substr(Lines[13].size() - 3), " PM");
}

// dosvarproblem answers with an empty text when a change is allowed. Names may not be empty or
// hold a blank or =, and values may not hold a tab or the signs COMMAND.COM takes for redirection
// and pipes.
TEST(UtilsEnvironment, ChangesReachTheInterpreterThroughTempBat)
{
    struct Case {
        const char *Name, *Value;
        bool Ok;
    } cases[] = {
        {"PATH", "C:\\DOS;Z:\\", true}, {"PROMPT", "$P$G", true}, {"FOO", "100%", true},
        {"", "x", false},               {"A B", "x", false},      {"A=B", "x", false},
        {"X", "a>b", false},            {"X", "a|b", false},      {"X", "a<b", false},
        {"X", "a\tb", false},
    };
    for (const Case &c : cases) EXPECT_EQ(dosvarproblem(c.Name, c.Value).empty(), c.Ok) << c.Name << "=" << c.Value;

    setdosvar("path", "C:\\DOS");
    setdosvar("foo", "100%");
    setdosvar("PATH", "C:\\BIN");   // the last change of a name is the one kept
    EXPECT_EQ(dosgetenv("PATH"), "C:\\BIN") << "the shell's own environment at once";
    // Names are put in capitals, so path and PATH are one variable, and a name set again moves to
    // the end. The % is doubled because a batch file reads %% as a single one.
    EXPECT_EQ(dosvarlines(), (std::vector<std::string>{"set FOO=100%%", "set PATH=C:\\BIN"}));
    std::vector<std::string> lines = commandlines(false, "C:\\", "edit", "C:\\VENTRIX\\");
    ASSERT_GE(lines.size(), 4u);
    // The set lines come before the drive change and the command, so the program started already
    // sees the new values.
    EXPECT_EQ(lines[2], "set FOO=100%%");
    EXPECT_EQ(lines[3], "set PATH=C:\\BIN");
    EXPECT_EQ(lines[4], "C:");
    // An empty value clears the variable but its line stays in the list; without that line the
    // interpreter would keep the old value.
    setdosvar("FOO", "");
    EXPECT_EQ(dosgetenv("FOO"), "");
    EXPECT_EQ(dosvarlines().back(), "set FOO=") << "a cleared variable is cleared in the interpreter too";
}
