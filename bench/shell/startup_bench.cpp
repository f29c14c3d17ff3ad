// How long the shell takes to come back.
//
// WarmStart: VTX.EXE started as the chain starts it after a command
// ("vtx <marker> *") on a machine block of our own, from the exec to the
// moment the main loop waits for a click with the main screen drawn.
//
// ChainRoundTrip: on the headless machine, a command typed at the main
// screen ("rem", with its pause) through temp.bat, COMMAND.COM and
// chaining.bat back to the main screen; the run with N round trips minus the
// run without, divided by N; beside mc's command round trip.
//
// StartBesideMc: the headless machine's start to the main screen (and its
// end) beside mc's start to both panels drawn.
//
// The figures beside ours come from the same repetition (bench/support).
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
#include "sidebyside.h"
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

// mc's home and folder: a home of its own, and the machine's drive C:, the
// folder the shell shows.
struct McPlace {
    std::string Home, Folder;
};

McPlace mcplace(const std::string &dir, const std::string &m)
{
    McPlace p{dir + "/mchome", m + "/c"};
    mkdir(p.Home.c_str(), 0700);
    return p;
}

// Beside it, mc's own command round trip on a pseudo-terminal: "true" typed
// on its command line and Enter, until both panels are drawn again; the
// mean of the same number of trips, in the same repetition.
void ChainRoundTrip(benchmark::State &state)
{
    std::string dir;
    std::string m = preparedmachine(dir);
    McPlace place = mcplace(dir, m);
    const int trips = 20;
    SideBySide r;
    for (auto _ : state) {
        double base = machinerun(m, 0), full = machinerun(m, trips);
        McSession mc;
        double peer = -1;
        if (mcstart(mc, place.Folder, place.Home, nullptr)) {
            double sum = 0;
            for (int i = 0; i < trips && sum >= 0; i++) {
                double t = mccommand(mc, "true");
                sum = t < 0 ? -1 : sum + t;
            }
            peer = sum < 0 ? -1 : sum / trips;
        }
        mcstop(mc);
        sbsadd(state, r, base < 0 || full < 0 ? -1 : (full - base) / trips, peer);
    }
    sbsreport(state, r);
    e2eremovedir(dir);
}
BENCHMARK(ChainRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The headless machine from its start (warm: its folder booted before) to
// the shell's main screen, a click on it and its end, beside mc started on
// a pseudo-terminal in the same folder until both panels are drawn.
void StartBesideMc(benchmark::State &state)
{
    std::string dir;
    std::string m = preparedmachine(dir);
    McPlace place = mcplace(dir, m);
    SideBySide r;
    for (auto _ : state) {
        double ours = machinerun(m, 0);
        McSession mc;
        double peer = -1;
        if (!mcstart(mc, place.Folder, place.Home, &peer)) peer = -1;
        mcstop(mc);
        sbsadd(state, r, ours, peer);
    }
    sbsreport(state, r);
    e2eremovedir(dir);
}
BENCHMARK(StartBesideMc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
