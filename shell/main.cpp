// VTX.EXE: one pass of the command chain.
#include "pc.h"
#include "shell/shell.h"

int main()
{
    pcattach();
    startup();
    mainloop();
    shutdown();
}
