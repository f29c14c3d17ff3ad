// Booting the DOS layer: the machine folder's configuration file (written
// with defaults at the first boot), the --drive options of this run, the
// refreshed drives C: and Z:, and the DOS kernel laid out in the shared block.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "boot.h"
#include "zfiles.h"
#include "kernel.h"
#include "pc.h"

#define CONFIG_NAME "ventrix.cfg"

static const char *const DefaultConfig =
    "# Ventrix machine configuration: one \"key = value\" a line, \"#\" starts a comment.\n"
    "#\n"
    "# Drives:  drive X = FOLDER [, ro] [, label=NAME]\n"
    "#   A relative FOLDER lies inside this machine folder.  \"ro\" makes the drive\n"
    "#   write-protected.  Z: is always the machine's own drive of DOS programs.\n"
    "# Floppies A: and B:  drive A = FOLDER [, unformatted]; with no FOLDER the drive\n"
    "#   has no disk (not ready).  \"unformatted\" makes the disk ask for FORMAT.\n"
    "# A disk image:  drive A = FILE.img [, ro]  (a FAT12/FAT16 image, 160K..2.88M\n"
    "#   floppies or a FAT16 hard disk without partitions; a new or all-zero file\n"
    "#   is an unformatted disk; ro, or a file without write permission, is a\n"
    "#   write-protected disk).\n"
    "# For one run, ventrix --drive X=PATH[,ro][,floppy][,label=NAME] adds or\n"
    "#   overrides a drive.\n"
    "drive A =\n"
    "drive B =\n"
    "drive C = c\n"
    "\n"
    "# The mouse driver (on or off) and the DOS heap a program may take, in bytes.\n"
    "mouse = on\n"
    "heap = 614400\n"
    "\n"
    "# Printer and serial ports: a spool file (relative: inside this folder), or\n"
    "# \"| COMMAND\" to hand the output to a host command, e.g.  lpt1 = | lp\n"
    "# An empty value leaves the port unconnected (not ready).\n"
    "lpt1 = lpt1.prn\n"
    "lpt2 = lpt2.prn\n"
    "lpt3 = lpt3.prn\n"
    "com1 = com1.out\n"
    "com2 = com2.out\n"
    "com3 = com3.out\n"
    "com4 = com4.out\n"
    "\n"
    "# The DOSBox program that runs real DOS programs; empty: look on PATH.\n"
    "dosbox =\n";

static const char *const Autoexec =
    "@echo off\r\n"
    "path Z:\\\r\n"
    "c:\r\n"
    "cd \\ventrix\r\n"
    "vtx\r\n";

// The programs of drive Z:, all one multi-call binary but COMMAND.COM.

static const char *const PortKeys[DOSK_PORTS] = {"lpt1", "lpt2", "lpt3", "com1", "com2", "com3", "com4"};

static bool isdir(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool makedirs(const std::string &path)
{
    if (isdir(path)) return true;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makedirs(path.substr(0, slash))) return false;
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

static std::string absolute(const std::string &base, const std::string &path)
{
    if (path.empty() || path[0] == '/') return path;
    return base + "/" + path;
}

static std::string cwd()
{
    char buf[DOSK_HOSTMAX];
    return getcwd(buf, sizeof buf) ? buf : ".";
}

static bool writefile(const std::string &path, const std::string &text)
{
    // owner-only whatever the umask (the configuration may name printers'
    // commands and paths), made exclusively, flushed, then renamed in
    std::string tmp = path + ".new";
    unlink(tmp.c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    return rename(tmp.c_str(), path.c_str()) == 0;
}

// The installed copy is the build's when it has the build's size and
// modification time, which a copy is given when it is made.  The shell is
// tens of megabytes: copying and flushing it at every boot took most of the
// machine's start, for a file that had not changed.
static bool sameprogram(const struct stat &from, const std::string &to)
{
    struct stat st;
    return lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == from.st_size &&
           st.st_mtim.tv_sec == from.st_mtim.tv_sec && st.st_mtim.tv_nsec == from.st_mtim.tv_nsec &&
           (st.st_mode & 07777) == 0755;
}

// Copies a binary over the old one in one step, so a crash never leaves
// half a VTX.EXE: beside it, flushed, then renamed in.
static bool copyprogram(const std::string &from, const std::string &to)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || sameprogram(st, to)) {
        close(in);
        return true;
    }
    std::string tmp = to + ".new";
    unlink(tmp.c_str());
    int out = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    off_t left = st.st_size;
    while (ok && left > 0) {
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
        if (n <= 0) {
            // no copy_file_range between these file systems: plain reads and writes
            char buf[1 << 16];
            n = read(in, buf, sizeof buf);
            ok = n > 0 && write(out, buf, size_t(n)) == n;
        }
        left -= n > 0 ? n : 0;
    }
    timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && fchmod(out, 0755) == 0 && futimens(out, times) == 0;
    ok = fsync(out) == 0 && ok;
    ok = close(out) == 0 && ok;
    close(in);
    if (!ok || rename(tmp.c_str(), to.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

// One drive line or --drive option into the kernel; relative folders lie in base.
static bool setdrive(DosKernelState *k, char letter, const std::string &text, const std::string &base,
                     bool fromconfig, std::string &error)
{
    if (letter < 'A' || letter > 'Z') {
        error = std::string("bad drive letter \"") + letter + "\"";
        return false;
    }
    if (letter == 'Z') {
        error = "drive Z: is the machine's own drive of DOS programs and cannot be mapped";
        return false;
    }
    KernelDrive d;
    std::string drive = trim(text);
    if (!drive.empty() && drive[0] != ',') {
        size_t comma = drive.find(',');
        std::string folder = trim(drive.substr(0, comma));
        drive = absolute(base, folder) + (comma == std::string::npos ? "" : drive.substr(comma));
    }
    if (!dosparsedrive(d, letter, drive, error)) return false;
    struct stat st;
    if (d.Image && !d.Floppy && (stat(d.Host, &st) != 0 || !S_ISREG(st.st_mode))) {
        // a floppy may be empty; a fixed disk image must be there
        error = std::string("drive ") + letter + ": disk image " + d.Host + " does not exist";
        return false;
    }
    if (d.Host[0] && !d.Floppy && !d.Image && !isdir(d.Host)) {
        if (fromconfig && letter == 'C' && std::string(d.Host) == base + "/c") {
            makedirs(d.Host);   // the machine's own C: folder comes with the first boot
        } else {
            error = std::string("drive ") + letter + ": folder " + d.Host + " does not exist";
            return false;
        }
    }
    k->Drives[letter - 'A'] = d;
    return true;
}

static bool readconfig(DosKernelState *k, const std::string &machine, MachineConfig &config,
                       std::string &error)
{
    std::string path = machine + "/" CONFIG_NAME;
    std::ifstream in(path);
    if (!in) {
        if (!writefile(path, DefaultConfig)) {
            error = "cannot write " + path;
            return false;
        }
        in.open(path);
    }
    return dosparseconfig(k, machine, path, in, config, error);
}

bool dosparseconfig(DosKernelState *k, const std::string &machine, const std::string &path, std::istream &in,
                    MachineConfig &config, std::string &error)
{
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        line = trim(line);
        if (line.empty()) continue;
        size_t eq = line.find('=');
        std::string where = path + " line " + std::to_string(number) + ": ";
        if (eq == std::string::npos) {
            error = where + "\"key = value\" expected";
            return false;
        }
        std::string key = lowcase(trim(line.substr(0, eq)));
        std::string value = trim(line.substr(eq + 1));
        bool ok = true;
        if (key.size() == 7 && key.compare(0, 6, "drive ") == 0) {
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key[6])));
            ok = setdrive(k, letter, value, machine, true, error);
        } else if (key == "mouse") {
            ok = lowcase(value) == "on" || lowcase(value) == "off";
            config.Mouse = lowcase(value) == "on";
            if (!ok) error = "mouse must be on or off";
        } else if (key == "heap") {
            char *end = nullptr;
            unsigned long v = std::strtoul(value.c_str(), &end, 10);
            ok = !value.empty() && *end == 0 && v <= 0xFFFFFFFFul;
            config.HeapBudget = static_cast<unsigned>(v);
            if (!ok) error = "heap must be a number of bytes";
        } else if (key == "dosbox") {
            config.DosBox = value;
        } else {
            int port = -1;
            for (int i = 0; i < DOSK_PORTS; i++)
                if (key == PortKeys[i]) port = i;
            ok = port >= 0 && value.size() < DOSK_HOSTMAX - machine.size() - 2;
            if (ok) {
                KernelPort &p = k->Ports[port];
                p = KernelPort{};
                bool command = !value.empty() && value[0] == '|';
                std::string target = command ? trim(value.substr(1)) : value.empty() ? "" : absolute(machine, value);
                p.IsCommand = command;
                std::snprintf(p.Target, sizeof p.Target, "%s", target.c_str());
            } else {
                error = "unknown setting \"" + key + "\"";
            }
        }
        if (!ok) {
            error = where + error;
            return false;
        }
    }
    return true;
}

// Drive Z: is rebuilt at every boot: links to this build's binaries.
static bool makezdrive(const std::string &zdir, const std::string &bindir, std::string &error)
{
    if (!makedirs(zdir)) {
        error = "cannot make " + zdir;
        return false;
    }
    // A link already there and right stays: removing and making every link
    // again at every boot was some ninety changes to the folder for nothing,
    // and a look at each of them again after the folder was read.
    auto target = [&](const std::string &name) {
        return bindir + (name == "COMMAND.COM" ? "/command" : "/dosprogs");
    };
    std::vector<std::string> names = {"COMMAND.COM"};
    for (const char *z : DosZFiles) names.push_back(z);
    std::vector<bool> right(names.size());
    auto listed = [&](const std::string &name) {
        for (size_t i = 0; i < names.size(); i++)
            if (name == names[i]) return int(i);
        return -1;
    };
    auto islink = [&](const std::string &p, const std::string &to) {
        char link[DOSK_HOSTMAX];
        ssize_t n = readlink(p.c_str(), link, sizeof link);
        return n > 0 && size_t(n) < sizeof link && std::string(link, size_t(n)) == to;
    };
    if (DIR *d = opendir(zdir.c_str())) {
        while (struct dirent *e = readdir(d)) {
            std::string name = e->d_name, p = zdir + "/" + name;
            unsigned char type = e->d_type;
            struct stat st;
            if (type == DT_UNKNOWN) {
                if (lstat(p.c_str(), &st) != 0) continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
            }
            if (type == DT_DIR) continue;
            int i = listed(name);
            if (i >= 0 && type == DT_LNK && islink(p, target(name)))
                right[size_t(i)] = true;
            else
                unlink(p.c_str());
        }
        closedir(d);
    }
    bool ok = true;
    for (size_t i = 0; i < names.size(); i++) {
        if (right[i]) continue;
        std::string p = zdir + "/" + names[i];
        ok = (symlink(target(names[i]).c_str(), p.c_str()) == 0 ||
              (errno == EEXIST && islink(p, target(names[i])))) && ok;
    }
    if (!ok) error = "cannot make the programs of drive Z: in " + zdir;
    return ok;
}

// C: holds AUTOEXEC.BAT (written once, then the user's) and C:\VENTRIX\VTX.EXE,
// refreshed from the build at every boot.
static void makecdrive(const std::string &bindir)
{
    if (doswritable(2) != DOSE_OK) return;
    int attr;
    if (dosgetattr("C:\\AUTOEXEC.BAT", &attr) == DOSE_FILENOTFOUND) {
        DosFile f;
        if (doscreate(f, "C:\\AUTOEXEC.BAT") == DOSE_OK) {
            doswritestr(f, Autoexec);
            dosclose(f);
        }
    }
    if (dosgetattr("C:\\VENTRIX", &attr) != DOSE_OK) dosmkdir("C:\\VENTRIX");
    std::string vtx;
    std::string from = bindir + "/vtx";
    if (access(from.c_str(), R_OK) == 0 && doshostpath("C:\\VENTRIX\\VTX.EXE", vtx) == DOSE_OK)
        copyprogram(from, vtx);
}

bool dosboot(const BootOptions &options, MachineConfig &config, std::string &error)
{
    // A relative folder is the user's, from where the machine was started:
    // every path the kernel keeps is absolute, as programs run elsewhere.
    std::string machine = absolute(cwd(), options.MachineDir);
    while (machine.size() > 1 && machine.back() == '/') machine.pop_back();
    if (!makedirs(machine)) {
        error = "cannot make the machine folder " + machine;
        return false;
    }
    auto *k = reinterpret_cast<DosKernelState *>(pcshared()->DosKernel);
    pczero(k, sizeof *k);
    for (int i = 0; i < 26; i++) std::strcpy(k->Drives[i].CurDir, "\\");
    for (int i = 0; i < 2; i++) k->Drives[i].Floppy = k->Drives[i].Mapped = 1;
    config = MachineConfig{};
    if (!readconfig(k, machine, config, error)) return false;
    for (const std::string &opt : options.Drives) {
        if (opt.size() < 2 || opt[1] != '=') {
            error = "--drive " + opt + ": want X=PATH[,ro][,floppy][,label=NAME]";
            return false;
        }
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(opt[0])));
        if (!setdrive(k, letter, opt.substr(2), cwd(), false, error)) {
            error = "--drive " + opt + ": " + error;
            return false;
        }
    }
    // a floppy named after an image that is not there is an empty drive (a
    // typo, or a disk FORMAT is to make), which the user should know of
    for (int i = 0; i < 2; i++) {
        const KernelDrive &d = k->Drives[i];
        struct stat st;
        if (!d.Image || !d.Host[0] || stat(d.Host, &st) == 0) continue;
        std::string host = d.Host, folder = host.substr(0, host.rfind('/') + 1);
        std::string head = std::string("drive ") + char('A' + i) + ": disk image " + host + " does not exist";
        // FORMAT makes an image only in a folder that is there
        if (isdir(folder.empty() ? "." : folder))
            config.Notices.push_back(head + ": the drive is empty until FORMAT " + char('A' + i) +
                                     ": makes it or another image is inserted");
        else
            config.Notices.push_back(head + ", nor its folder " + folder + ": the drive is empty");
    }
    std::string zdir = machine + "/z";
    if (!makezdrive(zdir, options.BinDir, error)) return false;
    KernelDrive &z = k->Drives[25];
    std::string zerror;
    dosparsedrive(z, 'Z', zdir + ",ro", zerror);
    std::snprintf(k->MachineDir, sizeof k->MachineDir, "%s", machine.c_str());
    std::snprintf(k->DosBox, sizeof k->DosBox, "%s", config.DosBox.c_str());
    k->CurDrive = 2;
    k->Magic = DOSK_MAGIC;
    k->Generation++;
    dosforgetall();
    if (!k->Drives[2].Mapped) {
        error = "drive C: is not mapped";
        return false;
    }
    makecdrive(options.BinDir);

    SharedState *s = pcshared();
    s->HeapBudget = config.HeapBudget;
    s->MouseInstalled = config.Mouse;
    // What COMMAND.COM, started by the machine, inherits.  Its own DOS
    // path it finds from the link it is started by, Z:\COMMAND.COM.
    setenv(DOSENV_VAR, dosencodeenv(dosdefaultenv()).c_str(), 1);
    unsetenv(PROGRAM_VAR);
    unsetenv(TAIL_VAR);
    unsetenv("VENTRIX_DRIVES");
    return true;
}

std::string dosbootshell()
{
    return std::string(doskernel()->MachineDir) + "/z/COMMAND.COM";
}

std::string dosboxpath() { return doskernel()->DosBox; }
