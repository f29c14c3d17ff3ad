// A Linux program on a pseudo-terminal of 80 x 25 cells.  Its output goes
// through the terminal (vtscreen.cpp) into the text screen; the BIOS
// keyboard buffer is typed into it.  Standard descriptors that are the
// machine's console become the terminal, redirected ones are handed over as
// they are.
//
// The script player moves on when the running program waits for input, so
// the loop must say "waiting" (pcidle) only when the program really is: no
// output for a moment, every typed key taken, and every process of its
// session asleep.  Until then it polls the terminal without going idle.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <linux/close_range.h>
#include <unistd.h>
#include <vector>

#include "dos.h"
#include "hostrun.h"
#include "pc.h"

enum {
    SETTLE_MS = 25,      // quiet this long before the program counts as waiting
    BUSY_POLL_MS = 5,    // how often a busy program's terminal is looked at
    MAX_BACKOFF_MS = 400,    // longest wait before a quiet program is asked again
    HANGUP_GRACE_MS = 2000,  // from the hangup at power-off to the kill
    READ_CHUNK = 65536,  // output taken in one go before the screen is updated
};

static int64_t nowms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Descriptors made here stay clear of 0..2, which may be closed in a caller
// and must not be taken by accident.
static int highfd(int fd)
{
    if (fd < 0 || fd > 2) return fd;
    int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return high;
}

// ---- the program's environment ----

static bool terminfoexists(const char *name)
{
    static const char *Dirs[] = {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"};
    for (const char *dir : Dirs) {
        std::string path = std::string(dir) + "/" + name[0] + "/" + name;
        if (access(path.c_str(), R_OK) == 0) return true;
    }
    return false;
}

// The user's own locale when it is a UTF-8 one that is installed, so that
// programs speak the user's language; C.UTF-8 (always there) otherwise.
static bool isutf8locale(const char *lang)
{
    if (!lang || !*lang) return false;
    std::string l = lowcase(lang);
    if (l.find("utf-8") == std::string::npos && l.find("utf8") == std::string::npos) return false;
    locale_t loc = newlocale(LC_ALL_MASK, lang, locale_t(0));
    if (!loc) return false;
    freelocale(loc);
    return true;
}

// The password file's line of a user: name and home.  Read from the file
// itself: COMMAND.COM is linked statically, where the C library's lookup
// would load its name-service modules (shared objects of its own version).
bool passwdentry(const char *file, unsigned uid, std::string &home, std::string &user)
{
    FILE *f = std::fopen(file, "re");
    if (!f) return false;
    char line[1024];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        // name:password:uid:gid:comment:home:shell
        std::vector<std::string> field(1);
        for (char *c = line; *c && *c != '\n'; c++) {
            if (*c == ':')
                field.emplace_back();
            else
                field.back() += *c;
        }
        if (field.size() < 7 || field[2].empty() ||
            field[2].find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::strtoul(field[2].c_str(), nullptr, 10) != uid) continue;
        user = field[0];
        home = field[5];
        found = true;
    }
    std::fclose(f);
    return found;
}

// A clean Unix environment: what a terminal program needs and nothing of the
// DOS environment or of the machine's own variables.
static std::vector<std::string> hostenvironment()
{
    std::vector<std::string> env;
    const char *home = std::getenv("HOME");
    const char *user = std::getenv("USER");
    std::string pwhome, pwuser;
    if ((!home || !user) && passwdentry("/etc/passwd", getuid(), pwhome, pwuser)) {
        if (!home) home = pwhome.c_str();
        if (!user) user = pwuser.c_str();
    }
    const char *path = std::getenv("PATH");
    const char *lang = std::getenv("LANG");
    if (!isutf8locale(lang)) lang = "C.UTF-8";
    env.push_back(std::string("HOME=") + (home ? home : "/"));
    env.push_back(std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"));
    env.push_back(std::string("LANG=") + lang);
    env.push_back(std::string("LC_ALL=") + lang);
    env.push_back(std::string("TERM=") +
                  (terminfoexists("xterm-256color") ? "xterm-256color" : "xterm"));
    env.push_back("COLUMNS=" + std::to_string(TEXT_COLS));
    env.push_back("LINES=" + std::to_string(TEXT_ROWS));
    if (user) {
        env.push_back(std::string("USER=") + user);
        env.push_back(std::string("LOGNAME=") + user);
    }
    for (const char *keep : {"SHELL", "TZ", "TMPDIR"}) {
        const char *v = std::getenv(keep);
        if (v) env.push_back(std::string(keep) + "=" + v);
    }
    return env;
}

// ---- starting ----

struct Child {
    pid_t Pid = -1;
    int Master = -1;
    int Slave = -1;   // kept open here to look at the program's input queue
    int PidFd = -1;   // readable when the program has ended
    pid_t Parent = -1;   // who forked it, so it dies with us
};

static void closechild(Child &c)
{
    if (c.Master >= 0) close(c.Master);
    if (c.Slave >= 0) close(c.Slave);
    if (c.PidFd >= 0) close(c.PidFd);
    c.Master = c.Slave = c.PidFd = -1;
}

static bool openpty(Child &c)
{
    c.Master = highfd(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (c.Master < 0 || grantpt(c.Master) != 0 || unlockpt(c.Master) != 0) return false;
    char name[128];
    if (ptsname_r(c.Master, name, sizeof name) != 0) return false;
    c.Slave = highfd(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (c.Slave < 0) return false;
    winsize ws = {};
    ws.ws_row = TEXT_ROWS;
    ws.ws_col = TEXT_COLS;
    ioctl(c.Slave, TIOCSWINSZ, &ws);
    int flags = fcntl(c.Master, F_GETFL);
    fcntl(c.Master, F_SETFL, flags | O_NONBLOCK);
    return true;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] static void startchild(const Child &c, const bool console[3], const char *path,
                                    char *const argv[], char *const envp[], const char *cwd,
                                    int errpipe)
{
    pcdiewithparent(c.Parent);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; sig++) {
        if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
    }
    setsid();
    ioctl(c.Slave, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; fd++) {
        if (console[fd]) dup2(c.Slave, fd);
    }
    // Nothing of the caller's (the shared block, open files, the batch file
    // being read) reaches the program beyond its three standard descriptors;
    // the error pipe stays open until exec closes it.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        long max = sysconf(_SC_OPEN_MAX);
        if (max < 0 || max > 65536) max = 65536;
        for (int fd = 3; fd < max; fd++) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    int err = 0;
    if (chdir(cwd) != 0) {
        err = errno;
    } else {
        execve(path, argv, envp);
        err = errno;
    }
    (void)!write(errpipe, &err, sizeof err);
    _exit(127);
}

// ---- the loop ----

// The state letter of every thread of every process in the session (the
// program and whatever it started) from /proc: asleep unless one runs or
// waits on the disk.
static bool sessionasleep(pid_t sid)
{
    DIR *proc = opendir("/proc");
    if (!proc) return true;
    bool asleep = true;
    while (dirent *e = readdir(proc)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
        std::string dir = std::string("/proc/") + e->d_name;
        char buf[512];
        int fd = open((dir + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ssize_t n = read(fd, buf, sizeof buf - 1);
        close(fd);
        if (n <= 0) continue;
        buf[n] = 0;
        const char *p = std::strrchr(buf, ')');   // the name may hold blanks
        char state;
        int ppid, pgrp, session;
        if (!p || std::sscanf(p + 1, " %c %d %d %d", &state, &ppid, &pgrp, &session) != 4) continue;
        if (session != sid) continue;
        DIR *tasks = opendir((dir + "/task").c_str());
        if (!tasks) continue;
        while (dirent *t = readdir(tasks)) {
            if (t->d_name[0] < '1' || t->d_name[0] > '9') continue;
            int tfd = open((dir + "/task/" + t->d_name + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
            if (tfd < 0) continue;
            n = read(tfd, buf, sizeof buf - 1);
            close(tfd);
            if (n <= 0) continue;
            buf[n] = 0;
            p = std::strrchr(buf, ')');
            if (p && std::sscanf(p + 1, " %c", &state) == 1 && (state == 'R' || state == 'D'))
                asleep = false;
        }
        closedir(tasks);
        if (!asleep) break;
    }
    closedir(proc);
    return asleep;
}

// Takes whatever output is ready; true when there was some.
static bool readoutput(int master)
{
    char buf[4096];
    size_t total = 0;
    while (total < READ_CHUNK) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        vtfeed(buf, size_t(n));
        total += size_t(n);
    }
    return total > 0;
}

// Writes what the terminal has to send; what the program's full input queue
// does not take now stays in pending.
static void writeinput(int master, std::string &pending)
{
    pending += vtoutput();
    while (!pending.empty()) {
        ssize_t n = write(master, pending.data(), pending.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.erase(0, size_t(n));
    }
}

static int exitcode(int status)
{
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// The machine is going off: the program's session is hung up, and killed if
// it is still there a while later.
static void endsession(pid_t sid, int64_t now, int64_t &hungupat)
{
    if (hungupat < 0) {
        kill(-sid, SIGHUP);
        hungupat = now;
    } else if (now - hungupat > HANGUP_GRACE_MS) {
        kill(-sid, SIGKILL);
    }
}

static int runloop(Child &c)
{
    std::string pending;
    bool idle = false;
    int64_t hungupat = -1;
    // When the program is next asked whether it waits, and how long to leave
    // it after a "no": a program that computes quietly is not scanned for in
    // /proc every few milliseconds.
    int64_t checkat = nowms() + SETTLE_MS, backoff = SETTLE_MS;
    pcbusy();
    for (;;) {
        pcpollbegin();
        bool activity = false;
        while (keyinbuffer()) {   // not a poll
            vtkey(biosreadkey());
            activity = true;
        }
        writeinput(c.Master, pending);

        // One poll looks at the output and, through the pidfd, at the end of
        // the program; without a pidfd every round asks waitpid.
        pollfd p[2] = {{c.Master, POLLIN, 0}, {c.PidFd, POLLIN, 0}};
        int ready = poll(p, c.PidFd >= 0 ? 2 : 1, idle ? 0 : BUSY_POLL_MS);
        if (ready > 0 && (p[0].revents & POLLIN) && readoutput(c.Master)) activity = true;
        writeinput(c.Master, pending);   // answers to the program's queries
        if (activity) vtflush();

        int status;
        bool mayhaveended = c.PidFd < 0 || (ready > 0 && p[1].revents);
        if (mayhaveended && waitpid(c.Pid, &status, WNOHANG) == c.Pid) {
            while (readoutput(c.Master)) {}
            vtflush();
            return exitcode(status);
        }

        int64_t now = nowms();
        if (pcshared()->PowerOff) endsession(c.Pid, now, hungupat);
        if (activity || !pending.empty()) {
            if (idle) pcbusy();
            idle = false;
            checkat = now + SETTLE_MS;
            backoff = SETTLE_MS;
        } else if (!idle && now >= checkat) {
            int queued = 0;
            ioctl(c.Slave, FIONREAD, &queued);
            if (queued == 0 && sessionasleep(c.Pid)) {
                idle = true;
            } else {
                backoff = std::min<int64_t>(backoff * 2, MAX_BACKOFF_MS);
                checkat = now + backoff;
            }
        }
        if (idle) pcidlebrief();   // the program's output wakes no futex
    }
}

// After the program, the cursor goes to the start of the line below what it
// left, and shows again for the prompt.
static void cursorbelow()
{
    SharedState *s = pcshared();
    if (s->CursorX != 0) conputs("\r\n");
    setcursor(true);
}

int runhostprogram(const std::string &hostpath, const std::vector<std::string> &args,
                   const std::string &hostcwd)
{
    bool console[3];
    bool anyconsole = false;
    for (int fd = 0; fd < 3; fd++) {
        console[fd] = conisconsole(fd);
        anyconsole = anyconsole || console[fd];
    }
    if (anyconsole && getvideomode() != MODE_TEXT) setvideomode(MODE_TEXT);

    // Everything the child needs is made before fork.
    std::vector<std::string> env = hostenvironment();
    std::vector<char *> argv, envp;
    argv.push_back(const_cast<char *>(hostpath.c_str()));
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    Child c;
    int errpipe[2] = {-1, -1};
    if (!openpty(c) || pipe2(errpipe, O_CLOEXEC) != 0) {
        hostsayline("Cannot open a terminal for " + hostpath + ": " + std::strerror(errno));
        closechild(c);
        return -1;
    }
    int errw = highfd(errpipe[1]);
    int errr = highfd(errpipe[0]);

    fflush(nullptr);
    c.Parent = getpid();
    c.Pid = fork();
    if (c.Pid == 0) startchild(c, console, hostpath.c_str(), argv.data(), envp.data(),
                               hostcwd.c_str(), errw);
    close(errw);
    if (c.Pid < 0) {
        hostsayline("Cannot start " + hostpath + ": " + std::strerror(errno));
        close(errr);
        closechild(c);
        return -1;
    }
    int err = 0;
    ssize_t got;
    while ((got = read(errr, &err, sizeof err)) < 0 && errno == EINTR) {}
    close(errr);
    if (got == sizeof err) {   // chdir or exec failed in the child
        waitpid(c.Pid, nullptr, 0);
        closechild(c);
        hostsayline("Cannot run " + hostpath + ": " + std::strerror(err));
        return -1;
    }

    c.PidFd = highfd(int(syscall(SYS_pidfd_open, c.Pid, 0)));
    vtopen(gettextattr());
    int code = runloop(c);
    vtclose();
    closechild(c);
    cursorbelow();
    return code;
}
