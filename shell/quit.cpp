// The Quit menu and the reboots.
#include "shell/quit.h"

#include "base/chain.h"
#include "base/dosenv.h"
#include "base/runlog.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "gui/draw.h"
#include "gui/mouse.h"
#include "gui/popup.h"

// Keys typed while the menu was open were meant for it; left in the BIOS
// buffer they would start the DOS prompt's first line after the quit.
static bool quitto(const std::vector<std::string> &lines, const std::string &logtext)
{
    flushkeys();
    std::vector<std::string> all = dosvarlines();   // the prompt keeps the shell's SETs
    all.insert(all.end(), lines.begin(), lines.end());
    writebatch("temp.bat", all);
    savesettings();
    logevent(logtext);
    return true;
}

// The restart itself is REBOOT of drive Z: (1 warm, 2 cold), run through
// the chain like any command.  The settings and the disk cache are written
// here before the log line, and runcommand writes both once more: a reboot
// that comes sooner than expected still finds everything on the disk.
[[noreturn]] static void reboot(const char *logtext, const char *command)
{
    savesettings();
    logevent(logtext);
    flushcache();
    runcommand(false, HomeDir, command);
}

bool quitmenu()
{
    press100(500, 0, 15, 4, "Quit", true);
    std::string dir1 = Windows[filerec(1)].Dir, dir2 = Windows[filerec(2)].Dir;
    Lines[0] = "Quit...";
    Lines[1] = "Quit to C:\\";
    Lines[2] = "Quit to Ventrix directory";
    Lines[3] = "Quit to " + dir1;
    Lines[4] = "Quit to " + dir2;
    Lines[5] = "Warm Reboot";
    Lines[6] = "Cold Reboot";
    Lines[7] = "Cancel";
    return quitchoice(menu(7));
}

bool quitchoice(int choice)
{
    std::string dir1 = Windows[filerec(1)].Dir, dir2 = Windows[filerec(2)].Dir;
    switch (choice) {
    case 1: return quitto({"c:", "cd \\"}, "Quit Ventrix to C:\\");
    case 2: return quitto({}, "Quit Ventrix to Ventrix directory");
    case 3: return quitto(quitlines(dir1), "Quit Ventrix to " + dir1);
    case 4: return quitto(quitlines(dir2), "Quit Ventrix to " + dir2);
    case 5: reboot("Warm boot", "reboot 1");
    case 6: reboot("Cold boot", "reboot 2");
    default: return false;
    }
}
