// Drive, path and device checks.
#include "gui/checks.h"

#include "base/paths.h"
#include "dos.h"
#include "gui/hooks.h"
#include "gui/popup.h"

int (*CheckMenu)(int n) = menu;
void (*CheckMessage)(int n) = message;
int (*CheckVerify)(int drive) = biosdiskverify;

static std::string drivename(char letter) { return std::string("Drive ") + letter + ":"; }

// "Drive X: not ready" with Retry and Cancel: true for Retry.
static bool askretry(const std::string &what)
{
    Lines[0] = what + " not ready";
    Lines[1] = "Retry";
    Lines[2] = "Cancel";
    return CheckMenu(2) == 1;
}

bool diskcheck(char letter)
{
    for (;;) {
        int drive = upcase(std::string(1, letter))[0] - 'A' + 1;
        if (dosdiskfree(drive) != -1) return true;
        if (!askretry(drivename(letter))) return false;
    }
}

int floppystatus(char letter)
{
    int drive = upcase(std::string(1, letter))[0] - 'A';
    int status = CheckVerify(drive);
    if (status != 0) status = CheckVerify(drive);
    return status;
}

// A status above 128 is tried again without asking; a drive that keeps
// answering so would hold the shell for ever, so after a few silent tries
// the user is asked as for a drive that is not ready.
enum { SILENT_TRIES = 3 };

bool floppycheck(char letter)
{
    int silent = 0;
    for (;;) {
        int status = floppystatus(letter);
        if (status == 0) return true;
        if (status >= 1 && status <= 127) {
            silent = 0;
            Lines[0] = drivename(letter) + " unformatted";
            Lines[1] = "Retry";
            Lines[2] = "Format";
            Lines[3] = "Cancel";
            int choice = CheckMenu(3);
            if (choice == 3) return false;
            // Format opens the format dialog, then the drive is tested again
            if (choice == 2 && GuiHooks.FormatDialog) GuiHooks.FormatDialog();
        } else if (status == 128 || ++silent > SILENT_TRIES) {
            silent = 0;
            if (!askretry(drivename(letter))) return false;
        }
    }
}

bool drivecheck(char letter)
{
    char up = upcase(std::string(1, letter))[0];
    return up < 'C' ? floppycheck(letter) : diskcheck(letter);
}

bool writeprotected(char letter)
{
    std::string probe = std::string(1, letter) + ":\\writprot.tmp";
    DosFile f;
    int r = doscreate(f, probe.c_str());
    if (r == DOSE_OK) {
        dosclose(f);
        dosdelete(probe.c_str());
    }
    return r == DOSE_WRITEPROTECT;
}

bool pathcheck(const std::string &path)
{
    std::string p = dropbackslash(path);
    if (p.empty() || !drivecheck(p[0])) return false;
    if (p.size() < 4 || pathexists(p)) return true;
    Lines[0] = p + " not found";
    Lines[1] = std::string("Use Drv - ") + p[0] + ": to refresh the display";
    CheckMessage(1);
    return false;
}

bool deviceready(const std::string &name)
{
    std::string n = upcase(name);
    std::string kind = n.substr(0, 3);
    char digit = n.size() > 3 ? n[3] : 0;
    if (kind == "PRN" || kind == "LPT") {
        int port = kind == "LPT" && digit >= '1' && digit <= '3' ? digit - '1' : 0;
        return (biosprinterstatus(port) & (0x01 | 0x08 | 0x20)) == 0;
    }
    if (digit < '1' || digit > '9') return false;   // no port number: nothing to ask
    return (biosserialstatus(digit - '1') & (0x02 | 0x04 | 0x08 | 0x80)) == 0;
}

bool devicecheck(const std::string &name)
{
    for (;;) {
        if (deviceready(name)) return true;
        if (!askretry(name)) return false;
    }
}
