// Hostile host names through COMMAND.COM and the programs of drive Z:
// blanks, % & | > < ^ " ', LF and CR, bytes that are no UTF-8, a 255-byte
// name, case twins, device names, trailing dots and blanks.  Every file is
// listed, copied, moved and removed by its 8.3 name, nothing is lost on the
// way and nothing touches a file outside the folders named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "../support/hostile.h"
#include "support.h"

namespace fs = std::filesystem;

class HostileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        B = makebox();
        makedirs(B.C + "/SRC/INNER");
        for (const std::string &n : hostilenames()) {
            std::ofstream(B.C + "/SRC/" + n, std::ios::binary) << n;
            std::ofstream(B.C + "/SRC/INNER/" + n, std::ios::binary) << "inner " + n;
        }
        writefile(B.C + "/OUTSIDE.TXT", "outside");
        All = contentsof(B.C + "/SRC");
        ASSERT_EQ(All.size(), 2 * hostilenames().size());
    }
    void TearDown() override { removebox(B); }
    RunResult run(const std::string &line, const std::string &input = "")
    {
        RunResult r = runcommand(B, {"/c", line}, input);
        EXPECT_LT(r.Status, 128) << line << " ended by a signal\n" << r.Out;
        return r;
    }
    DosBox B;
    std::multiset<std::string> All;
};

TEST_F(HostileTest, EveryProgramReachesEveryNameAndLosesNothing)
{
    RunResult dir = run("dir /s /a src");
    size_t listed = 0;
    for (size_t at = 0; (at = dir.Out.find('\n', at)) != std::string::npos; at++) listed++;
    EXPECT_GT(listed, 2 * hostilenames().size()) << dir.Out;
    run("chkdsk");

    RunResult x = run("xcopy src xc /s /e /h");
    EXPECT_EQ(contentsof(anycase(B.C + "/XC")), All) << x.Out;

    makedirs(B.C + "/CP");
    run("copy src\\*.* cp");
    std::multiset<std::string> top;
    for (const std::string &n : hostilenames())
        if (n != ".hidden") top.insert(n);   // COPY leaves hidden files behind, as DOS does
    EXPECT_EQ(contentsof(B.C + "/CP"), top);

    makedirs(B.C + "/MV");
    run("move cp\\*.* mv");
    EXPECT_EQ(contentsof(B.C + "/MV"), top);
    EXPECT_TRUE(contentsof(B.C + "/CP").empty());

    run("del mv\\*.*", "y\n");
    EXPECT_TRUE(contentsof(B.C + "/MV").empty());
    run("deltree /y xc");
    EXPECT_FALSE(fs::exists(anycase(B.C + "/XC")));

    EXPECT_EQ(contentsof(B.C + "/SRC"), All);   // the sources, untouched throughout
    EXPECT_EQ(readfile(B.C + "/OUTSIDE.TXT"), "outside");
}

// Each name is typed by the alias DIR /B shows for it: TYPE finds its own
// text, never another file's (a device name typed means the device).
TEST_F(HostileTest, EachAliasNamesItsOwnFile)
{
    RunResult r = run("dir /b /a-d src");
    std::vector<std::string> aliases;
    size_t start = 0;
    for (size_t nl; (nl = r.Out.find('\n', start)) != std::string::npos; start = nl + 1)
        if (nl > start) aliases.push_back(r.Out.substr(start, nl - start));
    EXPECT_EQ(aliases.size(), hostilenames().size()) << r.Out;   // /A-D: hidden ones too
    std::multiset<std::string> seen;
    for (const std::string &a : aliases) seen.insert(run("type src\\" + a).Out);
    std::vector<std::string> names = hostilenames();
    EXPECT_EQ(seen, std::multiset<std::string>(names.begin(), names.end()));
}

// The programs that read, compare, mark and back up files take every alias
// too: FC finds each file equal to itself, FIND counts its own lines, ATTRIB
// marks and clears it, TREE /F lists it, and a BACKUP of the folder comes
// back whole through RESTORE.
TEST_F(HostileTest, ReadingMarkingAndBackupProgramsReachEveryName)
{
    RunResult r = run("dir /b /a-d src");
    std::vector<std::string> aliases;
    size_t start = 0;
    for (size_t nl; (nl = r.Out.find('\n', start)) != std::string::npos; start = nl + 1)
        if (nl > start) aliases.push_back(r.Out.substr(start, nl - start));
    ASSERT_EQ(aliases.size(), hostilenames().size()) << r.Out;
    for (const std::string &a : aliases) {
        if (a.rfind("CON", 0) == 0 || a.rfind("AUX", 0) == 0 || a.rfind("NUL", 0) == 0 || a.rfind("LPT1", 0) == 0)
            if (a.find('~') == std::string::npos) continue;   // a device name typed means the device
        RunResult fc = run("fc /b src\\" + a + " src\\" + a);
        EXPECT_NE(fc.Out.find("no differences"), std::string::npos) << a << ": " << fc.Out;
        RunResult find = run("find /c \"\" src\\" + a);
        EXPECT_NE(find.Out.find("---------- SRC\\" + a + ":"), std::string::npos) << a << ": " << find.Out;
        run("attrib +r src\\" + a);
        RunResult shown = run("attrib src\\" + a);
        EXPECT_NE(shown.Out.find("R"), std::string::npos) << a << ": " << shown.Out;
        run("attrib -r src\\" + a);
    }
    for (const auto &e : fs::directory_iterator(B.C + "/SRC"))
        if (e.is_regular_file())
            EXPECT_TRUE((fs::status(e.path()).permissions() & fs::perms::owner_write) != fs::perms::none)
                << "read-only cleared again: " << e.path().filename();

    RunResult tree = run("tree src /f /a");
    EXPECT_NE(tree.Out.find("INNER"), std::string::npos) << tree.Out;

    makedirs(B.C + "/BK");
    RunResult b = run("backup src bk /s");
    EXPECT_LT(b.Status, 2) << b.Out;
    // RESTORE puts files back where they were: the folder is moved away
    // first and must come back whole
    fs::rename(B.C + "/SRC", B.C + "/ORIG");
    RunResult rs = run("restore bk src\\*.* /s");
    EXPECT_LT(rs.Status, 2) << rs.Out;
    EXPECT_EQ(contentsof(anycase(B.C + "/SRC")), All) << b.Out << rs.Out;
    EXPECT_EQ(contentsof(B.C + "/ORIG"), All);
    EXPECT_EQ(readfile(B.C + "/OUTSIDE.TXT"), "outside");
}

