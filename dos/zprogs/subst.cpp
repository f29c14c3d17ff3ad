// SUBST [drive1: [drive2:]path]   SUBST drive1: /D   SUBST
// Makes a drive letter stand for a directory: the DOS layer maps the free
// letter to that directory's host folder for the rest of this boot.  A
// substituted drive is one whose folder lies inside another drive's, so
// the list needs no table of its own: it is read off the drive table.
#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

const char SubstHelp[] =
    "Associates a path with a drive letter.\n"
    "\n"
    "SUBST [drive1: [drive2:]path]\n"
    "SUBST drive1: /D\n"
    "\n"
    "  drive1:        Specifies a virtual drive to which you want to assign a path.\n"
    "  [drive2:]path  Specifies a physical drive and path you want to assign to\n"
    "                 a virtual drive.\n"
    "  /D             Deletes a substituted (virtual) drive.\n"
    "\n"
    "Type SUBST with no parameters to display a list of current virtual drives.\n";

// The DOS directory a drive stands for, when its folder is a directory of
// another drive (not that drive's root); empty otherwise.
static std::string substitutedfor(char letter)
{
    DriveInfo info;
    if (!dosdriveinfo(letter, info) || !info.Mapped || info.Host.empty() || info.Floppy) return "";
    std::string host = info.Host;
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    size_t slash = host.rfind('/');
    if (slash == std::string::npos || slash == 0) return "";
    // the folder's parent names it on another drive; the folder itself is
    // found there by its host identity, whatever 8.3 name it has
    std::string parent;
    if (dosfromhost(host.substr(0, slash).c_str(), parent) != DOSE_OK || parent[0] == letter) return "";
    uint64_t dev = 0, ino = 0;
    if (dosdirid((std::string(1, letter) + ":\\").c_str(), &dev, &ino) != DOSE_OK) return "";
    for (const Entry &e : listdir(parent)) {
        if (!(e.Attr & FA_DIRECTORY) || e.IsLink) continue;
        std::string path = joinpath(parent, e.Name);
        uint64_t d = 0, i = 0;
        if (dosdirid(path.c_str(), &d, &i) == DOSE_OK && d == dev && i == ino) return path;
    }
    return "";
}

static bool isdriveword(const std::string &w) { return w.size() == 2 && w[1] == ':' && std::isalpha(uint8_t(w[0])); }

int progsubst(const Words &w)
{
    if (!checkswitches(w, {"/D"})) return 1;
    Words args = plainwords(w);
    bool remove = hasswitch(w, "/D");
    if (args.empty() && !remove) {
        for (char l = 'A'; l <= 'Z'; l++) {
            std::string dir = substitutedfor(l);
            if (!dir.empty()) sayline(std::string(1, l) + ": => " + dir);
        }
        return 0;
    }
    if (args.empty() || !isdriveword(args[0]) || args.size() > (remove ? 1u : 2u)) {
        sayline(args.size() > 2 ? "Too many parameters - " + args[2] : "Incorrect number of parameters");
        return 1;
    }
    char letter = char(std::toupper(uint8_t(args[0][0])));
    DriveInfo info;
    if (remove) {
        if (substitutedfor(letter).empty()) {
            sayline("Invalid parameter - " + std::string(1, letter) + ":");
            return 1;
        }
        DriveInfo none{};
        dosmapdrive(letter, none);
        return 0;
    }
    if (args.size() < 2) {
        sayline("Incorrect number of parameters");
        return 1;
    }
    if (letter == 'Z' || letter < 'C' || (dosdriveinfo(letter, info) && info.Mapped)) {
        sayline("Invalid parameter - " + std::string(1, letter) + ":");
        return 1;
    }
    std::string path = args[1];
    std::string host;
    if (!isdosdir(path) || doshostpath(path.c_str(), host) != DOSE_OK) {
        sayline("Path not found - " + upcase(path));
        return 1;
    }
    char src = pathdrive(path);
    DriveInfo from;
    dosdriveinfo(src, from);
    DriveInfo sub{};
    sub.Mapped = true;
    sub.ReadOnly = from.ReadOnly;
    sub.Host = host;
    if (!dosmapdrive(letter, sub)) {
        sayline("Invalid parameter - " + std::string(1, letter) + ":");
        return 1;
    }
    return 0;
}
