// The run dialog through the shell's main loop on the headless machine: a
// click on a program in Run mode, the dialog's choices, Ok, and the program
// run for real by the command chain before the shell comes back.  The
// program is a Linux script named EDIT.COM that appends the temp.bat it was
// run from to C:\TEMPS.LOG, its arguments and standard input to C:\ARGS.LOG,
// and writes one line to its standard output (wherever that was redirected).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "e2ewin.h"
#include "mkfile.h"

// Shell built-ins only: a script that starts other programs is taken for
// one waiting for input while it waits for them, and a script step could
// be played before it has ended.
static const char *const FakeEdit =
    "#!/bin/sh\n"
    "copy() { while IFS= read -r l; do printf '%s\\n' \"$l\"; done; }\n"
    "for f in ../*/*; do\n"
    "  case \"$f\" in ../[Vv][Ee][Nn][Tt][Rr][Ii][Xx]/[Tt][Ee][Mm][Pp].[Bb][Aa][Tt]) copy < \"$f\" >> ../TEMPS.LOG;; esac\n"
    "done\n"
    "printf '[%s]' \"$@\" >> ../ARGS.LOG; echo >> ../ARGS.LOG\n"
    "if [ ! -t 0 ]; then copy >> ../ARGS.LOG; fi\n"
    "echo \"out $*\"\n";

// The centre of entry i of a centred popup of n entries.
static std::string entry(int n, int i) { return "click 500 " + std::to_string(500 - 20 * n + 40 * i) + "\n"; }
// The run dialog's thirteen lines and the follow-up menus.
static std::string rd(int i) { return entry(13, i); }
static std::string param(int p, int kind) { return rd(1 + p) + entry(7, kind); }   // 1 Drive .. 7 Cancel
static std::string stringparam(int p, const std::string &text)
{
    return param(p, 4) + "type " + text + "\nkey Enter\n";
}
static std::string output(int i) { return rd(8) + entry(12, i); }   // 1 PRN .. 12 Cancel
// The drive chooser with C:, D: and Z: ready: Cancel, A:, B:, C:, D:, Z:.
static std::string driveD() { return entry(6, 5); }
static std::string dirOK() { return entry(4, 1); }   // D:\ has no subdirectories
static std::string outputfile(const std::string &name, int how)   // 1 Append, 2 Overwrite
{
    return output(10) + driveD() + dirOK() + "type " + name + "\nkey Enter\n" + entry(3, how);
}
// File rows of slot 1 (C:\DOS) in four windows: "\", "..", then by name.
static const char *const EditCom = "click 600 160\n";
static const char *const NoteDoc = "click 600 180\n";
static const char *const ReadmeTxt = "click 600 200\n";
static const char *const RunBat = "click 600 220\n";

static std::string crlf(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines) s += l + "\r\n";
    return s;
}

static std::string tempbat(const std::string &cmd, bool pause = false)
{
    std::vector<std::string> l = {"@echo off", "cls", "C:", "cd C:\\DOS", cmd};
    if (pause) l.push_back("pause");
    for (const char *s : {"C:", "cd C:\\VENTRIX", "chaining *"}) l.push_back(s);
    return crlf(l);
}

TEST(RunDialogE2e, EveryChoiceBuildsItsCommandLineAndTheProgramRuns)
{
    std::string ddir = e2emakedir();
    ASSERT_TRUE(e2ewritefile(ddir + "/IN.TXT", "typed input\r\n"));
    {
        WinMachine m({"D=" + ddir});
        E2eRun first = m.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
        std::string dos = m.C + "/DOS";
        ASSERT_EQ(mkdir(dos.c_str(), 0755), 0);
        ASSERT_TRUE(e2ewritefile(dos + "/EDIT.COM", FakeEdit));
        ASSERT_EQ(chmod((dos + "/EDIT.COM").c_str(), 0755), 0);
        ASSERT_TRUE(e2ewritefile(dos + "/NOTE.DOC", "a note\r\n"));
        ASSERT_TRUE(e2ewritefile(dos + "/README.TXT", "read me\r\n"));
        ASSERT_TRUE(e2ewritefile(dos + "/RUN.BAT", "@echo off\r\nEDIT.COM %1\r\n"));
        ASSERT_TRUE(e2ewritefile(m.Home + "/LOADGO.DAT", "DOC C:\\DOS\\EDIT.COM\r\nTXT \r\n"));
        std::vector<std::string> ini = m.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[40] = "1";           // four windows
        ini[43] = "1";           // Run
        ini[49] = "C:\\DOS";
        ASSERT_TRUE(m.setsettings(ini));

        std::string s = "click 500 500\n";   // the title screen
        // 1. The example: EDIT.COM README.TXT, output to PRN.
        s += EditCom + stringparam(1, "README.TXT") + output(1) + rd(12);
        // 2. Parameters 1 and 3, input from a file, output to a new file.
        s += EditCom + stringparam(1, "A") + stringparam(3, "B");
        s += rd(7) + entry(3, 1) + driveD() + dirOK() + entry(3, 3);   // From file: D:\IN.TXT
        s += outputfile("OUT.TXT", 2) + rd(12);
        // 3. None clears a parameter, Cancel keeps one; lh wins over
        //    loadfix; pause on return; output to COM1.
        s += EditCom + stringparam(1, "X") + stringparam(2, "Y") + param(2, 6) + param(1, 7);
        s += rd(7) + entry(3, 3);   // input redirection: Cancel
        s += rd(9) + rd(10) + rd(11) + output(5) + rd(12) + "key Enter\n";
        // 4. loadfix from the DOS directory; output to LPT2.
        s += EditCom + rd(9) + output(3) + rd(12);
        // 5. A batch file goes through call.
        s += RunBat + stringparam(1, "P") + rd(12);
        // 6. A data file of the load-and-go list, appending to the file.
        s += NoteDoc + outputfile("OUT.TXT", 1) + rd(12);
        // 7. Output to NUL, kept by a cancelled second choice.
        s += EditCom + output(9) + output(12) + rd(12);
        // 8. Cancel runs nothing.
        s += EditCom + stringparam(1, "NEVER") + rd(13);
        // 9. A listed extension without a program: Ok says so, nothing runs.
        s += ReadmeTxt + rd(12) + "snap " + m.snap("noprogram") + "\nclick 500 500\n" + rd(13);
        s += "snap " + m.snap("back") + "\n";
        E2eRun run = m.run(s);
        ASSERT_EQ(run.Status, 0) << run.Output;

        EXPECT_EQ(e2ereadfile(findhost(m.C, "TEMPS.LOG")),
                  tempbat("EDIT.COM README.TXT  > PRN") +
                      tempbat("EDIT.COM A B  < D:\\IN.TXT > D:\\OUT.TXT") +
                      tempbat("lh EDIT.COM X  > COM1", true) +
                      tempbat("Z:\\loadfix EDIT.COM > LPT2") +
                      tempbat("call RUN.BAT P ") +
                      tempbat("C:\\DOS\\EDIT.COM NOTE.DOC  >> D:\\OUT.TXT") +
                      tempbat("EDIT.COM > NUL"));
        EXPECT_EQ(e2ereadfile(findhost(m.C, "ARGS.LOG")),
                  "[README.TXT]\n[A][B]\ntyped input\r\n[X]\n[]\n[P]\n[NOTE.DOC]\n[]\n");
        // Each redirection reached its port mapping or file.
        EXPECT_EQ(e2ereadfile(m.Path + "/lpt1.prn"), "out README.TXT\n");
        EXPECT_EQ(e2ereadfile(m.Path + "/com1.out"), "out X\n");
        EXPECT_EQ(e2ereadfile(m.Path + "/lpt2.prn"), "out \n");
        EXPECT_EQ(e2ereadfile(findhost(ddir, "OUT.TXT")), "out A B\nout NOTE.DOC\n");
        E2eImage noprogram = e2ereadpng(m.snap("noprogram"));
        ASSERT_TRUE(noprogram.Ok) << noprogram.Error;
        EXPECT_EQ(dominant(noprogram, 330, 470, 670, 530), 3) << "the message in the menu colour";
        // The shell came back to its main screen after the last run.
        E2eImage back = e2ereadpng(m.snap("back"));
        ASSERT_TRUE(back.Ok) << back.Error;
        EXPECT_EQ(dominant(back, 500, 0, 600, 50), 4);
    }
    e2eremovedir(ddir);
}

static bool onpath(const std::string &program)
{
    const char *path = getenv("PATH");
    std::string p = path ? path : "";
    for (size_t start = 0; start <= p.size();) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        if (access((p.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A program of ours runs directly (MEM.EXE, a link to the Z: programs'
// binary) and a real DOS program through DOSBox (MKFILE.COM, which makes
// HELLO.TXT in its current directory), both from the dialog's Ok.
TEST(RunDialogE2e, OurProgramsAndDosProgramsRunFromTheDialog)
{
    std::string ddir = e2emakedir();
    {
        WinMachine m({"D=" + ddir});
        E2eRun first = m.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
        std::string dos = m.C + "/DOS";
        ASSERT_EQ(mkdir(dos.c_str(), 0755), 0);
        ASSERT_EQ(symlink(e2ebin("dosprogs").c_str(), (dos + "/MEM.EXE").c_str()), 0);
        writemkfile(dos + "/MKFILE.COM");
        std::vector<std::string> ini = m.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[40] = "1";   // four windows
        ini[43] = "1";   // Run
        ini[49] = "C:\\DOS";
        ASSERT_TRUE(m.setsettings(ini));
        bool dosbox = onpath("dosbox");

        std::string s = "click 500 500\n";
        s += std::string("click 600 160\n") + outputfile("MEM.TXT", 2) + rd(12);   // MEM.EXE
        if (dosbox) s += std::string("click 600 180\n") + rd(12);                // MKFILE.COM
        s += "snap " + m.snap("back") + "\n";
        E2eRun run = e2eventrix(m.Args, s, 120000, {"HOME=" + m.Dir});
        ASSERT_EQ(run.Status, 0) << run.Output;

        EXPECT_NE(e2ereadfile(findhost(ddir, "MEM.TXT")).find("bytes"), std::string::npos)
            << e2ereadfile(findhost(ddir, "MEM.TXT"));
        if (dosbox) {
            EXPECT_EQ(e2ereadfile(findhost(dos, "HELLO.TXT")), "Made in DOS\r\n");
        }
        E2eImage back = e2ereadpng(m.snap("back"));
        ASSERT_TRUE(back.Ok) << back.Error;
        EXPECT_EQ(dominant(back, 500, 0, 600, 50), 4);
        if (!dosbox) GTEST_SKIP() << "DOSBox is not installed: the DOS program was not run";
    }
    e2eremovedir(ddir);
}
