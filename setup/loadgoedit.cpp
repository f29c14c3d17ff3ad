// The load-and-go list's editor.
#include "setup/loadgoedit.h"

#include <vector>

#include "base/fatal.h"
#include "base/loadgo.h"
#include "base/paths.h"
#include "base/settings.h"
#include "dos.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "viewer/shofil.h"
#include "windows/browse.h"

enum { IOFILE = FILE_LOADGOEDIT };

static std::string workfile() { return HomeDir + "loadgo2.dat"; }

static bool listreadonly()
{
    int attr = 0;
    return dosgetattr(loadgofile().c_str(), &attr) == DOSE_OK && (attr & FA_READONLY);
}

static void sayreadonly()
{
    Lines[0] = "loadgo.dat is read-only: the load and go list was not changed";
    message(0);
}

// The lines of the list; none when it does not exist.
static std::vector<std::string> readlist()
{
    std::vector<std::string> lines;
    DosFile f;
    int rc = dosopen(f, loadgofile().c_str(), OPEN_READ);
    if (rc == DOSE_FILENOTFOUND || rc == DOSE_PATHNOTFOUND) return lines;
    IOCHECK(rc);
    for (;;) {
        std::string line;
        rc = dosreadln(f, line);
        if (rc == DOSE_READPASTEOF) break;
        IOCHECK(rc);
        lines.push_back(line.size() > 255 ? line.substr(0, 255) : line);
    }
    IOCHECK(dosclose(f));
    return lines;
}

// The new list goes to loadgo2.dat, written whole (never through a link
// planted at that name) and on the disk before it takes the name
// loadgo.dat in one rename.  A failure on the way leaves the old list and
// no work file.
static void writelist(const std::vector<std::string> &lines)
{
    std::string work = workfile();
    DosFile f;
    IOCHECK(doscreatewhole(f, work.c_str()));
    int rc = DOSE_OK;
    for (const std::string &line : lines)
        if (rc == DOSE_OK) rc = doswriteln(f, line);
    if (rc != DOSE_OK) {
        dosabandon(f);
        IOCHECK(rc);
    }
    IOCHECK(dosclose(f));
    rc = dosreplace(work.c_str(), loadgofile().c_str());
    if (rc != DOSE_OK) {
        dosdelete(work.c_str());
        IOCHECK(rc);
    }
}

bool loadgoadd(const std::string &ext, const std::string &program)
{
    if (listreadonly()) return false;
    std::vector<std::string> lines = readlist();
    lines.push_back(upcase(ext) + " " + upcase(program));
    writelist(lines);
    return true;
}

bool loadgodelete(const std::string &ext)
{
    if (!pathexists(loadgofile())) return true;
    if (listreadonly()) return false;
    std::string key = upcase(ext);
    std::vector<std::string> kept;
    for (const std::string &line : readlist())
        if (loadgokey(line) != key) kept.push_back(upcase(line));
    writelist(kept);
    return true;
}

// An empty extension ends Add; a cancelled chooser still adds the line,
// with an empty program.
static void addentry()
{
    if (listreadonly()) {   // said before the questions, not after them
        sayreadonly();
        return;
    }
    std::string ext = askline("File extension...");
    if (ext.empty()) return;
    std::string program = gtfrt2("Program to run...", "c:\\*.*", Colors[CS_MENUTEXT], Colors[CS_MENUS],
                                 true, true, true);
    if (!loadgoadd(ext, program)) sayreadonly();
}

static void deleteentry()
{
    if (!pathexists(loadgofile())) return;
    if (listreadonly()) {
        sayreadonly();
        return;
    }
    std::string ext = askline("File extension to delete...");
    if (ext.empty()) return;
    if (!loadgodelete(ext)) sayreadonly();
}

void loadgomenu()
{
    for (;;) {
        Lines[0] = "Load and go list...";
        Lines[1] = "Add";
        Lines[2] = "Delete";
        Lines[3] = "Show";
        Lines[4] = "Done";
        switch (menu(4)) {
        case 1: addentry(); break;
        case 2: deleteentry(); break;
        case 3:
            if (pathexists(loadgofile())) viewfile(loadgofile(), false);
            break;
        case 4: return;
        }
    }
}
