// Xvfb for the window's tests and benchmarks (see xvfb.h).
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "xvfb.h"

bool xvfbstart(Xserver &x, int w, int h)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    x.Pid = fork();
    if (x.Pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);   // never outlives a test that crashed
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number once it accepts clients: no guessing.
    char buf[32] = {0};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n <= 0) return false;
    x.Display = ":" + std::string(buf, size_t(n - (buf[n - 1] == '\n')));
    return true;
}

void xvfbstop(Xserver &x)
{
    if (x.Pid > 0) {
        kill(x.Pid, SIGTERM);
        waitpid(x.Pid, nullptr, 0);
    }
    x.Pid = -1;
}
