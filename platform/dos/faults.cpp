// Fault injection for the kill-at-every-file-event harness: with
// VENTRIX_KILLAT=N in the environment, the N-th file event of this process
// (a file created, written, flushed, renamed or removed by the DOS layer)
// kills it with SIGKILL on the spot, as a power loss or kill -9 would.  The
// harness runs a piece of work for N = 1, 2, ... until it ends by itself
// and checks after each kill that nothing the user relies on was lost.
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "kernel.h"

void dosfileevent()
{
    static pid_t owner;
    static long count;
    if (owner != getpid()) {   // a forked child counts its own events
        owner = getpid();
        count = 0;
    }
    const char *at = std::getenv("VENTRIX_KILLAT");
    if (at && ++count == std::atol(at)) kill(getpid(), SIGKILL);
}
