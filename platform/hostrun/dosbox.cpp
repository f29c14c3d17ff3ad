// Real DOS programs run in DOSBox, with the machine's drives mounted at the
// same letters and the same current drive and directory.  DOSBox does not
// hand back the program's exit code, so the program runs from a small batch
// file on a drive of our own that writes its ERRORLEVEL into a file there.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostrun.h"
#include "pc.h"

static const char BatchName[] = "VTXRUN.BAT";
static const char CodeName[] = "VTXRUN.RC";

static bool executable(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

static std::string searchpath(const std::string &name)
{
    if (name.find('/') != std::string::npos) return executable(name) ? name : "";
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (executable(candidate)) return candidate;
        if (end == std::string::npos) return "";
        start = end + 1;
    }
}

std::string finddosbox(const std::string &configured)
{
    if (!configured.empty()) {
        std::string found = searchpath(configured);
        if (!found.empty()) return found;
    }
    return searchpath("dosbox");
}

// Inside the machine's window DOSBox scales its picture to the picture's
// box there (w x h), keeping its aspect and its pixels sharp (OpenGL without
// filtering); it falls back to its own size where OpenGL is not to be had.
std::string dosboxconf(bool headless, int w, int h)
{
    bool fill = !headless && w > 0 && h > 0;
    std::string conf =
        "# Written for one program by the machine; removed when it ends.\n"
        "[sdl]\n"
        "fullscreen=false\n";
    conf += fill ? "output=openglnb\nwindowresolution=" + std::to_string(w) + "x" + std::to_string(h) + "\n"
                 : std::string("output=surface\n");
    conf += "autolock=false\n"
            "waitonerror=false\n"
            "[dosbox]\n"
            "machine=svga_s3\n"
            "memsize=16\n"
            "[render]\n"
            "aspect=true\n"
            "[cpu]\n"
            "core=auto\n"
            "cycles=auto\n"
            "[midi]\n"
            "mpu401=none\n"
            "mididevice=none\n";
    if (headless) {
        conf += "[mixer]\n"
                "nosound=true\n"
                "[speaker]\n"
                "pcspeaker=false\n";
    }
    return conf;
}

// The batch file runs the program, echoed at the prompt, then finds its
// ERRORLEVEL the only way a batch file can (IF ERRORLEVEL n is true for n and
// above) and writes it.
std::string dosboxbatch(const DosBoxRun &run, char helper)
{
    std::string bat = "@echo on\r\n";
    std::string line = run.Program;
    if (!run.Tail.empty() && run.Tail[0] != ' ') line += ' ';
    line += run.Tail;
    for (auto &c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    bat += line + "\r\n@echo off\r\n";
    for (int n = 255; n >= 1; n--) bat += "if errorlevel " + std::to_string(n) + " goto e" + std::to_string(n) + "\r\n";
    std::string out = std::string(" >") + helper + ":\\" + CodeName + "\r\n";
    bat += "echo 0" + out + "goto end\r\n";
    for (int n = 1; n <= 255; n++) bat += ":e" + std::to_string(n) + "\r\necho " + std::to_string(n) + out + "goto end\r\n";
    bat += ":end\r\n";
    return bat;
}

// DOSBox 0.74 has no read-only mount of a folder; a CD-ROM drive is the one
// kind it never writes to, so a write-protected drive is mounted as that.
static std::string mountcommand(const DosBoxDrive &d)
{
    // a disk image is the same disk to DOSBox: mounted as an image
    if (d.Image) return std::string("imgmount ") + d.Letter + " \"" + d.Host + "\"" +
                        (d.Floppy ? " -t floppy" : " -t hdd -fs fat");
    std::string cmd = std::string("mount ") + d.Letter + " \"" + d.Host + "\"";
    if (d.ReadOnly) cmd += " -t cdrom";
    else if (d.Floppy) cmd += " -t floppy";
    return cmd;
}

// What DOSBox does at its start, as the autoexec of its configuration (its
// command line takes ten commands at most, fewer than the drives may need).
// The mounts and the way to the program say nothing (their lines name host
// folders); the screen is cleared and the batch file shows the program's
// command line at its DOS prompt, as the user would see it there.
std::vector<std::string> dosboxautoexec(const DosBoxRun &run, const std::string &tmpdir, char helper)
{
    std::vector<std::string> lines = {"@echo off"};
    for (const auto &d : run.Drives) {
        // DOSBox keeps Z: for itself; a folder whose name DOSBox cannot
        // quote is left out rather than mounted wrongly.
        if (d.Letter == 'Z' || d.Letter == helper || d.Host.find('"') != std::string::npos) continue;
        lines.push_back(mountcommand(d) + " > nul");
    }
    lines.push_back(std::string("mount ") + helper + " \"" + tmpdir + "\" > nul");
    lines.push_back(std::string(1, run.Drive) + ":");
    lines.push_back("cd " + (run.Dir.empty() ? std::string("\\") : run.Dir));
    lines.push_back("cls");
    lines.push_back(std::string("call ") + helper + ":\\" + BatchName);
    lines.push_back("exit");
    return lines;
}

// A letter none of the machine's drives uses, from Y: down.
static char helperletter(const DosBoxRun &run)
{
    for (char l = 'Y'; l >= 'D'; l--) {
        bool used = false;
        for (const auto &d : run.Drives) used = used || d.Letter == l;
        if (!used && l != run.Drive) return l;
    }
    return 0;
}

static bool writefile(const std::string &path, const std::string &text)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

static int removeentry(const char *path, const struct stat *, int, FTW *)
{
    return remove(path);
}

// The library that lets DOSBox take keys and mouse in a window it is handed
// (platform/hostrun/embed): beside this program.
static std::string embedlibrary()
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string dir(self, size_t(n));
    dir = dir.substr(0, dir.rfind('/'));
    std::string lib = dir + "/libvtxembed.so";
    return access(lib.c_str(), R_OK) == 0 ? lib : "";
}

enum { EMBED_WAIT_MS = 5000 };

// Asks the machine's window for a window inside it to draw in: its X11 id
// and the picture's box there, or 0 when DOSBox is to show its own window
// (no X11, no such library, or a window that does not answer).
static unsigned long insidewindow(bool headless, const std::string &library, int &w, int &h)
{
    w = h = 0;
    std::atomic_ref<uint32_t> state = sharedword(pcshared()->ForeignWindow);
    if (headless || !std::getenv("DISPLAY") || library.empty()) {
        if (!headless && std::getenv("DISPLAY")) state.store(FOREIGN_OWN);
        return 0;
    }
    state.store(FOREIGN_ASK);
    videochanged();
    for (int waited = 0; state.load() == FOREIGN_ASK && waited < EMBED_WAIT_MS; waited += 10)
        poll(nullptr, 0, 10);
    uint32_t ask = FOREIGN_ASK;
    state.compare_exchange_strong(ask, FOREIGN_OWN);
    if (state.load() != FOREIGN_INSIDE) return 0;
    w = int(sharedword(pcshared()->ForeignW).load());
    h = int(sharedword(pcshared()->ForeignH).load());
    return sharedword(pcshared()->ForeignXid).load();
}

// DOSBox gets a small environment too: its display, and a home of its own
// so that it leaves no configuration in the user's.  In a window inside the
// machine's it draws there (SDL_WINDOWID) and takes that window's input
// through the preloaded library.
static std::vector<std::string> dosboxenvironment(const std::string &tmpdir, bool headless, unsigned long inside,
                                                  const std::string &library)
{
    std::vector<std::string> env = {"HOME=" + tmpdir};
    for (const char *keep : {"PATH", "LANG", "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY",
                             "XDG_RUNTIME_DIR", "TZ"}) {
        const char *v = std::getenv(keep);
        if (v) env.push_back(std::string(keep) + "=" + v);
    }
    if (headless || !std::getenv("DISPLAY")) {
        env.push_back("SDL_VIDEODRIVER=dummy");
        env.push_back("SDL_AUDIODRIVER=dummy");
    } else if (inside) {
        env.push_back("SDL_WINDOWID=" + std::to_string(inside));
        env.push_back("LD_PRELOAD=" + library);
    }
    return env;
}

static pid_t startdosbox(const std::string &program, const std::vector<std::string> &args,
                         const std::vector<std::string> &env, const std::string &log)
{
    std::vector<char *> argv, envp;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    fflush(nullptr);
    pid_t self = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        pcdiewithparent(self);
        setpgid(0, 0);
        if (in >= 0) dup2(in, 0);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        // The shared block and every other descriptor stay behind.
        if (close_range(3, ~0U, 0) != 0) {
            long max = sysconf(_SC_OPEN_MAX);
            if (max < 0 || max > 65536) max = 65536;
            for (int fd = 3; fd < max; fd++) close(fd);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    return pid;
}

// Waits for DOSBox; the machine turning off ends it.
static int waitdosbox(pid_t pid)
{
    bool ended = false;
    for (;;) {
        int status;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return -1;
        if (pcshared()->PowerOff && !ended) {
            kill(-pid, SIGTERM);
            ended = true;
        }
        poll(nullptr, 0, 20);
    }
}

int rundosbox(const DosBoxRun &run)
{
    std::string program = finddosbox(run.DosBox);
    if (program.empty()) {
        hostsayline("DOSBox is needed to run DOS programs; install it with \"apt-get install dosbox\"");
        return 1;
    }
    char helper = helperletter(run);
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vtxdosbox.XXXXXX";
    if (!helper || !mkdtemp(tmpl.data())) {
        hostsayline("Cannot prepare DOSBox for " + run.Program);
        return 1;
    }
    const std::string &dir = tmpl;
    int code = 1;
    // DOSBox draws inside the machine's window where it can (X11), else in
    // its own window, and the machine's window says so meanwhile.
    std::string library = embedlibrary();
    int boxw, boxh;
    unsigned long inside = insidewindow(run.Headless, library, boxw, boxh);
    videochanged();
    std::string conf = dosboxconf(run.Headless, boxw, boxh) + "[autoexec]\n";
    for (const auto &line : dosboxautoexec(run, dir, helper)) conf += line + "\n";
    if (!writefile(dir + "/dosbox.conf", conf) || !writefile(dir + "/" + BatchName, dosboxbatch(run, helper))) {
        hostsayline("Cannot prepare DOSBox for " + run.Program);
    } else {
        pid_t pid = startdosbox(program, {"-conf", dir + "/dosbox.conf"},
                                dosboxenvironment(dir, run.Headless, inside, library), dir + "/dosbox.log");
        int status = pid > 0 ? waitdosbox(pid) : -1;
        std::string rc;
        FILE *f = std::fopen((dir + "/" + CodeName).c_str(), "rb");
        if (f) {
            char buf[16] = {};
            size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            std::fclose(f);
            rc.assign(buf, n);
        }
        if (!rc.empty() && rc[0] >= '0' && rc[0] <= '9') {
            code = std::atoi(rc.c_str());
        } else {
            hostsayline("DOSBox ended without running " + run.Program +
                        (status == -1 ? std::string(" (it could not be started)") : std::string()));
        }
    }
    sharedword(pcshared()->ForeignWindow).store(FOREIGN_NONE);
    videochanged();
    nftw(dir.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
    return code;
}
