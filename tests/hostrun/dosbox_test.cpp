// DOS programs through DOSBox: a .COM file assembled by hand creates a file
// through int 21h and ends with an exit code, in a folder mounted as C:.
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "hostrun.h"
#include "mkfile.h"
#include "testblock.h"

struct DosBoxTest : testing::Test {
    std::string Dir;
    void SetUp() override
    {
        testblock();
        Dir = maketempdir();
        ASSERT_FALSE(Dir.empty());
        ASSERT_EQ(mkdir((Dir + "/c").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((Dir + "/c/work").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((Dir + "/d").c_str(), 0755), 0);
        writemkfile(Dir + "/c/MKFILE.COM");
    }
    void TearDown() override { removetempdir(Dir); }
    DosBoxRun run(char drive, const std::string &dir)
    {
        DosBoxRun r;
        r.Drives = {{'C', Dir + "/c", false, false}, {'D', Dir + "/d", true, false}};
        r.Drive = drive;
        r.Dir = dir;
        r.Program = "C:\\MKFILE.COM";
        r.Headless = true;
        return r;
    }
};

TEST_F(DosBoxTest, CommandLineMountsTheDrivesAtTheirLetters)
{
    DosBoxRun r = run('C', "\\WORK");
    r.Drives.push_back({'A', Dir + "/a", false, true});
    r.Drives.push_back({'Z', Dir + "/z", true, false});
    r.Drives.push_back({'B', Dir + "/disk.img", false, true, true});
    std::vector<std::string> args = dosboxargs(r, "/tmp/x", 'Y');
    auto has = [&](const std::string &a) { return std::find(args.begin(), args.end(), a) != args.end(); };
    EXPECT_EQ(args[0], "-conf");
    EXPECT_EQ(args[1], "/tmp/x/dosbox.conf");
    EXPECT_TRUE(has("mount C \"" + Dir + "/c\""));
    EXPECT_TRUE(has("mount D \"" + Dir + "/d\" -t cdrom"));   // read-only
    EXPECT_TRUE(has("mount A \"" + Dir + "/a\" -t floppy"));
    EXPECT_TRUE(has("imgmount B \"" + Dir + "/disk.img\" -t floppy"));   // the same disk, as an image
    EXPECT_FALSE(has("mount Z \"" + Dir + "/z\" -t cdrom"));  // DOSBox keeps its own Z:
    EXPECT_TRUE(has("mount Y \"/tmp/x\""));
    EXPECT_TRUE(has("C:"));
    EXPECT_TRUE(has("cd \\WORK"));
    EXPECT_TRUE(has("call Y:\\VTXRUN.BAT"));
    EXPECT_EQ(args.back(), "exit");
}

TEST_F(DosBoxTest, BatchRunsTheProgramAndKeepsItsErrorlevel)
{
    DosBoxRun r = run('C', "\\");
    r.Tail = " /X FILE.TXT";
    std::string bat = dosboxbatch(r, 'Y');
    EXPECT_NE(bat.find("\r\nC:\\MKFILE.COM /X FILE.TXT\r\n"), std::string::npos);
    EXPECT_NE(bat.find("if errorlevel 255 goto e255\r\n"), std::string::npos);
    EXPECT_NE(bat.find(":e3\r\necho 3 >Y:\\VTXRUN.RC\r\n"), std::string::npos);
    EXPECT_NE(bat.find("echo 0 >Y:\\VTXRUN.RC\r\n"), std::string::npos);
    EXPECT_EQ(dosboxconf(true).find("[sdl]\nfullscreen=false\noutput=surface\n"), 
              dosboxconf(true).find("[sdl]"));
    EXPECT_NE(dosboxconf(true).find("nosound=true"), std::string::npos);
}

TEST_F(DosBoxTest, ProgramCreatesItsFileInTheMappedFolder)
{
    if (finddosbox("").empty()) GTEST_SKIP() << "DOSBox is not installed";
    EXPECT_EQ(rundosbox(run('C', "\\WORK")), 3);
    EXPECT_EQ(readfile(Dir + "/c/work/HELLO.TXT"), "Made in DOS\r\n");
}

TEST_F(DosBoxTest, ReadOnlyDriveIsNotWritten)
{
    if (finddosbox("").empty()) GTEST_SKIP() << "DOSBox is not installed";
    EXPECT_EQ(rundosbox(run('D', "\\")), 2);
    EXPECT_NE(access((Dir + "/d/HELLO.TXT").c_str(), F_OK), 0);
}

TEST_F(DosBoxTest, WithoutDosBoxOneLineSaysHowToGetIt)
{
    std::string oldpath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", Dir.c_str(), 1);
    DosBoxRun r = run('C', "\\");
    r.DosBox = Dir + "/no-dosbox-here";
    int saved = dup(2);
    redirectfd(2, Dir + "/err.txt");
    int code = rundosbox(r);
    dup2(saved, 2);
    close(saved);
    setenv("PATH", oldpath.c_str(), 1);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(readfile(Dir + "/err.txt"),
              "DOSBox is needed to run DOS programs; install it with \"apt-get install dosbox\"\r\n");
    EXPECT_NE(access((Dir + "/c/HELLO.TXT").c_str(), F_OK), 0);
}

TEST_F(DosBoxTest, ConfiguredDosBoxIsPreferredToPath)
{
    std::string fake = Dir + "/mydosbox";
    { std::ofstream(fake) << "#!/bin/sh\n"; }
    chmod(fake.c_str(), 0755);
    EXPECT_EQ(finddosbox(fake), fake);
    EXPECT_EQ(finddosbox(Dir + "/absent"), finddosbox(""));
}

// A DOSBox that ends without running the program (here a stand-in script):
// one line says so and the code is 1.  The stand-in also shows what DOSBox
// is given: SDL's dummy drivers when headless, a home of its own that is
// removed afterwards, nothing of the machine's variables.
TEST_F(DosBoxTest, DosBoxThatDoesNotRunTheProgramIsReported)
{
    std::string fake = Dir + "/fakedosbox";
    {
        std::ofstream(fake) << "#!/bin/sh\nenv > " << Dir << "/env.txt\n"
                            << "echo \"$@\" > " << Dir << "/args.txt\n";
    }
    chmod(fake.c_str(), 0755);
    setenv("VENTRIX_SHARED", "99", 1);
    DosBoxRun r = run('C', "\\");
    r.DosBox = fake;
    int saved = dup(2);
    redirectfd(2, Dir + "/err.txt");
    int code = rundosbox(r);
    dup2(saved, 2);
    close(saved);
    unsetenv("VENTRIX_SHARED");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(readfile(Dir + "/err.txt"), "DOSBox ended without running C:\\MKFILE.COM\r\n");
    std::string env = readfile(Dir + "/env.txt");
    EXPECT_NE(env.find("SDL_VIDEODRIVER=dummy\n"), std::string::npos) << env;
    EXPECT_NE(env.find("SDL_AUDIODRIVER=dummy\n"), std::string::npos) << env;
    EXPECT_EQ(env.find("VENTRIX"), std::string::npos) << env;
    size_t home = env.find("HOME=");
    ASSERT_NE(home, std::string::npos);
    std::string homedir = env.substr(home + 5, env.find('\n', home) - home - 5);
    EXPECT_NE(readfile(Dir + "/args.txt").find("-conf " + homedir + "/dosbox.conf"), std::string::npos);
    EXPECT_NE(access(homedir.c_str(), F_OK), 0) << "the temporary folder is left behind";
}
