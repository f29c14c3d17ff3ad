// Nothing lost: COPY, XCOPY and MOVE never destroy a file by copying it onto
// itself through another drive or a link, never grow a file by reading it
// while they write it, and go on past a source they cannot read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support.h"

namespace fs = std::filesystem;

struct SafetyCase {
    const char *Name;
    std::string Line;                   // after "/c"
    std::vector<std::string> Says;      // lines the output must hold
    std::function<void(const DosBox &)> Check;
};

// C: holds A.TXT ("precious") and B.TXT ("other"), SUB\S.TXT; E: and F:
// are C:'s folder again, G: is C:\SUB, and C:\LINK.TXT is a link to A.TXT.
static void laysafety(DosBox &b)
{
    writefile(b.C + "/A.TXT", "precious");
    writefile(b.C + "/B.TXT", "other");
    writefile(b.C + "/SUB/S.TXT", "sub");
    symlink("A.TXT", (b.C + "/LINK.TXT").c_str());
    b.Extra = ";E=" + b.C + ";F=" + b.C + ";G=" + b.C + "/SUB";
}

static void untouched(const DosBox &b)
{
    EXPECT_EQ(readfile(b.C + "/A.TXT"), "precious");
    EXPECT_EQ(readfile(b.C + "/SUB/S.TXT"), "sub");
    for (const auto &e : fs::directory_iterator(b.C))
        EXPECT_NE(e.path().filename().string().rfind(".vtxcopy", 0), 0u) << "a copy's temporary file stayed";
}

static const SafetyCase SafetyCases[] = {
    {"copy onto itself through a second drive", "copy e:\\a.txt f:\\", {"File cannot be copied onto itself"},
     untouched},
    {"copy /v onto itself through a second drive", "copy /v e:\\a.txt f:\\a.txt",
     {"File cannot be copied onto itself"}, untouched},
    {"copy onto itself through a subfolder drive", "copy c:\\sub\\s.txt g:\\", {"File cannot be copied onto itself"},
     untouched},
    {"copy a link onto its target", "copy link.txt a.txt", {"File cannot be copied onto itself"}, untouched},
    {"copy all onto itself through a second drive", "copy e:\\*.* f:\\", {"File cannot be copied onto itself"},
     untouched},
    {"xcopy onto itself through a second drive", "xcopy e:\\a.txt f:\\", {"File cannot be copied onto itself"},
     untouched},
    {"xcopy a folder onto itself through a subfolder drive", "xcopy c:\\sub g:\\",
     {"File cannot be copied onto itself"}, untouched},
    {"move onto itself through a second drive does nothing", "move e:\\a.txt f:\\", {}, untouched},
    {"move a link onto its target does nothing", "move link.txt a.txt", {},
     [](const DosBox &b) {
         untouched(b);
         EXPECT_TRUE(fs::is_symlink(b.C + "/LINK.TXT"));
     }},
    {"copy a+b a appends", "copy a.txt+b.txt a.txt", {"1 file(s) copied"},
     [](const DosBox &b) { EXPECT_EQ(readfile(b.C + "/A.TXT"), "preciousother"); }},
    {"copy b+a a loses the target's bytes and ends", "copy b.txt+a.txt a.txt",
     {"Content of destination lost before copy"},
     [](const DosBox &b) { EXPECT_EQ(readfile(b.C + "/A.TXT"), "other"); }},
    {"copy *.txt joined into one of them", "copy *.txt b.txt", {"Content of destination lost before copy"},
     [](const DosBox &b) { EXPECT_LT(fs::file_size(b.C + "/B.TXT"), 100u); }},
};

static void PrintTo(const SafetyCase &c, std::ostream *os) { *os << c.Name; }

class SafetyTest : public ::testing::TestWithParam<SafetyCase> {
protected:
    void SetUp() override
    {
        B = makebox();
        ASSERT_FALSE(B.Root.empty());
        laysafety(B);
    }
    void TearDown() override { removebox(B); }
    DosBox B;
};

TEST_P(SafetyTest, LosesNothing)
{
    const SafetyCase &c = GetParam();
    RunResult r = runcommand(B, {"/c", c.Line});
    for (const std::string &s : c.Says) EXPECT_NE(r.Out.find(s), std::string::npos) << r.Out;
    c.Check(B);
}

static std::string casename(const ::testing::TestParamInfo<SafetyCase> &info)
{
    std::string n;
    for (const char *p = info.param.Name; *p; p++)
        if (std::isalnum(uint8_t(*p))) n += *p;
    return n;
}

INSTANTIATE_TEST_SUITE_P(Copies, SafetyTest, ::testing::ValuesIn(SafetyCases), casename);

// A source that cannot be read is named and the copy goes on with the rest.
class UnreadableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        B = makebox();
        writefile(B.C + "/SRC/A.TXT", "a");
        writefile(B.C + "/SRC/B.TXT", "b");
        writefile(B.C + "/SRC/C.TXT", "c");
        makedirs(B.C + "/DST");
        // a file that opens but cannot be read (EIO at its first byte), even for root
        symlink("/proc/self/mem", (B.C + "/SRC/BAD.TXT").c_str());
    }
    void TearDown() override { removebox(B); }
    DosBox B;
};

TEST_F(UnreadableTest, CopyAndXcopyNameTheUnreadableFileAndGoOn)
{
    RunResult r = runcommand(B, {"/c", "copy src\\*.* dst"});
    EXPECT_NE(r.Out.find("Access denied - src\\BAD.TXT"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("3 file(s) copied"), std::string::npos) << r.Out;
    for (const char *f : {"A.TXT", "B.TXT", "C.TXT"}) EXPECT_TRUE(exists(B.C + "/DST/" + f)) << f;
    fs::remove_all(B.C + "/DST");
    makedirs(B.C + "/DST");
    r = runcommand(B, {"/c", "xcopy src dst"});
    EXPECT_NE(r.Out.find("Access denied - "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("3 File(s) copied"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Status, 5);   // the copy was not whole
    for (const char *f : {"A.TXT", "B.TXT", "C.TXT"}) EXPECT_TRUE(exists(B.C + "/DST/" + f)) << f;
}

// Failures are said where they can be seen, naming what failed.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { B = makebox(); }
    void TearDown() override
    {
        chmod((B.C + "/TREE/SECRET").c_str(), 0755);
        removebox(B);
    }
    DosBox B;
};

TEST_F(MessagesTest, AnUnconnectedPortIsNamed)
{
    writefile(B.C + "/A.TXT", "a");
    for (const char *line : {"echo hi > aux", "copy a.txt aux", "type a.txt > com2"}) {
        RunResult r = runcommand(B, {"/c", line});
        EXPECT_EQ(r.Out.find("reading drive C"), std::string::npos) << line << ": " << r.Out;
        EXPECT_NE(r.Out.find("error writing device "), std::string::npos) << line << ": " << r.Out;
    }
}

TEST_F(MessagesTest, TypeToAFullDiskSaysSo)
{
    writefile(B.C + "/BIG.TXT", std::string(10000, 'x'));
    symlink("/dev/full", (B.C + "/OUT.TXT").c_str());   // a file whose disk is always full
    RunResult r = runcommand(B, {"/c", "type big.txt > out.txt"});
    EXPECT_NE(r.Out.find("Insufficient disk space"), std::string::npos) << r.Out;
}

TEST_F(MessagesTest, DirSNamesAFolderItCannotRead)
{
    writefile(B.C + "/TREE/A.TXT", "a");
    writefile(B.C + "/TREE/SECRET/HIDDEN.TXT", "h");
    writefile(B.C + "/TREE/Z/LAST.TXT", "z");
    chmod((B.C + "/TREE/SECRET").c_str(), 0);
    B.Bounded = true;
    RunResult r = runcommand(B, {"/c", "dir /s tree"});
    EXPECT_NE(r.Out.find("Access denied - C:\\TREE\\SECRET"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("LAST"), std::string::npos) << r.Out;   // and it goes on
}

// XCOPY and a MOVE across drives killed at every file event (of COMMAND.COM
// or of the program): every target is absent, its old self or whole, and a
// moved file is always somewhere whole.  A kill shows as ERRORLEVEL 137.
TEST(KillPointsTest, XcopyAndMoveKilledAnywhereLoseNothing)
{
    DosBox b = makebox();
    b.Extra = ";E=" + b.Root + "/e";
    const char *scale = std::getenv("VENTRIX_KILLSCALE");
    size_t size = 5000 * size_t(scale ? std::max(1, std::atoi(scale)) : 1);
    const std::vector<std::string> names = {"ONE.TXT", "TWO.TXT", "SUB/THREE.TXT"};
    auto contents = [&](const std::string &n) { return std::string(size, n[0]); };
    int kills = 0;
    for (int n = 1; n < 500; n++) {
        fs::remove_all(b.C + "/SRC");
        fs::remove_all(b.C + "/DST");
        for (const std::string &f : names) writefile(b.C + "/SRC/" + f, contents(f));
        writefile(b.C + "/DST/TWO.TXT", "old");
        setenv("VENTRIX_KILLAT", std::to_string(n).c_str(), 1);
        RunResult r = runcommand(b, {"/c", "xcopy src dst /s"});
        unsetenv("VENTRIX_KILLAT");
        for (const std::string &f : names) {
            std::string path = b.C + "/DST/" + f;
            if (!fs::exists(anycase(path))) continue;
            std::string now = readfile(path);
            EXPECT_TRUE(now == contents(f) || (f == "TWO.TXT" && now == "old")) << "kill at " << n << ": " << f;
        }
        if (r.Status != 137) break;
        kills++;
    }
    EXPECT_GE(kills, 4);
    kills = 0;
    for (int n = 1; n < 500; n++) {
        fs::remove_all(b.Root + "/e");
        makedirs(b.Root + "/e");
        writefile(b.C + "/MOVED.TXT", contents("M"));
        setenv("VENTRIX_KILLAT", std::to_string(n).c_str(), 1);
        RunResult r = runcommand(b, {"/c", "move moved.txt e:\\"});
        unsetenv("VENTRIX_KILLAT");
        bool here = fs::exists(anycase(b.C + "/MOVED.TXT")), there = fs::exists(anycase(b.Root + "/e/MOVED.TXT"));
        EXPECT_TRUE(here || there) << "kill at " << n << ": the file is gone";
        if (here) EXPECT_EQ(readfile(b.C + "/MOVED.TXT"), contents("M")) << n;
        if (there) EXPECT_EQ(readfile(b.Root + "/e/MOVED.TXT"), contents("M")) << n;
        if (r.Status != 137) break;
        kills++;
    }
    EXPECT_GE(kills, 2);
    removebox(b);
}
