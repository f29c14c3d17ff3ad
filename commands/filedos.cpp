// The tagged files handed to programs.  Names reach a command line only as
// the 8.3 names the DOS layer gave them (in batchtext form), so no name
// can add a command.
#include "commands/filedos.h"

#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/datafile.h"
#include "commands/dosprog.h"
#include "commands/filetags.h"
#include "commands/notes.h"
#include "commands/print.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "viewer/shofil.h"

void runforeach(const std::string &dir, const std::vector<std::string> &lines)
{
    if (lines.size() == 1)
        runcommand(true, dir, lines[0]);
    std::vector<std::string> batch{"@echo off"};
    for (const std::string &l : lines)
        batch.push_back(batchtext(l));
    batch.push_back(batchselfdelete(HomeDir + "vtxfiles.bat"));
    writebatch("vtxfiles.bat", batch);
    runcommand(true, dir, "call " + HomeDir + "vtxfiles.bat");
}

// The program's path, or "" after saying it is not there.
static std::string program(const std::string &name)
{
    std::string p = finddosprogram(name);
    if (p.empty())
        rundosprogram(name, "", "");   // says where it was looked for
    return p;
}

// name run on each tagged file (args before the file's path).
static void eachtagged(int slot, const std::string &name, const std::string &args = "")
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    std::string p = program(name);
    if (p.empty())
        return;
    std::vector<std::string> lines;
    for (const std::string &n : names)
        lines.push_back(p + " " + (args.empty() ? "" : args + " ") + slotpath(slot, n));
    runforeach(slotdir(slot), lines);
}

void debugtagged(int slot) { eachtagged(slot, "debug"); }
void edlintagged(int slot) { eachtagged(slot, "edlin"); }

void edittagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    for (const std::string &n : names)
        editfile(slotpath(slot, n));
    redrawafter(slot);
}

void viewtagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    for (const std::string &n : names)
        viewmode(slot, 0, slotpath(slot, n));
}

void editexetagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    if (finddosprogram("edit").empty()) {
        cannothere("Edit.exe: no EDIT in the DOS directory " + DosDir,
                   "This machine has no DOS editor of its own to run in its place.",
                   "File - Edit (or Edit mode) opens the built-in editor instead.");
        return;
    }
    eachtagged(slot, "edit");
}

void qbasictagged(int slot)
{
    std::string p = finddosprogram("qbasic");
    if (p.empty()) {
        // Drive Z: is the machine's own: nothing can be put there.
        bool own = upcase(DosDir).rfind("Z:", 0) == 0;
        cannothere("Qbasic: no QBASIC in the DOS directory " + DosDir,
                   "This machine has no BASIC interpreter of its own.",
                   own ? "A real QBASIC.EXE runs through DOSBox from a DOS directory set in Setup - Directories."
                       : "A real QBASIC.EXE put there runs through DOSBox.");
        return;
    }
    std::vector<std::string> names = taggednames(slot);
    runcommand(true, slotdir(slot), names.empty() ? p : p + " " + slotpath(slot, names[0]));
}

// "5.00", "6.2": a DOS version SETVER can report.
static bool versionok(const std::string &v)
{
    size_t dot = v.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 2 || v.size() - dot - 1 < 1 || v.size() - dot - 1 > 2)
        return false;
    for (size_t i = 0; i < v.size(); i++)
        if (i != dot && (v[i] < '0' || v[i] > '9'))
            return false;
    return true;
}

void setvertagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    std::string p = program("setver");
    if (p.empty())
        return;
    std::string v;
    for (;;) {
        v = trim(askline("DOS version to report to the tagged files (such as 5.00)"));
        if (v.empty())
            return;
        if (versionok(v))
            break;
        tell("\"" + v + "\" is not a DOS version", "A major and minor number, such as 5.00 or 3.30");
    }
    std::vector<std::string> lines;
    for (const std::string &n : names)
        lines.push_back(p + " " + n + " " + v);   // SETVER takes the bare name
    runforeach(slotdir(slot), lines);
}

void replacetagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    std::string p = program("replace");
    if (p.empty())
        return;
    std::vector<std::string> lines;
    for (const std::string &n : names)
        lines.push_back(p + " " + slotpath(slot, n) + " " + slotdir(otherslot(slot)));
    runforeach(slotdir(slot), lines);
}

// Each tagged file's note in turn; Cancel in one ends the rest.
void notestagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    for (size_t i = 0; i < names.size(); i++)
        if (!editnote(slotpath(slot, names[i]), i + 1 < names.size()))
            break;
    redrawafter(slot);
}

void notemode(int slot, int k, const std::string &path)
{
    editnote(path);
    redrawafter(slot);
}

// The files handed to PRN; false when the port failed or the user gave up
// at its check (already told).
static bool printnames(int slot, const std::vector<std::string> &names)
{
    for (const std::string &n : names)
        if (!printfile(slotpath(slot, n)))
            return false;
    return true;
}

// Print hands the files to the port and is done: the port's spool (or the
// host's print command it feeds) prints them while the shell goes on.
void printtagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    printnames(slot, names);
}

// Fastprint waits in front of the user until every byte has gone.
void fastprinttagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    showworking();
    bool ok = printnames(slot, names);
    hideworking();
    if (ok)
        tell(inttostr((long)names.size()) + (names.size() == 1 ? " file" : " files") + " printed on PRN");
}

void printmode(int slot, int k, const std::string &path) { printfile(path); }
