// The batch interpreter's reader on any bytes: lines read at their offsets
// (CR, LF, Ctrl-Z, long lines), %-references expanded, redirections taken
// off, the command split from its tail, and GOTO's search for its label.
// Commands are not run: what a batch file runs is its own business.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "command.h"
#include "dos.h"

static std::string Home;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char templ[] = "/tmp/vtxfuzzbat.XXXXXX";
    Home = mkdtemp(templ);
    DriveInfo c{};
    c.Host = Home;
    dosmapdrive('C', c);
    dossetdrive(2);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);   // the interpreter's messages ("Label not found")
    close(null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen((Home + "/FUZZ.BAT").c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    startbatch("C:\\FUZZ.BAT", {"C:\\FUZZ.BAT", "ONE", "%TWO", "T H R E E"}, false);
    std::string line;
    // a GOTO loop never ends by itself
    for (int steps = 0; steps < 300 && !Batches.empty() && nextbatchline(line); steps++) {
        std::string expanded = expandbatch(line, Batches.back());
        Redirection r{};
        std::string rest = takeredirections(expanded, r);
        std::string name, tail;
        splitcommand(rest, name, tail);
        for (char &ch : name) ch = (char)toupper((unsigned char)ch);
        if (name == "GOTO") gotolabel(tail);
        if (name == "SHIFT" && Batches.back().Args.size() > 1) Batches.back().Args.erase(Batches.back().Args.begin());
    }
    endallbatches();
    return 0;
}
