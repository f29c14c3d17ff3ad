// ARJ: the host's arj on the host files behind DOS paths.  Files to add are
// found as DOS finds them (8.3 names, DOS wildcards) and handed over by
// their host names; -je makes the archive self-extracting on this machine.
#include <unistd.h>

#include "doscommon.h"
#include "zprogs.h"

const char ArjHelp[] =
    "Makes, lists, tests and extracts ARJ archives.\n\n"
    "ARJ command [-switches] archive [files...]\n\n"
    "  a  add files          u  update files        f  freshen files\n"
    "  m  move files in      d  delete members      e  extract\n"
    "  x  extract with directories                  l  list\n"
    "  v  list verbosely     t  test\n\n"
    "  -r   take the files of subdirectories too\n"
    "  -je  make the archive self-extracting (archive.EXE)\n"
    "Other switches go to the archiver as they are.  Without an extension the\n"
    "archive is archive.ARJ.";

static bool addcommand(const std::string &c) { return c == "A" || c == "U" || c == "F" || c == "M"; }

int progarj(const Words &w)
{
    std::string command;
    Words switches, rest;
    for (const std::string &x : w) {
        if (x.size() > 1 && (x[0] == '-' || x[0] == '/')) switches.push_back("-" + x.substr(1));
        else if (command.empty()) command = upcase(x);
        else rest.push_back(x);
    }
    if (command.empty() || rest.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    if (command.size() != 1 || std::string("AUFMDEXLVT").find(command) == std::string::npos) {
        sayline("Unknown command - " + command);
        return 1;
    }
    bool sfx = false, recurse = false;
    std::vector<std::string> args = {lowcase(command)};
    for (const std::string &s : switches) {
        std::string u = upcase(s);
        if (u == "-JE") sfx = true;
        else if (u == "-R") recurse = true;
        else args.push_back(s);
    }
    if (sfx && !addcommand(command)) {
        sayline("-je makes an archive: it goes with a, u, f or m");
        return 1;
    }
    std::string archive = withext(rest[0], sfx ? ".EXE" : ".ARJ"), host;
    if (!archivehost(archive, host)) return 1;
    if (!addcommand(command)) {
        if (recurse) args.push_back("-r");
        args.push_back(host);
        args.insert(args.end(), rest.begin() + 1, rest.end());
        return runarchiver("arj", args);
    }
    Words specs(rest.begin() + 1, rest.end());
    if (specs.empty()) specs.push_back("*.*");
    std::vector<ArchiveFile> files;
    if (!archivefiles(specs, recurse, files)) return 1;
    // a self-extracting archive is made as a plain one beside it, then the
    // loader and it are written under the archive's name
    std::string work = host;
    if (sfx) {
        // the work archive is named as a plain one beside it (what arj says
        // on the screen names it), unless a file of that name is there
        size_t dot = host.rfind('.'), slash = host.rfind('/');
        work = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? host.substr(0, dot) : host) +
               ".arj";
        std::string name = pathname(archive), plain = pathdir(archive) + name.substr(0, name.find('.')) + ".ARJ";
        int attr;
        if (dosgetattr(plain.c_str(), &attr) == DOSE_OK || access(work.c_str(), F_OK) == 0) work = host + ".vtxarj";
        unlink(work.c_str());
        if (access(host.c_str(), F_OK) == 0) {
            FILE *in = fopen(host.c_str(), "rb"), *out = fopen(work.c_str(), "wb");
            std::string head(4096, '\0');
            size_t n = in ? fread(&head[0], 1, head.size(), in) : 0;
            head.resize(n);
            uint64_t start = sfxstart(head);
            if (in && out && start) {
                fseek(in, long(start), SEEK_SET);
                char buf[65536];
                for (size_t k; (k = fread(buf, 1, sizeof buf, in)) > 0;) fwrite(buf, 1, k, out);
            }
            if (in) fclose(in);
            if (out) fclose(out);
        }
    }
    args.push_back(work);
    for (const ArchiveFile &f : files)
        if (f.Host != host) args.push_back(f.Host);
    int code = runarchiver("arj", args);
    if (sfx) {
        if (code == 0 && !writesfx(work, archive)) code = 1;
        unlink(work.c_str());
    }
    return code;
}
