// Host programs on the pseudo-terminal, with descriptors 0..2 as the
// machine's console and a player typing keys whenever the program waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "hostrun.h"
#include "testblock.h"

// Descriptors 0..2 are the console only while a program runs, so that the
// test's own messages reach the real output.
struct PtyTest : testing::Test {
    ConsoleFds Fds;
    bool Console = false;
    KeyPlayer Player;
    std::string Dir;
    void SetUp() override
    {
        testblock();
        Dir = maketempdir();
        ASSERT_FALSE(Dir.empty());
    }
    void TearDown() override
    {
        stopkeys(Player);
        release();
        removetempdir(Dir);
    }
    void console()
    {
        if (!Console) useconsole(Fds);
        Console = true;
    }
    void release()
    {
        if (Console) restorefds(Fds);
        Console = false;
    }
    int run(const std::string &path, const std::vector<std::string> &args, const std::string &cwd)
    {
        console();
        int code = runhostprogram(path, args, cwd);
        release();
        return code;
    }
    int sh(const std::string &script, const std::vector<uint16_t> &keys = {})
    {
        if (!keys.empty()) playkeys(Player, keys);
        int code = run("/bin/sh", {"-c", script}, Dir);
        stopkeys(Player);
        return code;
    }
};

// Coloured text, a cursor move and a line read from the keyboard; the exit
// code comes back.
TEST_F(PtyTest, ColouredTextCursorAndATypedLine)
{
    int code = sh("printf '\\033[1;31mRed\\033[0m plain\\033[5;10Hat'; printf '\\r\\nname? ';"
                  " read line; printf 'got [%s]\\n' \"$line\"; exit 7",
                  keysoftext("abc"));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(rowtext(0), "Red plain");
    EXPECT_EQ(attrat(0, 0), 0x0C);
    EXPECT_EQ(attrat(4, 0), 0x07);
    EXPECT_EQ(rowtext(4), "         at");
    EXPECT_EQ(rowtext(5), "name? abc");
    EXPECT_EQ(rowtext(6), "got [abc]");
    EXPECT_EQ(pcshared()->CursorX, 0);
    EXPECT_EQ(pcshared()->CursorY, 7);
}

// A program that computes without output (here in a child of the shell, while
// the shell itself sleeps) is not waiting: the player types only after it
// has printed "ready", so the echo comes after that line, not before.
TEST_F(PtyTest, QuietlyComputingProgramIsNotWaiting)
{
    int code = sh("(i=0; while [ $i -lt 300000 ]; do i=$((i+1)); done); echo ready; read x;"
                  " echo \"[$x]\"",
                  keysoftext("k"));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(rowtext(0), "ready");
    EXPECT_EQ(rowtext(1), "k");
    EXPECT_EQ(rowtext(2), "[k]");
}

TEST_F(PtyTest, ScreenKeepsItsContentsAndTheCursorGoesBelow)
{
    EXPECT_EQ(sh("printf 'no line end'"), 0);
    EXPECT_EQ(rowtext(0), "no line end");
    EXPECT_EQ(pcshared()->CursorX, 0);
    EXPECT_EQ(pcshared()->CursorY, 1);
}

TEST_F(PtyTest, HiddenCursorShowsAgainAfterwards)
{
    EXPECT_EQ(sh("printf '\\033[?25l'"), 0);
    EXPECT_EQ(pcshared()->CursorShown, 1);
}

TEST_F(PtyTest, RawKeysReachAProgramInRawMode)
{
    std::string out = Dir + "/keys";
    int code = sh("stty raw -echo; dd bs=1 count=4 2>/dev/null | od -An -tx1 > " + out,
                  {KEY_UP, 0x011B});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readfile(out), " 1b 5b 41 1b\n");
}

TEST_F(PtyTest, CtrlCInterruptsTheProgram)
{
    EXPECT_EQ(sh("cat", {KEY_CTRLC}), 128 + 2);
}

TEST_F(PtyTest, RedirectedOutputGoesToItsFileNotTheScreen)
{
    console();
    redirectfd(1, Dir + "/out.txt");
    EXPECT_EQ(sh("echo to the file; echo to the screen >&2"), 0);
    EXPECT_EQ(readfile(Dir + "/out.txt"), "to the file\n");
    EXPECT_EQ(rowtext(0), "to the screen");
}

TEST_F(PtyTest, RedirectedInputIsReadFromItsFile)
{
    {
        FILE *f = fopen((Dir + "/in.txt").c_str(), "w");
        fputs("from the file\n", f);
        fclose(f);
    }
    console();
    int in = open((Dir + "/in.txt").c_str(), O_RDONLY);
    dup2(in, 0);
    close(in);
    EXPECT_EQ(sh("read x; echo \"[$x]\""), 0);
    EXPECT_EQ(rowtext(0), "[from the file]");
}

// The program sees a terminal of 80 x 25, a clean environment, the folder it
// was started in, and none of the caller's other descriptors.
TEST_F(PtyTest, TerminalEnvironmentFolderAndDescriptors)
{
    setenv("VENTRIX_SHARED", "99", 1);
    setenv("SECRET_OF_THE_CALLER", "x", 1);
    const char *oldlang = getenv("LANG");
    std::string lang = oldlang ? oldlang : "";
    setenv("LANG", "xx_YY.UTF-8", 1);   // a locale that is not installed
    int leak = open("/dev/null", O_RDONLY);   // without close-on-exec, like the shared block
    std::string out = Dir + "/report";
    int code = sh("stty size > " + out + "; env | sort >> " + out + "; pwd >> " + out +
                  "; ls /proc/$$/fd >> " + out);
    close(leak);
    unsetenv("VENTRIX_SHARED");
    unsetenv("SECRET_OF_THE_CALLER");
    if (oldlang) setenv("LANG", lang.c_str(), 1);
    else unsetenv("LANG");
    EXPECT_EQ(code, 0);
    std::string report = readfile(out);
    EXPECT_EQ(report.substr(0, 6), "25 80\n");
    EXPECT_NE(report.find("TERM=xterm"), std::string::npos);
    EXPECT_NE(report.find("COLUMNS=80\n"), std::string::npos);
    EXPECT_NE(report.find("LINES=25\n"), std::string::npos);
    EXPECT_NE(report.find("\nLANG=C.UTF-8\n"), std::string::npos);
    EXPECT_NE(report.find("\nLC_ALL=C.UTF-8\n"), std::string::npos);
    EXPECT_NE(report.find("\nPATH="), std::string::npos);
    EXPECT_EQ(report.find("VENTRIX"), std::string::npos);
    EXPECT_EQ(report.find("SECRET_OF_THE_CALLER"), std::string::npos);
    char real[4096];
    ASSERT_NE(realpath(Dir.c_str(), real), nullptr);
    EXPECT_NE(report.find(std::string("\n") + real + "\n"), std::string::npos);
    EXPECT_EQ(report.find("\n" + std::to_string(leak) + "\n"), std::string::npos) << report;
}

TEST_F(PtyTest, ExitCodesAndSignals)
{
    EXPECT_EQ(sh("exit 0"), 0);
    EXPECT_EQ(sh("exit 255"), 255);
    EXPECT_EQ(sh("kill -TERM $$"), 128 + 15);
}

TEST_F(PtyTest, AProgramThatCannotStartReturnsMinusOne)
{
    console();
    redirectfd(2, Dir + "/err.txt");
    int missing = runhostprogram(Dir + "/missing", {}, Dir);
    int nofolder = runhostprogram("/bin/sh", {"-c", "exit 0"}, Dir + "/nofolder");
    release();
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(nofolder, -1);
    std::string err = readfile(Dir + "/err.txt");
    EXPECT_NE(err.find("Cannot run " + Dir + "/missing"), std::string::npos) << err;
}

// A host program's HOME and USER, when the environment has none, come from
// the password file: the line of its uid, whatever lines stand around it.
TEST(PasswdEntry, FindsTheLineOfTheUid)
{
    char path[] = "/tmp/vtx-passwd-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char text[] = "root:x:0:0:root:/root:/bin/bash\n"
                        "# a comment line\n"
                        "broken line without fields\n"
                        "odd:x:10a:100::/nowhere:/bin/sh\n"
                        "ann:x:1000:1000:Ann,,,:/home/ann:/bin/bash\n"
                        "bob:x:10000:100::/home/bob:/bin/sh";   // no newline at the end
    ASSERT_EQ(write(fd, text, sizeof text - 1), ssize_t(sizeof text - 1));
    close(fd);
    struct Case {
        unsigned Uid;
        bool Found;
        const char *User, *Home;
    } cases[] = {
        {0, true, "root", "/root"},
        {1000, true, "ann", "/home/ann"},
        {10000, true, "bob", "/home/bob"},
        {10, false, "", ""},
        {4242, false, "", ""},
    };
    for (const Case &c : cases) {
        std::string home, user;
        EXPECT_EQ(passwdentry(path, c.Uid, home, user), c.Found) << c.Uid;
        if (!c.Found) continue;
        EXPECT_EQ(user, c.User) << c.Uid;
        EXPECT_EQ(home, c.Home) << c.Uid;
    }
    std::string home, user;
    EXPECT_FALSE(passwdentry("/nonexistent/passwd", 0, home, user));
    unlink(path);
}
