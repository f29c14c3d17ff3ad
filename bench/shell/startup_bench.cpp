// How long the shell takes to come back.
//
// WarmStart: VTX.EXE started as the chain starts it after a command
// ("vtx <marker> *") on a machine block of our own, from the exec to the
// moment the main loop waits for a click with the main screen drawn.
//
// ChainRoundTrip: on the headless machine, a command typed at the main
// screen ("rem") and Enter, through temp.bat with its pause (answered at
// once), COMMAND.COM and chaining.bat back to the main screen drawn, per
// trip; beside mc's command round trip ("true" and Enter until both panels
// are drawn again).
//
// StartBesideMc: the headless machine from its start (warm: its folder
// booted before) to the main screen drawn (the title screen answered with a
// key at once), beside mc's start to both panels drawn.
//
// The machine's side is played by the benchmark itself on the machine's own
// block (mapped from the machine's memfd), like a user who answers at once:
// keys go into the BIOS buffer together, as mc's go down its terminal in
// one write, and a screen counts as drawn when the program waits for input
// with it.  No script player paces the keys, so its loop is not measured.
//
// The figures beside ours come from the same repetition (bench/support).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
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

// ---- the machine played from its own block ----

struct LiveMachine {
    pid_t Pid = -1;
    int Fd = -1;
    SharedState *S = nullptr;
};

// The machine's block: its memfd, opened through /proc once it is made.
bool findblock(LiveMachine &lm)
{
    std::string dir = "/proc/" + std::to_string(lm.Pid) + "/fd";
    for (;;) {
        if (waitpid(lm.Pid, nullptr, WNOHANG) == lm.Pid) {
            lm.Pid = -1;
            return false;
        }
        if (DIR *d = opendir(dir.c_str())) {
            while (dirent *e = readdir(d)) {
                char link[256];
                std::string path = dir + "/" + e->d_name;
                ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
                if (n <= 0) continue;
                link[n] = 0;
                if (std::strncmp(link, "/memfd:ventrix-shared", 21) != 0) continue;
                int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
                struct stat st;
                if (fd < 0 || fstat(fd, &st) != 0 || size_t(st.st_size) < sizeof(SharedState)) {
                    if (fd >= 0) close(fd);
                    continue;   // made but not yet sized
                }
                void *p = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                if (p == MAP_FAILED) {
                    close(fd);
                    continue;
                }
                closedir(d);
                lm.Fd = fd;
                lm.S = static_cast<SharedState *>(p);
                pcuseblock(lm.S, lm.Fd);   // the keys below go into this block
                return true;
            }
            closedir(d);
        }
        usleep(100);
    }
}

// The headless machine in folder m, waiting for a kill to turn it off.
bool livestart(LiveMachine &lm, const std::string &m, const std::string &script)
{
    std::string bin = e2ebin("ventrix");
    std::vector<std::string> args = {bin, "--headless", "--mute", "--machine", m, "--script", script};
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&lm.Pid, bin.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 && findblock(lm);
}

void livestop(LiveMachine &lm)
{
    if (lm.Pid > 0) {
        kill(lm.Pid, SIGTERM);   // turns the machine off as closing its window does
        waitpid(lm.Pid, nullptr, 0);
    }
    if (lm.S) munmap(lm.S, sizeof(SharedState));
    if (lm.Fd >= 0) close(lm.Fd);
    lm = LiveMachine{};
}

// A program waits for input and has seen every event.
bool waiting(SharedState *s)
{
    return std::atomic_ref<uint32_t>(s->IdleWaiting).load() == 1 &&
           std::atomic_ref<uint32_t>(s->IdleSeq).load() == std::atomic_ref<uint32_t>(s->InputSeq).load();
}

int videomode(SharedState *s) { return int(std::atomic_ref<uint32_t>(s->VideoMode).load()); }
bool pointershown(SharedState *s) { return std::atomic_ref<int32_t>(s->PointerLevel).load() == 0; }

// Looks every 10 microseconds until the condition holds; false when the
// machine ended or 20 s passed.  It sleeps between looks: a spinning
// benchmark would take a processor from the very programs it times.
template <typename F> bool until(LiveMachine &lm, F cond)
{
    prctl(PR_SET_TIMERSLACK, 1000UL);   // the sleeps end within microseconds
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (unsigned i = 0;; i++) {
        if (cond()) return true;
        if ((i & 255) == 0) {
            if (std::chrono::steady_clock::now() > limit) return false;
            if (waitpid(lm.Pid, nullptr, WNOHANG) == lm.Pid) {
                lm.Pid = -1;
                return false;
            }
        }
        timespec ts = {0, 10000};
        nanosleep(&ts, nullptr);
    }
}

bool mainscreen(LiveMachine &lm)
{
    return until(lm, [&] { return videomode(lm.S) == MODE_VGAHI && pointershown(lm.S) && waiting(lm.S); });
}

enum : uint16_t { KEY_R = 0x1372, KEY_E = 0x1265, KEY_M = 0x326D, KEY_X = 0x2D78, KEY_ENTER = 0x1C0D };

// The start to the main screen: the title screen (graphics, no pointer) is
// answered with a key as soon as it waits.
double livestartup(LiveMachine &lm, const std::string &m, const std::string &script)
{
    auto start = std::chrono::steady_clock::now();
    if (!livestart(lm, m, script)) return -1;
    if (!until(lm, [&] { return videomode(lm.S) == MODE_VGAHI && !pointershown(lm.S) && waiting(lm.S); }))
        return -1;
    biosputkey(KEY_X);
    if (!mainscreen(lm)) return -1;
    return seconds(start, std::chrono::steady_clock::now());
}

// One command from the main screen back to it: "rem" typed at once, Enter
// once the command line shows it, Enter again at the pause.
double livecommand(LiveMachine &lm)
{
    auto start = std::chrono::steady_clock::now();
    for (uint16_t k : {KEY_R, KEY_E, KEY_M}) biosputkey(k);
    if (!until(lm, [&] { return waiting(lm.S); })) return -1;
    biosputkey(KEY_ENTER);
    if (!until(lm, [&] { return videomode(lm.S) == MODE_TEXT; })) return -1;
    if (!until(lm, [&] { return videomode(lm.S) == MODE_TEXT && waiting(lm.S); })) return -1;
    biosputkey(KEY_ENTER);
    if (!mainscreen(lm)) return -1;
    return seconds(start, std::chrono::steady_clock::now());
}

// A script that only waits: the benchmark gives the input.
std::string waitscript(const std::string &dir)
{
    std::string path = dir + "/wait.scr";
    e2ewritefile(path, "wait-exit\n");
    return path;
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

// The mean of 20 trips each, ours and mc's, in the same repetition.
void ChainRoundTrip(benchmark::State &state)
{
    std::string dir;
    std::string m = preparedmachine(dir);
    std::string script = waitscript(dir);
    McPlace place = mcplace(dir, m);
    const int trips = 20;
    SideBySide r;
    for (auto _ : state) {
        LiveMachine lm;
        double ours = livestartup(lm, m, script) < 0 ? -1 : 0;
        for (int i = 0; i < trips && ours >= 0; i++) {
            double t = livecommand(lm);
            ours = t < 0 ? -1 : ours + t;
        }
        livestop(lm);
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
        sbsadd(state, r, ours < 0 ? -1 : ours / trips, peer);
    }
    sbsreport(state, r);
    e2eremovedir(dir);
}
BENCHMARK(ChainRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void StartBesideMc(benchmark::State &state)
{
    std::string dir;
    std::string m = preparedmachine(dir);
    std::string script = waitscript(dir);
    McPlace place = mcplace(dir, m);
    SideBySide r;
    for (auto _ : state) {
        LiveMachine lm;
        double ours = livestartup(lm, m, script);
        livestop(lm);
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
