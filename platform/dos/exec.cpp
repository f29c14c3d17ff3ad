// Running a program by its DOS path and waiting for it.  Programs of ours
// are executed directly and attach to the machine themselves; every other
// kind goes to the exec hook that COMMAND.COM installs (host programs on a
// pseudo-terminal, DOS programs in DOSBox).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <pthread.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "kernel.h"
#include "pc.h"

extern char **environ;

static DosExecHook ExecHook;

void dossetexechook(DosExecHook hook) { ExecHook = hook; }

int dosexitcode() { return doskernel()->ErrorLevel; }

static bool readat(int fd, off_t off, void *buf, size_t n)
{
    return pread(fd, buf, n, off) == static_cast<ssize_t>(n);
}

// True when a 64-bit ELF file has a section named ".ventrix".  The section
// headers and their names are read in one piece each (COMMAND.COM asks this
// of VTX.EXE at every turn of the chain: a read per header was 80 calls).
static bool hasventrixsection(int fd)
{
    Elf64_Ehdr eh;
    if (!readat(fd, 0, &eh, sizeof eh) || eh.e_ident[EI_CLASS] != ELFCLASS64) return false;
    if (eh.e_shoff == 0 || eh.e_shstrndx >= eh.e_shnum || eh.e_shentsize != sizeof(Elf64_Shdr) ||
        eh.e_shnum > 4096)
        return false;
    std::vector<Elf64_Shdr> sh(eh.e_shnum);
    if (!readat(fd, static_cast<off_t>(eh.e_shoff), sh.data(), sh.size() * sizeof(Elf64_Shdr))) return false;
    const Elf64_Shdr &strs = sh[eh.e_shstrndx];
    if (strs.sh_size == 0 || strs.sh_size > (1u << 20)) return false;
    std::vector<char> names(strs.sh_size);
    if (!readat(fd, static_cast<off_t>(strs.sh_offset), names.data(), names.size())) return false;
    static const char want[] = ".ventrix";   // with its NUL
    for (const Elf64_Shdr &h : sh)
        if (h.sh_name < names.size() && names.size() - h.sh_name >= sizeof want &&
            std::memcmp(&names[h.sh_name], want, sizeof want) == 0)
            return true;
    return false;
}

ProgramKind dosprogramkind(const char *hostpath)
{
    int fd = open(hostpath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return PROG_NONE;
    struct stat st;
    unsigned char head[4] = {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ssize_t n = ok ? pread(fd, head, sizeof head, 0) : 0;
    bool exec = ok && (st.st_mode & 0111);
    ProgramKind kind = PROG_NONE;
    if (n >= 4 && std::memcmp(head, ELFMAG, SELFMAG) == 0) {
        if (exec) kind = hasventrixsection(fd) ? PROG_OURS : PROG_HOST;
    } else if (n >= 2 && head[0] == '#' && head[1] == '!') {
        if (exec) kind = PROG_HOST;
    } else if (n >= 2 && head[0] == 'M' && head[1] == 'Z') {
        kind = PROG_DOS;
    } else if (ok) {
        const char *dot = std::strrchr(hostpath, '.');
        if (dot && !std::strchr(dot, '/') && strcasecmp(dot, ".COM") == 0) kind = PROG_DOS;
    }
    close(fd);
    return kind;
}

std::vector<std::string> doshostargs(const std::string &cmdtail)
{
    std::vector<std::string> args = dossplittail(cmdtail);
    for (auto &a : args) {
        // switches and host paths both begin with '/': leave them alone
        if (a.empty() || a[0] == '/' || a.find_first_of("*?") != std::string::npos) continue;
        bool pathlike = (a.size() >= 2 && a[1] == ':') || a.find('\\') != std::string::npos;
        if (!pathlike) continue;
        std::string host;
        struct stat st;
        if (doshostpath(a.c_str(), host) == DOSE_OK && lstat(host.c_str(), &st) == 0) a = host;
    }
    return args;
}

// The host folder of the current drive's current directory, where the
// program starts (our programs do not need it, host programs do).
static std::string currenthostdir()
{
    std::string host;
    if (doshostpath(".", host) != DOSE_OK) return "";
    return host;
}

// The environment a child starts with: ours, with the variables set that
// hand it this program's DOS state (when it is a program of ours).
static std::vector<std::string> childenvironment(const std::vector<std::pair<std::string, std::string>> &set)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; e++) {
        bool replaced = false;
        for (const auto &v : set)
            replaced = replaced || (std::strncmp(*e, v.first.c_str(), v.first.size()) == 0 && (*e)[v.first.size()] == '=');
        if (!replaced) env.push_back(*e);
    }
    for (const auto &v : set) env.push_back(v.first + "=" + v.second);
    return env;
}

// Starts the program and waits; the child gets this program's DOS state in
// its environment.  Everything the child needs is made before vfork, so
// between vfork and exec it only makes system calls: a fork would copy the
// page tables of a large caller (the shell) for a child that execs at once.
// Returns the exit code, or -1 (errno set) when it could not start.
static int runchild(const std::string &host, const std::vector<std::string> &argv,
                    const std::string &dospath, const std::string &tail, bool ours)
{
    std::string cwd = currenthostdir();
    std::vector<std::pair<std::string, std::string>> set;
    int shared = -1;
    if (ours) {
        set = {{PROGRAM_VAR, dospath}, {TAIL_VAR, tail}, {DOSENV_VAR, dosencodeenv(dosenvironment())}};
        std::string drives = pcstandalone() ? dosdriveslist() : "";
        if (!drives.empty()) set.push_back({"VENTRIX_DRIVES", drives});
        shared = pcsharedfd();
    }
    std::vector<std::string> env = childenvironment(set);
    std::vector<char *> args, envp;
    for (auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (auto &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    std::fflush(nullptr);
    // SIGPIPE back to its default in the child only: dispositions are the
    // child's own after vfork, but the handler of a caught signal would run
    // on our memory, so the child blocks everything until its exec.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t self = getpid();
    pid_t pid = vfork();
    if (pid == 0) {
        pcdiewithparent(self);
        if (shared >= 0) fcntl(shared, F_SETFD, 0);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) {}
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &dfl, nullptr);
        sigprocmask(SIG_SETMASK, &old, nullptr);
        execve(host.c_str(), args.data(), envp.data());
        int err = errno;
        if (write(report[1], &err, sizeof err) < 0) {}
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    close(report[1]);
    int err = 0;
    ssize_t got;
    do got = read(report[0], &err, sizeof err);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (got == sizeof err) {
        errno = err;
        return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

// True when a DOS program is a self-extracting archive of this machine.
static bool issfx(const std::string &host)
{
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char mark[sizeof DOS_SFXMARK - 1];
    bool yes = readat(fd, DOS_SFXMARKAT, mark, sizeof mark) && std::memcmp(mark, DOS_SFXMARK, sizeof mark) == 0;
    close(fd);
    return yes;
}

static int runprogram(std::string host, std::string dospath, std::string tail);

// A program on a disk image has no host file of its own: it is run from a
// copy in a private temporary folder (its name kept, since the extension
// tells a .COM), removed when it ends.
static int execfromimage(const char *path, const std::string &tail)
{
    std::string dospath;
    int r = dosfullpath(path, dospath);
    if (r) return r;
    int attr;
    if ((r = dosgetattr(dospath.c_str(), &attr))) return r;
    if (attr & (FA_DIRECTORY | FA_VOLUMEID)) return DOSE_ACCESSDENIED;
    DosFile f;
    if ((r = dosopen(f, dospath.c_str(), OPEN_READ))) return r;
    const char *tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/vtxexec-XXXXXX";
    if (!mkdtemp(&dir[0])) {
        dosclose(f);
        return DOSE_ACCESSDENIED;
    }
    std::string name = dospath.substr(dospath.rfind('\\') + 1);
    std::string host = dir + "/" + name;
    int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    bool ok = fd >= 0;
    char buf[65536];
    for (uint32_t got = 0; ok && (r = dosread(f, buf, sizeof buf, &got)) == DOSE_OK && got > 0;)
        ok = write(fd, buf, got) == ssize_t(got);
    ok = ok && r == DOSE_OK;
    dosclose(f);
    if (fd >= 0 && close(fd) != 0) ok = false;
    int code = ok ? runprogram(host, dospath, tail) : DOSE_ACCESSDENIED;
    unlink(host.c_str());
    rmdir(dir.c_str());
    return code;
}

// "SMARTDRV.EXE" -> "SMARTDRV": the name a multi-call program runs as.
static std::string stemof(const std::string &name) { return upcase(name.substr(0, name.find('.'))); }

// True when the host file, found under the 8.3 name shortname, is the
// program of drive Z: named zname: a program of ours, the very file
// Z:\zname is, run under the same name (Z:'s programs are one binary that
// does what its name says).
static bool iszprogram(const std::string &host, const std::string &shortname, const char *zname)
{
    if (stemof(shortname) != stemof(zname)) return false;
    DosPath zp;
    HostEntry ze;
    std::string z = std::string("Z:\\") + zname;
    if (doslocate(z.c_str(), zp, ze) != DOSE_OK || !ze.Exists || ze.IsDir) return false;
    struct stat a, b;
    if (stat(host.c_str(), &a) != 0 || stat(hostjoin(ze.Dir, ze.Name).c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && dosprogramkind(host.c_str()) == PROG_OURS;
}

static int execwith(const char *path, const char *cmdtail, const char *zname, DosOwnRun run)
{
    std::string tail = cmdtail ? cmdtail : "";
    DosPath p;
    if (imagepath(path, p)) return execfromimage(path, tail);
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (!e.Exists) return DOSE_FILENOTFOUND;
    if (e.IsDir) return DOSE_ACCESSDENIED;
    std::string host = hostjoin(e.Dir, e.Name);
    if (run && iszprogram(host, e.Short, zname)) {
        int code = run(tail);
        if (code >= 0) {
            dosforgetall();   // as after a program that ran apart
            doskernel()->ErrorLevel = code & 0xFF;
            return DOSE_OK;
        }
    }
    std::string dospath = std::string(1, static_cast<char>('A' + p.Drive)) + ":" + e.DosDir;
    if (dospath.back() != '\\') dospath += '\\';
    dospath += e.Short;
    return runprogram(host, dospath, tail);
}

int dosexec(const char *path, const char *cmdtail) { return execwith(path, cmdtail, nullptr, nullptr); }

int dosexecown(const char *path, const char *cmdtail, const char *zname, DosOwnRun run)
{
    return execwith(path, cmdtail, zname, run);
}

// Runs the program of a host file as the DOS path: by its kind, ours
// directly, the others through the exec hook.
static int runprogram(std::string host, std::string dospath, std::string tail)
{
    ProgramKind kind = dosprogramkind(host.c_str());
    int code;
    if (kind == PROG_NONE) return DOSE_BADFORMAT;
    if (kind == PROG_DOS && issfx(host)) {
        // Z:'s extractor unpacks it, as the archive's own loader would
        std::string sfx = "Z:\\SFX.EXE", sfxhost;
        DosPath zp;
        HostEntry ze;
        if (doslocate(sfx.c_str(), zp, ze) == DOSE_OK && ze.Exists) {
            sfxhost = hostjoin(ze.Dir, ze.Name);
            tail = " " + dospath + tail;
            dospath = sfx;
            host = sfxhost;
            kind = PROG_OURS;
        }
    }
    if (kind == PROG_OURS) {
        std::vector<std::string> argv = dossplittail(tail);
        argv.insert(argv.begin(), dospath);
        code = runchild(host, argv, dospath, tail, true);
    } else if (ExecHook) {
        code = ExecHook(kind, host, dospath, tail);
    } else if (kind == PROG_HOST) {
        std::vector<std::string> argv = doshostargs(tail);
        argv.insert(argv.begin(), host);
        code = runchild(host, argv, dospath, tail, false);
    } else {
        return DOSE_FILENOTFOUND;
    }
    // the program may have changed any folder we hold a table of
    dosforgetall();
    if (code < 0) return DOSE_ACCESSDENIED;
    doskernel()->ErrorLevel = code & 0xFF;
    return DOSE_OK;
}
