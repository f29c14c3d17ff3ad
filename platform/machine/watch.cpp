// The watcher: inotify on every folder of the mapped drives, so that a
// directory made at the DOS prompt, by a host program or by another user
// shows in the shell's trees and lists.  Each change becomes a record of
// its folder in the shared block (pcnotechange), read by the shell at its
// next start or in its idle wait.
//
// A folder is watched once (links are never followed, so no folder is
// entered twice), up to the system's limit of watches: past it the folders
// not watched are said once on standard error, and a change there is seen
// only by the shell's own rescans.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <dirent.h>
#include <map>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "dos.h"
#include "machine.h"

enum { WATCH_EVENTS = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                      IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW };
enum { DRIVES_EVERY_MS = 1000 };   // how often the drive table is looked at again (MOUNT)

struct Watcher {
    int Fd = -1;
    std::map<int, std::string> Folders;   // watch descriptor -> host folder
    std::map<std::string, int> Watches;   // host folder -> watch descriptor
    std::set<std::string> Roots;          // drive folders being watched
    bool ToldLimit = false;
    int SyncWd = -1;                      // the machine folder, for pcsyncchanges
    // The newest unread record of each folder: a second change there while
    // the shell has not read the first adds nothing.
    std::map<std::string, uint32_t> Pending;
};

static void addtree(Watcher &w, const std::string &folder);

static void addone(Watcher &w, const std::string &folder)
{
    if (w.Watches.count(folder)) return;
    int wd = inotify_add_watch(w.Fd, folder.c_str(), WATCH_EVENTS);
    if (wd < 0) {
        if ((errno == ENOSPC || errno == ENOMEM) && !w.ToldLimit) {
            w.ToldLimit = true;
            fprintf(stderr, "ventrix: watching stops at %zu folders (the system's limit, "
                            "fs.inotify.max_user_watches); changes below others are not followed\n",
                    w.Watches.size());
        }
        return;
    }
    w.Folders[wd] = folder;
    w.Watches[folder] = wd;
}

static void addtree(Watcher &w, const std::string &folder)
{
    addone(w, folder);
    if (w.ToldLimit) return;
    DIR *d = opendir(folder.c_str());
    if (!d) return;
    while (dirent *e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        std::string path = folder + "/" + e->d_name;
        bool dir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            dir = lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (dir) addtree(w, path);
        if (w.ToldLimit) break;
    }
    closedir(d);
}

// Drops the watches of folder and everything below it (moved away: its
// watches would report under the old name).
static void droptree(Watcher &w, const std::string &folder)
{
    for (auto it = w.Watches.lower_bound(folder); it != w.Watches.end();) {
        const std::string &p = it->first;
        if (p != folder && p.compare(0, folder.size() + 1, folder + "/") != 0) break;
        inotify_rm_watch(w.Fd, it->second);
        w.Folders.erase(it->second);
        it = w.Watches.erase(it);
    }
}

static void note(Watcher &w, const std::string &folder, bool dirs)
{
    SharedState *s = pcshared();
    uint32_t seen = std::atomic_ref<uint32_t>(s->ChangeSeen).load(std::memory_order_acquire);
    uint32_t seq = std::atomic_ref<uint32_t>(s->ChangeSeq).load(std::memory_order_acquire);
    std::string key = folder + (dirs ? "\1" : "\2");
    auto it = w.Pending.find(key);
    if (it != w.Pending.end() && it->second - seen < seq - seen) return;   // not read yet
    w.Pending[key] = seq;
    pcnotechange(folder, dirs);
}

// The drive folders of the table now; a drive mapped or unmapped since
// (MOUNT, a reboot) is watched or dropped.
static void lookatdrives(Watcher &w)
{
    std::set<std::string> now;
    for (char c = 'A'; c <= 'Y'; c++) {
        DriveInfo d;
        if (!dosdriveinfo(c, d) || !d.Mapped || d.Host.empty()) continue;
        struct stat st;
        if (stat(d.Host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        std::string root = d.Host;
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        now.insert(root);
    }
    for (const std::string &r : w.Roots)
        if (!now.count(r)) droptree(w, r);
    for (const std::string &r : now)
        if (!w.Roots.count(r)) addtree(w, r);
    w.Roots = now;
}

static void answersync()
{
    SharedState *s = pcshared();
    uint32_t ask = std::atomic_ref<uint32_t>(s->SyncAsk).load(std::memory_order_acquire);
    std::atomic_ref<uint32_t>(s->SyncDone).store(ask, std::memory_order_release);
    syscall(SYS_futex, &s->SyncDone, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

static void readevents(Watcher &w)
{
    alignas(inotify_event) char buf[16384];
    for (;;) {
        ssize_t n = read(w.Fd, buf, sizeof buf);
        if (n <= 0) return;
        for (char *p = buf; p < buf + n;) {
            inotify_event *e = (inotify_event *)p;
            p += sizeof(inotify_event) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                pcnotechange("", true);   // events were lost: everything
                continue;
            }
            if (e->wd == w.SyncWd) {
                if (e->len > 0 && !strcmp(e->name, "watchsync")) answersync();
                continue;
            }
            auto it = w.Folders.find(e->wd);
            if (it == w.Folders.end()) continue;
            std::string folder = it->second;
            if (e->mask & IN_IGNORED) {
                w.Watches.erase(folder);
                w.Folders.erase(it);
                continue;
            }
            if (e->mask & IN_DELETE_SELF) continue;   // its parent reports it
            bool dir = (e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO));
            if (dir && e->len > 0) {
                std::string child = folder + "/" + e->name;
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
                    addtree(w, child);
                    // what came into it before its watch did is not reported
                    note(w, child, true);
                } else {
                    droptree(w, child);
                }
            }
            note(w, folder, dir);
        }
    }
}

int watchcount(const std::string &root)
{
    Watcher w;
    w.Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (w.Fd < 0) return -1;
    addtree(w, root);
    int n = int(w.Watches.size());
    close(w.Fd);
    return n;
}

// Tells programs that the watcher runs and where they ask it to sync.
static void publish(const std::string &machinedir)
{
    SharedState *s = pcshared();
    if (std::atomic_ref<uint32_t>(s->Watching).load(std::memory_order_acquire)) return;
    if (machinedir.size() < sizeof s->WatchDir) memcpy(s->WatchDir, machinedir.c_str(), machinedir.size() + 1);
    std::atomic_ref<uint32_t>(s->Watching).store(1, std::memory_order_release);
}

static void watchloop(std::string machinedir)
{
    Watcher w;
    w.Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (w.Fd < 0) {
        fprintf(stderr, "ventrix: no folder watching (%s): trees follow changes only when read again\n",
                strerror(errno));
        return;
    }
    w.SyncWd = inotify_add_watch(w.Fd, machinedir.c_str(), IN_CLOSE_WRITE | IN_ONLYDIR);
    lookatdrives(w);
    publish(machinedir);
    for (;;) {
        pollfd p = {w.Fd, POLLIN, 0};
        if (poll(&p, 1, DRIVES_EVERY_MS) > 0) readevents(w);
        else lookatdrives(w);
        publish(machinedir);   // again after a reboot cleared the block
    }
}

void startwatching(const std::string &machinedir)
{
    static bool started;
    if (started) return;
    started = true;
    char real[4096];
    std::string dir = realpath(machinedir.c_str(), real) ? real : machinedir;
    std::thread(watchloop, dir).detach();
}
