// Xvfb for the window's tests and benchmarks (see xvfb.h).
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "xvfb.h"

// One try on display :n; false when that server did not come up.
static bool trydisplay(Xserver &x, int n, int w, int h)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    x.Pid = fork();
    if (x.Pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);   // never outlives a test that crashed
        int null = open("/dev/null", O_RDWR);
        std::string logname = "/tmp/xvfb-test-" + std::to_string(getpid()) + ".log";
        int log = open(logname.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, 0), dup2(log >= 0 ? log : null, 1), dup2(log >= 0 ? log : null, 2);
        std::string fd = std::to_string(fds[1]), display = ":" + std::to_string(n);
        std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
        // -noreset: without it the server resets whenever its last client
        // leaves (between two xdotool runs, before the machine connects),
        // and a client that connects during the reset finds no display.
        // -r: no autorepeat, or a key that xdotool presses and releases
        // 660 ms apart on a loaded machine arrives twice or more.
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", "-r", (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number once it accepts clients: no guessing.
    // It writes the number and the line end in two writes and ends itself
    // when the second finds the pipe closed, so read up to the line end.
    std::string got;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') got += c;
    close(fds[0]);
    if (got.empty()) {
        waitpid(x.Pid, nullptr, 0);
        x.Pid = -1;
        return false;
    }
    x.Display = ":" + got;
    return true;
}

// A display number of its own, picked at random from a wide range rather
// than the first free one: a server that another test is stopping at the
// same moment removes its socket on the way out, and on a shared number it
// would take away the new server's.
bool xvfbstart(Xserver &x, int w, int h)
{
    std::mt19937 pick(std::random_device{}() ^ uint32_t(getpid()));
    for (int tries = 0; tries < 20; tries++)
        if (trydisplay(x, 200 + int(pick() % 30000), w, h)) return true;
    return false;
}

void xvfbstop(Xserver &x)
{
    if (x.Pid > 0) {
        kill(x.Pid, SIGTERM);
        waitpid(x.Pid, nullptr, 0);
    }
    x.Pid = -1;
}

std::string xvfbstate(Xserver &x)
{
    int status;
    std::string socket = "/tmp/.X11-unix/X" + x.Display.substr(1);
    std::string there = access(socket.c_str(), F_OK) == 0 ? ", socket there" : ", socket gone";
    if (x.Pid <= 0) return "no server" + there;
    std::string logname = "/tmp/xvfb-test-" + std::to_string(x.Pid) + ".log";
    pid_t r = waitpid(x.Pid, &status, WNOHANG);
    if (r == 0) return "Xvfb " + x.Display + " running" + there;
    x.Pid = -1;
    std::string log;
    if (FILE *f = fopen(logname.c_str(), "r")) {
        char buf[4096];
        size_t n = fread(buf, 1, sizeof buf - 1, f);
        fclose(f);
        log.assign(buf, n);
    }
    there += "\n" + logname + ": " + log;
    x.Pid = -1;
    if (WIFSIGNALED(status)) return "Xvfb ended by signal " + std::to_string(WTERMSIG(status)) + there;
    return "Xvfb exited with " + std::to_string(WEXITSTATUS(status)) + there;
}

bool xvfbuntil(const std::function<bool()> &cond, int giveupms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(giveupms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        usleep(20000);
    }
    return true;
}
