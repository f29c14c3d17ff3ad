// PKZIP: makes and changes ZIP archives through the host's zip.
#include "doscommon.h"
#include "zprogs.h"

// Turns PKZIP's command line into one run of the host's zip or unzip. zipoptions splits the words
// into option letters and names; progpkzip then settles the archive's host path. Listing and
// deleting leave early, while adding goes on to expand the file specs into host paths for zip.
const char PkzipHelp[] =
    "Adds files to a ZIP archive, or changes or lists one.\n\n"
    "PKZIP [options] zipfile [files...]\n\n"
    "  -a   add files (the default)        -u   add new and newer files only\n"
    "  -f   freshen files already in it    -m   move: delete the files once the\n"
    "  -d   delete the named members            archive is written and tested\n"
    "  -v   list the archive\n"
    "  -r   take the files of subdirectories too\n"
    "  -p   keep the directory names of the files\n\n"
    "Without an extension the archive is zipfile.ZIP; without files, *.* is added.";

// One word may carry several letters: -rP appends "rp" to letters, while a lone "-" goes to rest
// as a name. On false the message is already shown, and letters and rest may be partly filled.
bool zipoptions(const Words &w, const std::string &allowed, std::string &letters, Words &rest)
{
    for (const std::string &x : w) {
        if (x.size() < 2 || (x[0] != '-' && x[0] != '/')) {
            rest.push_back(x);
            continue;
        }
        for (size_t i = 1; i < x.size(); i++) {
            char c = char(x[i] | 0x20);
            if (allowed.find(c) == std::string::npos) {
                sayline(std::string("Invalid option - -") + char(c & ~0x20));
                return false;
            }
            letters += c;
        }
    }
    return true;
}

int progpkzip(const Words &w)
{
    std::string o;
    Words rest;
    if (!zipoptions(w, "amufdvrp", o, rest)) return 1;
    if (rest.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    auto has = [&](char c) { return o.find(c) != std::string::npos; };
    std::string zip = withext(rest[0], ".ZIP"), host;
    if (!archivehost(zip, host)) return 1;
    Words specs(rest.begin() + 1, rest.end());
    // -v is tested before -d, so -vd lists the archive and deletes nothing.
    if (has('v')) return runarchiver("unzip", {"-v", host});
    if (has('d')) {
        if (specs.empty()) {
            sayline("Required parameter missing");
            return 1;
        }
        // Members are passed as typed, since they name entries in the archive and not files to be
        // collected from disk.
        std::vector<std::string> args = {"-d", host};
        args.insert(args.end(), specs.begin(), specs.end());
        return runarchiver("zip", args);
    }
    if (specs.empty()) specs.push_back("*.*");
    std::vector<ArchiveFile> files;
    if (!archivefiles(specs, has('r'), files)) return 1;
    // names are taken as they are (no wildcards of zip's own); a move tests
    // the archive before it deletes anything
    std::vector<std::string> args = {"-nw"};
    if (!has('p')) args.push_back("-j");
    if (has('u')) args.push_back("-u");
    if (has('f')) args.push_back("-f");
    if (has('m')) args.insert(args.end(), {"-m", "-T"});
    args.push_back(host);
    // The archive can match its own *.* spec; it is left out so that zip neither adds it to itself
    // nor, with -m, deletes it.
    for (const ArchiveFile &f : files)
        if (f.Host != host) args.push_back(f.Host);
    return runarchiver("zip", args);
}
