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

// The autoexec mounts every drive at its letter without a word (the lines
// name host folders), whatever the number of drives: DOSBox's command line
// would have taken ten commands only.
TEST_F(DosBoxTest, AutoexecMountsTheDrivesAtTheirLettersQuietly)
{
    DosBoxRun r = run('C', "\\WORK");
    r.Drives.push_back({'A', Dir + "/a", false, true});
    r.Drives.push_back({'Z', Dir + "/z", true, false});
    r.Drives.push_back({'B', Dir + "/disk.img", false, true, true});
    for (char l = 'E'; l <= 'P'; l++) r.Drives.push_back({l, Dir + "/d", false, false});
    std::vector<std::string> lines = dosboxautoexec(r, "/tmp/x", 'Y');
    auto has = [&](const std::string &a) { return std::find(lines.begin(), lines.end(), a) != lines.end(); };
    EXPECT_EQ(lines.front(), "@echo off");
    EXPECT_TRUE(has("mount C \"" + Dir + "/c\" > nul"));
    EXPECT_TRUE(has("mount D \"" + Dir + "/d\" -t cdrom > nul"));   // read-only
    EXPECT_TRUE(has("mount A \"" + Dir + "/a\" -t floppy > nul"));
    EXPECT_TRUE(has("imgmount B \"" + Dir + "/disk.img\" -t floppy > nul"));   // the same disk, as an image
    EXPECT_TRUE(has("mount P \"" + Dir + "/d\" > nul"));
    EXPECT_FALSE(has("mount Z \"" + Dir + "/z\" -t cdrom > nul"));  // DOSBox keeps its own Z:
    EXPECT_TRUE(has("mount Y \"/tmp/x\" > nul"));
    // then to the program's directory, a clean screen, the program
    std::vector<std::string> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"C:", "cd \\WORK", "cls", "call Y:\\VTXRUN.BAT", "exit"}));
}

// Inside the machine's window the picture is scaled to the box it is given;
// in a window of its own or headless it keeps its size.
TEST_F(DosBoxTest, ConfigurationScalesThePictureOnlyToABox)
{
    struct Case {
        bool Headless;
        int W, H;
        const char *Sdl;
    };
    const Case cases[] = {
        {false, 1000, 750, "[sdl]\nfullscreen=false\noutput=openglnb\nwindowresolution=1000x750\n"},
        {false, 640, 480, "[sdl]\nfullscreen=false\noutput=openglnb\nwindowresolution=640x480\n"},
        {false, 0, 0, "[sdl]\nfullscreen=false\noutput=surface\n"},
        {true, 0, 0, "[sdl]\nfullscreen=false\noutput=surface\n"},
    };
    for (const Case &c : cases) {
        std::string conf = dosboxconf(c.Headless, c.W, c.H);
        SCOPED_TRACE(conf);
        EXPECT_EQ(conf.find(c.Sdl), conf.find("[sdl]"));
        EXPECT_NE(conf.find("[render]\naspect=true\n"), std::string::npos);
        EXPECT_EQ(conf.find("nosound=true") != std::string::npos, c.Headless);
    }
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
    // echoed at DOSBox's prompt, the rest quiet
    EXPECT_EQ(bat.find("@echo on\r\nC:\\MKFILE.COM /X FILE.TXT\r\n@echo off\r\n"), 0u);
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
