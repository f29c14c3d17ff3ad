// SETVER [drive:path]   SETVER [drive:path] filename n.nn
// SETVER [drive:path] filename /DELETE [/QUIET]
// The version table: which DOS version a program is to be told.  It is
// kept in the machine folder (setver.dat, one "NAME.EXT n.nn" a line), or
// in C:\VENTRIX\SETVER.DAT for a program run without a machine; the
// drive:path DOS takes (where its SETVER.EXE lies) is accepted and not needed.
#include <cstdio>
#include <fstream>

#include "dos.h"
#include "doscommon.h"
#include "kernel.h"
#include "ztools.h"

// Keeps a small text table of program names and DOS versions, and lists, adds to, changes or
// deletes from it. progsetver reads the whole table into memory, alters one entry there and writes
// everything back, so a change that fails its checks leaves the file as it was. readtable and
// writetable both ask tablefile where the table lies, which keeps them on the same file.
const char SetverHelp[] =
    "Sets the version number that MS-DOS reports to a program.\n"
    "\n"
    "Display current version table:  SETVER [drive:path]\n"
    "Add entry:                      SETVER [drive:path] filename n.nn\n"
    "Delete entry:                   SETVER [drive:path] filename /DELETE [/QUIET]\n"
    "\n"
    "  [drive:path]    Specifies location of the SETVER.EXE file.\n"
    "  filename        Specifies the filename of the program.\n"
    "  n.nn            Specifies the MS-DOS version to be reported to the program.\n"
    "  /DELETE or /D   Deletes the version-table entry for the specified program.\n"
    "  /QUIET          Hides the message typically displayed during deletion of\n"
    "                  version-table entry.\n";

// progsetver looks names up by exact comparison, so Name must be in upper case; readtable and
// progsetver both fold it.
struct VersionEntry {
    std::string Name, Version;
};

// An empty result means there is no machine folder, and tells the callers to use the DOS path
// instead.
static std::string tablefile()
{
    std::string m = doskernel()->MachineDir;
    return m.empty() ? std::string() : m + "/setver.dat";
}

static std::vector<VersionEntry> readtable()
{
    std::vector<VersionEntry> out;
    std::string bytes, host = tablefile();
    if (!host.empty()) {
        // A file that is not there yet yields no bytes and so an empty table, which lets the first
        // SETVER create it.
        std::ifstream in(host, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        readwhole("C:\\VENTRIX\\SETVER.DAT", bytes);
    }
    for (const std::string &line : textlines(bytes)) {
        std::vector<std::string> parts = dossplittail(line);
        // Lines that do not split into exactly two parts are skipped, and so are gone from the
        // file after the next write.
        if (parts.size() == 2) out.push_back({upcase(parts[0]), parts[1]});
    }
    return out;
}

static bool writetable(const std::vector<VersionEntry> &t)
{
    std::string text;
    for (const VersionEntry &e : t) text += e.Name + " " + e.Version + "\r\n";
    std::string host = tablefile();
    if (host.empty()) return writewhole("C:\\VENTRIX\\SETVER.DAT", text) == DOSE_OK;
    // whole or not at all: a new file beside it, renamed over the table
    std::string fresh = host + ".new";
    {
        // The inner block closes the new file before it is renamed.
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        // The flush brings a write error to light here, while the old table is still in place; the
        // destructor could not report it.
        if (!out.flush()) return false;
    }
    return std::rename(fresh.c_str(), host.c_str()) == 0;
}

// "5.0", "6.22": a major of 2..9 and at most two minor digits.
static bool versionvalid(const std::string &v, std::string &norm)
{
    // Without a dot the whole word is the major number, so "6" becomes "6.00".
    size_t dot = v.find('.');
    std::string major = v.substr(0, dot), minor = dot == std::string::npos ? "00" : v.substr(dot + 1);
    if (major.size() != 1 || major[0] < '2' || major[0] > '9' || minor.empty() || minor.size() > 2 ||
        minor.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // A single digit counts as tenths: "6.2" becomes "6.20", not "6.02".
    if (minor.size() == 1) minor += "0";
    norm = major + "." + minor;
    // Comparing as text works because norm always has the form d.dd here. "2.1" becomes "2.10" and
    // is refused, while "3" becomes "3.00" and passes. norm is filled in either way, so it counts
    // only when the result is true.
    return norm >= "2.11";
}

// Twelve characters are the longest 8.3 name, eight and three with the dot between.
static bool programname(const std::string &name)
{
    return !name.empty() && name.size() <= 12 && name.find_first_of("\\:*?/") == std::string::npos;
}

int progsetver(const Words &w)
{
    if (!checkswitches(w, {"/DELETE", "/D", "/QUIET", "/Q"})) return 1;
    bool remove = hasswitch(w, "/DELETE") || hasswitch(w, "/D");
    bool quiet = hasswitch(w, "/QUIET") || hasswitch(w, "/Q");
    Words args = plainwords(w);
    // a first word with a drive or a backslash is where SETVER.EXE lies
    if (!args.empty() && (args[0].find(':') != std::string::npos || args[0].find('\\') != std::string::npos) &&
        (args.size() > 1 || isdosdir(args[0])))
        args.erase(args.begin());
    std::vector<VersionEntry> table = readtable();
    if (args.empty()) {
        if (remove) {
            sayline("ERROR: Missing filename for /DELETE.");
            return 1;
        }
        if (table.empty()) sayline("No entries found in version table.");
        for (const VersionEntry &e : table) sayline(padright(e.Name, 15) + e.Version);
        return 0;
    }
    // A lone path that is not a directory was kept above, so with /D the word C:\APPS\OLD.EXE is
    // cut down to OLD.EXE here.
    std::string name = upcase(pathname(args[0]));
    if (!programname(name)) {
        sayline("ERROR: Invalid filename.");
        return 1;
    }
    // The table's size stands for "not found". The loop runs on after a match, so of several equal
    // names the last is the one changed or erased.
    size_t at = table.size();
    for (size_t i = 0; i < table.size(); i++)
        if (table[i].Name == name) at = i;
    if (remove) {
        if (at == table.size()) {
            sayline("ERROR: Specified entry was not found in the version table.");
            return 1;
        }
        table.erase(table.begin() + long(at));
    } else {
        std::string version;
        if (args.size() < 2 || !versionvalid(args[1], version)) {
            sayline("ERROR: Invalid version number, must be in the form 2.11 - 9.99.");
            return 1;
        }
        // A new name goes to the end, while a known one keeps its place and gets the new version.
        if (at == table.size()) table.push_back({name, version});
        else table[at].Version = version;
    }
    if (!writetable(table)) {
        sayline("ERROR: Could not write the version table.");
        return 1;
    }
    // /QUIET silences these success messages for adding as well as deleting; errors are still
    // shown.
    if (!quiet) sayline("Version table successfully updated");
    if (!remove && !quiet) sayline("The version change will take effect the next time you restart your system");
    return 0;
}
