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
    size_t slash = host.rfind('/');
    if (slash == std::string::npos || slash == 0) return "";
    // A substitute's folder is a directory of another drive: its parent
    // folder has a DOS path there, and among that path's directories the
    // one with the drive's own host identity is what the drive stands for.
    std::string parent;
    char up = upcase(std::string(1, letter))[0];
    if (dosfromhost(host.substr(0, slash).c_str(), parent) != DOSE_OK || parent.empty() || parent[0] == up) return "";
    uint64_t dev = 0, ino = 0;
    if (dosdirid((std::string(1, up) + ":\\").c_str(), &dev, &ino) != DOSE_OK) return "";
    std::string found;
    SearchRec s;
    std::string pattern = addbackslash(parent) + "*.*";
    for (int r = dosfindfirst(pattern.c_str(), FA_DIRECTORY | FA_DIRSONLY | FA_HIDDEN | FA_SYSFILE, s); r == DOSE_OK;
         r = dosfindnext(s)) {
        if (!(s.Attr & FA_DIRECTORY) || s.IsLink || s.Name[0] == '.') continue;
        std::string path = addbackslash(parent) + s.Name;
        uint64_t d = 0, i = 0;
        if (dosdirid(path.c_str(), &d, &i) == DOSE_OK && d == dev && i == ino) {
            found = path;
            break;
        }
    }
    dosfindclose(s);
    return found;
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
    // Nothing may stand on the drive while it goes: not the shell's own
    // current drive, not the interpreter that runs SUBST.
    gotodir(real);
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
        std::string now = dosgetappend();
        rundosprogram("append", now.empty() ? dir : now + ";" + dir, slotdir(slot));
        break;
    }
    case 2: rundosprogram("append", dir, slotdir(slot)); break;
    case 3: rundosprogram("append", ";", slotdir(slot)); break;
    case 4: rundosprogram("append", "", slotdir(slot)); break;
    default: break;
    }
}
