// vtx.ini: the reading rules of each kind of line, save and load giving the
// same values, the first run's 66 lines, damaged and short files, and saves
// that fail or are cut off leaving the old file whole.
#include <gtest/gtest.h>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include "base/fatal.h"
#include "base/runlog.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "shelltest.h"

static std::vector<std::string> splitlines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
        lines.push_back(text.substr(start, i - start));
    return lines;
}

class SettingsTest : public ::testing::Test {
  protected:
    HomeFixture H;
    static void SetUpTestSuite() { useshareblock(); }
    void SetUp() override
    {
        H = makehome({"DOS/", "DOS/FORMAT.COM"});
        firstrundefaults();
    }
    void TearDown() override { removehome(H); }
    std::string ini() { return findhost(H.Home, "vtx.ini"); }
    std::string fresh() { return findhost(H.Home, "vtx.new"); }
    // The first-run file with line n (1-based) replaced.
    void writewith(int n, const std::string &text)
    {
        std::vector<std::string> lines = FirstRunLines;
        lines[size_t(n - 1)] = text;
        writehost(ini(), crlf(lines));
    }
};

TEST_F(SettingsTest, FirstRunDefaultsAreTheSixtySixLines)
{
    ASSERT_EQ(FirstRunLines.size(), 66u);
    // The code's own defaults: every line missing, then the two directories
    // the first run's search and question give.
    clearwindows();
    readsettings({});
    DosDir = "C:\\DOS\\";
    LhaDir = "c:\\lha";
    EXPECT_EQ(settingstext(), crlf(FirstRunLines));
}

struct ReadCase {
    const char *Name;
    int Line;
    std::string Text;
    std::function<bool()> Holds;
};

TEST_F(SettingsTest, ReadingRulesOfEachKind)
{
    std::string long255(255, 'D');
    long255[0] = 'D';
    long255[1] = ':';
    long255[2] = '\\';
    const ReadCase cases[] = {
        {"flag t", 32, "t", [] { return AutoBlank; }},
        {"flag upper-case T is false", 32, "T", [] { return !AutoBlank; }},
        {"flag empty is false", 32, "", [] { return !AutoBlank; }},
        {"flag t and more text", 34, "true enough", [] { return ConfirmDeletes; }},
        {"flag f", 64, "f", [] { return !TrashOn; }},
        {"integer with trailing text", 33, "60 seconds", [] { return BlankDelay == 60; }},
        {"integer plain", 33, "125", [] { return BlankDelay == 125; }},
        {"integer after blanks of a hand edit", 33, " \t 61", [] { return BlankDelay == 61; }},
        {"colour at its limit", 4, "255", [] { return Colors[1] == 255; }},
        {"word at its limit", 57, "65535", [] { return NextJob[1] == 65535; }},
        {"DosDir gains its backslash", 1, "C:\\DOS", [] { return DosDir == "C:\\DOS\\"; }},
        {"DosDir keeps its backslash", 1, "C:\\DOS\\", [] { return DosDir == "C:\\DOS\\"; }},
        {"empty DosDir becomes a backslash", 1, "", [] { return DosDir == "\\"; }},
        {"255-character directory", 50, long255,
         [long255] { return Windows[filerec(1)].Dir == long255 && Windows[treerec(1)].Dir == long255; }},
        {"slot 2 on another drive", 51, "D:\\WORK",
         [] { return Windows[filerec(2)].Dir == "D:\\WORK" && Windows[treerec(2)].Dir == "D:\\WORK"; }},
        {"filespec into the file record", 40, "*.TXT",
         [] { return Windows[filerec(2)].Filespec == "*.TXT"; }},
        {"file display into the file record", 37, "2", [] { return Windows[filerec(1)].FileDisplay == 2; }},
        {"ARJ directory is the last line", 66, "D:\\ARJ", [] { return ArjDir == "D:\\ARJ"; }},
    };
    for (const ReadCase &c : cases) {
        clearwindows();
        writewith(c.Line, c.Text);
        loadsettings();
        EXPECT_TRUE(c.Holds()) << c.Name;
    }
}

TEST_F(SettingsTest, SaveThenLoadGivesTheSameValues)
{
    DosDir = "D:\\TOOLS";   // gains its backslash on reading, nothing else changes
    ZipDir = "D:\\PKZIP";
    LhaDir = "E:\\LHA";
    ArjDir = "F:\\ARJ";
    for (int i = 1; i <= COLOR_SLOTS; i++) Colors[i] = int16_t(i * 9);
    AutoBlank = false;
    BlankDelay = 300;
    ConfirmDeletes = false;
    ConfirmOverwrites = false;
    SortType = 7;
    ViewLayout = 3;
    DisplayKind[1] = 3;
    DisplayKind[2] = 2;
    ClickMode = 14;
    MacroRecording = MacroPlaying = MacroEditing = true;
    MacroName = "C:\\VENTRIX\\DAILY.mac";
    MacroStep = 42;
    BlankPassword = "secret";
    SetupPassword = "other";
    Verify = RunLogOn = SchedulerOn = true;
    for (int i = 1; i <= 6; i++) NextJob[i] = uint16_t(2026 - i);
    TrashSize = 4096;
    TrashOn = AutoEmpty = false;
    setslotdir(1, "C:\\DOS");
    Windows[filerec(1)].Filespec = "*.EXE";
    Windows[filerec(1)].FileDisplay = 2;
    setslotdir(2, "D:\\");
    Windows[filerec(2)].Filespec = "A?C.*";
    savesettings();
    std::string saved = readhost(ini());
    ASSERT_EQ(splitlines(saved).size(), 66u);

    firstrundefaults();
    clearwindows();
    loadsettings();
    EXPECT_EQ(DosDir, "D:\\TOOLS\\");
    DosDir = "D:\\TOOLS";
    EXPECT_EQ(settingstext(), saved);
    EXPECT_EQ(Windows[treerec(1)].Dir, "C:\\DOS");
    EXPECT_EQ(Windows[treerec(2)].Dir, "D:\\");
    EXPECT_FALSE(hostexists(fresh()));
}

// A slot's directory is one fact kept in three places: the setter changes
// them together, and the save writes the same one.
TEST_F(SettingsTest, ASlotsDirectoryChangesInAllItsPlacesAtOnce)
{
    Windows[filerec(2)].Top = 40;
    Windows[treerec(2)].Top = 3;
    setslotdir(2, "D:\\WORK");
    EXPECT_EQ(Directory[2], "D:\\WORK");
    EXPECT_EQ(Windows[filerec(2)].Dir, "D:\\WORK");
    EXPECT_EQ(Windows[treerec(2)].Dir, "D:\\WORK");
    EXPECT_EQ(Windows[filerec(2)].Top, 0);   // a new list starts at its top
    EXPECT_EQ(Windows[treerec(2)].Top, 3);   // the tree stays where it was scrolled
    EXPECT_EQ(Windows[filerec(1)].Dir, "C:\\VENTRIX");
    std::vector<std::string> lines = splitlines(settingstext());
    EXPECT_EQ(lines[49], "C:\\VENTRIX");
    EXPECT_EQ(lines[50], "D:\\WORK");
}

// A layout, a window's view or a click mode that no screen has is read as
// the first run's value, as a missing line is: never a screen without
// windows or without a mode.
TEST_F(SettingsTest, ChoicesNoScreenCanShowAreReadAsTheFirstRunsValues)
{
    const struct {
        int Line;
        const char *Text;
        int16_t *Value;
        int16_t Want;
    } cases[] = {
        {41, "5", &ViewLayout, 1},    {41, "0", &ViewLayout, 1},      {41, "3", &ViewLayout, 3},
        {42, "7", &DisplayKind[1], 2}, {43, "-1", &DisplayKind[2], 1}, {43, "3", &DisplayKind[2], 3},
        {44, "0", &ClickMode, 1},      {44, "21", &ClickMode, 1},      {44, "14", &ClickMode, 14},
    };
    for (const auto &c : cases) {
        writewith(c.Line, c.Text);
        *c.Value = 99;
        loadsettings();
        EXPECT_EQ(*c.Value, c.Want) << "line " << c.Line << " = " << c.Text;
    }
}

// vtx.ini may hold passwords and private paths: owner-only whatever the umask.
TEST_F(SettingsTest, TheSettingsAndTheRunLogAreOwnerOnly)
{
    mode_t old = umask(0);
    savesettings();
    RunLogOn = true;
    logevent("private");
    RunLogOn = false;
    umask(old);
    for (const char *name : {"vtx.ini", "runlog.dat"}) {
        struct stat st;
        ASSERT_EQ(stat(findhost(H.Home, name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(SettingsTest, AFileThatEndsEarlyKeepsTheDefaultsOfTheMissingLines)
{
    std::vector<std::string> lines = FirstRunLines;
    lines[31] = "f";           // line 32: AutoBlank
    lines.resize(40);          // an older file: lines 41..66 missing
    writehost(ini(), crlf(lines));
    ArjDir = "stale";
    ViewLayout = 3;
    loadsettings();
    EXPECT_FALSE(AutoBlank);
    EXPECT_EQ(ViewLayout, 1);
    EXPECT_EQ(ArjDir, "");
    EXPECT_EQ(Windows[filerec(1)].Dir, "C:\\VENTRIX");   // the current directory
    EXPECT_EQ(Windows[filerec(2)].Dir, "C:\\VENTRIX");
    savesettings();
    EXPECT_EQ(splitlines(readhost(ini())).size(), 66u);   // written whole again
}

struct DamageCase {
    const char *Name;
    int Line;
    const char *Text;
    int Code;
};

TEST_F(SettingsTest, ADamagedFileIsARuntimeError)
{
    const DamageCase cases[] = {
        {"text in an integer line", 33, "sixty", RTE_INVALIDNUMBER},
        {"empty integer line", 36, "", RTE_INVALIDNUMBER},
        {"only blanks in an integer line", 36, "   ", RTE_INVALIDNUMBER},
        {"colour out of range", 4, "300", RTE_RANGE},
        {"negative word", 58, "-1", RTE_RANGE},
        {"word out of range", 57, "70000", RTE_RANGE},
        {"integer beyond 16 bits", 41, "40000", RTE_RANGE},
    };
    for (const DamageCase &c : cases) {
        writewith(c.Line, c.Text);
        int status = runchild([] {
            ExitProc = nullptr;
            loadsettings();
        });
        EXPECT_EQ(status, c.Code) << c.Name;
    }
}

// A save that cannot be completed must leave the old file as it was: the
// shell would not start again with a cut-off vtx.ini.
TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileWhole)
{
    savesettings();
    std::string old = readhost(ini());
    MacroName = std::string(255, 'M');   // a longer file than the limit below allows
    BlankPassword = std::string(255, 'B');

    int status = runchild([] {
        ExitProc = nullptr;
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {300, 300};   // the disk is full after 300 bytes
        setrlimit(RLIMIT_FSIZE, &lim);
        savesettings();
    });
    EXPECT_EQ(status, DOSE_DISKFULL);
    EXPECT_EQ(readhost(ini()), old);
    EXPECT_FALSE(hostexists(fresh()));

    mapdrive('C', H.Root, "ro");
    status = runchild([] {
        ExitProc = nullptr;
        savesettings();
    });
    EXPECT_EQ(status, DOSE_WRITEPROTECT);
    EXPECT_EQ(readhost(ini()), old);
}

TEST_F(SettingsTest, ASaveCutOffLeavesAFileTheNextStartReads)
{
    // Killed while writing the new file: vtx.ini is untouched and wins.
    savesettings();
    std::string old = readhost(ini());
    writehost(fresh(), "C:\\DOS\\\r\n\r\nhalf");
    recoversettings();
    EXPECT_EQ(readhost(ini()), old);
    loadsettings();
    EXPECT_EQ(settingstext(), old);
    savesettings();
    EXPECT_FALSE(hostexists(fresh()));

    // Killed between its two renames: only the complete new file is left.
    unlink(ini().c_str());
    writehost(fresh(), old);
    recoversettings();
    EXPECT_EQ(readhost(ini()), old);
    EXPECT_FALSE(hostexists(fresh()));
}

// ---- the first run ----

// Runs firstrun in a child with the answers as standard input; returns what
// it wrote to standard output.
static std::string firstrunwith(const std::string &answers, int &status)
{
    std::string out;
    status = runchildcapture(
        [answers] {
            int fds[2];
            if (pipe(fds) != 0) _exit(99);
            if (write(fds[1], answers.data(), answers.size()) != ssize_t(answers.size())) _exit(99);
            close(fds[1]);
            dup2(fds[0], 0);
            firstrun();
        },
        out);
    return out;
}

TEST_F(SettingsTest, FirstRunFindsFormatAndAsksForTheOthers)
{
    int status;
    std::string out = firstrunwith("\r\nc:\\lha\r\n\r\n", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(readhost(ini()), crlf(FirstRunLines));
    EXPECT_EQ(out.find("Please enter the name of your DOS directory"), std::string::npos);
    EXPECT_NE(out.find("Please enter the name of your ZIP directory (return for none)...\r\n"
                       "( Example: c:\\zip )\r\n? "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("( Example: c:\\lha )\r\n? "), std::string::npos);
    EXPECT_NE(out.find("Please enter the name of your ARJ directory (return for none)..."),
              std::string::npos);
}

TEST_F(SettingsTest, FirstRunSearchesDrivesDepthFirstAndComesBack)
{
    // PKZIP deep on C:, LHA and ARJ on D:, FORMAT nowhere (asked, typed).
    HomeFixture d = makehome({"TOOLS/", "TOOLS/A/", "TOOLS/A/LHA.EXE", "ARJ/", "ARJ/ARJ.EXE"});
    removehome(H);
    H = makehome({"UTIL/", "UTIL/ZIP/", "UTIL/ZIP/DEEP/", "UTIL/ZIP/DEEP/PKZIP.EXE"});
    mapdrive('D', d.Root);
    int status;
    std::string out = firstrunwith("c:\\dos6\r\n", status);
    ASSERT_EQ(status, 0) << out;
    std::vector<std::string> lines = splitlines(readhost(ini()));
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines[0], "c:\\dos6\\");
    EXPECT_EQ(lines[1], "C:\\UTIL\\ZIP\\DEEP");
    EXPECT_EQ(lines[2], "D:\\TOOLS\\A");
    EXPECT_EQ(lines[65], "D:\\ARJ");
    EXPECT_EQ(lines[49], "C:\\VENTRIX");   // the search went back where it started
    EXPECT_NE(out.find("Please enter the name of your DOS directory...\r\n( Example: c:\\dos )\r\n? "),
              std::string::npos);
    mapdrive('D', "");
    removehome(d);
}

// Links back to parent folders (three of them made the search take minutes)
// are entered once; the tool behind them is still found.
TEST_F(SettingsTest, FirstRunSearchEntersNoFolderTwice)
{
    removehome(H);
    H = makehome({"A/", "A/B/", "Z/", "Z/PKZIP.EXE"});
    ASSERT_EQ(symlink("..", (H.Root + "/A/B/UP").c_str()), 0);
    ASSERT_EQ(symlink("../..", (H.Root + "/A/B/UPUP").c_str()), 0);
    ASSERT_EQ(symlink(".", (H.Root + "/A/SELF").c_str()), 0);
    EXPECT_EQ(findmarker("PKZIP.EXE"), "C:\\Z");
    EXPECT_EQ(findmarker("NOWHERE.EXE"), "");
}

TEST_F(SettingsTest, AnEmptyAnswerForDosGivesABackslash)
{
    unlink((H.Root + "/DOS/FORMAT.COM").c_str());
    int status;
    firstrunwith("\r\n\r\n\r\n\r\n", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(splitlines(readhost(ini()))[0], "\\");
}

// A save of what vtx.ini already holds writes nothing (the file keeps its
// inode); a change is written, and
// a link planted at the name is replaced even when its target reads the same.
TEST_F(SettingsTest, ASaveOfUnchangedSettingsWritesNothing)
{
    savesettings();
    struct stat a {}, b {};
    ASSERT_EQ(stat(ini().c_str(), &a), 0);
    savesettings();
    ASSERT_EQ(stat(ini().c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);

    SortType = 7;
    savesettings();
    ASSERT_EQ(stat(ini().c_str(), &b), 0);
    EXPECT_NE(a.st_ino, b.st_ino);
    EXPECT_EQ(splitlines(readhost(ini())), splitlines(settingstext()));

    std::string path = ini(), elsewhere = H.Root + "/elsewhere.ini";
    writehost(elsewhere, readhost(path));
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), path.c_str()), 0);
    savesettings();
    struct stat l {};
    ASSERT_EQ(lstat(path.c_str(), &l), 0);
    EXPECT_TRUE(S_ISREG(l.st_mode));
    unlink(elsewhere.c_str());
}
