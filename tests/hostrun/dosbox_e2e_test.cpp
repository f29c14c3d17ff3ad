// End to end: a .COM file run from the DOS prompt of the headless machine
// goes to DOSBox (SDL's dummy drivers) and creates its file in the folder of
// its drive; without DOSBox on PATH one line says how to get it.
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e.h"
#include "hostrun.h"
#include "mkfile.h"
#include "snaptext.h"

struct DosBoxE2e : testing::Test {
    std::string Dir;
    void SetUp() override
    {
        Dir = e2emakedir();
        ASSERT_FALSE(Dir.empty());
        ASSERT_EQ(mkdir((Dir + "/d").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((Dir + "/d/out").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((Dir + "/bin").c_str(), 0755), 0);
        writemkfile(Dir + "/d/MKFILE.COM");
    }
    void TearDown() override { e2eremovedir(Dir); }
    // Runs ..\MKFILE from D:\OUT and notes its ERRORLEVEL in files; with
    // no script the machine turns off after the commands.
    E2eRun boot(const std::string &script, const std::string &path)
    {
        std::vector<std::string> args = {
            "--headless", "--machine", Dir + "/m", "--drive", "D=" + Dir + "/d",
            "-c", "D:", "-c", "CD OUT", "-c", "..\\MKFILE",
            "-c", "IF ERRORLEVEL 1 ECHO ONE> D:\\L1.TXT",
            "-c", "IF ERRORLEVEL 3 ECHO THREE> D:\\L3.TXT",
            "-c", "IF ERRORLEVEL 4 ECHO FOUR> D:\\L4.TXT"};
        return e2eventrix(args, script, 60000, {"TZ=UTC", "HOME=" + Dir, "PATH=" + path});
    }
};

TEST_F(DosBoxE2e, DosProgramCreatesItsFileThroughDosBox)
{
    if (finddosbox("").empty()) GTEST_SKIP() << "DOSBox is not installed";
    E2eRun r = boot("snap " + Dir + "/s.png\n", getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_EQ(e2ereadfile(Dir + "/d/out/HELLO.TXT"), "Made in DOS\r\n");
    EXPECT_NE(e2ereadfile(Dir + "/d/l3.txt"), "");   // its exit code is ERRORLEVEL
    EXPECT_EQ(e2ereadfile(Dir + "/d/l4.txt"), "");
}

TEST_F(DosBoxE2e, WithoutDosBoxOneLineSaysHowToGetIt)
{
    std::string snap = Dir + "/s.png";
    E2eRun r = boot("snap " + snap + "\n", Dir + "/bin");
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(access((Dir + "/d/out/HELLO.TXT").c_str(), F_OK), 0);
    EXPECT_NE(e2ereadfile(Dir + "/d/l1.txt"), "");
    EXPECT_EQ(e2ereadfile(Dir + "/d/l3.txt"), "");
    E2eImage img = e2ereadpng(snap);
    ASSERT_TRUE(img.Ok) << img.Error;
    EXPECT_GE(snapfind(img, "DOSBox is needed to run DOS programs; install it with \"apt-get install dosbox\""), 0);
}
