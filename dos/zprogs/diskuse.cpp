// DISKUSE [drive:][path] [/S]
// The usage report: for a directory (and with /S every directory below
// it) the files and bytes it holds itself and with everything below it,
// and the space those take in the host's allocation units.  Links are
// counted as entries but never entered.
#include <sys/statvfs.h>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

const char DiskuseHelp[] =
    "Reports the files and bytes each directory holds.\n"
    "\n"
    "DISKUSE [drive:][path] [/S]\n"
    "\n"
    "  [drive:][path]  Specifies the directory to report on (the current one\n"
    "                  by default).\n"
    "  /S              Reports every directory below it as well.\n";

struct Usage {
    int64_t Files = 0, Bytes = 0, Alloc = 0, Dirs = 0;
};

static int64_t unitof(const std::string &dir)
{
    std::string host;
    struct statvfs v;
    if (doshostpath(dir.c_str(), host) == DOSE_OK && statvfs(host.c_str(), &v) == 0 && v.f_frsize > 0)
        return int64_t(v.f_frsize);
    return 4096;
}

static std::string row(const std::string &name, const Usage &own, const Usage &all)
{
    return padleft(commas(own.Files), 7) + padleft(commas(own.Bytes), 15) + padleft(commas(all.Files), 8) +
           padleft(commas(all.Bytes), 15) + padleft(commas(all.Alloc), 15) + "  " + name;
}

// Adds up dir; with every it reports each directory below first, deepest last.
static Usage tally(const std::string &dir, int64_t unit, bool every, std::vector<std::string> &out, int depth)
{
    Usage own, all;
    std::vector<std::string> below;
    for (const Entry &e : sortedlistdir(dir)) {
        if (e.Attr & FA_DIRECTORY) {
            own.Dirs++;
            if (!e.IsLink && depth < 64) below.push_back(joinpath(dir, e.Name));
            continue;
        }
        own.Files++;
        own.Bytes += e.Size;
        own.Alloc += (e.Size + unit - 1) / unit * unit;
    }
    all = own;
    std::vector<std::string> lines;
    for (const std::string &b : below) {
        Usage u = tally(b, unit, every, lines, depth + 1);
        all.Files += u.Files, all.Bytes += u.Bytes, all.Alloc += u.Alloc, all.Dirs += u.Dirs;
    }
    if (every || depth == 0) out.push_back(row(fullof(dir), own, all));
    out.insert(out.end(), lines.begin(), lines.end());
    return all;
}

int progdiskuse(const Words &w)
{
    if (!checkswitches(w, {"/S"})) return 1;
    Words args = plainwords(w);
    std::string dir = args.empty() ? "." : args[0];
    if (dir.size() == 2 && dir[1] == ':') dir += "\\";
    if (!isdosdir(dir)) {
        sayline("Invalid path - " + upcase(dir));
        return 1;
    }
    std::vector<std::string> lines;
    Usage all = tally(dir, unitof(dir), hasswitch(w, "/S"), lines, 0);
    sayline("  Files          Bytes   Files          Bytes      Allocated  Directory");
    sayline("   here           here   below          below          below");
    for (const std::string &l : lines) sayline(l);
    sayline("");
    sayline(commas(all.Files) + " file(s) in " + commas(all.Dirs + 1) + " directories, " + commas(all.Bytes) +
            " bytes, " + commas(all.Alloc) + " bytes allocated");
    return 0;
}
