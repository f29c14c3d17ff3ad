// SUBST and APPEND run in place (SUBST changes the drive table the shell
// reads too, so the new drive is there at once) or, to show their lists,
// through the command chain with a pause.
#include "commands/substmenu.h"

#include "base/chain.h"
#include "base/paths.h"
#include "base/winstate.h"
#include "commands/dosprog.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/popup.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

std::string substof(char letter)
{
    DriveInfo me;
    if (!dosdriveinfo(letter, me) || !me.Mapped || me.Floppy || me.Host.empty()) return "";
    std::string host = me.Host;
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    // A substitute's folder lies inside another drive's folder.
    for (char d = 'C'; d <= 'Y'; d++) {
        DriveInfo other;
        if (d == letter || !dosdriveinfo(d, other) || !other.Mapped || other.Host.empty()) continue;
        std::string base = other.Host;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        if (host.size() > base.size() && host.compare(0, base.size(), base) == 0 && host[base.size()] == '/') {
            std::string dos;
            if (dosfromhost(host.c_str(), dos) == DOSE_OK && upcase(dos.substr(0, 1))[0] != upcase(std::string(1, letter))[0])
                return dos;
        }
    }
    return "";
}

// A letter no drive has, chosen by the user; ' ' for Cancel.
static char freeletter()
{
    char letters[LINES];
    int n = 0;
    for (char d = 'D'; d <= 'Y' && n < LINES - 2; d++) {
        DriveInfo info;
        if (dosdriveinfo(d, info) && info.Mapped) continue;
        letters[++n] = d;
        Lines[n] = std::string(1, d) + ":";
    }
    if (n == 0) {
        tell("Every drive letter is taken");
        return ' ';
    }
    Lines[0] = "Substitute drive...";
    Lines[++n] = "Cancel";
    int choice = menu(n);
    return choice == n ? ' ' : letters[choice];
}

static bool havesubst()
{
    if (!finddosprogram("subst").empty()) return true;
    tell("SUBST not found", "neither the DOS directory nor drive Z: has it");
    return false;
}

static void makesubst(int slot)
{
    std::string dir = dropbackslash(slotdir(slot));
    if (!havesubst()) return;
    char d = freeletter();
    if (d == ' ') return;
    doscommand("/c " + finddosprogram("subst") + " " + std::string(1, d) + ": " + dir + " >nul");
    DriveInfo info;
    if (dosdriveinfo(d, info) && info.Mapped) tell("Drive " + std::string(1, d) + ": is now " + dir);
    else tell("SUBST made no drive " + std::string(1, d) + ":");
}

static void deletesubst(int slot, const std::string &real)
{
    char d = slotdrive(slot);
    if (!havesubst()) return;
    // The windows on the drive go to the directory it stood for first.
    for (int s = 1; s <= 2; s++) {
        std::string dir = slotdir(s);
        if (upcase(dir.substr(0, 1)) == upcase(std::string(1, d)))
            setslotdir(s, dropbackslash(addbackslash(real) + (dir.size() > 3 ? dir.substr(3) : "")));
    }
    doscommand("/c " + finddosprogram("subst") + " " + std::string(1, d) + ": /D >nul");
    beginredraw();
    for (int s = 1; s <= 2; s++) {
        loadtree(s);
        if (treewinshown(s)) drawtreewin(s);
        if (fileswinshown(s)) drawfilewin(s);
    }
    endredraw();
    DriveInfo info;
    if (dosdriveinfo(d, info) && info.Mapped) tell("SUBST kept drive " + std::string(1, d) + ":");
}

void substmenu(int slot)
{
    char d = slotdrive(slot);
    std::string real = substof(d);
    Lines[0] = "Subst...";
    int n = 0, make = ++n, del = 0;
    Lines[make] = "Make a drive for " + dropbackslash(slotdir(slot));
    if (!real.empty()) {
        del = ++n;
        Lines[del] = "Delete drive " + std::string(1, d) + ": (" + dropbackslash(real) + ")";
    }
    int show = ++n;
    Lines[show] = "Show substituted drives";
    Lines[++n] = "Cancel";
    int choice = menu(n);
    if (choice == make) makesubst(slot);
    else if (del && choice == del) deletesubst(slot, real);
    else if (choice == show) rundosprogram("subst", "", slotdir(slot));
}

void appendmenu(int slot)
{
    std::string dir = dropbackslash(slotdir(slot));
    Lines[0] = "Append...";
    Lines[1] = "Add " + dir;
    Lines[2] = "Set to " + dir + " alone";
    Lines[3] = "Clear";
    Lines[4] = "Show";
    Lines[5] = "Cancel";
    switch (menu(5)) {
    case 1: {
        std::string now = dosgetenv("APPEND");
        rundosprogram("append", now.empty() ? dir : now + ";" + dir, slotdir(slot));
        break;
    }
    case 2: rundosprogram("append", dir, slotdir(slot)); break;
    case 3: rundosprogram("append", ";", slotdir(slot)); break;
    case 4: rundosprogram("append", "", slotdir(slot)); break;
    default: break;
    }
}
