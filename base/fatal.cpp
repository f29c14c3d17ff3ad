// The end of every run: the exit chain and run-time errors.  The screen
// that reports them is the top layer's (shell/fatalscreen.cpp): everything
// below it only calls runerror.
#include "base/fatal.h"

#include <cstdlib>

#include "base/winstate.h"
#include "pc.h"

ExitProcType ExitProc = nullptr;

std::string hexword(uint16_t w)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s(4, '0');
    for (int i = 3; i >= 0; i--, w >>= 4) s[size_t(i)] = digits[w & 15];
    return s;
}

std::string errorplace(uint16_t seg, uint16_t ofs) { return hexword(seg) + ":" + hexword(ofs); }

// Each procedure of the chain takes itself out before it runs, so an error
// inside one is not handled by it again: the chain goes on with the next.
void haltshell(int code) { runerror(code, 0, 0); }

void runerror(int code, uint16_t seg, uint16_t ofs)
{
    while (ExitProc) {
        ExitProcType p = ExitProc;
        ExitProc = nullptr;
        p(code, seg, ofs);
    }
    pcexit(code & 0xFF);
}

void checkio(int result, uint16_t file, uint16_t line)
{
    if (result != 0) runerror(result, file, line);
}

// ---- the heap blocks ----

void freeblocks()
{
    for (int r = 1; r <= 4; r++) {
        WindowState &w = Windows[r];
        if (!w.List) continue;
        std::free(w.List);
        heapfree(r == 1 || r == 3 ? TREEBLOCK : FILEBLOCK);
        w.List = nullptr;
    }
}

