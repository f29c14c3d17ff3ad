// The manual: every page in the order of the table, to a printer or serial
// port or to the file VENTRIX.MAN in the home directory.
#include "base/settings.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/popup.h"
#include "gui/screensave.h"
#include "help/helpmenu.h"
#include "help/pages.h"

static std::string whynot(int rc)
{
    switch (rc) {
    case DOSE_WRITEPROTECT: return "The disk is write-protected.";
    case DOSE_ACCESSDENIED: return "The file or its directory is read-only.";
    case DOSE_NOTREADY: return "The drive is not ready.";
    case DOSE_PATHNOTFOUND: return "The directory is not there.";
    case DOSE_DISKFULL: return "The disk is full.";
    default: return "DOS error " + std::to_string(rc) + ".";
    }
}

// The file starts empty at every choice of Disk, so printing twice leaves
// one manual in it.  One that cannot be made is said, and nothing printed.
static bool startfile(const std::string &path)
{
    DosFile f;
    int rc = doscreate(f, path.c_str());
    if (rc == DOSE_OK) rc = dosclose(f);
    if (rc == DOSE_OK) return true;
    Lines[0] = "Manual cannot be written to file " + upcase(path);
    Lines[1] = whynot(rc);
    message(1);
    return false;
}

void printmanual()
{
    static const char *const Ports[8] = {"Prn", "Lpt1", "Lpt2", "Lpt3", "Com1", "Com2", "Com3", "Com4"};
    Lines[0] = "Print manual to...";
    for (int i = 0; i < 8; i++) Lines[i + 1] = Ports[i];
    Lines[9] = "Disk";
    Lines[10] = "Cancel";
    int c = menu(10);
    std::string dest;
    if (c >= 1 && c <= 8) {
        dest = Ports[c - 1];
        if (!devicecheck(dest)) return;
    } else if (c == 9) {
        dest = HomeDir + "ventrix.man";
        if (!startfile(dest)) return;
        Lines[0] = "Manual will be written to file " + HomeDir + "VENTRIX.MAN";
        message(0);
    } else {
        return;
    }
    stripsave(400, 400, 600, 600, ScreenStrips);
    Lines[0] = "Printing...";
    showbox(0);
    for (int p = 0; p < HP_COUNT; p++) helppage(p, dest);
    striprestore(400, 400, 600, 600, ScreenStrips);
}
