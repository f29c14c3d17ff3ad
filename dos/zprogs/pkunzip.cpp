// PKUNZIP: extracts, tests and lists ZIP archives through the host's unzip.
#include "doscommon.h"
#include "zprogs.h"

// Translates PKUNZIP's options and DOS paths into an argument list for unzip and returns what that
// run gives. Listing and testing need only the archive; extraction also passes on a target
// directory and member names.
const char PkunzipHelp[] =
    "Extracts files from a ZIP archive, tests it or lists it.\n\n"
    "PKUNZIP [options] zipfile [directory] [members...]\n\n"
    "  -v   list the archive               -t   test the archive\n"
    "  -d   recreate the stored directories\n"
    "  -o   replace existing files without asking\n"
    "  -n   extract only files newer than those there\n\n"
    "Files go into directory when one is given, else into the current one.";

int progpkunzip(const Words &w)
{
    std::string o;
    Words rest;
    if (!zipoptions(w, "vtdon", o, rest)) return 1;
    if (rest.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    auto has = [&](char c) { return o.find(c) != std::string::npos; };
    std::string host;
    if (!archivehost(withext(rest[0], ".ZIP"), host)) return 1;
    // Listing is tested first, so -v wins over -t, and both ignore any further words.
    if (has('v')) return runarchiver("unzip", {"-v", host});
    if (has('t')) return runarchiver("unzip", {"-t", host});
    std::vector<std::string> args;
    // The default is reversed: unzip recreates directories unless -j is given, so -d here means
    // leaving -j out.
    if (!has('d')) args.push_back("-j");
    if (has('o')) args.push_back("-o");
    if (has('n')) args.push_back("-u");
    args.push_back(host);
    size_t first = 1;
    std::string out;
    // A second word that is neither a directory nor ends in a backslash counts as the first member
    // name.
    if (rest.size() > 1 && (isdosdir(rest[1]) || rest[1].back() == '\\')) {
        if (!archivehost(rest[1], out)) return 1;
        first = 2;
    }
    args.insert(args.end(), rest.begin() + first, rest.end());
    if (!out.empty()) args.insert(args.end(), {"-d", out});
    return runarchiver("unzip", args);
}
