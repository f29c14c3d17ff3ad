// The record of changed folders between the machine's watcher and the shell.
// The watcher is the one writer: it fills a slot, then publishes it by
// bumping ChangeSeq.  A reader that falls more than a ring behind cannot
// know what it missed and takes everything as changed.
#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "pc.h"

static std::atomic_ref<uint32_t> word(uint32_t &w) { return sharedword(w); }

void pcnotechange(const std::string &folder, bool dirs)
{
    SharedState *s = pcshared();
    uint32_t seq = word(s->ChangeSeq).load(std::memory_order_relaxed);
    ChangeRecord &r = s->Changes[seq % CHANGE_RING];
    bool fits = folder.size() < CHANGE_PATH;
    memset(r.Path, 0, CHANGE_PATH);
    if (fits) memcpy(r.Path, folder.data(), folder.size());
    r.Dirs = dirs || !fits;
    word(s->ChangeSeq).store(seq + 1, std::memory_order_release);
}

FolderChanges pcfolderchanges()
{
    SharedState *s = pcshared();
    FolderChanges out;
    out.Everything = false;
    uint32_t seq = word(s->ChangeSeq).load(std::memory_order_acquire);
    uint32_t seen = word(s->ChangeSeen).load(std::memory_order_acquire);
    if (seq - seen > CHANGE_RING) {
        out.Everything = true;
    } else {
        for (uint32_t i = seen; i != seq; i++) {
            const ChangeRecord &r = s->Changes[i % CHANGE_RING];
            std::string path(r.Path, strnlen(r.Path, CHANGE_PATH));
            if (path.empty()) {
                out.Everything = true;
                continue;
            }
            out.Folders.push_back(path);
            out.Dirs.push_back(r.Dirs != 0);
        }
        // the writer may have lapped us while we read
        if (word(s->ChangeSeq).load(std::memory_order_acquire) - seen > CHANGE_RING) out.Everything = true;
    }
    word(s->ChangeSeen).store(seq, std::memory_order_release);
    return out;
}

bool pcfirststart()
{
    return word(pcshared()->ShellStarts).fetch_add(1, std::memory_order_acq_rel) == 0;
}

bool pcchangespending()
{
    SharedState *s = pcshared();
    return word(s->ChangeSeq).load(std::memory_order_acquire) != word(s->ChangeSeen).load(std::memory_order_acquire);
}

enum { SYNC_WAIT_MS = 2000 };   // a watcher that does not answer by then is given up

void pcsyncchanges()
{
    SharedState *s = pcshared();
    if (!word(s->Watching).load(std::memory_order_acquire) || !s->WatchDir[0]) return;
    uint32_t ask = word(s->SyncAsk).fetch_add(1, std::memory_order_acq_rel) + 1;
    std::string file = std::string(s->WatchDir, strnlen(s->WatchDir, sizeof s->WatchDir)) + "/watchsync";
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    close(fd);
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        uint32_t done = word(s->SyncDone).load(std::memory_order_acquire);
        if (int32_t(done - ask) >= 0) return;
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        long ms = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (ms > SYNC_WAIT_MS) return;
        timespec ts = {0, 10 * 1000000L};
        syscall(SYS_futex, &s->SyncDone, FUTEX_WAIT, done, &ts, nullptr, 0);
    }
}
