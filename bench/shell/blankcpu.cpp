// shell_blankcpu: the processor time of VTX.EXE and the machine while the
// shell waits at its main screen, and then while the screen blanker
// animates (a new sky every three seconds), 10 seconds each, from
// /proc/PID/stat, on the headless machine.
//
//   build/bin/shell_blankcpu
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "e2e.h"

enum { SETTLE_S = 3, MEASURE_S = 10 };

static long long cputicks(pid_t pid)
{
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return -1;
    char buf[1024];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    const char *p = strrchr(buf, ')');
    if (!p) return -1;
    long long utime = 0, stime = 0;
    int field = 2;
    for (const char *q = p + 1; *q; q++) {
        if (*q != ' ') continue;
        field++;
        if (field == 14) utime = atoll(q + 1);
        if (field == 15) stime = atoll(q + 1);
    }
    return utime + stime;
}

static pid_t parentof(pid_t pid)
{
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return -1;
    char buf[1024];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    const char *p = strrchr(buf, ')');
    char state;
    int ppid = -1;
    if (!p || sscanf(p + 1, " %c %d", &state, &ppid) != 2) return -1;
    return ppid;
}

// The shell among the machine's descendants: the process running VTX.EXE.
static pid_t findshell(pid_t machine)
{
    pid_t found = -1;
    DIR *d = opendir("/proc");
    if (!d) return -1;
    while (dirent *e = readdir(d)) {
        pid_t pid = atoi(e->d_name);
        if (pid <= 0) continue;
        char exe[4096];
        ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
        if (n <= 0) continue;
        exe[n] = 0;
        const char *base = strrchr(exe, '/');
        if (!base || strcasecmp(base + 1, "vtx.exe") != 0) continue;
        for (pid_t p = pid; p > 1; p = parentof(p))
            if (p == machine) found = pid;
    }
    closedir(d);
    return found;
}

struct Figure {
    double Machine, Shell;
};

static bool measure(pid_t machine, pid_t shell, Figure &f)
{
    long long m0 = cputicks(machine), s0 = cputicks(shell);
    sleep(MEASURE_S);
    long long m1 = cputicks(machine), s1 = cputicks(shell);
    if (m0 < 0 || s0 < 0 || m1 < 0 || s1 < 0) return false;
    double tick = double(sysconf(_SC_CLK_TCK));
    f.Machine = 100.0 * double(m1 - m0) / tick / MEASURE_S;
    f.Shell = 100.0 * double(s1 - s0) / tick / MEASURE_S;
    return true;
}

int main()
{
    std::string dir = e2emakedir(), m = dir + "/m";
    // The first boot: its questions answered, the title clicked away.
    e2eventrix({"--headless", "--mute", "--machine", m}, "key Enter\nkey Enter\nkey Enter\nclick 500 500\n",
               60000);
    // The measured run: the main screen for a while, then the clock moved
    // past the blanker's delay (60 s), then the blanked screen.
    std::string script = dir + "/script.txt";
    int wait1 = (SETTLE_S + MEASURE_S + 1) * 1000, wait2 = (SETTLE_S + MEASURE_S + 3) * 1000;
    e2ewritefile(script, "click 500 500\nwait " + std::to_string(wait1) + "\nclock +61\nwait " +
                             std::to_string(wait2) + "\n");
    std::string bin = e2ebin("ventrix");
    pid_t pid = fork();
    if (pid == 0) {
        execl(bin.c_str(), bin.c_str(), "--headless", "--mute", "--machine", m.c_str(), "--script",
              script.c_str(), (char *)nullptr);
        _exit(127);
    }
    sleep(SETTLE_S);
    pid_t shell = findshell(pid);
    Figure idle{}, blank{};
    bool ok = shell > 0 && measure(pid, shell, idle);
    sleep(SETTLE_S + 1);   // the clock step and the blanker's first sky
    ok = ok && measure(pid, shell, blank);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    e2eremovedir(dir);
    if (!ok) {
        fprintf(stderr, "shell_blankcpu: the shell was not found or ended while measured\n");
        return 1;
    }
    printf("headless, %d s each: main screen idle: VTX %.2f %%, machine %.2f %%; "
           "blanked: VTX %.2f %%, machine %.2f %% of one core\n",
           MEASURE_S, idle.Shell, idle.Machine, blank.Shell, blank.Machine);
    return 0;
}
