// SMARTDRV, LOADFIX and LH, MEM and REBOOT.
#include <atomic>
#include <unistd.h>

#include "dos.h"
#include "doscommon.h"
#include "pc.h"
#include "zprogs.h"

// SMARTDRV [/C] [/S] ...: the host caches the disks; /C writes back what
// the programs of this machine wrote, and so does a call without switches
// before it reports.
int progsmartdrv(const Words &w)
{
    // the cache sizes, element and buffer sizes and drive settings choose nothing here
    if (!checkswitches(w, {"/C", "/R", "/F", "/N", "/L", "/V", "/Q", "/S", "/X", "/U", "/E:", "/B:"})) return 1;
    if (dosflushwritten() != DOSE_OK) {
        sayline(DosFlushFault);
        return 1;
    }
    if (hasswitch(w, "/C")) return 0;
    sayline("Disk caching is done by the host; its write cache has been written back.");
    return 0;
}

// LOADFIX program [parameters], LH program [parameters]: memory is one
// flat space here, so the program simply runs, through the interpreter so
// that it is found DOS's way.
int progloadfix(const std::string &tail)
{
    std::string rest = tail, bad;
    if (!takeloadhighswitches(rest, bad)) {   // LH's region switches choose nothing here
        sayline("Invalid switch - " + bad);
        return 1;
    }
    if (rest.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    std::string comspec = dosgetenv("COMSPEC");
    if (comspec.empty()) comspec = "Z:\\COMMAND.COM";
    int rc = dosexec(comspec.c_str(), (" /C " + rest).c_str());
    if (rc != DOSE_OK) {
        sayline("Cannot start " + comspec);
        return 1;
    }
    return dosexitcode();
}

static std::string kb(int64_t bytes) { return padleft(commas(bytes / 1024) + "K", 9); }

// MEM: what a program may take, from the machine's heap budget.
int progmem(const Words &w)
{
    // there is one flat memory here: every report is the summary
    if (!checkswitches(w, {"/C", "/CLASSIFY", "/D", "/DEBUG", "/F", "/FREE", "/M", "/M:", "/MODULE",
                           "/MODULE:", "/P", "/PAGE"}))
        return 1;
    int64_t total = 655360;
    int64_t avail = maxavail();
    if (avail > total) avail = total;
    int64_t used = total - avail;
    sayline("");
    sayline("Memory Type        Total  =   Used  +   Free");
    sayline("----------------  -------   -------   -------");
    sayline("Conventional     " + kb(total) + " " + kb(used) + " " + kb(avail));
    sayline("Upper            " + kb(0) + " " + kb(0) + " " + kb(0));
    sayline("----------------  -------   -------   -------");
    sayline("Total memory     " + kb(total) + " " + kb(used) + " " + kb(avail));
    sayline("");
    sayline("Largest executable program size  " + kb(avail) + "   (" + commas(avail) + " bytes)");
    sayline("Largest free upper memory block  " + kb(0) + "         (0 bytes)");
    return 0;
}

// REBOOT 1 (warm) or REBOOT 2 (cold): the machine ends every program and
// boots again.  The request is a word in the shared block; the machine
// sees it within a few milliseconds and ends this program too.
int progreboot(const Words &w)
{
    if (!checkswitches(w, {})) return 1;
    Words args = plainwords(w);
    if (args.size() != 1 || (args[0] != "1" && args[0] != "2")) {
        sayline("REBOOT 1 restarts the machine warm, REBOOT 2 cold");
        return 1;
    }
    dosflushwritten();   // the list of what to write back goes with the old block
    if (pcstandalone()) {
        sayline("There is no machine to restart");
        return 1;
    }
    std::atomic_ref<uint32_t>(pcshared()->RebootRequest).store(uint32_t(args[0][0] - '0'), std::memory_order_release);
    pcinputevent();
    pcwakemachine();
    for (int i = 0; i < 200; i++) usleep(50000);   // the machine ends us long before this
    sayline("The machine did not restart");
    return 1;
}

// What "/?" prints.
const char LoadfixHelp[] =
    "Runs a program; kept for programs that once had to load above 64K.\n"
    "\n"
    "LOADFIX [drive:][path]filename [parameters]\n"
    "\n"
    "  parameters   What the program gets on its command line.\n"
    "\n"
    "This machine's memory is one flat space: the program runs as it would\n"
    "without LOADFIX.\n";

// What "/?" prints.
const char LoadhighHelp[] =
    "Runs a program; kept for batch files written for upper memory.\n"
    "\n"
    "LOADHIGH [/L:region[,minsize][;...]] [/S] [drive:][path]filename [parameters]\n"
    "LH [/L:region[,minsize][;...]] [/S] [drive:][path]filename [parameters]\n"
    "\n"
    "  /L:region   Accepted: this machine's memory is one flat space, so there\n"
    "  /S          are no upper memory regions to choose.\n"
    "  parameters  What the program gets on its command line.\n";

// What "/?" prints.
const char MemHelp[] =
    "Shows how much memory is used and free.\n"
    "\n"
    "MEM [/CLASSIFY | /DEBUG | /FREE | /MODULE name] [/PAGE]\n"
    "\n"
    "This machine has one flat memory: every form shows the same summary of\n"
    "conventional memory, from what the machine lets a program take.  The\n"
    "switches (and /C, /D, /F, /M, /P) are accepted for batch files that use\n"
    "them.\n";

// What "/?" prints.
const char RebootHelp[] =
    "Restarts the machine.\n"
    "\n"
    "REBOOT 1 | 2\n"
    "\n"
    "  1   A warm start: every program ends and the machine boots again.\n"
    "  2   A cold start: the same, as if the power had been off.\n"
    "\n"
    "What programs wrote is put on the disk first.  The machine's clock and\n"
    "its drives stay as they are.\n";

// What "/?" prints.
const char SmartdrvHelp[] =
    "Writes back the disk cache and reports on it.\n"
    "\n"
    "SMARTDRV [/C] [other switches]\n"
    "\n"
    "  /C   Writes back the cache and says nothing.\n"
    "\n"
    "The host caches every disk, so there is no cache to install or size: the\n"
    "other switches (/R, /F, /N, /L, /V, /Q, /S, /X, /U, /E:, /B:) and drive\n"
    "letters are accepted and choose nothing.  Without /C SMARTDRV writes back\n"
    "and says so.\n";
