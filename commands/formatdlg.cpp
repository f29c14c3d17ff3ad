// The format dialog.  Its values live for one opening; the popup is shown
// again after every change until Start or Cancel.  FORMAT talks to the user
// itself, in text mode, while the shell waits in memory; the whole screen is
// saved before (to the heap, or to the "format" strip files when the heap
// is short) and put back after, so the user comes back to the screen left.
#include "commands/formatdlg.h"

#include "base/paths.h"
#include "base/settings.h"
#include "commands/dosprog.h"
#include "dos.h"
#include "gui/choosers.h"
#include "gui/popup.h"
#include "gui/screensave.h"

static const char *const SizeNames[] = {"", "360K", "720K", "1.2M", "1.44M", "Default size"};
static const char *const SizeSwitches[] = {"", " /f:360", " /f:720", " /f:1200", " /f:1440", ""};
static const char *const TypeNames[] = {"", "Unconditional", "Quick", "Safe"};
static const char *const TypeSwitches[] = {"", " /u", " /q", ""};

std::string formatarguments(char drive, int size, int type, bool boot)
{
    std::string a = upcase(std::string(1, drive)) + ":";
    if (size >= 1 && size <= 5) a += SizeSwitches[size];
    if (type >= 1 && type <= 3) a += TypeSwitches[type];
    if (boot) a += " /s";
    return a;
}

std::string formatprogram()
{
    std::string own = DosDir + "format.com";
    int attr;
    if (dosgetattr(own.c_str(), &attr) == DOSE_OK) return own;
    // the DOS directory has no FORMAT: this machine's own on drive Z:
    std::string z = finddosprogram("format");
    return z.empty() ? own : z;
}

static const int SizeKb[] = {0, 360, 720, 1200, 1440, 0};

// A quick or safe format of the disk in the drive keeps what it had (so
// UNFORMAT can bring it back): true unless the disk is an image formatted
// at another size than the one asked for.
static bool keepsformat(char drive, int size)
{
    DriveInfo info;
    DiskImageState st;
    if (!dosdriveinfo(drive, info) || !info.Image || dosimagestate(drive - 'A', st) != DOSE_OK || !st.Formatted)
        return true;
    // FORMAT without a size keeps a floppy's own size and makes an odd one 1.44M
    int kb = size >= 1 && size <= 4 ? SizeKb[size] : st.Kb ? st.Kb : 1440;
    return st.Kb == kb;
}

// Formats the drive when the user confirms a hard disk; the screen comes
// back as it was.
static void startformat(char drive, int size, int type, bool boot)
{
    char x = upcase(std::string(1, drive))[0];
    if (x > 'B') {
        Lines[0] = std::string("WARNING: ALL DATA ON ") + x + ": WILL BE LOST.";
        Lines[1] = "Continue";
        Lines[2] = "Cancel";
        if (popup(-1, -1, 2, 15, 4, true) != 1) return;
    }
    if (type != 1 && !keepsformat(x, size)) {
        Lines[0] = "Existing format differs from that specified: this disk cannot be unformatted.";
        Lines[1] = "Proceed with Format";
        Lines[2] = "Cancel";
        if (menu(2) != 1) return;
        // agreed here: FORMAT need not ask again, and there is nothing to keep
        type = 1;
    }
    std::string program = formatprogram(), args = formatarguments(x, size, type, boot);
    AreaSave save;
    areasave(save, 0, 0, 1000, 1000, HomeDir + "format");
    screentotext();
    dosexec(program.c_str(), args.c_str());   // its own messages say how it went
    screentographics();
    arearestore(save);
}

void formatdialog()
{
    char drive = 'A';
    int size = 4, type = 1;
    bool boot = false;
    for (;;) {
        Lines[0] = "Format...";
        Lines[1] = std::string("Drive: ") + drive + ":";
        for (int i = 1; i <= 5; i++) Lines[1 + i] = std::string(i == size ? "* " : "  ") + SizeNames[i];
        Lines[7] = std::string("Type: ") + TypeNames[type];
        Lines[8] = std::string("Boot disk: ") + (boot ? "Yes" : "No");
        Lines[9] = "Start format...";
        Lines[10] = "Cancel";
        int choice = menu(10);
        if (choice == 1) {
            char d = askdrive("Format...");
            if (d != ' ' && d) drive = d;
        } else if (choice >= 2 && choice <= 6) {
            size = choice - 1;
        } else if (choice == 7) {
            Lines[0] = "Format type...";
            Lines[1] = "Unconditional";
            Lines[2] = "Quick";
            Lines[3] = "Safe";
            Lines[4] = "Cancel";
            int t = menu(4);
            if (t >= 1 && t <= 3) type = t;
        } else if (choice == 8) {
            boot = !boot;
        } else if (choice == 9) {
            startformat(drive, size, type, boot);
            return;
        } else {
            return;
        }
    }
}
