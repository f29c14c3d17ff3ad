/*
 * Looks for a program as .COM, .EXE or .BAT, first in DosDir when that is set and then on drive
 * Z:, and hands the path found to runcommand. When nothing is found, the text goes into the shared
 * Lines array, which has to be filled before message is called with the index of its last line.
 */
#include "commands/dosprog.h"

#include "base/chain.h"
#include "base/settings.h"
#include "gui/popup.h"
#include "dos.h"

static bool dosfileexists(const std::string &path)
{
    int attr;
    // Attribute bit 0x10 marks a directory, so a directory named LABEL.COM is not taken for the
    // program.
    return dosgetattr(path.c_str(), &attr) == 0 && !(attr & 0x10);
}

static std::string findin(const std::string &dir, const std::string &name)
{
    // The order decides when several exist: .COM wins over .EXE, and .EXE over .BAT.
    static const char *const Exts[] = {".COM", ".EXE", ".BAT"};
    for (const char *ext : Exts) {
        std::string path = dir + name + ext;
        if (dosfileexists(path)) return path;
    }
    return "";
}

static std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

std::string finddosprogram(const std::string &name)
{
    std::string up = upper(name);
    std::string path;
    if (!DosDir.empty()) path = findin(DosDir, up);
    if (path.empty()) path = findin("Z:\\", up);
    return path;
}

void rundosprogram(const std::string &name, const std::string &args, const std::string &dir)
{
    std::string path = finddosprogram(name);
    if (path.empty()) {
        Lines[0] = upper(name) + " not found";
        Lines[1] = "Neither the DOS directory " + DosDir;
        Lines[2] = "nor drive Z: has " + upper(name) + ".COM or .EXE.";
        message(2);
        return;
    }
    runcommand(true, dir, args.empty() ? path : path + " " + args);
}

void cannothere(const std::string &title, const std::string &why, const std::string &instead)
{
    Lines[0] = title;
    Lines[1] = why;
    int n = 1;
    if (!instead.empty()) Lines[++n] = instead;
    message(n);
}

std::string batchselfdelete(const std::string &path)
{
    return batchtext("del " + path) + "\x1A";
}
