// ventrix, the machine: makes the shared block, boots the DOS layer, runs the
// top-level program, shows the screen in a window (or none), plays a script,
// and turns off when the program ends, a program asks, the window closes or
// the script has run out.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "machine.h"
#include "player.h"

enum {
    LOOP_IDLE_MS = 100,      // a pass of the loop while nothing is to be played
    LOOP_HEADLESS_MS = 500,  // the same headless: a program's end and a request wake it at once
    STUCK_HEADLESS_MS = 3000 // headless, no script: how long a program may wait for nothing
};

enum Ending { END_RUNNING, END_OFF, END_REBOOT, END_FAILED };

static int64_t nowms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

static void mkdirs(const std::string &path)
{
    for (size_t i = 1; i <= path.size(); i++)
        if (i == path.size() || path[i] == '/')   // the last: the machine folder, private to its user
            mkdir(path.substr(0, i).c_str(), i == path.size() ? 0700 : 0755);
}

static bool readfile(const std::string &path, std::string &text)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return true;
}

// A program that ends wakes a headless machine at once (the self-pipe trick).
static int ChildPipe[2] = {-1, -1};

static void childended(int)
{
    int saved = errno;
    if (write(ChildPipe[1], "x", 1) < 0) {
    }
    errno = saved;
}

// Ctrl+C or a kill turns the machine off as closing its window does.
static volatile sig_atomic_t StopRequested;

static void stopmachine(int)
{
    StopRequested = 1;
    childended(0);   // wakes the loop
}

static void watchchildren()
{
    if (pipe2(ChildPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = childended;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, nullptr);
    struct sigaction stop {};
    stop.sa_handler = stopmachine;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGHUP, &stop, nullptr);
}

struct Machine {
    MachineOptions Options;
    SharedState *S = nullptr;
    Boot B;
    Player P;
    bool HasScript = false;
    bool Window = false;
    int64_t SavedOffset = 0;
    std::string Why;         // the one line said when the machine fails
    int ExitCode = 0;
    // how long a program has kept waiting for input (see waitingms)
    int64_t WaitingSinceMs = -1;
    int64_t LastWaitingMs = 0;
    int Booted = 0;          // boots that got as far as starting the program
};

// The top-level program has ended: the machine turns off.
static Ending programended(Machine &m, int status)
{
    m.B.Pid = -1;
    std::atomic_ref<uint32_t>(m.S->IdleWaiting).store(0);
    if (m.HasScript && playerbusy(m.P)) {
        m.Why = "the machine turned off before script line " +
                std::to_string(m.P.Steps[m.P.Next].Line);
        return END_FAILED;
    }
    if (WIFSIGNALED(status)) {
        m.Why = m.B.Name + " ended by signal " + std::to_string(WTERMSIG(status));
        return END_FAILED;
    }
    // The interpreter ends only by EXIT, which turns the machine off; its
    // code is the last ERRORLEVEL, which says nothing about the machine.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && !m.B.Interpreter) {
        m.Why = m.B.Name + " ended with exit code " + std::to_string(WEXITSTATUS(status));
        return END_FAILED;
    }
    return END_OFF;
}

// How long a program has been waiting for input, or -1.  It counts as waiting
// while the machine keeps finding it asleep in the idle wait; half a second
// without that (it is working) starts the count again.  A clock it redraws
// does not count as work.
static int64_t waitingms(Machine &m, int64_t now)
{
    if (programwaiting(m.S)) {
        if (m.WaitingSinceMs < 0) m.WaitingSinceMs = now;
        m.LastWaitingMs = now;
    } else if (now - m.LastWaitingMs > 500) {
        m.WaitingSinceMs = -1;
    }
    return m.WaitingSinceMs < 0 ? -1 : now - m.WaitingSinceMs;
}

// A clock set by a program (TIME, DATE) is kept for the next start.
static void saveclockifmoved(Machine &m)
{
    if (m.S->ClockOffsetMs == m.SavedOffset) return;
    m.SavedOffset = m.S->ClockOffsetMs;
    saveclockoffset(m.Options.MachineDir, m.SavedOffset);
}

static Ending onepass(Machine &m)
{
    SharedState *s = m.S;
    int64_t now = nowms();
    pumpconsole(m.B);
    int status;
    if (m.B.Pid > 0 && waitpid(m.B.Pid, &status, WNOHANG) == m.B.Pid) return programended(m, status);
    if (s->PowerOff || StopRequested) return END_OFF;
    if (s->RebootRequest) return END_REBOOT;
    if (m.Window && !windowevents(s, m.Options.MachineDir)) return END_OFF;
    machinereleasepending(s);
    if (m.HasScript) {
        PlayResult r = playerrun(m.P, s, now);
        if (r == PLAY_FAILED) {
            m.Why = m.P.Error;
            return END_FAILED;
        }
        if (r == PLAY_DONE && programwaiting(s)) return END_OFF;
        if (!playerbusy(m.P) && playerwaitsexit(m.P) &&
            waitingms(m, now) > int64_t(m.P.TimeoutS) * 1000) {
            m.Why = "the script waits for the machine to turn off, but the program waits for input";
            return END_FAILED;
        }
    } else if (!m.Window && waitingms(m, now) > STUCK_HEADLESS_MS) {
        m.Why = "a program waits for input, and headless without a script nothing can give it";
        return END_FAILED;
    }
    if (m.Options.Mute || !m.Window) speakerdrain();
    saveclockifmoved(m);
    if (m.Window) windowpresent(s);
    return END_RUNNING;
}

// Waits for the next thing to do: quickly while a script step waits for a
// program, otherwise until a window event (input, or a program's drawing),
// console output, a text blink or the next pass, which looks for ended
// programs and for PowerOff.
static void pause(Machine &m)
{
    // a step to play, or a script that has run out and ends at the next wait
    bool watching = m.HasScript && !playersleeping(m.P) &&
                    (playerbusy(m.P) || !playerwaitsexit(m.P));
    int ms = watching ? 1 : m.Window ? LOOP_IDLE_MS : LOOP_HEADLESS_MS;
    if (machinereleasewaits()) ms = 1;   // a release waits for a program to read the press
    if (playersleeping(m.P) && m.P.WaitUntilMs - nowms() < ms)
        ms = int(std::max<int64_t>(1, m.P.WaitUntilMs - nowms()));
    if (m.Window) {
        if (m.S->VideoMode == MODE_TEXT && windowblinkms() < ms) ms = windowblinkms();
        windowwait(ms);
        return;
    }
    pollfd p[2] = {{m.B.ConsoleRead, POLLIN, 0}, {ChildPipe[0], POLLIN, 0}};
    poll(p, ChildPipe[0] >= 0 ? 2 : 1, ms);
    char buf[64];
    if (ChildPipe[0] >= 0)
        while (read(ChildPipe[0], buf, sizeof buf) > 0) {
        }
}

// A reboot starts from a fresh block, as a PC's memory is after a reset;
// the clock, the console and the machine's identity stay.
static void resetblock(SharedState *s)
{
    int64_t offset = s->ClockOffsetMs;
    uint64_t ino = s->ConsoleIno, dev = s->ConsoleDev;
    uint32_t headless = s->Headless, pid = s->MachinePid, input = s->InputSeq;
    pcinitblock(s);
    s->ClockOffsetMs = offset;
    s->ConsoleIno = ino, s->ConsoleDev = dev;
    s->Headless = headless, s->MachinePid = pid;
    s->InputSeq = input + 1;
}

// The window opens once the first boot has found the drives and the
// configuration good, so a machine that cannot start never flashes one.
static bool openwindow(Machine &m)
{
    if (m.Window || m.Options.Headless) return true;
    if (!windowopen(m.Options, m.Why)) return false;
    m.Window = true;
    windowwatch(m.S);
    if (!m.Options.Mute) speakeropen();
    return true;
}

static int run(Machine &m)
{
    for (;;) {
        if (!bootmachine(m.Options, m.B, m.Why)) return 1;
        if (!openwindow(m)) {
            killprograms(m.B);
            return 1;
        }
        m.Booted++;
        startwatching(m.Options.MachineDir);
        Ending e;
        while ((e = onepass(m)) == END_RUNNING) pause(m);
        saveclockifmoved(m);   // set in the pass that ended the machine
        killprograms(m.B);
        pumpconsole(m.B);
        if (e == END_REBOOT) {
            resetblock(m.S);
            continue;
        }
        return e == END_OFF ? 0 : 1;
    }
}

// Started from a desktop (no terminal shows standard error) for a window:
// then what stops the machine before it runs is said in a message window too.
static bool windowuser(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--headless" || a == "--script" || a == "--help" || a == "-h") return false;
        if (a == "--exec") break;
    }
    return !isatty(2);
}

int main(int argc, char **argv)
{
    Machine m;
    bool help;
    std::string error;
    bool tellinwindow = windowuser(argc, argv);
    if (!parseoptions(argc, argv, m.Options, help, error)) {
        fprintf(stderr, "ventrix: %s\n%s", error.c_str(), usagetext().c_str());
        if (tellinwindow) windowerror(error);
        return 2;
    }
    if (help) {
        fputs(helptext().c_str(), stdout);
        return 0;
    }
    if (!m.Options.ScriptFile.empty()) {
        std::string text;
        if (!readfile(m.Options.ScriptFile, text)) {
            fprintf(stderr, "ventrix: cannot read script %s: %s\n", m.Options.ScriptFile.c_str(),
                    strerror(errno));
            return 2;
        }
        if (!parsescript(text, m.P.Steps, error)) {
            fprintf(stderr, "ventrix: script %s: %s\n", m.Options.ScriptFile.c_str(), error.c_str());
            return 2;
        }
        m.HasScript = true;
        m.P.TimeoutS = m.Options.IdleTimeoutS;
    }
    signal(SIGPIPE, SIG_IGN);
    watchchildren();
    mkdirs(m.Options.MachineDir);
    int fd;
    if (!makeshared(m.S, fd, error) || !openconsole(m.S, m.B, error)) {
        fprintf(stderr, "ventrix: %s\n", error.c_str());
        return 1;
    }
    m.S->ClockOffsetMs = m.SavedOffset = loadclockoffset(m.Options.MachineDir);
    m.S->Headless = m.Options.Headless ? 1 : 0;
    int code = run(m);
    if (m.S->ClockOffsetMs != m.SavedOffset)
        saveclockoffset(m.Options.MachineDir, m.S->ClockOffsetMs);
    if (m.Window) {
        speakerclose();
        windowclose();
    }
    if (code != 0) fprintf(stderr, "ventrix: %s\n", m.Why.c_str());
    if (code != 0 && m.Booted == 0 && tellinwindow) windowerror(m.Why);
    return code;
}
