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
    std::string names;
    for (int i = 0; i < ZProgramCount; i++) names += std::string(" ") + ZPrograms[i].Name;
    sayline("Runs as one of:" + names);
}

const ZProgram *findzprogram(const std::string &name)
{
    for (int i = 0; i < ZProgramCount; i++)
        if (name == ZPrograms[i].Name) return &ZPrograms[i];
    return nullptr;
}

int main(int argc, char **argv)
{
    pcattach();
    std::string tail = doscommandtail();
    std::string name = programname(argc > 0 ? argv[0] : "");
    if (name == "DOSPROGS") {
        if (argc < 2) {
            usage();
            pcexit(1);
        }
        name = programname(argv[1]);
        tail = dropword(tail);
    }
    const ZProgram *prog = findzprogram(name);
    if (!prog) {
        usage();
        pcexit(1);
    }
    Words w = splitargs(tail);
    // "/?" anywhere asks for the program's help, as DOS's programs do; a
    // program that has none yet says so rather than running.  One that
    // runs another program (LH mem /?) takes it only as its first word.
    for (size_t i = 0; i < w.size() && !(prog->RunTail && i > 0); i++) {
        if (w[i] != "/?") continue;
        if (prog->Help && *prog->Help) say(prog->Help);
        else sayline(std::string("No help for ") + prog->Name + ".");
        pcexit(0);
    }
    pcexit(prog->RunTail ? prog->RunTail(tail) : prog->Run(w));
}
