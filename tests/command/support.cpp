/*
 * Builds a temporary folder that plays the DOS drives, runs a program on it in a child process and
 * returns its exit status and output. makebox lays the folder out, runin hands its paths to the
 * child in VENTRIX_DRIVES, and removebox deletes it. The box holds only path strings and a flag
 * and has no destructor, so its maker must call removebox. writefile and makedirs take host paths
 * as they are; the lookups go through anycase.
 */
#include "support.h"

#include "platform/dos/zfiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;


// If mkdtemp fails, the box comes back with an empty Root, which callers must test before they use
// it.
DosBox makebox()
{
    DosBox b;
    std::string tmpl = (fs::temp_directory_path() / "cmdtestXXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) return b;
    b.Root = buf.data();
    b.C = b.Root + "/c";
    b.Z = b.Root + "/z";
    fs::create_directories(b.C);
    fs::create_directories(b.Z);
    fs::create_symlink(COMMAND_BIN, b.Z + "/COMMAND.COM");
    for (const char *p : DosZFiles) fs::create_symlink(DOSPROGS_BIN, b.Z + "/" + p);
    fs::create_symlink(PROBE_BIN, b.Z + "/PROBE.EXE");
    return b;
}

void removebox(const DosBox &b)
{
    if (b.Root.empty()) return;
    std::error_code ec;
    // make read-only leftovers removable first
    for (auto it = fs::recursive_directory_iterator(b.Root, fs::directory_options::none, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // permissions follows links, so without this test the mode of COMMAND_BIN itself, behind
        // COMMAND.COM, would be changed.
        if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(b.Root, ec);
}

RunResult runin(const DosBox &b, const std::string &program, const std::vector<std::string> &args,
                const std::string &input)
{
    RunResult r;
    std::string in = b.Root + "/stdin.txt", out = b.Root + "/stdout.txt";
    writefile(in, input);
    pid_t pid = fork();
    if (pid == 0) {
        int fi = open(in.c_str(), O_RDONLY), fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fi, 0);
        dup2(fo, 1);
        // Both outputs share one open file and so one offset: error text lands between the other
        // lines in the order written.
        dup2(fo, 2);
        if (chdir(b.C.c_str()) != 0) _exit(126);
        unsetenv("VENTRIX_SHARED");
        unsetenv("VENTRIX_TAIL");
        unsetenv("VENTRIX_PROGRAM");
        unsetenv("VENTRIX_DOSENV");
        std::string drives = "C=" + b.C + ";Z=" + b.Z + ",ro" + b.Extra;
        setenv("VENTRIX_DRIVES", drives.c_str(), 1);
        setenv("TMPDIR", b.Root.c_str(), 1);
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        if (b.Bounded) {
            // execv limits the capabilities a root child gets to the bounding set, so the drop
            // must come before it.
            prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        }
        // The alarm outlives execv: a program that hangs dies of SIGALRM (14), which the parent
        // reports as 128 + 14 = 142.
        alarm(60);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::string text = readfile(out);
    // Only a CR directly before an LF is dropped; a lone CR stays in Out.
    for (size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) r.Out += text[i];
    return r;
}

RunResult runcommand(const DosBox &b, const std::vector<std::string> &args, const std::string &input)
{
    return runin(b, COMMAND_BIN, args, input);
}

void writefile(const std::string &path, const std::string &text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// The DOS layer names the files it creates in lower case on the host; a
// test names them as DOS does, so each part is looked up ignoring case.
std::string anycase(const std::string &path)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return path;
    fs::path parent = fs::path(path).parent_path();
    // Parents are resolved first, up to a root that is its own parent, where the recursion ends.
    std::string dir = parent == fs::path(path) ? path : anycase(parent.string());
    std::string want = fs::path(path).filename().string();
    for (auto &c : want) c = char(std::tolower(uint8_t(c)));
    for (const auto &e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        std::string low = name;
        for (auto &c : low) c = char(std::tolower(uint8_t(c)));
        if (low == want) return dir + "/" + name;
    }
    return dir + "/" + fs::path(path).filename().string();
}

std::string readfile(const std::string &path)
{
    // A missing file reads as an empty text; use exists to tell the two apart.
    std::ifstream f(anycase(path), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool exists(const std::string &path)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is missing still exists.
    return fs::exists(fs::symlink_status(anycase(path), ec));
}

void makedirs(const std::string &path) { fs::create_directories(path); }

bool isdir(const std::string &path)
{
    std::error_code ec;
    return fs::is_directory(anycase(path), ec);
}

