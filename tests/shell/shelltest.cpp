/*
 * Gives the shell tests a temporary folder mapped as drive C: and runs the code under test in
 * forked children. Test and child meet in the SharedState block, so useshareblock has to run
 * before the fork whose child should share it. While the child runs, the watch callback reads its
 * text cells, waits on its idle fields and pushes keys or mouse states. makehome and removehome
 * bracket a test that needs files.
 */
#include "shelltest.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "pc.h"

const std::vector<std::string> FirstRunLines = {
    "C:\\DOS\\", "", "c:\\lha",
    "15", "9", "15", "3", "15", "3", "15", "3", "15", "7", "15", "3", "14", "7",
    "11", "7", "15", "1", "15", "3", "15", "4", "15", "4", "15", "4", "15", "3",
    "t", "60", "t", "t", "2", "1", "1", "*.*", "*.*", "1", "2", "1", "1",
    "f", "f", "", "0", "f", "C:\\VENTRIX", "C:\\VENTRIX", "", "", "f", "f", "f",
    "0", "0", "0", "0", "0", "0", "1024", "t", "t", "",
};

void mapdrive(char letter, const std::string &host, const std::string &options)
{
    DriveInfo info;
    info.Mapped = !host.empty();
    info.ReadOnly = options.find("ro") != std::string::npos;
    // Drives A and B are floppies even without the option. The comparison expects a capital
    // letter.
    info.Floppy = options.find("floppy") != std::string::npos || letter < 'C';
    info.Unformatted = options.find("unformatted") != std::string::npos;
    info.Host = host;
    dosmapdrive(letter, info);
}

HomeFixture makehome(const std::vector<std::string> &paths)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vtxshellXXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated buffer.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    HomeFixture h;
    // On failure Root stays empty, no drive is touched, and removehome later ignores the fixture.
    if (!mkdtemp(buf.data())) return h;
    h.Root = buf.data();
    h.Home = h.Root + "/VENTRIX";
    mkdir(h.Home.c_str(), 0755);
    // Entries are made in the order given and mkdir makes one level only, so list "DOS/" before
    // "DOS/FORMAT.COM".
    for (const std::string &p : paths) {
        std::string host = h.Root + "/" + p;
        if (!p.empty() && p.back() == '/') mkdir(host.c_str(), 0755);
        else writehost(host, "x");
    }
    // Drops mappings an earlier test may have left on the other letters.
    for (char l = 'D'; l <= 'Z'; l++) mapdrive(l, "");
    mapdrive('C', h.Root);
    dossetdrive(2);
    doschdir("C:\\VENTRIX");
    HomeDir = "C:\\VENTRIX\\";
    clearwindows();
    return h;
}

void removehome(HomeFixture &h)
{
    // Refuses an empty or very short path, so a failed makehome never leads to a recursive delete.
    if (h.Root.size() < 8) return;
    // Write permission comes back first, because rm cannot empty a directory that a test made
    // read-only.
    std::string cmd = "chmod -R u+w '" + h.Root + "' 2>/dev/null; rm -rf '" + h.Root + "'";
    if (std::system(cmd.c_str()) != 0) return;
}

std::string readhost(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void writehost(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

bool hostexists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string findhost(const std::string &dir, const std::string &name)
{
    // This default is also the answer for a missing folder. If several entries differ only in
    // case, the last one read wins.
    std::string found = dir + "/" + name;
    DIR *d = opendir(dir.c_str());
    if (!d) return found;
    while (dirent *e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) found = dir + "/" + e->d_name;
    }
    closedir(d);
    return found;
}

std::string crlf(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines) s += l + "\r\n";
    return s;
}

void firstrundefaults()
{
    std::vector<std::string> lines = FirstRunLines;
    lines[2] = "";   // no LHA directory
    readsettings(lines);
}

// ---- children sharing the block ----

void useshareblock()
{
    static bool done = false;
    if (done) return;
    done = true;
    SharedState *old = pcshared();
    void *p = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                   MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) std::abort();
    // Copying before the switch keeps whatever state was set up in the old block.
    std::memcpy(p, old, sizeof(SharedState));
    pcuseblock(static_cast<SharedState *>(p), -1);
}

static int waitchild(pid_t pid, int timeoutms)
{
    int status = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutms);
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // The second wait blocks, which reaps the killed child and leaves no zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

// A child killed while it waited leaves the block saying so.
static void resetidle()
{
    // A leftover 1 could let waitidle succeed before the new child has polled at all.
    std::atomic_ref<uint32_t>(pcshared()->IdleWaiting).store(0);
    pcinputevent();
}

int runchild(const std::function<void()> &body, const std::function<void()> &watch, int timeoutms)
{
    resetidle();
    // Text still buffered here would be copied into the child and printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        body();
        std::fflush(nullptr);
        // Skips the exit handlers and static destructors inherited from the test program, hence
        // the explicit flush before it.
        _exit(0);
    }
    // The timeout starts only after watch returns.
    if (watch) watch();
    return waitchild(pid, timeoutms);
}

int runchildcapture(const std::function<void()> &body, std::string &out, int timeoutms)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    resetidle();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    close(fds[1]);
    // Non-blocking reads let the loop keep checking the deadline while the child is silent.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    out.clear();
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutms);
    // -2 means not reaped yet, distinct from -1 for a timeout and from real exit statuses.
    int status = -2;
    for (;;) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        int st;
        if (status == -2 && waitpid(pid, &st, WNOHANG) == pid) {
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            continue;   // read what is left
        }
        // Reached only by a pass that read after the child was reaped, so output written just
        // before exit is kept.
        if (status != -2 && n <= 0) break;
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(fds[0]);
    return status;
}

std::string textrow(int row)
{
    std::string s;
    // The low byte of a cell is the character: 0x0741 gives "A".
    for (int c = 0; c < TEXT_COLS; c++) s += char(pcshared()->TextCells[row * TEXT_COLS + c] & 0xFF);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool waittext(const std::string &text, int ms)
{
    for (int i = 0; i < ms; i++) {
        for (int r = 0; r < TEXT_ROWS; r++)
            if (textrow(r).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool waitidle(int ms)
{
    SharedState *s = pcshared();
    // Five sleeps of 200 microseconds make one millisecond, so 5000 ms allows 25000 rounds.
    for (int i = 0; i < ms * 5; i++) {
        // The equal sequence numbers matter: a child still marked as waiting may not have seen the
        // newest input.
        if (std::atomic_ref<uint32_t>(s->IdleWaiting).load() == 1 &&
            std::atomic_ref<uint32_t>(s->IdleSeq).load() == std::atomic_ref<uint32_t>(s->InputSeq).load())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

bool waitpointer(bool shown, int ms)
{
    for (int i = 0; i < ms; i++) {
        int level = std::atomic_ref<int32_t>(pcshared()->PointerLevel).load();
        // Level 0 means shown and any other value hidden. The idle check makes sure the child has
        // settled in that state.
        if ((level == 0) == shown && waitidle(1)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void pushkey(int ch)
{
    biosputkey(uint16_t(ch));
    pcinputevent();
}

void setmousebuttons(int x, int y, int buttons)
{
    SharedState *s = pcshared();
    std::atomic_ref<int32_t>(s->MouseX).store(x);
    std::atomic_ref<int32_t>(s->MouseY).store(y);
    // Buttons are stored last, so a child that sees the press also finds the new position.
    std::atomic_ref<int32_t>(s->MouseButtons).store(buttons);
    pcinputevent();
}
