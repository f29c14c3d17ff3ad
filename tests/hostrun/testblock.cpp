/*
 * Lets one test process play the machine: a shared block holds the screen and keyboard state, a
 * pipe takes the place of the console, and a thread types keys. testblock must run first, because
 * the screen readers, the console switch and the player all go through pcshared. useconsole comes
 * before redirectfd and is paired with one restorefds; playkeys is paired with stopkeys. The
 * remaining helpers handle temporary folders and files.
 */
#include "testblock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

SharedState *testblock()
{
    static SharedState *block = nullptr;
    if (!block) {
        void *p = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) std::abort();
        block = static_cast<SharedState *>(p);
        pcuseblock(block, -1);
    }
    // The mapping is made once but its contents are reset on each call, so every test starts
    // afresh at the same address.
    pcinitblock(block);
    return block;
}

std::string rowtext(int row)
{
    std::string text;
    for (int col = 0; col < TEXT_COLS; col++) text += char(charat(col, row));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

uint8_t charat(int col, int row) { return uint8_t(pcshared()->TextCells[row * TEXT_COLS + col] & 0xFF); }
uint8_t attrat(int col, int row) { return uint8_t(pcshared()->TextCells[row * TEXT_COLS + col] >> 8); }

void useconsole(ConsoleFds &c)
{
    if (pipe(c.Pipe) != 0) std::abort();
    struct stat st;
    fstat(c.Pipe[1], &st);
    pcshared()->ConsoleIno = st.st_ino;
    pcshared()->ConsoleDev = st.st_dev;
    for (int fd = 0; fd < 3; fd++) {
        // Copies start at 10 to stay clear of 0..2 and close on exec, so a started program does
        // not inherit them. A descriptor that was not open leaves -1, which restorefds skips.
        c.Saved[fd] = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        dup2(c.Pipe[fd == 0 ? 0 : 1], fd);
    }
}

void redirectfd(int fd, const std::string &path)
{
    int f = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    dup2(f, fd);
    close(f);
}

void restorefds(ConsoleFds &c)
{
    for (int fd = 0; fd < 3; fd++) {
        if (c.Saved[fd] >= 0) {
            dup2(c.Saved[fd], fd);
            close(c.Saved[fd]);
        }
    }
    close(c.Pipe[0]);
    close(c.Pipe[1]);
    pcshared()->ConsoleIno = 0;
}

// What the script player waits for: a program sits in the idle wait and has
// seen every input event so far.
static bool waiting(SharedState *s)
{
    // Equal counts mean nothing is unread: with input at 6 and the idle count at 5, the program
    // still has an event to see.
    uint32_t input = std::atomic_ref<uint32_t>(s->InputSeq).load();
    return std::atomic_ref<uint32_t>(s->IdleWaiting).load() == 1 &&
           std::atomic_ref<uint32_t>(s->IdleSeq).load() == input;
}

void playkeys(KeyPlayer &p, const std::vector<uint16_t> &keys)
{
    p.Keys = keys;
    p.Done = false;
    // The thread works on p itself, so p must stay in place until stopkeys has joined it. Starting
    // again before that would assign to a running std::thread, which terminates the process.
    p.Thread = std::thread([&p] {
        SharedState *s = pcshared();
        for (uint16_t key : p.Keys) {
            while (!waiting(s)) {
                if (std::atomic_ref<bool>(p.Done).load()) return;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            biosputkey(key);
        }
    });
}

void stopkeys(KeyPlayer &p)
{
    // Done ends a player whose program never waits again. The joinable test allows a call when
    // nothing was started, or a second call.
    std::atomic_ref<bool>(p.Done).store(true);
    if (p.Thread.joinable()) p.Thread.join();
}

std::vector<uint16_t> keysoftext(const std::string &text)
{
    std::vector<uint16_t> keys;
    for (unsigned char c : text) keys.push_back(uint16_t(c));   // scan codes do not matter here
    keys.push_back(KEY_ENTER);
    return keys;
}

std::string maketempdir()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/hostrun.XXXXXX";
    if (!mkdtemp(tmpl.data())) return "";
    return tmpl;
}

static int removeentry(const char *path, const struct stat *, int, FTW *) { return remove(path); }

void removetempdir(const std::string &dir)
{
    // Contents go before their folder, since remove takes only empty folders, and symbolic links
    // are removed rather than followed. The empty name from a failed maketempdir is ignored.
    if (!dir.empty()) nftw(dir.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string readfile(const std::string &path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
