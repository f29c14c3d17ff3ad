// The character devices: NUL, CON (the keyboard and the text screen), and
// the ports PRN/LPT1..3 and AUX/COM1..4, each mapped by the configuration
// to a spool file or to a host command that takes the output on its input.
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel.h"
#include "pc.h"

// Carries DosFile operations on devices to the host: opening turns a device number into a port,
// follows any LPT reroute, checks that the target is usable and leaves a host descriptor in the
// DosFile. Writes then go to that descriptor, and closing gives it back and waits for the command
// behind it, if there is one. NUL, CON and ports opened for reading hold no descriptor. Targets,
// reroutes and serial parameters live in the block behind doskernel(), while the table of started
// commands is this process's own.
enum { PIPE_SLOTS = 8 };

// Commands started for ports that are open now.
static struct { int Fd; pid_t Pid; } Pipes[PIPE_SLOTS];

// Port indexes start at 0 for LPT1, and routedport() counts the serial ports from 3, so the DEV_
// constants must run in that same order.
static int portofdevice(int dev) { return dev - DEV_LPT1; }

// "spool.txt" gives ".", "/spool.txt" gives "/" and "/var/spool.txt" gives "/var".
static std::string folderof(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The command's program: its first word, found on the host's PATH.
static bool commandfound(const std::string &command)
{
    std::string prog = command.substr(0, command.find_first_of(" \t"));
    if (prog.empty()) return false;
    if (prog.find('/') != std::string::npos) return access(prog.c_str(), X_OK) == 0;
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Going one past the end stops the loop after the last element. An empty element is still
        // tried, as the current directory.
        start = colon == std::string::npos ? dirs.size() + 1 : colon + 1;
        std::string full = (dir.empty() ? std::string(".") : dir) + "/" + prog;
        if (access(full.c_str(), X_OK) == 0) return true;
    }
    return false;
}

// A printer port that MODE rerouted prints where its serial port goes.
static int routedport(int port)
{
    // LptRoute holds the serial index plus one, with 0 for no reroute. LPT1 sent to COM2 stores 2,
    // and 3 + 2 - 1 = 4 is COM2's port index.
    if (port >= 0 && port < 3 && doskernel()->LptRoute[port] > 0) return 3 + doskernel()->LptRoute[port] - 1;
    return port;
}

void dosredirectlpt(int lpt, int com)
{
    if (lpt < 0 || lpt > 2) return;
    // A com outside 0..3 cancels the reroute.
    doskernel()->LptRoute[lpt] = int8_t(com >= 0 && com <= 3 ? com + 1 : 0);
}

int doslptredirect(int lpt) { return lpt >= 0 && lpt <= 2 ? doskernel()->LptRoute[lpt] - 1 : -1; }

ComParams dosgetcomparams(int com)
{
    ComParams c = com >= 0 && com <= 3 ? doskernel()->Com[com] : ComParams{};
    // A Baud of 0 counts as never set, and the whole record is then replaced, not just the speed.
    if (c.Baud == 0) c = {2400, 'e', 7, 1, 0};   // DOS's own defaults
    return c;
}

void dossetcomparams(int com, const ComParams &c)
{
    if (com >= 0 && com <= 3) doskernel()->Com[com] = c;
}

// Describes the port's own target without following a reroute, unlike dosportstate().
std::string dosporttarget(int port)
{
    if (port < 0 || port >= DOSK_PORTS) return "";
    const KernelPort &p = doskernel()->Ports[port];
    if (!p.Target[0]) return "";
    return std::string(p.IsCommand ? "the command " : "the file ") + p.Target;
}

int dosportstate(int port)
{
    port = routedport(port);
    if (port < 0 || port >= DOSK_PORTS) return PORT_FAILED;
    const KernelPort &p = doskernel()->Ports[port];
    if (!p.Target[0]) return PORT_FAILED;
    if (p.IsCommand) return commandfound(p.Target) ? PORT_READY : PORT_FAILED;
    std::string target = p.Target;
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    // A spool file that does not exist yet is judged by its folder, since opening the port will
    // create it there.
    bool usable = exists ? (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) && access(target.c_str(), W_OK) == 0
                         : access(folderof(target).c_str(), W_OK) == 0;
    if (!usable) return PORT_FAILED;
    struct statvfs vfs;
    if (statvfs(exists ? target.c_str() : folderof(target).c_str(), &vfs) == 0 && vfs.f_bavail == 0 &&
        !(exists && S_ISCHR(st.st_mode)))
        return PORT_FULL;
    return PORT_READY;
}

static int startcommand(const char *command)
{
    int fds[2];
    // Close-on-exec keeps the write end out of this and later commands. A copy left open there
    // would keep the reader from ever seeing end of input, and dosdeviceclose() would wait
    // forever.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    // Taken before the fork, because getpid() in the child would give the child's own id.
    pid_t self = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        pcdiewithparent(self);
        dup2(fds[0], 0);
        execl("/bin/sh", "sh", "-c", command, static_cast<char *>(nullptr));
        // Leaves without running the parent's exit handlers or flushing its copied stdio buffers a
        // second time.
        _exit(127);
    }
    close(fds[0]);
    // A Pid of 0 marks a free slot.
    for (auto &p : Pipes)
        if (p.Pid == 0) {
            p.Fd = fds[1];
            p.Pid = pid;
            break;
        }
    // A printer command that dies must fail our write, not kill the program.
    signal(SIGPIPE, SIG_IGN);
    return fds[1];
}

int dosopendevice(DosFile &f, int dev, int mode)
{
    f.Device = dev;
    f.Mode = mode;
    f.Fd = -1;
    if (dev == DEV_NUL || dev == DEV_CON) return DOSE_OK;
    int port = portofdevice(dev);
    if (mode == OPEN_READ) return DOSE_OK;   // reading a port gives the end of input
    // Only PORT_FAILED stops the open; a full disk shows up later, when a write fails.
    if (dosportstate(port) == PORT_FAILED) {
        f.Device = DEV_NONE;
        return DOSE_NOTREADY;
    }
    const KernelPort &p = doskernel()->Ports[routedport(port)];
    // Appending keeps what earlier jobs left in the spool file.
    f.Fd = p.IsCommand ? startcommand(p.Target)
                       : open(p.Target, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (f.Fd < 0) {
        f.Device = DEV_NONE;
        return DOSE_NOTREADY;
    }
    if (!p.IsCommand) dosnotewritten(p.Target);   // a spool file
    return DOSE_OK;
}

// Without a machine there is no text screen: CON is the program's terminal.
static void conwrite(const uint8_t *buf, uint32_t n)
{
    if (pcstandalone()) {
        while (n > 0) {
            ssize_t k = write(1, buf, n);
            if (k <= 0) return;
            buf += k;
            n -= static_cast<uint32_t>(k);
        }
        return;
    }
    for (uint32_t i = 0; i < n; i++) conputc(buf[i]);
}

int dosdevicewrite(DosFile &f, const void *buf, uint32_t n)
{
    const auto *in = static_cast<const uint8_t *>(buf);
    if (f.Device == DEV_NUL) return DOSE_OK;
    if (f.Device == DEV_CON) {
        conwrite(in, n);
        return DOSE_OK;
    }
    if (f.Fd < 0) return DOSE_ACCESSDENIED;
    uint32_t done = 0;
    while (done < n) {
        ssize_t k = write(f.Fd, in + done, n - done);
        if (k < 0 && errno == EINTR) continue;
        // A command that has quit also ends up here: with SIGPIPE ignored, the write fails with
        // EPIPE.
        if (k <= 0) return DOSE_DISKFULL;
        done += static_cast<uint32_t>(k);
    }
    return DOSE_OK;
}

// CON gives one line at a time, as DOS's buffered input does, with its CR LF.
int dosdeviceread(DosFile &f, void *buf, uint32_t n, uint32_t *got)
{
    *got = 0;
    // Zero bytes with DOSE_OK is end of input, which is what NUL and the ports give.
    if (f.Device != DEV_CON || n == 0) return DOSE_OK;
    if (pcstandalone()) {
        ssize_t k = read(0, buf, n);
        *got = k > 0 ? static_cast<uint32_t>(k) : 0;
        return DOSE_OK;
    }
    char line[256];
    // Two bytes stay free for the CR LF, so typing DIR yields 5 bytes.
    int len = conreadline(line, sizeof line - 2);
    line[len++] = '\r';
    line[len++] = '\n';
    uint32_t k = static_cast<uint32_t>(len) < n ? static_cast<uint32_t>(len) : n;
    std::memcpy(buf, line, k);
    *got = k;
    return DOSE_OK;
}

int dosdeviceclose(DosFile &f)
{
    if (f.Device == DEV_STDFD || f.Fd < 0) return DOSE_OK;
    // Must come before the wait: closing the pipe is what tells the command its input has ended.
    close(f.Fd);
    for (auto &p : Pipes)
        if (p.Fd == f.Fd && p.Pid) {
            int status;
            while (waitpid(p.Pid, &status, 0) < 0 && errno == EINTR) {}
            p.Fd = 0;
            p.Pid = 0;
        }
    return DOSE_OK;
}

// Gives the device's bare name in capitals, or an empty string when the last part of the path is
// no device; a null path counts as empty.
std::string dosdeviceof(const char *path)
{
    std::string p = path ? path : "";
    size_t cut = p.find_last_of("\\/:");
    std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
    if (!dosdevicename(name, nullptr)) return "";
    name = name.substr(0, name.find('.'));
    for (char &c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
