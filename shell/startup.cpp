// Start-up: from a bare start at the DOS prompt to a running shell inside
// the command chain.  The steps run in a fixed order; each kind of start
// leaves at its own step.
#include <cstdlib>

#include "base/chain.h"
#include "base/sched.h"
#include "base/fatal.h"
#include "base/paths.h"
#include "base/runlog.h"
#include "base/settings.h"
#include "base/textout.h"
#include "base/winstate.h"
#include "commands/follow.h"
#include "commands/formatdlg.h"
#include "commands/refresh.h"
#include "commands/screen.h"
#include "commands/utilsmenu.h"
#include "dos.h"
#include "graphics.h"
#include "gui/checks.h"
#include "gui/hooks.h"
#include "gui/mouse.h"
#include "macros/records.h"
#include "pc.h"
#include "shell/fatalscreen.h"
#include "shell/shell.h"
#include "windows/layout.h"
#include "windows/mainbar.h"
#include "windows/notice.h"
#include "windows/tree.h"

enum { IOFILE = FILE_STARTUP };

int DisplayMode = 2;
int ReopenMenu;

static void nomouse()
{
    textcolor(LIGHTGRAY);
    textbackground(BLACK);
    clrscr();
    shellout("");
    shellout("Error: can`t find the mouse!");
    shellout("");
    shellout("Make sure your mouse is Microsoft mouse compatable, the driver is");
    shellout("installed, and the mouse is plugged in. If your mouse supports multiple");
    shellout("emulation modes, make sure it is in Microsoft emulation mode.");
    shellout("");
    haltshell(0);
}

static void seedrandom()
{
    PcTime t = gettime();
    std::srand(unsigned(((t.Hour * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths));
}

static std::string homedirectory()
{
    std::string home = upcase(dosprogrampath());
    while (!home.empty() && home.back() != '\\') home.pop_back();
    return home;
}

static void maketrash()
{
    SearchRec s{};
    s.Handle = -1;
    bool found = dosfindfirst("trash", FA_ANYFILE, s) == DOSE_OK && (s.Attr & FA_DIRECTORY);
    dosfindclose(s);
    if (!found) IOCHECK(dosmkdir((HomeDir + "trash").c_str()));
}

// Each block is tried against the largest free block first, so a small heap
// ends with a message naming the block instead of a run-time error.
static void *allocblock(uint32_t size, const char *which)
{
    if (maxavail() < size || !heapalloc(size)) {
        shellout(std::string("Error insufficient heap space to alloacte ") + which);
        haltshell(0);
    }
    void *p = std::calloc(1, size);
    if (!p) runerror(RTE_HEAPOVERFLOW, IOFILE, __LINE__);
    return p;
}

void allocblocks()
{
    Windows[treerec(1)].List = allocblock(TREEBLOCK, "1st tree array");
    Windows[treerec(2)].List = allocblock(TREEBLOCK, "2nd tree array");
    Windows[filerec(1)].List = allocblock(FILEBLOCK, "1st file array");
    Windows[filerec(2)].List = allocblock(FILEBLOCK, "2nd file array");
}

// A saved directory on a floppy that does not answer would stop the tree
// reader: the slot starts in the home directory instead.
static void checkfloppies()
{
    for (int a = 1; a <= 2; a++) {
        const std::string &dir = Windows[filerec(a)].Dir;
        if (dir.empty() || upcase(dir.substr(0, 1))[0] >= 'C') continue;
        if (floppystatus(dir[0]) == 0) continue;
        setslotdir(a, dropbackslash(HomeDir));
    }
    // A hard drive that does not answer (given with --drive at an earlier
    // start, a MOUNT undone since) would show an empty window: it is checked
    // as before any other read of a drive, which asks the user (once for
    // both slots on it), and a drive given up moves its slots home.
    char ready = 0, gaveup = 0;
    for (int a = 1; a <= 2; a++) {
        const std::string &dir = Windows[filerec(a)].Dir;
        char x = dir.empty() ? 0 : upcase(dir.substr(0, 1))[0];
        if (x < 'C' || x == ready) continue;
        if (x != gaveup && drivecheck(x)) {
            ready = x;
            continue;
        }
        gaveup = x;
        setslotdir(a, dropbackslash(HomeDir));
    }
    // A directory removed while the shell was not running (by a program it
    // ran, or by hand) is not shown as a window on nothing: the slot moves
    // up to the nearest directory that is left.
    for (int a = 1; a <= 2; a++) {
        const std::string dir = Windows[filerec(a)].Dir;
        if (dir.size() <= 3 || upcase(dir.substr(0, 1))[0] < 'C') continue;
        std::string near = nearestdir(dir);
        if (near != dropbackslash(dir)) setslotdir(a, near);
    }
}

void connectlayers() { GuiHooks = {drawmainbar, readchoice, writechoice, schedpoll, formatdialog}; }

void startup()
{
    installfatal();   // first: from here on every error ends on the fatal screen
    connectlayers();
    clearwindows();
    if (!mousepresent()) nomouse();
    seedrandom();
    ComSpec = dosgetenv("comspec");
    HomeDir = homedirectory();
    IOCHECK(gotodir(HomeDir));
    writebatch("temp.bat", {});   // an abnormal end from here on runs nothing
    maketrash();

    // A start outside the chain only prepares it and lets DOS run it.  At
    // every start chaining.bat must hold what it must: a missing or cut one
    // is written again (inside the chain without typing "chaining", which
    // the loop would then read as a command typed into the shell).
    bool chainok = chainingwhole();
    if (dosparamstr(1) != std::string(1, CHAIN_MARKER)) {
        if (!chainok) writechaining();
        startchain();
    }
    if (!chainok) writebatch("chaining.bat", chaininglines(HomeDir));

    recoversettings();
    if (settingsfound()) loadsettings();
    else firstrun();   // its questions come in text mode, before graphics
    // the Utilities menu a program of it was run from, taken before the
    // windows read the home directory (the note is removed from there)
    int reopen = takeutilsnote();
    ReopenMenu = dosparamstr(2) == "*" ? reopen : 0;
    registerbgidriver(nullptr);
    registerbgifont(nullptr);
    DisplayMode = 2;
    allocblocks();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");   // a failure shows at the first drawing
    mousereset(true);

    // Back from a command the screen must look as it was: no title.
    if (dosparamstr(2) != "*") {
        logevent("Startup Ventrix");
        titlescreen();
    } else {
        logevent("Return to Ventrix");
    }
    checkfloppies();
    // What loading the trees finds wrong is told over the finished screen.
    beginredraw();
    loadtree(1);
    loadtree(2);
    followchanges(true);
    drawscreen();
    endredraw();
}

void shutdown()
{
    closegraph();
    freeblocks();
    haltshell(0);
}
