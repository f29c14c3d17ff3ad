// Figures that mean the same on any machine: each repetition times our work
// and then its peer's (find, ls -l, cp, wc -l, mc on a pseudo-terminal), so
// both see the same load, and the report gives min, median and max of each
// side and the ratio of the medians.  A benchmark that uses it runs with
// UseManualTime and a fixed number of iterations; its Time column is ours.
//
//     SideBySide r;
//     for (auto _ : state) {
//         double ours = ...;                      // seconds
//         double peer = sbsrun({"find", dir, "-type", "d"});
//         sbsadd(state, r, ours, peer);
//     }
//     sbsreport(state, r);
//
// Counters (milliseconds): ours_min, ours_med, ours_max, peer_min, peer_med,
// peer_max, and ratio = ours_med / peer_med.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char **environ;

struct SideBySide {
    std::vector<double> Ours, Peer;   // seconds, one per repetition
};

inline double sbsnow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs a program (looked up on PATH) with its output thrown away and
// returns how long it took, start included; -1 when it could not run or failed.
inline double sbsrun(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    double start = sbsnow();
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    double end = sbsnow();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? end - start : -1;
}

inline void sbsadd(benchmark::State &state, SideBySide &r, double ours, double peer)
{
    if (ours < 0 || peer < 0) {
        state.SkipWithError(ours < 0 ? "our side failed" : "the peer failed");
        return;
    }
    r.Ours.push_back(ours);
    r.Peer.push_back(peer);
    state.SetIterationTime(ours);
}

inline double sbsmedian(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline void sbsreport(benchmark::State &state, const SideBySide &r)
{
    if (r.Ours.empty()) return;
    auto ms = [](double s) { return s * 1000; };
    state.counters["ours_min"] = ms(*std::min_element(r.Ours.begin(), r.Ours.end()));
    state.counters["ours_med"] = ms(sbsmedian(r.Ours));
    state.counters["ours_max"] = ms(*std::max_element(r.Ours.begin(), r.Ours.end()));
    state.counters["peer_min"] = ms(*std::min_element(r.Peer.begin(), r.Peer.end()));
    state.counters["peer_med"] = ms(sbsmedian(r.Peer));
    state.counters["peer_max"] = ms(*std::max_element(r.Peer.begin(), r.Peer.end()));
    double peer = sbsmedian(r.Peer);
    state.counters["ratio"] = peer > 0 ? sbsmedian(r.Ours) / peer : 0;
}

// ---- mc on a pseudo-terminal ----
//
// mc (without its subshell, -u) on an 80 x 25 terminal in a folder, with a
// home of its own.  A screen counts as drawn at the last byte mc writes
// before it has been quiet for QuietMs; the quiet time itself is not counted.
struct McSession {
    pid_t Pid = -1;
    int Master = -1;
};

enum { MC_QUIET_MS = 200 };

// Reads until quiet; the time of the last byte read (or -1 when none came).
inline double mcdrain(McSession &m, int quietms = MC_QUIET_MS, double limit = 10)
{
    double last = -1, until = sbsnow() + limit;
    char buf[65536];
    while (sbsnow() < until) {
        pollfd p = {m.Master, POLLIN, 0};
        if (poll(&p, 1, quietms) <= 0) break;
        ssize_t n = read(m.Master, buf, sizeof buf);
        if (n <= 0) break;
        last = sbsnow();
    }
    return last;
}

// Starts mc in folder; *started gets the seconds from the start to its
// first screen drawn.  False when mc could not start.
inline bool mcstart(McSession &m, const std::string &folder, const std::string &home, double *started)
{
    winsize ws = {25, 80, 0, 0};
    double start = sbsnow();
    m.Pid = forkpty(&m.Master, nullptr, nullptr, &ws);
    if (m.Pid < 0) return false;
    if (m.Pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("HOME", home.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("COLUMNS", "80", 1);
        setenv("LINES", "25", 1);
        execlp("mc", "mc", "-u", (char *)nullptr);
        _exit(127);
    }
    double drawn = mcdrain(m);
    if (started) *started = drawn - start;
    return drawn > 0;
}

// Types a command line and Enter; the seconds until the panels are drawn again.
inline double mccommand(McSession &m, const std::string &line)
{
    std::string typed = line + "\r";
    double start = sbsnow();
    if (write(m.Master, typed.data(), typed.size()) != (ssize_t)typed.size()) return -1;
    double drawn = mcdrain(m);
    return drawn > 0 ? drawn - start : -1;
}

inline void mcstop(McSession &m)
{
    if (m.Pid > 0) {
        kill(m.Pid, SIGKILL);
        waitpid(m.Pid, nullptr, 0);
    }
    if (m.Master >= 0) close(m.Master);
    m = McSession{};
}
