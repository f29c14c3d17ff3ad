// Attaching a program to the machine's shared block.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <linux/futex.h>
#include <new>
#include <sys/syscall.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

#include "pc.h"

// Every program of ours carries this section; COMMAND.COM looks for it to
// tell our programs (which attach themselves) from other Linux programs
// (which run on a pseudo-terminal).
__attribute__((section(".ventrix"), used)) static const char ProgramTag[] = "VENTRIX PROGRAM";

static SharedState *Shared = nullptr;
static int SharedFd = -1;
static bool Standalone = true;

// The block's whole pages are dropped instead of written (a hole punched
// in the memfd, which reads back as zeros): a new block is all holes, and a
// page nobody uses is then never made, where writing zeros made all of its
// 228 pages at every start.  The ragged ends, and memory that is not a
// shared file (a private block), are written.
void pczero(void *p, size_t n)
{
    uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t a = uintptr_t(p), e = a + n;
    uintptr_t first = (a + page - 1) & ~(page - 1), last = e & ~(page - 1);
    if (first < last && madvise(reinterpret_cast<void *>(first), last - first, MADV_REMOVE) == 0) {
        std::memset(p, 0, first - a);
        std::memset(reinterpret_cast<void *>(last), 0, e - last);
        return;
    }
    std::memset(p, 0, n);
}

void pcinitblock(SharedState *s)
{
    pczero(s, sizeof *s);
    s->Magic = SHARED_MAGIC;
    s->Version = SHARED_VERSION;
    s->VideoMode = MODE_TEXT;
    s->CursorShown = 1;
    s->CursorStart = 14;
    s->CursorEnd = 15;
    for (auto &cell : s->TextCells) cell = 0x0720;
    s->RealMem[BDA_KBD_HEAD] = BDA_KBD_START;
    s->RealMem[BDA_KBD_TAIL] = BDA_KBD_START;
    s->MouseInstalled = 1;
    s->MouseMaxX = SCREEN_W - 1;
    s->MouseMaxY = SCREEN_H - 1;
    s->PointerLevel = -1;
    s->HeapBudget = 600 * 1024;
    s->Headless = 1;
}

bool pcattach()
{
    if (Shared) return !Standalone;
    (void)ProgramTag;
    const char *env = std::getenv(VENTRIX_SHARED_ENV);
    if (env && *env) {
        int fd = std::atoi(env);
        void *p = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED && static_cast<SharedState *>(p)->Magic == SHARED_MAGIC) {
            Shared = static_cast<SharedState *>(p);
            SharedFd = fd;
            Standalone = false;
            pcbusy();
            std::atexit(pcbusy);
            return true;
        }
        if (p != MAP_FAILED) munmap(p, sizeof(SharedState));
    }
    void *p = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) std::abort();
    Shared = static_cast<SharedState *>(p);
    pcinitblock(Shared);
    Standalone = true;
    return false;
}

SharedState *pcshared()
{
    if (!Shared) pcattach();
    return Shared;
}

bool pcstandalone()
{
    pcshared();
    return Standalone;
}

int pcsharedfd()
{
    pcshared();
    return SharedFd;
}

void pcuseblock(SharedState *s, int fd)
{
    Shared = s;
    SharedFd = fd;
    Standalone = false;
}

void pcexit(int code)
{
    std::fflush(nullptr);
    std::exit(code);
}

// The machine sleeps on a futex on VideoSeq while nothing changes; only then
// is the wake-up (a system call) worth its cost.
void videochanged()
{
    SharedState *s = pcshared();
    std::atomic_ref<uint32_t>(s->VideoSeq).fetch_add(1, std::memory_order_acq_rel);
    std::atomic_ref<uint32_t> watch(s->VideoWatch);
    if (watch.load(std::memory_order_acquire) && watch.exchange(0))
        syscall(SYS_futex, &s->VideoSeq, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void pcdiewithparent(int parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
}
