// The kill-at-every-file-event harness shared by the DOS layer's, the
// commands' and the shell's tests: work runs in a child with
// VENTRIX_KILLAT=n for n = 1, 2, ... (platform/dos/faults.cpp kills it with
// SIGKILL at its n-th file event) until a run ends by itself; check looks
// at what is left after each run.  Returns the number of kills.
#pragma once

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// VENTRIX_KILLSCALE: how much bigger a soak makes the work (1 in CI).
inline int killscale()
{
    const char *s = std::getenv("VENTRIX_KILLSCALE");
    int n = s ? std::atoi(s) : 1;
    return n > 0 ? n : 1;
}

inline int killateach(const std::function<void()> &setup, const std::function<void()> &work,
                      const std::function<void(int n, bool killed)> &check, int limit = 2000)
{
    int kills = 0;
    for (int n = 1; n <= limit; n++) {
        setup();
        pid_t pid = fork();
        if (pid == 0) {
            setenv("VENTRIX_KILLAT", std::to_string(n).c_str(), 1);
            work();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        check(n, killed);
        if (!killed) return kills;
        kills++;
    }
    return kills;
}
