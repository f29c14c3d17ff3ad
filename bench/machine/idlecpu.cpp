// machine_idlecpu: how much CPU the machine and the demo (which polls the
// mouse driver for a click, as the shell's idle wait does) use while nobody
// touches them, measured over 10 seconds from the scheduler's count of each
// thread's processor time (/proc/PID/task/*/schedstat).
//
//   build/bin/machine_idlecpu            headless (a script that only waits)
//   build/bin/machine_idlecpu --window   in a window on an Xvfb of its own
//
// Beside the CPU: the machine's threads, resident memory and the shared
// libraries it has mapped (SDL and what it pulls in are loaded only for a
// window).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <set>
#include <vector>

#include "xvfb.h"

enum { WARMUP_S = 2, MEASURE_S = 10 };

// The processor time of a process, every thread of it, in nanoseconds (the
// scheduler's own count, where utime and stime come in 10 ms ticks and an
// idle process shows 0 or 1 of them); -1 when it is gone.
static long long cpuns(pid_t pid)
{
    std::string base = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(base.c_str());
    if (!d) return -1;
    long long sum = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        FILE *f = fopen((base + "/" + e->d_name + "/schedstat").c_str(), "r");
        if (!f) continue;   // a thread that ended meanwhile
        long long ns = 0;
        if (fscanf(f, "%lld", &ns) == 1) sum += ns;
        fclose(f);
    }
    closedir(d);
    return sum;
}

// Threads, resident kilobytes and mapped shared libraries of a process.
static void footprint(pid_t pid, int &threads, long &rsskb, int &libraries)
{
    threads = 0, rsskb = 0, libraries = 0;
    std::string base = "/proc/" + std::to_string(pid);
    if (FILE *f = fopen((base + "/status").c_str(), "r")) {
        char line[256];
        while (fgets(line, sizeof line, f)) {
            if (!strncmp(line, "Threads:", 8)) threads = atoi(line + 8);
            if (!strncmp(line, "VmRSS:", 6)) rsskb = atol(line + 6);
        }
        fclose(f);
    }
    std::set<std::string> libs;
    if (FILE *f = fopen((base + "/maps").c_str(), "r")) {
        char line[1024];
        while (fgets(line, sizeof line, f)) {
            const char *path = strchr(line, '/');
            if (path && strstr(path, ".so")) libs.insert(path);
        }
        fclose(f);
    }
    libraries = int(libs.size());
}

// The children of a process (the machine's top-level program).
static std::vector<pid_t> children(pid_t parent)
{
    std::vector<pid_t> out;
    DIR *d = opendir("/proc");
    if (!d) return out;
    while (dirent *e = readdir(d)) {
        pid_t pid = atoi(e->d_name);
        if (pid <= 0) continue;
        std::string path = "/proc/" + std::to_string(pid) + "/stat";
        FILE *f = fopen(path.c_str(), "r");
        if (!f) continue;
        char buf[512];
        size_t n = fread(buf, 1, sizeof buf - 1, f);
        fclose(f);
        buf[n] = 0;
        const char *p = strrchr(buf, ')');
        int ppid = 0;
        char state;
        if (p && sscanf(p + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) out.push_back(pid);
    }
    closedir(d);
    return out;
}

int main(int argc, char **argv)
{
    bool window = argc > 1 && !strcmp(argv[1], "--window");
    char dir[] = "/tmp/ventrix-idlecpu-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::string script = std::string(dir) + "/script.txt";
    FILE *f = fopen(script.c_str(), "w");
    if (!f) return 1;
    fprintf(f, "wait %d\n", (WARMUP_S + MEASURE_S + 5) * 1000);
    fclose(f);
    std::string bin = VENTRIX_BIN_DIR, machine = std::string(dir) + "/m";
    std::vector<std::string> args = {bin + "/ventrix", "--machine", machine, "--mute"};
    Xserver x;
    if (window) {
        if (!xvfbstart(x, 1920, 1080)) {
            fprintf(stderr, "machine_idlecpu: cannot start Xvfb\n");
            return 1;
        }
        setenv("DISPLAY", x.Display.c_str(), 1);
        args.insert(args.end(), {"--scale", "1"});
    } else {
        args.insert(args.end(), {"--headless", "--script", script});
    }
    args.insert(args.end(), {"--exec", bin + "/demo"});
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> a;
        for (std::string &s : args) a.push_back(s.data());
        a.push_back(nullptr);
        execv(a[0], a.data());
        _exit(127);
    }
    sleep(WARMUP_S);
    std::vector<pid_t> kids = children(pid);
    if (kids.empty()) {
        fprintf(stderr, "machine_idlecpu: the demo did not start\n");
        kill(pid, SIGKILL);
        return 1;
    }
    long long m0 = cpuns(pid), d0 = cpuns(kids[0]);
    sleep(MEASURE_S);
    long long m1 = cpuns(pid), d1 = cpuns(kids[0]);
    int threads, libraries;
    long rss;
    footprint(pid, threads, rss, libraries);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xvfbstop(x);
    std::string rm = std::string("rm -rf ") + dir;
    if (system(rm.c_str()) != 0) fprintf(stderr, "machine_idlecpu: could not remove %s\n", dir);
    if (m1 < 0 || d1 < 0) {
        fprintf(stderr, "machine_idlecpu: a process ended while it was measured\n");
        return 1;
    }
    double pm = 100.0 * double(m1 - m0) / 1e9 / double(MEASURE_S);
    double pd = 100.0 * double(d1 - d0) / 1e9 / double(MEASURE_S);
    printf("%s, %d s: machine %.3f %%, demo polling for a click %.3f %%, together %.3f %% of one core "
           "(all threads); machine: %d threads, %ld MB resident, %d shared libraries\n",
           window ? "window (Xvfb, --scale 1)" : "headless", MEASURE_S, pm, pd, pm + pd, threads, rss / 1024,
           libraries);
    return 0;
}
