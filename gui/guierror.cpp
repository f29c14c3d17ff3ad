#include "guierror.h"

#include <cstdio>

#include "graphics.h"
#include "pc.h"
#include "textexit.h"

void guiioerror(int code, int operation, int step)
{
    char where[16];
    std::snprintf(where, sizeof where, "%04X:%04X", operation & 0xFFFF, step & 0xFFFF);
    if (graphactive()) closegraph();
    textline("Runtime error " + std::to_string(code));
    textline(std::string("at ") + where);
    pcexit(code);
}
