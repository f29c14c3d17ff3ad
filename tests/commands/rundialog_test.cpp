// The run dialog's command line and menu without a machine: the pieces in
// their order, and the typed output file name that may stand on a command
// line.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "commands/rundialog.h"
#include "gui/popup.h"

// Checks the run dialog's text without opening it: runline joins a RunValues into one command
// line, runlines puts the same values into the shared Lines array as menu entries, and dosfilename
// accepts or refuses a typed output name. values() gives a start with the three switches off, and
// the tests set only the fields they are about.
static RunValues values(const std::string &program)
{
    RunValues v;
    v.Program = program;
    v.RunFrom = "C:\\DOS";
    v.LoadFix = v.LoadHigh = v.PauseOnReturn = false;
    return v;
}

TEST(RunLine, PiecesInTheirOrder)
{
    // The loadfix rows expect this directory joined straight to the program's name, so the value
    // carries its own trailing backslash.
    DosDir = "C:\\DOS\\";
    struct Case {
        const char *Program, *P1, *P3, *In, *Out;
        bool Fix, High;
        const char *Line;
    } cases[] = {
        {"EDIT.COM", "README.TXT", "", "", "> PRN", false, false, "EDIT.COM README.TXT  > PRN"},
        {"EDIT.COM", "", "", "", "", false, false, "EDIT.COM"},
        {"GO.BAT", "", "", "", "", false, false, "call GO.BAT"},
        {"go.bat", "A", "", "", "", false, false, "call go.bat A "},
        {"XBAT", "", "", "", "", false, false, "call XBAT"},   // a batch file without its dot
        {"EDIT.COM", "A", "C", "", "", false, false, "EDIT.COM A C "},
        {"EDIT.COM", "", "", "", "", true, false, "C:\\DOS\\loadfix EDIT.COM"},
        {"EDIT.COM", "", "", "", "", true, true, "lh EDIT.COM"},
        {"GO.BAT", "A", "", "", "", true, false, "C:\\DOS\\loadfix call GO.BAT A "},
        {"EDIT.COM", "", "", "C:\\IN.TXT", ">> C:\\OUT.TXT", false, false,
         "EDIT.COM < C:\\IN.TXT >> C:\\OUT.TXT"},
    };
    for (const Case &c : cases) {
        RunValues v = values(c.Program);
        // A given parameter is followed by a space, which leaves two before "> PRN"; the empty 2nd
        // one between A and C adds nothing.
        v.Params[1] = c.P1;
        v.Params[3] = c.P3;
        v.InRedir = c.In;
        v.OutRedir = c.Out;
        v.LoadFix = c.Fix;
        // With both switches on, loadhigh wins and loadfix is dropped: "lh EDIT.COM".
        v.LoadHigh = c.High;
        EXPECT_EQ(runline(v), c.Line) << c.Program;
    }
}

TEST(RunLine, TheMenuShowsEveryValue)
{
    RunValues v = values("EDIT.COM");
    v.Params[2] = "X";
    v.OutRedir = "> NUL";
    v.LoadHigh = true;
    // Lines[0] is the heading, so parameter n stands at n + 1: the X of Params[2] comes back in
    // Lines[3].
    runlines(v);
    const char *want[14] = {"Run EDIT.COM...", "Run from: C:\\DOS", "1st parameter: ", "2nd parameter: X",
                            "3rd parameter: ", "4th parameter: ", "5th parameter: ", "Input redirection: ",
                            "Output redirection: > NUL", "Loadfix (load above 64K): No",
                            "Loadhigh (load above 640K): Yes", "Pause on return: No", "Ok", "Cancel"};
    for (int i = 0; i < 14; i++) EXPECT_EQ(Lines[i], want[i]) << i;
}

TEST(RunLine, ATypedOutputFileMustBeADosName)
{
    struct Case {
        const char *Name;
        bool Ok;
    } cases[] = {
        {"OUT.TXT", true},   {"out.txt", true},   {"LOG", true},        {"A$B~1.{}", true},
        {"", false},         {".TXT", false},     {"TOOLONGNAME.TXT", false}, {"A.TEXT", false},
        {"A.B.C", false},    {"X >Y", false},     {"X|FORMAT", false},  {"A<B", false},
        {"MY FILE", false},  {"C:\\X.TXT", false}, {"A;B", false},
    };
    for (const Case &c : cases) EXPECT_EQ(dosfilename(c.Name), c.Ok) << c.Name;
}
