// COMMAND.COM run as a process on drives in a temporary folder: batch files
// with their output and effects, redirection, the internal commands and
// their messages, and the exact command lines the shell hands it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support.h"

namespace fs = std::filesystem;

// Batch files are written as DOS writes them, with CR LF.
static std::string dos(const std::string &text)
{
    // Only LF gains a CR, so "a\nb\n" becomes "a\r\nb\r\n", while text without a line end, such as
    // "x", stays one byte long. Text must come in with bare LF: a CR LF passed in would leave as
    // CR CR LF.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// One entry of the tree a test starts from. It is filled by position in the tables below, so Path
// has to stay before Text; for a folder entry Text is ignored.
struct FileSpec {
    std::string Path;   // below C:, "/" separated; a trailing "/" makes a folder
    std::string Text;
};

// Entries are made in their order and file texts go through dos(). Rows such as D/A.TXT name no
// folder entry of their own, so they rely on writefile making the parent folders. A file that must
// keep bare LF, such as a shell script, has to be written with writefile directly.
static void lay(const DosBox &b, const std::vector<FileSpec> &files)
{
    for (const FileSpec &f : files) {
        if (!f.Path.empty() && f.Path.back() == '/') makedirs(b.C + "/" + f.Path);
        else writefile(b.C + "/" + f.Path, dos(f.Text));
    }
}

// googletest builds a new fixture object for each test, so files, clock changes or drive settings
// left in one box are not meant to reach the next. When the ASSERT in SetUp fails, the test body
// is skipped but TearDown still runs.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { B = makebox(); ASSERT_FALSE(B.Root.empty()); }
    void TearDown() override { removebox(B); }
    // Holds host paths: C and Z are the folders behind those drives and Root is the folder of the
    // box. Tests use them to prepare files and to look at results without going through
    // COMMAND.COM.
    DosBox B;
};

// ---- batch files: output for a table of scripts ----

struct BatchCase {
    // Shown on failure and also turned into the test's name by casename, so two rows must differ
    // in their letters and digits, not just in punctuation or blanks.
    const char *Name;
    std::vector<FileSpec> Files;
    // The interpreter's own arguments. "/c", "t" runs T.BAT and ends; "/k" and "/P" rows are there
    // because EXIT in a batch file acts differently by mode: under /k it ends the interpreter,
    // under /P the batch goes on.
    std::vector<std::string> Args;
    // What is typed at the interpreter: a key for PAUSE, a line for a Y/N question, or prompt
    // lines. In the /P row "echo five" and "exit" are read, and "echo never" must stay unread.
    std::string Input;
    // The whole output, compared exactly, so an extra message or blank fails the row. Line ends
    // are bare LF here although the batch files hold CR LF. Blanks count: "echo second >>out.txt"
    // gives "second " because the blank before the redirection belongs to the text.
    std::string Expected;
};

// Each row runs in its own box. Two traced examples: with "t a b", %1 is a and %2 is b, and after
// SHIFT %1 is b and %2 is empty, hence "[b] []". With exit code 3, "if errorlevel 4" fails while 3
// and 0 pass, and 4294967296 must not wrap round to 0, which would print "wrapped". Lines echoing
// "never" or "after" show whether the batch went on past the command under test.
static const BatchCase BatchCases[] = {
    {"Parameters and SHIFT", {{"T.BAT", "@echo off\necho [%1] [%2] [%0]\nshift\necho [%1] [%2]\n"}},
     {"/c", "t a b"}, "", "[a] [b] [t]\n[b] []\n"},
    {"Environment references", {{"T.BAT", "@echo off\nset NAME=World\necho Hello %NAME%! 100%% sure [%UNSET%]\n"}},
     {"/c", "t"}, "", "Hello World! 100% sure []\n"},
    {"CALL returns to the caller", {{"A.BAT", "@echo off\necho one\ncall b x\necho three\n"}, {"B.BAT", "echo two %1\n"}},
     {"/c", "a"}, "", "one\ntwo x\nthree\n"},
    {"A batch that CALLs itself without end", {{"T.BAT", "@echo off\ncall t\n"}}, {"/c", "t"}, "",
     "Batch files nested too deeply\n"},
    {"A batch named without CALL takes over", {{"A.BAT", "@echo off\necho one\nb\necho never\n"}, {"B.BAT", "echo two\n"}},
     {"/c", "a"}, "", "one\ntwo\n"},
    {"Takeover from inside IF", {{"A.BAT", "@echo off\nif 1==1 b\necho never\n"}, {"B.BAT", "echo two\n"}},
     {"/c", "a"}, "", "two\n"},
    {"GOTO forward and back",
     {{"T.BAT", "@echo off\nset N=\n:top\nif \"%N%\"==\"xx\" goto done\nset N=%N%x\necho loop %N%\ngoto top\n:done\necho end\n"}},
     {"/c", "t"}, "", "loop x\nloop xx\nend\n"},
    {"GOTO a missing label ends the batch", {{"T.BAT", "@echo off\ngoto nowhere\necho after\n"}},
     {"/c", "t"}, "", "Label not found\n"},
    {"IF EXIST and NOT EXIST",
     {{"HERE.TXT", "x"}, {"SUB/", ""},
      {"T.BAT", "@echo off\nif exist here.txt echo yes1\nif not exist here.txt echo no1\nif exist gone.txt echo yes2\n"
                "if not exist gone.txt echo no2\nif exist sub\\nul echo dir\nif exist *.txt echo wild\n"}},
     {"/c", "t"}, "", "yes1\nno2\ndir\nwild\n"},
    {"IF ERRORLEVEL counts at or above",
     {{"T.BAT", "@echo off\nprobe /E:3 > nul\nif errorlevel 4 echo four\nif errorlevel 3 echo three\n"
                "if not errorlevel 3 echo below\nif errorlevel 0 echo zero\n"
                "if errorlevel 4294967296 echo wrapped\nif errorlevel 99999999999999999999 echo huge\n"}},
     {"/c", "t"}, "", "three\nzero\n"},
    {"IF string comparisons",
     {{"T.BAT", "@echo off\nif \"%1\"==\"\" echo empty\nif %1x==x echo alsoempty\nif not a==b echo differ\n"
                "if a==A echo nocase\nif a==a if b==b echo nested\n"}},
     {"/c", "t"}, "", "empty\nalsoempty\ndiffer\nnested\n"},
    {"IF without a command", {{"T.BAT", "@echo off\nif a==a\nif ==x echo no\necho after\n"}},
     {"/c", "t"}, "", "Syntax error\nSyntax error\nafter\n"},
    {"FOR over a list", {{"T.BAT", "@echo off\nfor %%x in (1,2 3) do echo item %%x\n"}},
     {"/c", "t"}, "", "item 1\nitem 2\nitem 3\n"},
    {"FOR over files", {{"ONE.TXT", "1"}, {"T.BAT", "@echo off\nfor %%f in (*.txt none.dat) do echo file %%f\n"}},
     {"/c", "t"}, "", "file ONE.TXT\nfile none.dat\n"},
    {"FOR typed at the prompt uses one %", {}, {"/c", "for %v in (a b) do echo %v"}, "", "a\nb\n"},
    {"ECHO on shows each command after the prompt",
     {{"T.BAT", "echo on\necho hi\n@echo quiet\nrem nothing\n"}},
     {"/c", "t"}, "", "C:\\>echo on\nC:\\>echo hi\nhi\nquiet\nC:\\>rem nothing\n"},
    {"ECHO states and empty lines", {{"T.BAT", "@echo off\necho\necho.\necho on\n@echo\n@echo  two blanks\n"}},
     {"/c", "t"}, "", "ECHO is off\n\nECHO is on\n two blanks\n"},
    {"Output to a file, appended, and to NUL",
     {{"T.BAT", "@echo off\necho first> out.txt\necho second >>out.txt\necho gone > nul\ntype out.txt\n"}},
     {"/c", "t"}, "", "first\nsecond \n"},
    {"DEL *.* answered yes from a file",
     {{"SUB/A.TXT", "a"}, {"SUB/B.TXT", "b"}, {"ANS.TXT", "y\n"},
      {"T.BAT", "@echo off\ndel sub\\*.* < ans.txt > nul\nif exist sub\\a.txt echo kept\nif not exist sub\\b.txt echo deleted\n"
                "if exist sub\\nul echo folder stays\n"}},
     {"/c", "t"}, "", "deleted\nfolder stays\n"},
    {"DEL *.* answered no from a file",
     {{"SUB/A.TXT", "a"}, {"ANS.TXT", "n\n"},
      {"T.BAT", "@echo off\ndel sub\\*.* < ans.txt\nif exist sub\\a.txt echo kept\n"}},
     {"/c", "t"}, "", "All files in directory will be deleted! Are you sure (Y/N)?n\nkept\n"},
    {"A pipe answers DEL's question", {{"SUB/A.TXT", "a"}, {"T.BAT", "@echo off\necho y| del sub\\*.* > nul\nif not exist sub\\a.txt echo deleted\n"}},
     {"/c", "t"}, "", "deleted\n"},
    {"A missing program", {{"T.BAT", "@echo off\nnosuchprog\necho after\n"}},
     {"/c", "t"}, "", "Bad command or file name\nafter\n"},
    {"PAUSE takes a key", {{"T.BAT", "@echo off\npause\necho after\n"}},
     {"/c", "t"}, "x", "Press any key to continue . . .\nafter\n"},
    {"Ctrl+C ends the batch when answered yes", {{"T.BAT", "@echo off\nprobe /INT\necho after\n"}},
     {"/c", "t"}, "y\n", "probe \n^C\nTerminate batch job (Y/N)?y\n"},
    {"Ctrl+C answered no goes on", {{"T.BAT", "@echo off\nprobe /INT\necho after\n"}},
     {"/c", "t"}, "n\n", "probe \n^C\nTerminate batch job (Y/N)?n\nafter\n"},
    {"Ctrl+C stops a FOR loop between its commands", {{"T.BAT", "@echo off\nfor %%x in (1 2 3) do probe /INT %%x\necho after\n"}},
     {"/c", "t"}, "y\n", "probe 1\n^C\nTerminate batch job (Y/N)?y\n"},
    {"A Ctrl-Z ends the text of a batch file", {{"T.BAT", "@echo off\necho one\n\x1a" "echo two\n"}},
     {"/c", "t"}, "", "one\n"},
    {"CD, MD and RD with their messages",
     {{"T.BAT", "@echo off\nmd new\ncd new\ncd\ncd..\nrd new\nif not exist new\\nul echo removed\ncd nowhere\nmd\nrd nowhere\n"}},
     {"/c", "t"}, "",
     "C:\\NEW\nremoved\nInvalid directory\nRequired parameter missing\nInvalid path, not directory,\nor directory not empty\n"},
    {"An invalid drive", {{"T.BAT", "@echo off\nq:\ncd q:\\\ndir q:\\\ncopy q:\\x.txt\n"}},
     {"/c", "t"}, "",
     "Invalid drive specification\nInvalid drive specification\nInvalid drive specification\n"
     "Invalid drive specification\n        0 file(s) copied\n"},
    {"TYPE of a missing file and of nothing", {{"T.BAT", "@echo off\ntype nofile.txt\ntype\n"}},
     {"/c", "t"}, "", "File not found - nofile.txt\nRequired parameter missing\n"},
    {"SET, PATH and PROMPT", {{"T.BAT", "@echo off\nset a=1\nset A\nset a=\npath c:\\bin;z:\\\npath\npath ;\npath\nprompt $n$g\necho on\nrem x\n"}},
     {"/c", "t"}, "", "Syntax error\nPATH=C:\\BIN;Z:\\\nNo Path\nC>rem x\n"},
    {"REN with a mask and onto an existing name",
     {{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.DAT", "c"},
      {"T.BAT", "@echo off\nren c.dat a.txt\nren *.txt *.bak\nif exist a.bak if exist b.bak echo renamed\nren none.txt x.txt\n"}},
     {"/c", "t"}, "", "Duplicate file name or file not found\nrenamed\nDuplicate file name or file not found\n"},
    {"COPY: wildcards into a folder, joining, and a missing source",
     {{"A.TXT", "a"}, {"B.TXT", "b"}, {"DST/", ""},
      {"T.BAT", "@echo off\ncopy *.txt dst\ncopy a.txt+b.txt ab.txt\ntype ab.txt\necho.\ncopy none.txt x.txt\ncopy a.txt a.txt\n"}},
     {"/c", "t"}, "",
     "A.TXT\nB.TXT\n        2 file(s) copied\na.txt\nb.txt\n        1 file(s) copied\nab\nFile not found - none.txt\n"
     "        0 file(s) copied\nFile cannot be copied onto itself\n        0 file(s) copied\n"},
    {"Command names end where DOS ends them", {{"T.BAT", "@echo off\nmd sub\ncd\\\ncd sub\ncd..\ncd\necho.done\ndir/b/on sub\n"}},
     {"/c", "t"}, "", "C:\\\ndone\nFile not found\n"},
    {"Redirections anywhere on the line", {{"IN.TXT", "y\n"}, {"D/A.TXT", "a"},
      {"T.BAT", "@echo off\necho one>a.txt\n>>a.txt echo two\ndel<in.txt d\\*.*>nul\ntype a.txt\nif not exist d\\a.txt echo gone\n"}},
     {"/c", "t"}, "", "one\ntwo\ngone\n"},
    {"VER, VERIFY and BREAK", {{"T.BAT", "@echo off\nverify on\nverify\nverify maybe\nbreak\n"}},
     {"/c", "t"}, "", "VERIFY is on\nMust specify ON or OFF\nBREAK is off\n"},
    {"DATE sets the machine clock", {{"T.BAT", "@echo off\ndate 12-31-2030\ndate < nul\necho.\ndate 13-01-2030\ntime 25:00\n"}},
     {"/c", "t"}, "", "Current date is Tue 12-31-2030\nEnter new date (mm-dd-yy): \nInvalid date\nInvalid time\n"},
    {"TRUENAME and CHCP", {{"T.BAT", "@echo off\ntruename sub\\..\\x.txt\nchcp\nchcp 850\n"}},
     {"/c", "t"}, "", "C:\\X.TXT\nActive code page: 437\nInvalid code page\n"},
    {"LH and LOADFIX run the program", {{"T.BAT", "@echo off\nlh probe one\nloadfix probe two\nlh /L:1 probe three\n"}},
     {"/c", "t"}, "", "probe one\nprobe two\nprobe three\n"},
    {"A nested interpreter keeps the spacing of its line", {}, {"/c", "command /c echo a  b"}, "", "a  b\n"},
    {"Nested interpreters return", {{"T.BAT", "@echo off\ncommand /c echo inner\necho outer\n"}}, {"/c", "t"}, "",
     "inner\nouter\n"},
    {"EXIT inside a batch file ends the interpreter", {{"T.BAT", "@echo off\necho one\nexit\necho two\n"}},
     {"/k", "t"}, "", "one\n"},
    {"EXIT inside a batch file ends a /C interpreter", {{"T.BAT", "@echo off\necho one\nexit\necho two\n"}},
     {"/c", "t"}, "", "one\n"},
    {"EXIT inside a batch file of the permanent interpreter does nothing",
     {{"T.BAT", "@echo off\necho one\nexit\necho two\ncall u\necho four\n"}, {"U.BAT", "@exit\n@echo three\n"}},
     {"/P", "/L", "t"}, "echo five\nexit\necho never\n",
     "C:\\>t\none\ntwo\nthree\nfour\n\nC:\\>five\n\nC:\\>"},
};

// googletest finds this by argument-dependent lookup and prints the row's name for the parameter
// instead of a dump of its bytes. It has to stay in the same namespace as BatchCase.
static void PrintTo(const BatchCase &c, std::ostream *os) { *os << c.Name; }

// CommandTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BatchTest : public CommandTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, GivesItsOutput)
{
    const BatchCase &c = GetParam();
    // The files must be in place before the interpreter starts, since the row's command line
    // usually names one of them.
    lay(B, c.Files);
    RunResult r = runcommand(B, c.Args, c.Input);
    EXPECT_EQ(r.Out, c.Expected) << c.Name;
}

// googletest accepts only letters, digits and underscores in a parameter name and refuses
// duplicates or empty names. "IF EXIST and NOT EXIST" becomes "IFEXISTandNOTEXIST".
static std::string casename(const ::testing::TestParamInfo<BatchCase> &info)
{
    std::string n;
    // The cast to uint8_t in the test below matters: isalnum is undefined for a negative char,
    // which a byte above 127 can be where char is signed.
    for (const char *p = info.param.Name; *p; p++)
        if (std::isalnum(uint8_t(*p))) n += *p;
    return n;
}

// The names combine to, for example, Batches/BatchTest.GivesItsOutput/ParametersandSHIFT, which is
// the form a --gtest_filter has to match.
INSTANTIATE_TEST_SUITE_P(Batches, BatchTest, ::testing::ValuesIn(BatchCases), casename);

// ---- effects ----

// Two batch files that loop through each other as chaining.bat and temp.bat
// do: the program rewrites NEXT.BAT each time, and the version without the
// loop line ends the chain.  The caller never resumes after the takeover.
TEST_F(CommandTest, TakeoverLoopRunsUntilTheLastVersion)
{
    // The first pass has no parameter, so %1 is empty and probe reports "run"; later passes come
    // in through NEXT.BAT with "*", giving "run *". NEXT is named without CALL, so LOOP.BAT is
    // given up at that line and "never" must not appear.
    lay(B, {{"LOOP.BAT", "@echo off\nprobe run %1 /NEXT:3\nnext\necho never\n"}});
    RunResult r = runcommand(B, {"/c", "loop"});
    EXPECT_EQ(r.Out, "probe run\npass 1\nprobe run *\npass 2\nprobe run *\npass 3\n");
    EXPECT_EQ(readfile(B.C + "/RUNS.TXT"), "run\r\nrun *\r\nrun *\r\n");
    // After the third run NEXT.BAT holds only its echo and no line that starts LOOP again; that is
    // what ends the chain.
    EXPECT_EQ(readfile(B.C + "/NEXT.BAT"), "@echo off\r\necho pass 3\r\n");
}

TEST_F(CommandTest, OutputRedirectionWritesDosLines)
{
    // There is no blank before the first ">" but one before ">>", so the file must hold "first"
    // without and "second " with a trailing blank.
    lay(B, {{"T.BAT", "@echo off\necho first> out.txt\necho second >>out.txt\n"}});
    runcommand(B, {"/c", "t"});
    // Reads the bytes from the host side, which shows the CR LF that the expected texts of the
    // batch table do not.
    EXPECT_EQ(readfile(B.C + "/OUT.TXT"), "first\r\nsecond \r\n");
}

TEST_F(CommandTest, SlashCEndsWithTheProgramsExitCode)
{
    // The exit code of the last program becomes that of the interpreter under /C; an internal
    // command such as ECHO leaves 0.
    EXPECT_EQ(runcommand(B, {"/c", "probe /E:7"}).Status, 7);
    EXPECT_EQ(runcommand(B, {"/c", "echo x"}).Status, 0);
}

TEST_F(CommandTest, PromptReadsLinesUntilExit)
{
    // Without /c or /P the interpreter reads lines until EXIT. A blank line follows each command,
    // even one like CD that prints nothing, so three prompts appear for the three lines read. The
    // typed text itself is not part of Out.
    RunResult r = runcommand(B, {}, "echo hi\ncd \\\nexit\necho never\n");
    EXPECT_EQ(r.Out, "C:\\>hi\n\nC:\\>\nC:\\>");
    EXPECT_EQ(r.Status, 0);
}

TEST_F(CommandTest, PermanentRunsTheStartLinesAndThenPrompts)
{
    lay(B, {{"AUTOEXEC.BAT", "@echo off\necho autoexec ran\n"}});
    // With /L lines given, AUTOEXEC.BAT is not run although it exists; the lines are shown after a
    // prompt as if typed, and then the prompt reads "exit" from the input.
    RunResult r = runcommand(B, {"/P", "/L", "echo first line", "/L", "echo second"}, "exit\n");
    EXPECT_EQ(r.Out, "C:\\>echo first line\nfirst line\n\nC:\\>echo second\nsecond\n\nC:\\>");
    // The same box without /L: now AUTOEXEC.BAT runs, and no blank line comes between its output
    // and the first prompt.
    r = runcommand(B, {"/P"}, "exit\n");
    EXPECT_EQ(r.Out, "autoexec ran\nC:\\>");
}

TEST_F(CommandTest, WriteProtectedDriveRefusesAndCreatesNothing)
{
    // Three ways of creating something on Z: redirection, MD and COPY. With the redirection
    // refused, ECHO must not write its "x" to the screen instead.
    lay(B, {{"HERE.TXT", "x"}, {"T.BAT", "@echo off\necho x > z:\\new.txt\nmd z:\\newdir\ncopy here.txt z:\\\n"}});
    RunResult r = runcommand(B, {"/c", "t"});
    EXPECT_EQ(r.Out, "Write protect error writing drive Z\nWrite protect error writing drive Z\n"
                     "Write protect error writing drive Z\n        0 file(s) copied\n");
    // The message alone would not show that nothing was left behind, such as an empty file made
    // before the refusal, so the folder behind Z is looked at too.
    EXPECT_FALSE(exists(B.Z + "/NEW.TXT"));
    EXPECT_FALSE(exists(B.Z + "/NEWDIR"));
    EXPECT_FALSE(exists(B.Z + "/HERE.TXT"));
}

TEST_F(CommandTest, ReadOnlyFileIsNotDeleted)
{
    lay(B, {{"RO.TXT", "keep"}, {"RW.TXT", "go"}});
    // Linux lets a file without write permission be unlinked when its folder is writable, so the
    // refusal has to come from treating the missing permission as DOS's read-only attribute.
    chmod((B.C + "/RO.TXT").c_str(), 0444);
    // The mask *.txt should raise no question, unlike *.*; input from NUL keeps the command from
    // waiting if one came up.
    RunResult r = runcommand(B, {"/c", "del *.txt < nul"}, "");
    EXPECT_EQ(r.Out, "Access denied\n");
    EXPECT_TRUE(exists(B.C + "/RO.TXT"));
    // One refused file must not stop the rest of the mask: RW.TXT goes while RO.TXT stays.
    EXPECT_FALSE(exists(B.C + "/RW.TXT"));
}

// VOL and CTTY, each line with DOS's answer: a labelled drive D:, drive C:
// without a label, a letter that is no drive, and the wrong words.
TEST_F(CommandTest, VolAndCttyAnswerAsDos)
{
    makedirs(B.Root + "/d");
    // Adds a drive to the box's list, with the semicolon parting it from the drives before it. It
    // has to be set before runcommand is called.
    B.Extra = ";D=" + B.Root + "/d,label=WORK";
    struct Case {
        const char *Line;
        const char *Out;
    };
    // A Line holding a line end is typed at the prompt, others run under /c. "vol d" is refused
    // because a drive needs its colon, while CTTY takes CON with or without one and in either
    // case.
    static const Case Cases[] = {
        {"vol", "\n Volume in drive C has no label\n"},
        {"vol d:", "\n Volume in drive D is WORK\n"},
        {"d:\nvol", "\n Volume in drive D is WORK\n\n"},   // the prompt adds its blank line
        {"vol q:", "Invalid drive specification\n"},
        {"vol d", "Invalid drive specification\n"},
        {"vol c: d:", "Too many parameters - d:\n"},
        {"vol /x", "Invalid switch - /x\n"},
        {"ctty con", ""},
        {"ctty CON:", ""},
        {"ctty", "Required parameter missing\n"},
        {"ctty com1", "COM1 cannot be the console here: only CON can (the ports carry output only)\n"},
        {"ctty aux", "AUX cannot be the console here: only CON can (the ports carry output only)\n"},
        {"ctty nosuch", "Invalid device\n"},
        {"ctty con nul", "Too many parameters - nul\n"},
    };
    for (const Case &c : Cases) {
        std::string line = c.Line;
        // Changing to D: and then asking VOL needs one interpreter that lives through both lines,
        // so these go in as typed input with EXIT added to end it.
        RunResult r = line.find('\n') == std::string::npos ? runcommand(B, {"/c", line})
                                                           : runcommand(B, {}, line + "\nexit\n");
        std::string out = r.Out;
        if (line.find('\n') != std::string::npos) {
            // at the prompt: only what VOL said, between the prompts
            size_t from = out.find("D:\\>");
            size_t to = out.rfind("D:\\>");
            // Cuts out what lies between the first and the last "D:\>", 4 being the length of that
            // prompt. From "C:\>\nD:\>\n Volume in drive D is WORK\n\nD:\>" it keeps "\n Volume in
            // drive D is WORK\n\n". With fewer than two such prompts the output stays whole, so
            // the comparison fails with all of it in view.
            out = from == std::string::npos || to == from ? out : out.substr(from + 4, to - from - 4);
        }
        EXPECT_EQ(out, c.Out) << c.Line << "\n" << r.Out;
    }
}

TEST_F(CommandTest, DirListsNamesSizesAndTotals)
{
    // The texts have no line ends, so dos() adds nothing and the sizes stay 5 and 10 bytes. The
    // name with a leading dot stands for a file with the hidden attribute.
    lay(B, {{"SUB/", ""}, {"SUB/A.TXT", "12345"}, {"SUB/LONGER.DAT", "1234567890"}, {"SUB/.hidden", "h"}});
    RunResult r = runcommand(B, {"/c", "dir sub /b"});
    EXPECT_EQ(r.Out.find("A.TXT\n") != std::string::npos && r.Out.find("LONGER.DAT\n") != std::string::npos, true)
        << r.Out;
    EXPECT_EQ(r.Out.find("HIDDEN"), std::string::npos) << r.Out;
    r = runcommand(B, {"/c", "dir sub"});
    EXPECT_NE(r.Out.find(" Directory of C:\\SUB\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("LONGER   DAT            10 "), std::string::npos) << r.Out;
    // The count of 4 is ".", ".." and the two visible files; 5 + 10 gives the 15 bytes, so the
    // hidden file adds to neither number.
    EXPECT_NE(r.Out.find("        4 file(s)             15 bytes\n"), std::string::npos) << r.Out;
    r = runcommand(B, {"/c", "dir /w sub"});
    // Columns are 16 characters wide, for example "[.]" and 13 blanks, and the last name on the
    // line is not padded.
    EXPECT_NE(r.Out.find("[.]             [..]            A.TXT           LONGER.DAT\n"), std::string::npos) << r.Out;
    writefile(B.C + "/SUB/DEEPER/D.TXT", "d");
    r = runcommand(B, {"/c", "dir /s /b sub"});
    EXPECT_NE(r.Out.find("C:\\SUB\\DEEPER\\D.TXT\n"), std::string::npos) << r.Out;
    // The link points back to SUB and makes a loop: SUB, DEEPER, BACK, SUB again. DIR /S has to
    // list BACK but not go into it, or it would follow the loop round and round; a path with
    // "BACK\" in it would show that it did.
    fs::create_directory_symlink(B.C + "/SUB", B.C + "/SUB/DEEPER/BACK");
    r = runcommand(B, {"/c", "dir /s /b sub"});
    EXPECT_NE(r.Out.find("C:\\SUB\\DEEPER\\BACK\n"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("BACK\\"), std::string::npos) << r.Out;
    r = runcommand(B, {"/c", "dir /b /o:-n sub"});
    // Descending by name gives LONGER.DAT, DEEPER, A.TXT, so the folder is sorted among the files
    // and not put ahead of them. Only the part before A.TXT is compared.
    EXPECT_EQ(r.Out.substr(0, r.Out.find("A.TXT")), "LONGER.DAT\nDEEPER\n") << r.Out;
    r = runcommand(B, {"/c", "dir /a:h /b sub"});
    EXPECT_NE(r.Out.find("HIDDEN"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("A.TXT"), std::string::npos) << r.Out;
    // A folder that exists but holds no match and a folder that does not exist must give different
    // messages.
    r = runcommand(B, {"/c", "dir sub\\*.xyz"});
    EXPECT_NE(r.Out.find("File not found\n"), std::string::npos) << r.Out;
    r = runcommand(B, {"/c", "dir nowhere\\*.*"});
    EXPECT_NE(r.Out.find("Path not found\n"), std::string::npos) << r.Out;
}

// ---- the command lines the shell writes, each with the effect it relies on ----

struct ShellLine {
    const char *Name;
    std::vector<FileSpec> Files;
    // Passed as a single argument. Some rows have no blank before the redirection, as in "/v>nul",
    // so the switch has to end at the ">".
    std::string Line;   // after "/c"
    // Runs after the command has ended and looks at the box through host paths. The lambdas
    // capture nothing, so they can live in a static table and get their box as the parameter.
    std::function<void(const DosBox &)> Check;
};

static const ShellLine ShellLines[] = {
    {"copy verified", {{"SRC/A.TXT", "contents\n"}, {"DST/", ""}}, "copy C:\\SRC\\A.TXT C:\\DST\\A.TXT /v>nul",
     [](const DosBox &b) { EXPECT_EQ(readfile(b.C + "/DST/A.TXT"), "contents\r\n"); }},
    {"copy verified over an existing file", {{"SRC/A.TXT", "new\n"}, {"DST/A.TXT", "old\n"}},
     "copy C:\\SRC\\A.TXT C:\\DST\\A.TXT /v>nul",
     [](const DosBox &b) { EXPECT_EQ(readfile(b.C + "/DST/A.TXT"), "new\r\n"); }},
    {"move into the trash", {{"DATA/F.TXT", "f\n"}, {"VENTRIX/TRASH/", ""}},
     "move C:\\DATA\\F.TXT C:\\VENTRIX\\trash >nul",
     [](const DosBox &b) {
         EXPECT_EQ(readfile(b.C + "/VENTRIX/TRASH/F.TXT"), "f\r\n");
         EXPECT_FALSE(exists(b.C + "/DATA/F.TXT"));
     }},
    {"move replaces a name already in the trash", {{"DATA/F.TXT", "newer\n"}, {"VENTRIX/TRASH/F.TXT", "older\n"}},
     "move C:\\DATA\\F.TXT C:\\VENTRIX\\trash >nul",
     [](const DosBox &b) {
         // No input is given for this row, so the file in the trash has to be replaced without a
         // question that needs an answer.
         EXPECT_EQ(readfile(b.C + "/VENTRIX/TRASH/F.TXT"), "newer\r\n");
         EXPECT_FALSE(exists(b.C + "/DATA/F.TXT"));
     }},
    {"del of the trash answered by tmp.dat",
     {{"VENTRIX/TRASH/A.TXT", "a"}, {"VENTRIX/TRASH/B.TXT", "b"}, {"VENTRIX/TMP.DAT", "y\n"}},
     "del C:\\VENTRIX\\trash\\*.* < C:\\VENTRIX\\tmp.dat > nul",
     [](const DosBox &b) {
         // DEL *.* empties the folder but must leave the folder itself, which later moves into the
         // trash need as their target.
         EXPECT_TRUE(isdir(b.C + "/VENTRIX/TRASH"));
         EXPECT_TRUE(fs::is_empty(b.C + "/VENTRIX/TRASH"));
     }},
    {"deltree", {{"OLD/SUB/DEEP/F.TXT", "f"}, {"OLD/G.TXT", "g"}, {"KEEP.TXT", "k"}}, "deltree /Y C:\\OLD > nul",
     [](const DosBox &b) {
         EXPECT_FALSE(exists(b.C + "/OLD"));
         EXPECT_TRUE(exists(b.C + "/KEEP.TXT"));
     }},
    {"xcopy verified", {{"A/F.TXT", "f"}, {"A/SUB/G.TXT", "g"}, {"A/EMPTY/", ""}, {"B/", ""}},
     "xcopy C:\\A C:\\B /s /e /v>nul",
     [](const DosBox &b) {
         EXPECT_EQ(readfile(b.C + "/B/F.TXT"), "f");
         EXPECT_EQ(readfile(b.C + "/B/SUB/G.TXT"), "g");
         // EMPTY holds no file and is copied only because of /e; /s alone would leave it out.
         EXPECT_TRUE(isdir(b.C + "/B/EMPTY"));
         // XCOPY of a folder copies what is in it, so no A may appear below B.
         EXPECT_FALSE(exists(b.C + "/B/A"));
     }},
    {"xcopy unverified", {{"A/F.TXT", "f"}, {"A/EMPTY/", ""}, {"B/", ""}}, "xcopy C:\\A C:\\B /s /e>nul",
     [](const DosBox &b) {
         EXPECT_EQ(readfile(b.C + "/B/F.TXT"), "f");
         EXPECT_TRUE(isdir(b.C + "/B/EMPTY"));
     }},
};

static void PrintTo(const ShellLine &c, std::ostream *os) { *os << c.Name; }

class ShellLineTest : public CommandTest, public ::testing::WithParamInterface<ShellLine> {};

TEST_P(ShellLineTest, HasItsEffectAndSaysNothing)
{
    const ShellLine &c = GetParam();
    lay(B, c.Files);
    RunResult r = runcommand(B, {"/c", c.Line});
    // Every line in the table sends its output to NUL, so anything seen here got past the
    // redirection.
    EXPECT_EQ(r.Out, "") << c.Name;
    c.Check(B);
}

// Same rule as casename; a separate function because the parameter type of TestParamInfo differs.
static std::string linename(const ::testing::TestParamInfo<ShellLine> &info)
{
    std::string n;
    for (const char *p = info.param.Name; *p; p++)
        if (std::isalnum(uint8_t(*p))) n += *p;
    return n;
}

INSTANTIATE_TEST_SUITE_P(ShellLines, ShellLineTest, ::testing::ValuesIn(ShellLines), linename);

// A Linux program on a drive is found by its exact name, inherits the
// redirection and gives its exit code as ERRORLEVEL.
TEST_F(CommandTest, HostProgramsRunWithRedirectionAndErrorlevel)
{
    // Written without dos(): a CR after "/bin/sh" would become part of the interpreter's path and
    // the script would not start.
    writefile(B.C + "/hello", "#!/bin/sh\necho \"host $1\"\nexit 4\n");
    // The execute permission is needed for the host to run the script at all.
    chmod((B.C + "/hello").c_str(), 0755);
    lay(B, {{"T.BAT", "@echo off\nhello one > out.txt\nif errorlevel 4 echo four\ntype out.txt\n"}});
    RunResult r = runcommand(B, {"/c", "t"});
    // "four" comes first because the program's own line went to OUT.TXT and is shown only by the
    // later TYPE. It also shows that redirecting the output does not lose the exit code.
    EXPECT_EQ(r.Out, "four\nhost one\n");
    EXPECT_EQ(runcommand(B, {"/c", "hello"}).Status, 4);
}

// Each stage of a pipe reads what the one before wrote; the files that carry
// it are gone afterwards.
TEST_F(CommandTest, PipesJoinStages)
{
    writefile(B.C + "/upper", "#!/bin/sh\ntr a-z A-Z\n");
    chmod((B.C + "/upper").c_str(), 0755);
    // ECHO keeps the blank before the first "|", hence "HELLO " with a trailing blank. The second
    // stage changes nothing in text already in capitals, but it has to pass on what the first one
    // wrote.
    RunResult r = runcommand(B, {"/c", "echo hello | upper | upper"});
    EXPECT_EQ(r.Out, "HELLO \n");
    lay(B, {{"SUB/ONE.TXT", "1"}});
    runcommand(B, {"/c", "dir /b sub | upper > out.txt"});
    // tr leaves CR and LF alone, so the CR LF that DIR wrote arrives in the file unchanged.
    EXPECT_EQ(readfile(B.C + "/OUT.TXT"), "ONE.TXT\r\n");
    // Looks at the entries directly in Root, not in its subfolders, for carrier files left by
    // either pipe above.
    for (const auto &e : fs::directory_iterator(B.Root))
        EXPECT_EQ(e.path().filename().string().find("ventrix-pipe"), std::string::npos) << e.path();
}
