// The interpreter's state, shared by its files (and by the tests and the
// fuzzer, which link the interpreter without its main).
#include <csignal>

#include "command.h"

std::vector<BatchFrame> Batches;
bool EchoOn = true;
bool EchoBeforeBatch = true;
int ErrorLevel = 0;
bool ExitRequested = false;
bool Permanent = false;
bool Interactive = false;
volatile sig_atomic_t BreakSignal = 0;
bool BreakPending = false;

void checkbreaksignal()
{
    if (BreakSignal) {
        BreakSignal = 0;
        BreakPending = true;
    }
}
