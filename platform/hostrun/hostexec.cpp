// The exec hook of the DOS layer: every program that is not ours comes here
// from dosexec, with its host path, DOS path and command tail.  Linux
// programs get their arguments one by one, DOS paths among them turned into
// host paths; DOS programs go to DOSBox with the machine's drives.
#include "dos.h"
#include "hostrun.h"
#include "pc.h"

// The host folder of the DOS current directory; the working folder of the
// caller when the DOS layer cannot say.
static std::string hostcurrentdir()
{
    std::string dir, host;
    if (dosgetdir(0, dir) == DOSE_OK && doshostpath(dir.c_str(), host) == DOSE_OK) return host;
    return ".";
}

// Arguments that name existing DOS paths arrive as host paths; the others as
// they were typed, in the host's UTF-8.
static std::vector<std::string> hostarguments(const std::string &cmdtail)
{
    std::vector<std::string> plain = dossplittail(cmdtail);
    std::vector<std::string> args = doshostargs(cmdtail);
    for (size_t i = 0; i < args.size(); i++) {
        if (i < plain.size() && args[i] == plain[i]) args[i] = cp437toutf8(args[i]);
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
        run.Drives.push_back({letter, info.Host, info.ReadOnly, info.Floppy});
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
