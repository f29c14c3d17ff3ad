// How long the shell takes to come back.
//
// WarmStart: VTX.EXE started as the chain starts it after a command
// ("vtx <marker> *") on a machine block of our own, from the exec to the
// moment the main loop waits for a click with the main screen drawn.
//
// ChainRoundTrip: on the headless machine, a command typed at the main
// screen ("rem", with its pause) through temp.bat, COMMAND.COM and
// chaining.bat back to the main screen; the run with N round trips minus the
// run without, divided by N.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e.h"
#include "pc.h"

extern char **environ;

namespace {

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// A machine folder after its first boot: vtx.ini, chaining.bat and the tree
// cache are in place, as for every later start.
std::string preparedmachine(std::string &dir)
{
    dir = e2emakedir();
    std::string m = dir + "/m";
    e2eventrix({"--headless", "--mute", "--machine", m},
               "key Enter\nkey Enter\nkey Enter\nclick 500 500\n", 60000);
    return m;
}

bool waitingwithscreen(SharedState *s)
{
    return std::atomic_ref<uint32_t>(s->IdleWaiting).load() == 1 &&
           std::atomic_ref<uint32_t>(s->VideoMode).load() == MODE_VGAHI &&
           std::atomic_ref<int32_t>(s->PointerLevel).load() == 0;
}

void WarmStart(benchmark::State &state)
{
    std::string dir;
    std::string m = preparedmachine(dir);
    int fd = memfd_create("ventrix-bench", 0);
    if (fd < 0 || ftruncate(fd, sizeof(SharedState)) != 0) {
        state.SkipWithError("no memfd");
        return;
    }
    auto *s = static_cast<SharedState *>(
        mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    pcinitblock(s);
    std::string vtx = m + "/c/ventrix/vtx.exe";
    std::vector<std::string> env = {
        std::string(VENTRIX_SHARED_ENV) + "=" + std::to_string(fd),
        "VENTRIX_DRIVES=C=" + m + "/c;Z=" + m + "/z,ro",
        "VENTRIX_PROGRAM=C:\\VENTRIX\\VTX.EXE",
        std::string("VENTRIX_TAIL= \xDB *"),
    };
    std::vector<char *> envp;
    for (std::string &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char *argv[] = {vtx.data(), nullptr};

    for (auto _ : state) {
        s->VideoMode = MODE_TEXT;
        s->PointerLevel = -1;
        s->IdleWaiting = 0;
        auto start = std::chrono::steady_clock::now();
        pid_t pid;
        if (posix_spawn(&pid, vtx.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("cannot start vtx");
            break;
        }
        while (!waitingwithscreen(s)) {
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                state.SkipWithError("vtx ended before its main screen");
                break;
            }
        }
        state.SetIterationTime(seconds(start, std::chrono::steady_clock::now()));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    munmap(s, sizeof(SharedState));
    close(fd);
    e2eremovedir(dir);
}
BENCHMARK(WarmStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

double machinerun(const std::string &m, int trips)
{
    std::string script = "click 500 500\n";
    for (int i = 0; i < trips; i++) script += "type rem\nkey Enter\nkey Enter\n";
    auto start = std::chrono::steady_clock::now();
    E2eRun run = e2eventrix({"--headless", "--mute", "--machine", m}, script, 120000);
    auto end = std::chrono::steady_clock::now();
    return run.Status == 0 ? seconds(start, end) : -1;
}

void ChainRoundTrip(benchmark::State &state)
{
    std::string dir;
    std::string m = preparedmachine(dir);
    const int trips = 20;
    for (auto _ : state) {
        double base = machinerun(m, 0), full = machinerun(m, trips);
        if (base < 0 || full < 0) {
            state.SkipWithError("the machine run failed");
            break;
        }
        state.SetIterationTime((full - base) / trips);
    }
    e2eremovedir(dir);
}
BENCHMARK(ChainRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
