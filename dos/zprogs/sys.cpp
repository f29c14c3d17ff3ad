// SYS [source] drive:
// Makes a disk a system disk of this machine.  What such a disk holds:
// VENTRIX.SYS (hidden, system, read-only) in its root, which names the
// system; on a folder drive also COMMAND.COM, a copy of the interpreter,
// which a folder has room for.  The interpreter itself is always the
// machine's own (Z:\COMMAND.COM); a disk image keeps only VENTRIX.SYS, so
// a 160K disk can be a system disk too.  FORMAT /S writes the same.
#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

const char SysHelp[] =
    "Copies the system files of this machine to a disk: a system disk.\n\n"
    "SYS [drive1:][path] drive2:\n\n"
    "  [drive1:][path] Where the system files are taken from (ignored: they are\n"
    "                  the machine's own).\n"
    "  drive2:         The drive the files are copied to.\n";

static const char SystemText[] =
    "Ventrix system disk.\r\n"
    "The command interpreter of this machine is Z:\\COMMAND.COM.\r\n";

int transfersystem(char letter, int64_t *bytes)
{
    *bytes = 0;
    std::string root = std::string(1, letter) + ":\\";
    std::string sys = root + "VENTRIX.SYS";
    int attr;
    if (dosgetattr(sys.c_str(), &attr) == DOSE_OK) dossetattr(sys.c_str(), 0);   // an old copy is replaced
    DosFile f;
    int rc = doscreate(f, sys.c_str());
    if (rc) return rc;
    rc = doswritestr(f, SystemText);
    int c = dosclose(f);
    if (rc || (rc = c)) {
        dosdelete(sys.c_str());
        return rc;
    }
    dossetattr(sys.c_str(), FA_READONLY | FA_HIDDEN | FA_SYSFILE);
    *bytes += sizeof SystemText - 1;
    DriveInfo info;
    if (dosdriveinfo(letter, info) && !info.Image) {
        std::string comspec = dosgetenv("COMSPEC");
        if (comspec.empty()) comspec = "Z:\\COMMAND.COM";
        std::string to = root + "COMMAND.COM";
        if ((rc = doscopyfile(comspec.c_str(), to.c_str(), DOSCOPY_VERIFY))) return rc;
        DosFile cf;
        uint32_t size = 0;
        if (dosopen(cf, to.c_str(), OPEN_READ) == DOSE_OK) {
            dosfilesize(cf, &size);
            dosclose(cf);
        }
        *bytes += size;
    }
    return DOSE_OK;
}

std::string systemerror(int rc, char letter)
{
    if (rc == DOSE_DISKFULL || rc == DOSE_ACCESSDENIED) return "No room for system on destination disk";
    return doserrortext(rc, letter);
}

int progsys(const Words &w)
{
    if (!checkswitches(w, {})) return 1;
    Words args = plainwords(w);
    if (args.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    std::string d = upcase(args.back());
    DriveInfo info;
    if (d.size() != 2 || d[1] != ':' || d[0] < 'A' || d[0] > 'Y' || !dosdriveinfo(d[0], info)) {
        sayline("Invalid drive specification");
        return 1;
    }
    int64_t bytes;
    int rc = transfersystem(d[0], &bytes);
    if (rc) {
        sayline(systemerror(rc, d[0]));
        return 1;
    }
    sayline("System transferred");
    return 0;
}
