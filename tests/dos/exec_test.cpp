// Running programs: the kinds of program file, our programs with their DOS
// path, parameters and environment, host programs with DOS paths turned
// into host paths, the exec hook, and ERRORLEVEL.
#include "fixture.h"

#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class ExecTest : public DosTest {
protected:
    void SetUp() override
    {
        DosTest::SetUp();
        mkdir((C + "/work").c_str(), 0755);
        symlink(DOSPROBE_PATH, (C + "/probe.exe").c_str());
    }
    std::string script(const std::string &name, const std::string &body)
    {
        std::string path = C + "/" + name;
        writehost(path, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
        return path;
    }
};

TEST_F(ExecTest, ProgramKinds)
{
    writehost(C + "/mz.exe", "MZ\x90\x00rest");
    writehost(C + "/tiny.com", "\xB4\x09\xCD\x21");
    writehost(C + "/text.txt", "hello");
    writehost(C + "/noexec.sh", "#!/bin/sh\n");
    script("run.sh", "exit 0\n");
    const struct { std::string Path; ProgramKind Want; } cases[] = {
        {DOSPROBE_PATH, PROG_OURS},   {"/bin/sh", PROG_HOST},     {C + "/run.sh", PROG_HOST},
        {C + "/mz.exe", PROG_DOS},    {C + "/tiny.com", PROG_DOS}, {C + "/text.txt", PROG_NONE},
        {C + "/noexec.sh", PROG_NONE}, {C + "/missing", PROG_NONE}, {C, PROG_NONE},
    };
    for (auto &c : cases) EXPECT_EQ(dosprogramkind(c.Path.c_str()), c.Want) << c.Path;
}

TEST_F(ExecTest, OurProgramGetsItsPathParametersEnvironmentAndDirectory)
{
    ASSERT_EQ(doschdir("C:\\WORK"), 0);
    dossetenv("foo", "bar");
    ASSERT_EQ(dosexec("C:\\PROBE.EXE", " one  two\tthree 7"), 0);
    EXPECT_EQ(dosexitcode(), 7);
    EXPECT_EQ(readhost(C + "/work/probe.out"),
              "path=C:\\PROBE.EXE\r\n"
              "tail= one  two\tthree 7\r\n"
              "count=4\r\n"
              "param=one\r\nparam=two\r\nparam=three\r\nparam=7\r\n"
              "argc=5 argv0=C:\\PROBE.EXE\r\n"
              "foo=bar\r\n"
              "comspec=Z:\\COMMAND.COM\r\n"
              "dir=C:\\WORK\r\n");
    EXPECT_EQ(dosgetenv("FOO"), "bar");   // the child changed only its own copy
}

TEST_F(ExecTest, ErrorlevelFollowsEachRun)
{
    ASSERT_EQ(dosexec("C:\\PROBE.EXE", "0"), 0);
    EXPECT_EQ(dosexitcode(), 0);
    ASSERT_EQ(dosexec("probe.exe", "300"), 0);
    EXPECT_EQ(dosexitcode(), 300 & 0xFF);
    EXPECT_EQ(dosexec("C:\\NONE.EXE", ""), DOSE_FILENOTFOUND);
    EXPECT_EQ(dosexec("C:\\NODIR\\NONE.EXE", ""), DOSE_PATHNOTFOUND);
    EXPECT_EQ(dosexec("Q:\\NONE.EXE", ""), DOSE_INVALIDDRIVE);
    writehost(C + "/text.txt", "hello");
    EXPECT_EQ(dosexec("C:\\TEXT.TXT", ""), DOSE_BADFORMAT);
    EXPECT_EQ(dosexitcode(), 300 & 0xFF);   // failed starts leave it alone
}

TEST_F(ExecTest, HostProgramsGetHostPathsForDosPaths)
{
    writehost(C + "/work/data.txt", "d");
    script("args.sh", "for a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args.out\"\nexit 3\n");
    ASSERT_EQ(dosexec("C:\\ARGS.SH", "C:\\WORK\\DATA.TXT /S plain C:\\NOFILE.TXT"), 0);
    EXPECT_EQ(dosexitcode(), 3);
    EXPECT_EQ(readhost(C + "/args.out"), C + "/work/data.txt\n/S\nplain\nC:\\NOFILE.TXT\n");
}

static int HookKind = -1;
static std::string HookDosPath, HookTail;

static int recordhook(int kind, const std::string &, const std::string &dospath, const std::string &tail)
{
    HookKind = kind;
    HookDosPath = dospath;
    HookTail = tail;
    return 42;
}

TEST_F(ExecTest, OtherKindsGoToTheHook)
{
    writehost(C + "/game.exe", "MZ....");
    EXPECT_EQ(dosexec("C:\\GAME.EXE", "x"), DOSE_FILENOTFOUND);   // no hook: a DOS program cannot run
    dossetexechook(recordhook);
    EXPECT_EQ(dosexec("c:\\game.exe", "/q"), 0);
    EXPECT_EQ(HookKind, PROG_DOS);
    EXPECT_EQ(HookDosPath, "C:\\GAME.EXE");
    EXPECT_EQ(HookTail, "/q");
    EXPECT_EQ(dosexitcode(), 42);
    ASSERT_EQ(dosexec("C:\\PROBE.EXE", "5"), 0);                  // ours never go to the hook
    EXPECT_EQ(dosexitcode(), 5);
    dossetexechook(nullptr);
}

TEST_F(ExecTest, EnvironmentIsCaseInsensitiveAndSetRemoves)
{
    dossetenv("path", "Z:\\;C:\\DOS");
    EXPECT_EQ(dosgetenv("PATH"), "Z:\\;C:\\DOS");
    EXPECT_EQ(dosgetenv("Path"), "Z:\\;C:\\DOS");
    dossetenv("PATH", "");
    EXPECT_EQ(dosgetenv("PATH"), "");
    dossetenv("A=B", "x");   // not a name
    auto env = dosenvironment();
    EXPECT_EQ(std::count_if(env.begin(), env.end(), [](auto &e) { return e.rfind("A=", 0) == 0; }), 0);
    EXPECT_EQ(dosgetenv("PROMPT"), "$P$G");
}

TEST_F(ExecTest, WithoutAMachineDrivesComeFromTheEnvironment)
{
    std::string drives = "D=" + D + ",label=data;C=" + C + ",cwd=\\WORK";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("VENTRIX_DRIVES", drives.c_str(), 1);
        unsetenv("VENTRIX_SHARED");
        unsetenv("VENTRIX_PROGRAM");
        unsetenv("VENTRIX_TAIL");
        execl(DOSPROBE_PATH, DOSPROBE_PATH, "x", "9", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);   // the parameters come from its own command line
    std::string out = readhost(D + "/probe.out");   // D: was listed first: it is current
    EXPECT_NE(out.find("dir=D:\\\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tail=x 9\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("comspec=Z:\\COMMAND.COM\r\n"), std::string::npos) << out;
}

// A program started by a program ends the moment its parent dies (the
// machine killed with -9 takes COMMAND.COM and what it runs along), instead
// of working on unseen.  The grandchild holds a pipe's write end: its end is
// seen as the pipe's end of file.
TEST_F(ExecTest, AProgramEndsWhenItsParentDies)
{
    script("wait.sh", "exec sleep 1000\n");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t parent = fork();
    if (parent == 0) {
        close(fds[0]);
        dosexec("C:\\WAIT.SH", "");
        _exit(0);
    }
    close(fds[1]);
    // the grandchild is running once the script has started: give it a moment
    // by waiting for it through /proc instead of a fixed time
    bool started = false;
    for (int i = 0; i < 20000 && !started; i++) {
        std::string children = readhost("/proc/" + std::to_string(parent) + "/task/" +
                                        std::to_string(parent) + "/children");
        started = !children.empty();
        if (!started) usleep(500);
    }
    ASSERT_TRUE(started);
    kill(parent, SIGKILL);
    waitpid(parent, nullptr, 0);
    struct pollfd p = {fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 30000), 1) << "the program outlived its parent";
    char c;
    EXPECT_EQ(read(fds[0], &c, 1), 0);
    close(fds[0]);
}

static int OwnRuns;
static std::string OwnTail;
static int OwnAnswer;

static int ownrun(const std::string &tail)
{
    OwnRuns++;
    OwnTail = tail;
    return OwnAnswer;
}

// A program whose work the caller can do itself is done in its process only
// when the path leads to that very program of drive Z: under its own name;
// another program, another name for the same file, a copy, or a tail the
// caller leaves to the program, and it is started as dosexec starts it.
TEST_F(ExecTest, AProgramOfDriveZIsDoneInProcessOnlyWhenThePathLeadsToIt)
{
    std::string z = Root + "/z";
    mkdir(z.c_str(), 0755);
    for (const char *name : {"SMARTDRV.EXE", "XCOPY.EXE"})
        ASSERT_EQ(symlink(DOSPROBE_PATH, (z + "/" + name).c_str()), 0);
    DriveInfo zd{};
    zd.Host = z;
    zd.ReadOnly = true;
    dosmapdrive('Z', zd);
    mkdir((C + "/linked").c_str(), 0755);
    ASSERT_EQ(symlink(DOSPROBE_PATH, (C + "/linked/smartdrv.exe").c_str()), 0);
    mkdir((C + "/copy").c_str(), 0755);
    writehost(C + "/copy/smartdrv.exe", readhost(DOSPROBE_PATH));
    chmod((C + "/copy/smartdrv.exe").c_str(), 0755);
    const struct {
        const char *Path;
        int Answer;   // what the caller's own run gives
        int Result, Level;
        bool InProcess;
    } cases[] = {
        {"Z:\\SMARTDRV.EXE", 4, DOSE_OK, 4, true},
        {"z:\\smartdrv.exe", 0, DOSE_OK, 0, true},
        {"Z:\\SMARTDRV.EXE", -1, DOSE_OK, 6, false},         // a tail it leaves to the program
        {"Z:\\XCOPY.EXE", 4, DOSE_OK, 6, false},             // the same file, run as another program
        {"C:\\LINKED\\SMARTDRV.EXE", 4, DOSE_OK, 4, true},   // a link to it, under its name
        {"C:\\COPY\\SMARTDRV.EXE", 4, DOSE_OK, 6, false},    // a copy: another file
        {"C:\\NONE\\SMARTDRV.EXE", 4, DOSE_PATHNOTFOUND, -1, false},
    };
    for (const auto &c : cases) {
        unlink((C + "/probe.out").c_str());
        doskernel()->ErrorLevel = 77;
        OwnRuns = 0;
        OwnTail.clear();
        OwnAnswer = c.Answer;
        EXPECT_EQ(dosexecown(c.Path, " 6", "SMARTDRV.EXE", ownrun), c.Result) << c.Path;
        EXPECT_EQ(dosexitcode(), c.Level < 0 ? 77 : c.Level) << c.Path;
        bool asked = c.Result == DOSE_OK && (c.InProcess || c.Answer < 0);
        EXPECT_EQ(OwnRuns, asked ? 1 : 0) << c.Path;
        if (asked) {
            EXPECT_EQ(OwnTail, " 6") << c.Path;
        }
        EXPECT_EQ(hostexists(C + "/probe.out"), c.Result == DOSE_OK && !c.InProcess) << c.Path;
    }
    // a SMARTDRV.EXE on Z: that is not a program of ours is not the one the
    // caller can stand in for
    unlink((z + "/SMARTDRV.EXE").c_str());
    writehost(z + "/SMARTDRV.EXE", "#!/bin/sh\nexit 3\n");
    chmod((z + "/SMARTDRV.EXE").c_str(), 0755);
    dosforgetall();
    OwnRuns = 0;
    OwnAnswer = 4;
    EXPECT_EQ(dosexecown("Z:\\SMARTDRV.EXE", " 6", "SMARTDRV.EXE", ownrun), DOSE_OK);
    EXPECT_EQ(OwnRuns, 0);
    EXPECT_EQ(dosexitcode(), 3);
    dosmapdrive('Z', DriveInfo{});
}
