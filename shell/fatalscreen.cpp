// The fatal-error screen: the exit procedure installed first at start-up,
// so from then on any error the shell cannot handle ends here, on the text
// screen before graphics start and in a red box once they run.
#include "shell/fatalscreen.h"

#include <csignal>
#include <dlfcn.h>
#include <new>

#include "base/fatal.h"
#include "graphics.h"
#include "gui/popup.h"
#include "pc.h"

static ExitProcType SavedExitProc = nullptr;

// ---- the screens ----

// Straight onto the text screen, as the message must be seen even when the
// shell's output is redirected.
static void textscreen(int code, const std::string &place)
{
    textattr(0x07);
    clrscr();
    std::string text = "Runtime error " + std::to_string(code) + "\r\nat " + place +
                       "\r\nContact Marbury support\r\nPress a key to quit to DOS...\r\n";
    conputs(text.c_str());
    while (keypressed()) readkey();
    readkey();
}

static void graphicsbox(int code, const std::string &place)
{
    Lines[0] = "Runtime error " + std::to_string(code);
    Lines[1] = "at " + place;
    Lines[2] = "Contact Marbury support";
    Lines[3] = "Quitting to DOS";
    grfmsg(-1, -1, 3, 15, 4, true, true, false);
    closegraph();
}

void fatalexit(int code, uint16_t seg, uint16_t ofs)
{
    ExitProc = SavedExitProc;
    if (code == 0) return;
    std::string place = errorplace(seg, ofs);
    if (graphactive()) graphicsbox(code, place);
    else textscreen(code, place);
    freeblocks();
}

// ---- faults that are not I/O results ----

static void outofheap() { runerror(RTE_HEAPOVERFLOW, FILE_FATAL, 1); }

// The place of an arithmetic fault is its offset in the program, split
// into two words: the same instruction gives the same place every run.
static void arithmeticfault(int, siginfo_t *info, void *)
{
    uintptr_t at = uintptr_t(info->si_addr);
    Dl_info where;
    if (dladdr(info->si_addr, &where) && where.dli_fbase) at -= uintptr_t(where.dli_fbase);
    runerror(RTE_DIVBYZERO, uint16_t(at >> 16), uint16_t(at));
}

void installfatal()
{
    SavedExitProc = ExitProc;
    ExitProc = fatalexit;
    std::set_new_handler(outofheap);
    struct sigaction sa = {};
    sa.sa_sigaction = arithmeticfault;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(SIGFPE, &sa, nullptr);
}
