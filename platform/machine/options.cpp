// The machine's command line.
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "dos.h"
#include "machine.h"

// Turns argv into a MachineOptions, reading left to right and stopping at the first bad argument
// with a message in error. Values are checked as they are met, numbers through a range check and
// drives by shape and file type. The machine folder is filled in last, from the environment, and
// only if no argument named one.
std::string defaultmachinedir()
{
    const char *xdg = getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls through to HOME, and
    // without HOME the path starts at the current folder.
    if (xdg && *xdg == '/') return std::string(xdg) + "/ventrix";
    const char *home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/ventrix";
}

// The whole string must be a number, so "12x" and "" fail, and v is left alone on failure. strtol
// clamps on overflow, which the range test then rejects.
static bool number(const char *s, int lo, int hi, int &v)
{
    char *end;
    long n = strtol(s, &end, 10);
    if (!*s || *end || n < lo || n > hi) return false;
    v = int(n);
    return true;
}

bool parseoptions(int argc, char **argv, MachineOptions &o, bool &help, std::string &error)
{
    help = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool hasvalue = i + 1 < argc;
        auto needvalue = [&]() {
            if (!hasvalue) error = "option " + a + " needs a value";
            return hasvalue;
        };
        if (a == "--help" || a == "-h") {
            // Returns before the default folder is filled in, so MachineDir may still be empty
            // here.
            help = true;
            return true;
        } else if (a == "--headless") {
            o.Headless = true;
        } else if (a == "--mute") {
            o.Mute = true;
        } else if (a == "--fullscreen") {
            o.Fullscreen = true;
        } else if (a == "--machine") {
            if (!needvalue()) return false;
            o.MachineDir = argv[++i];
        } else if (a == "--drive") {
            if (!needvalue()) return false;
            std::string d = argv[++i];
            if (d.size() < 3 || d[1] != '=' || !isalpha(uint8_t(d[0]))) {
                error = "--drive needs X=PATH, not " + d;
                return false;
            }
            // A file where a folder belongs would otherwise be reported
            // as a folder that does not exist.
            std::string folder = d.substr(2, d.find(',') == std::string::npos ? std::string::npos : d.find(',') - 2);
            struct stat st;
            bool image = lowcase(d).find(",image") != std::string::npos;
            if (!folder.empty() && stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !image &&
                !doslooksimage(folder)) {
                error = "--drive " + d + ": " + folder + " is a file, not a folder or a disk image";
                return false;
            }
            o.Drives.push_back(d);
        } else if (a == "--script") {
            if (!needvalue()) return false;
            o.ScriptFile = argv[++i];
        } else if (a == "--scale") {
            if (!needvalue()) return false;
            if (!number(argv[++i], 1, 16, o.Scale)) {
                error = "--scale needs a whole number 1..16";
                return false;
            }
        } else if (a == "-c") {
            if (!needvalue()) return false;
            o.Commands.push_back(argv[++i]);
        } else if (a == "--idle-timeout") {
            if (!needvalue()) return false;
            if (!number(argv[++i], 1, 86400, o.IdleTimeoutS)) {
                error = "--idle-timeout needs a number of seconds";
                return false;
            }
        } else if (a == "--exec") {
            if (!needvalue()) return false;
            // Takes every remaining argument, even ones that look like options, which ends the
            // outer loop too.
            for (i++; i < argc; i++) o.Exec.push_back(argv[i]);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.MachineDir.empty()) o.MachineDir = defaultmachinedir();
    return true;
}
