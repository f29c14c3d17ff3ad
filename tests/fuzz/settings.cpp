// The vtx.ini reader on any bytes: the settings it reads, or a run-time
// error (which ends the shell: here it comes back through the exit chain).
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fatal.h"
#include "base/settings.h"
#include "dos.h"

static jmp_buf Back;
static void back(int, uint16_t, uint16_t) { longjmp(Back, 1); }

static std::string Home;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char templ[] = "/tmp/vtxfuzz.XXXXXX";
    Home = mkdtemp(templ);
    DriveInfo c{};
    c.Host = Home;
    dosmapdrive('C', c);
    dossetdrive(2);
    HomeDir = "C:\\";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen((Home + "/vtx.ini").c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    ExitProc = back;
    if (setjmp(Back) == 0) loadsettings();
    ExitProc = nullptr;
    return 0;
}
