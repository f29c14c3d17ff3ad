// The programs the machine runs: the shared block they attach to, the console
// pipe that is their standard input, output and error, booting the DOS layer
// and starting the top-level program in a process group of its own.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "boot.h"
#include "machine.h"
#include "pc.h"

bool makeshared(SharedState *&s, int &fd, std::string &error)
{
    fd = memfd_create("ventrix-shared", 0);   // inherited by every program
    if (fd < 0 || ftruncate(fd, sizeof(SharedState)) != 0) {
        error = std::string("cannot make the shared block: ") + strerror(errno);
        return false;
    }
    void *p = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        error = std::string("cannot map the shared block: ") + strerror(errno);
        return false;
    }
    s = static_cast<SharedState *>(p);
    pcinitblock(s);
    s->MachinePid = uint32_t(getpid());
    pcuseblock(s, fd);
    setenv(VENTRIX_SHARED_ENV, std::to_string(fd).c_str(), 1);
    return true;
}

// Both ends of the pipe have the same inode, which is how a program tells
// that a descriptor is the console.  Programs get the write end for all
// three descriptors: one that reads its standard input without asking
// conisconsole() gets an error instead of swallowing console output.
bool openconsole(SharedState *s, Boot &b, std::string &error)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make the console pipe: ") + strerror(errno);
        return false;
    }
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    b.ConsoleRead = fds[0];
    b.ConsoleWrite = fds[1];
    struct stat st;
    fstat(fds[0], &st);
    s->ConsoleIno = uint64_t(st.st_ino);
    s->ConsoleDev = uint64_t(st.st_dev);
    return true;
}

static std::string bindir()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, size_t(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

static std::vector<std::string> topprogram(const MachineOptions &o)
{
    if (!o.Exec.empty()) return o.Exec;
    std::vector<std::string> argv = {dosbootshell(), "/P"};
    for (const std::string &line : o.Commands) {
        argv.push_back("/L");
        argv.push_back(line);
    }
    return argv;
}

// In the child of the vfork: becomes the program, or sends errno back
// through report.  It runs on the machine's memory until its exec, so it
// only makes system calls; the signals the machine blocked for it are
// unblocked just before the exec.
static void startprogram(char *const *args, Boot &b, int report, pid_t machine, const sigset_t &mask)
{
    setpgid(0, 0);
    pcdiewithparent(machine);
    for (int fd = 0; fd < 3; fd++) dup2(b.ConsoleWrite, fd);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    execvp(args[0], args);   // a bare name is looked up along PATH
    int err = errno;
    if (write(report, &err, sizeof err) != sizeof err) _exit(126);
    _exit(127);
}

bool bootmachine(const MachineOptions &o, Boot &b, std::string &error)
{
    MachineConfig config;
    BootOptions bo{o.MachineDir, bindir(), o.Drives};
    if (!dosboot(bo, config, error)) return false;
    for (const std::string &n : config.Notices) fprintf(stderr, "ventrix: %s\n", n.c_str());
    std::vector<std::string> argv = topprogram(o);
    b.Name = argv[0];
    b.Interpreter = o.Exec.empty();
    int report[2];   // closed by a successful exec, so an empty read means it started
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("cannot start a program: ") + strerror(errno);
        return false;
    }
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // vfork: a fork copied the machine's page tables, and made every page
    // it wrote afterwards fault once, for a child that execs at once.  A
    // handler of a caught signal would run on our memory in the child, so
    // everything is blocked until its exec.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t machine = getpid();
    pid_t pid = vfork();
    if (pid == 0) startprogram(args.data(), b, report[1], machine, old);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0) {
        error = std::string("cannot start a program: ") + strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    close(report[1]);
    setpgid(pid, pid);
    int err = 0;
    ssize_t n;
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n == sizeof err) {
        waitpid(pid, nullptr, 0);
        error = "cannot start " + b.Name + ": " + strerror(err);
        return false;
    }
    b.Pid = pid;
    return true;
}

static bool reaped(pid_t pid, int ms)
{
    for (int i = 0; i < ms; i++) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) return true;
        timespec ts = {0, 1000000};
        nanosleep(&ts, nullptr);
    }
    return false;
}

// Asks politely, then ends the whole process group.
void killprograms(Boot &b)
{
    if (b.Pid <= 0) return;
    kill(-b.Pid, SIGTERM);
    if (!reaped(b.Pid, 300)) kill(-b.Pid, SIGKILL);
    kill(-b.Pid, SIGKILL);   // anything of the group still about
    waitpid(b.Pid, nullptr, 0);
    b.Pid = -1;
}

void pumpconsole(Boot &b)
{
    char buf[4096];
    for (;;) {
        ssize_t n = read(b.ConsoleRead, buf, sizeof buf - 1);
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; i++) conputc(uint8_t(buf[i]));
    }
}
