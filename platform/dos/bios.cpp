// The BIOS status services the shell asks before it touches a floppy, a
// printer or a serial port: a floppy verify of sector 1 (int 13h fn 04h),
// the printer status (int 17h fn 02h) and the serial line status (int 14h
// fn 03h), answered from the drive table and the port mappings.
#include <sys/stat.h>

#include "kernel.h"

enum {
    DISK_CHANGED = 0x06,        // media changed since the last access
    DISK_NOADDRESSMARK = 0x02,  // what an unformatted disk answers
    DISK_BADCOMMAND = 0x01,
    DISK_TIMEOUT = 0x80,        // no disk, or the door is open
    LPT_TIMEOUT = 0x01, LPT_IOERROR = 0x08, LPT_SELECTED = 0x10, LPT_NOPAPER = 0x20,
    LPT_NOTBUSY = 0x80,
    COM_OVERRUN = 0x02, COM_THREMPTY = 0x20, COM_TSREMPTY = 0x40, COM_TIMEOUT = 0x80,
};

int biosdiskverify(int drive)
{
    if (drive < 0 || drive > 1) return DISK_BADCOMMAND;
    KernelDrive &d = doskernel()->Drives[drive];
    if (d.Mapped && d.Image) {
        int state = imgstate(drive);
        if (state == 1) return DISK_TIMEOUT;
        if (d.Changed) {
            d.Changed = 0;
            return DISK_CHANGED;
        }
        return state == 2 || d.Unformatted ? DISK_NOADDRESSMARK : 0;
    }
    struct stat st;
    if (!d.Mapped || !d.Host[0] || stat(d.Host, &st) != 0 || !S_ISDIR(st.st_mode))
        return DISK_TIMEOUT;
    if (d.Changed) {
        d.Changed = 0;
        return DISK_CHANGED;
    }
    return d.Unformatted ? DISK_NOADDRESSMARK : 0;
}

int biosprinterstatus(int port)
{
    if (port < 0 || port > 2) return LPT_TIMEOUT | LPT_IOERROR;
    switch (dosportstate(port)) {
    case PORT_READY: return LPT_NOTBUSY | LPT_SELECTED;
    case PORT_FULL: return LPT_NOPAPER | LPT_IOERROR | LPT_SELECTED;
    default: return LPT_TIMEOUT | LPT_IOERROR;
    }
}

int biosserialstatus(int port)
{
    if (port < 0 || port > 3) return COM_TIMEOUT;
    switch (dosportstate(3 + port)) {
    case PORT_READY: return COM_THREMPTY | COM_TSREMPTY;
    case PORT_FULL: return COM_OVERRUN | COM_TIMEOUT;
    default: return COM_TIMEOUT;
    }
}
