// Redirection of standard input and output around one command.  The
// descriptors 0 and 1 themselves are pointed at the file, so an internal
// command and a program it starts write to the same place.  NUL is the
// host's null device; a device that the DOS layer serves without a host
// descriptor (a printer on a host command) is fed through a pipe by a small
// child process.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "command.h"
#include "dos.h"
#include "doscommon.h"
#include "pc.h"

static std::string takename(const std::string &text, size_t &p)
{
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) p++;
    size_t start = p;
    while (p < text.size() && text[p] != ' ' && text[p] != '\t' && text[p] != '<' &&
           text[p] != '>' && text[p] != '|')
        p++;
    return text.substr(start, p - start);
}

std::string takeredirections(const std::string &line, Redirection &r)
{
    std::string rest;
    size_t p = 0;
    while (p < line.size()) {
        char c = line[p];
        if (c == '<') {
            p++;
            r.In = takename(line, p);
        } else if (c == '>') {
            p++;
            r.Append = p < line.size() && line[p] == '>';
            if (r.Append) p++;
            r.Out = takename(line, p);
        } else {
            rest += c;
            p++;
        }
    }
    return rest;
}

// NUL and CON are known by their name in any directory, with any extension.
static std::string devicename(const std::string &path)
{
    std::string name = upcase(pathname(path));
    size_t dot = name.find('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

static int savefd(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 10); }

static void pointat(int fd, int target, int &saved)
{
    saved = savefd(target);
    dup2(fd, target);
    close(fd);
}

// A child that copies everything written into the pipe to the DOS device.
static int startpump(DosFile &f, int &writefd)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    pid_t self = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        pcdiewithparent(self);
        close(fds[1]);
        char buf[4096];
        for (;;) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            doswrite(f, buf, uint32_t(n));
        }
        dosclose(f);
        _exit(0);
    }
    close(fds[0]);
    writefd = fds[1];
    return pid;
}

static bool openinput(const std::string &name, RedirectSave &save)
{
    std::string dev = devicename(name);
    if (dev == "CON") return true;
    int fd = -1;
    if (dev == "NUL") {
        fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    } else {
        DosFile f;
        int rc = dosopen(f, name.c_str(), OPEN_READ);
        if (rc != DOSE_OK) {
            sayerror(rc == DOSE_PATHNOTFOUND ? "Path not found" : "File not found");
            return false;
        }
        if (f.Fd >= 0) fd = savefd(f.Fd);
        dosclose(f);
        if (fd < 0) fd = open("/dev/null", O_RDONLY | O_CLOEXEC);   // a device we cannot read
    }
    if (fd < 0) return false;
    pointat(fd, 0, save.SavedIn);
    return true;
}

static bool openoutput(const std::string &name, bool append, RedirectSave &save)
{
    std::string dev = devicename(name);
    if (dev == "CON") return true;
    int fd = -1;
    if (dev == "NUL") {
        fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    } else {
        DosFile f;
        int rc = append ? dosappend(f, name.c_str()) : doscreate(f, name.c_str());
        if (append && rc == DOSE_FILENOTFOUND) rc = doscreate(f, name.c_str());
        if (rc != DOSE_OK) {
            sayerror(rc == DOSE_WRITEPROTECT || rc == DOSE_NOTREADY ? doserroron(rc, name)
                                                                    : "File creation error");
            return false;
        }
        if (f.Fd >= 0) {
            fd = savefd(f.Fd);
            dosclose(f);
        } else {
            save.PumpPid = startpump(f, fd);
            if (save.PumpPid < 0) {
                dosclose(f);
                sayerror("File creation error");
                return false;
            }
        }
    }
    if (fd < 0) return false;
    pointat(fd, 1, save.SavedOut);
    return true;
}

// A stage of a pipe reads and writes its temporary file unless the line
// names a file of its own.
static bool openpipe(const std::string &host, int target, int flags, int &saved)
{
    int fd = open(host.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        sayerror("Intermediate file error during pipe");
        return false;
    }
    pointat(fd, target, saved);
    return true;
}

bool beginredirect(const Redirection &r, RedirectSave &save)
{
    bool ok = true;
    if (!r.In.empty()) ok = openinput(r.In, save);
    else if (!r.PipeIn.empty()) ok = openpipe(r.PipeIn, 0, O_RDONLY, save.SavedIn);
    if (ok && !r.Out.empty()) ok = openoutput(r.Out, r.Append, save);
    else if (ok && !r.PipeOut.empty()) ok = openpipe(r.PipeOut, 1, O_WRONLY | O_TRUNC, save.SavedOut);
    if (!ok) endredirect(save);
    return ok;
}

std::string makepipefile()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ventrix-pipe-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) return "";
    close(fd);
    return path;
}

void endredirect(RedirectSave &save)
{
    if (save.SavedOut >= 0) {
        dup2(save.SavedOut, 1);
        close(save.SavedOut);
        save.SavedOut = -1;
    }
    if (save.SavedIn >= 0) {
        dup2(save.SavedIn, 0);
        close(save.SavedIn);
        save.SavedIn = -1;
    }
    if (save.PumpPid > 0) {
        int status;
        while (waitpid(save.PumpPid, &status, 0) < 0 && errno == EINTR) {
        }
        save.PumpPid = -1;
    }
}
