// UNDELETE [[drive:][path]filename] [/LIST | /ALL]
// Brings deleted files back from the shell's trash directory (the shell
// moves a file there instead of deleting it while its trash is on) into
// the directory named, the current one by default.  /LIST only lists what
// could come back; /ALL brings every match back without asking, giving a
// file whose name is taken a new first character (#, %, &, ...) as DOS does.
#include <cstdio>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

const char UndeleteHelp[] =
    "Restores files which have been deleted into the trash directory.\n"
    "\n"
    "UNDELETE [[drive:][path]filename] [/LIST | /ALL]\n"
    "\n"
    "  [drive:][path]filename  Specifies which file(s) to undelete and where to\n"
    "                          put them.  By default, all files into the current\n"
    "                          directory.\n"
    "  /LIST                   Lists the deleted files available to be recovered.\n"
    "  /ALL                    Undeletes all specified files without prompting.\n"
    "\n"
    "The trash directory is C:\\VENTRIX\\TRASH (the shell's), or the directory\n"
    "the environment variable TRASH names.\n";

// The trash of this machine: the shell keeps it in its home directory, where
// the machine puts VTX.EXE; TRASH in the environment names another.
static std::string trashdirectory()
{
    std::string t = dosgetenv("TRASH");
    return t.empty() ? "C:\\VENTRIX\\TRASH" : fullof(t);
}

static std::string datetime(uint32_t packed)
{
    unsigned date = packed >> 16, time = packed & 0xFFFF;
    unsigned hour = time >> 11, minute = (time >> 5) & 63;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2u-%02u-%02u %2u:%02u%c", (date >> 5) & 15, date & 31, ((date >> 9) + 80) % 100,
                  hour % 12 == 0 ? 12 : hour % 12, minute, hour < 12 ? 'a' : 'p');
    return buf;
}

// "LETTER   TXT     1,234  12-20-26  9:05p"
static std::string entryline(const SearchRec &s)
{
    std::string name = s.Name, ext;
    size_t dot = name.find('.');
    if (dot != std::string::npos) ext = name.substr(dot + 1), name = name.substr(0, dot);
    return "      " + padright(name, 9) + padright(ext, 3) + padleft(commas(s.Size), 12) + "  " + datetime(s.Time);
}

// Moves a file out of the trash: a rename on one drive, else a copy that is
// whole before the trash's copy goes.
static int bringback(const std::string &from, const std::string &to)
{
    if (pathdrive(from) == pathdrive(to)) {
        int rc = dosrename(from.c_str(), to.c_str());
        if (rc != DOSE_NOTSAMEDEVICE) return rc;
    }
    int rc = doscopyfile(from.c_str(), to.c_str(), 0);
    if (rc != DOSE_OK) return rc;
    return removefile(from);
}

// A free name for /ALL: the first character replaced in turn by these.
static std::string freename(const std::string &dir, const std::string &name)
{
    static const char Firsts[] = "#%&-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char *c = Firsts; *c; c++) {
        std::string n = std::string(1, *c) + name.substr(1);
        if (!dosexists(joinpath(dir, n))) return n;
    }
    return "";
}

int progundelete(const Words &w)
{
    if (!checkswitches(w, {"/LIST", "/ALL"})) return 1;
    bool list = hasswitch(w, "/LIST"), all = hasswitch(w, "/ALL");
    Words args = plainwords(w);
    if (args.size() > 1) {
        sayline("Too many parameters - " + args[1]);
        return 1;
    }
    std::string target = args.empty() ? "*.*" : args[0];
    std::string dir, spec;
    splitpattern(target, dir, spec);
    if (dir.empty()) dir = ".";
    std::string fulldir = fullof(dir);
    if (!isdosdir(dir)) {
        sayline("Invalid path - " + fulldir);
        return 1;
    }
    std::string trash = trashdirectory();
    sayline("");
    sayline("Directory: " + fulldir);
    sayline("File Specifications: " + upcase(spec));
    sayline("");
    if (!isdosdir(trash)) {
        sayline("    The trash directory " + trash + " does not exist.");
        sayline("    No files can be recovered.");
        return 1;
    }
    std::vector<SearchRec> found;
    walkfiles(joinpath(trash, spec), FA_READONLY | FA_ARCHIVE | FA_HIDDEN | FA_SYSFILE, false,
              [&](const std::string &, const SearchRec &s) {
                  if (!(s.Attr & FA_DIRECTORY)) found.push_back(s);
              });
    sayline("    Searching the trash directory " + trash);
    sayline("");
    if (found.empty()) {
        sayline("    No deleted files were found.");
        return 1;
    }
    sayline("    " + std::to_string(found.size()) + (found.size() == 1 ? " file has" : " files have") +
            " been found in the trash.");
    sayline("");
    int restored = 0, failed = 0;
    for (const SearchRec &s : found) {
        if (list) {
            sayline(entryline(s));
            continue;
        }
        std::string name = s.Name;
        if (!all) {
            say(entryline(s) + "  Undelete (Y/N)?");
            char a = askchoice("YN");
            if (a == 0) break;
            if (a != 'Y') continue;
        }
        if (dosexists(joinpath(dir, name))) {
            if (all) {
                name = freename(dir, name);
            } else {
                sayline("    The filename already exists.  Enter a different filename.");
                say("    New name: ");
                std::string typed;
                if (!readanswerline(typed)) break;
                name = upcase(trim(typed));
                if (name.empty() || name.find_first_of("\\:*?") != std::string::npos) continue;
                if (dosexists(joinpath(dir, name))) {
                    sayline("    That name is taken as well; the file stays in the trash.");
                    continue;
                }
            }
        }
        int rc = name.empty() ? DOSE_ACCESSDENIED : bringback(joinpath(trash, s.Name), joinpath(dir, name));
        if (rc != DOSE_OK) {
            sayline("    " + doserrortext(rc, pathdrive(dir)) + " - " + std::string(s.Name));
            failed++;
            continue;
        }
        sayline(all ? "    " + joinpath(fulldir, name) + "  File successfully undeleted."
                    : "    File successfully undeleted.");
        restored++;
    }
    return failed ? 1 : 0;
}
