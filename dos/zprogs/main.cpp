// The programs of drive Z: as one binary.  The DOS path a program was
// started as (Z:\XCOPY.EXE) names it; started by its own name, the first
// argument does ("dosprogs xcopy a b").
#include <cstring>

#include "dos.h"
#include "doscommon.h"
#include "pc.h"
#include "zprogs.h"

// "Z:\XCOPY.EXE" or "/path/XCOPY.EXE" -> "XCOPY"
static std::string programname(const std::string &path)
{
    size_t cut = path.find_last_of("\\/:");
    std::string name = upcase(cut == std::string::npos ? path : path.substr(cut + 1));
    size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The tail without its first word (the program name in "dosprogs NAME ...").
static std::string dropword(const std::string &tail)
{
    size_t p = tail.find_first_not_of(" \t");
    if (p == std::string::npos) return "";
    p = tail.find_first_of(" \t", p);
    return p == std::string::npos ? "" : tail.substr(p);
}

static void usage()
{
    sayline("Runs as one of: MOVE XCOPY DELTREE CHKDSK FORMAT SMARTDRV LOADFIX LH MEM REBOOT");
}

int main(int argc, char **argv)
{
    pcattach();
    std::string tail = doscommandtail();
    std::string name = programname(argc > 0 ? argv[0] : "");
    if (name == "DOSPROGS") {
        if (argc < 2) {
            usage();
            return 1;
        }
        name = programname(argv[1]);
        tail = dropword(tail);
    }
    Words w = splitargs(tail);
    int code;
    if (name == "MOVE") code = progmove(w);
    else if (name == "XCOPY") code = progxcopy(w);
    else if (name == "DELTREE") code = progdeltree(w);
    else if (name == "CHKDSK") code = progchkdsk(w);
    else if (name == "FORMAT") code = progformat(w);
    else if (name == "SMARTDRV") code = progsmartdrv(w);
    else if (name == "LOADFIX" || name == "LH" || name == "LOADHIGH") code = progloadfix(tail);
    else if (name == "MEM") code = progmem(w);
    else if (name == "REBOOT") code = progreboot(w);
    else {
        usage();
        code = 1;
    }
    pcexit(code);
}
