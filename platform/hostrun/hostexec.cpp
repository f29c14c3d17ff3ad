// The exec hook of the DOS layer: every program that is not ours comes here
// from dosexec, with its host path, DOS path and command tail.  Linux
// programs get their arguments one by one, DOS paths among them turned into
// host paths; DOS programs go to DOSBox with the machine's drives.
#include <sys/stat.h>
#include <unistd.h>

#include "dos.h"
#include "hostrun.h"
#include "pc.h"

void hostsayline(const std::string &line)
{
    if (conisconsole(2)) {
        conputs(line.c_str());
        conputs("\r\n");
    } else {
        std::string text = line + "\r\n";
        (void)!write(2, text.data(), text.size());
    }
}

// The host folder of the DOS current directory; the working folder of the
// caller when the DOS layer cannot say.
static std::string hostcurrentdir()
{
    std::string dir, host;
    if (dosgetdir(0, dir) == DOSE_OK && doshostpath(dir.c_str(), host) == DOSE_OK) return host;
    return ".";
}

// An argument that names an existing DOS path arrives as its host path:
// one with a drive or a directory as the absolute host path, a bare name
// (found in the current directory, where the program starts) as the host
// entry's own name, so an 8.3 alias or a name typed in another case still
// finds its file.  Switches (/X), options (-x, +5) and wildcards stay as
// typed, as does a bare name that is already the host's; whatever is not
// a path reaches the program in the host's UTF-8.
static bool translatearg(std::string &arg)
{
    if (arg.empty() || arg[0] == '/' || arg[0] == '-' || arg[0] == '+' ||
        arg.find_first_of("*?") != std::string::npos)
        return false;
    bool pathlike = (arg.size() >= 2 && arg[1] == ':') || arg.find('\\') != std::string::npos ||
                    arg == "." || arg == "..";
    std::string host;
    struct stat st;
    if (doshostpath(arg.c_str(), host) != DOSE_OK || lstat(host.c_str(), &st) != 0) return false;
    if (pathlike) {
        arg = host;
        return true;
    }
    size_t slash = host.find_last_of('/');
    std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    if (name.empty()) return false;
    arg = name;
    return true;
}

std::vector<std::string> hostarguments(const std::string &cmdtail)
{
    std::vector<std::string> args = dossplittail(cmdtail);
    for (auto &a : args) {
        if (!translatearg(a)) a = cp437toutf8(a);
    }
    return args;
}

int rundosprogram(const std::string &dospath, const std::string &cmdtail)
{
    DosBoxRun run;
    run.DosBox = dosboxpath();
    for (char letter = 'A'; letter <= 'Z'; letter++) {
        DriveInfo info;
        if (!dosdriveinfo(letter, info) || !info.Mapped || info.Host.empty()) continue;
        // an image DOSBox cannot read (missing, unformatted) is left out
        if (info.Image && dosdiskfree(letter - 'A' + 1) < 0) continue;
        run.Drives.push_back({letter, info.Host, info.ReadOnly, info.Floppy, info.Image});
    }
    run.Drive = char('A' + dosgetdrive());
    std::string dir;
    run.Dir = "\\";
    if (dosgetdir(0, dir) == DOSE_OK && dir.size() > 2) run.Dir = dir.substr(2);
    std::string full;
    run.Program = dosfullpath(dospath.c_str(), full) == DOSE_OK ? full : dospath;
    run.Tail = cmdtail;
    run.Headless = pcshared()->Headless != 0;
    return rundosbox(run);
}

int hostexec(int kind, const std::string &hostpath, const std::string &dospath,
             const std::string &cmdtail)
{
    if (kind == PROG_DOS) return rundosprogram(dospath, cmdtail);
    return runhostprogram(hostpath, hostarguments(cmdtail), hostcurrentdir());
}
