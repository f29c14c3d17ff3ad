// The files of drive Z: besides COMMAND.COM: every one is a link to the one
// binary of the DOS programs, which tells them apart by the name it was run
// as.  The machine's boot and the test boxes both lay out Z: from this list,
// so a program added here is there in both.
#pragma once

inline constexpr const char *DosZFiles[] = {
    "APPEND.EXE",   "ARJ.EXE",     "ATTRIB.EXE",   "BACKUP.EXE",   "CHKDSK.EXE",  "COMP.EXE",
    "DEBUG.EXE",    "DELTREE.EXE", "DISKCOMP.COM", "DISKCOPY.COM", "DISKUSE.EXE", "DOSKEY.COM",
    "EDLIN.EXE",    "FASTHELP.EXE", "FC.EXE",      "FIND.EXE",     "FORMAT.COM",  "FREE.EXE",
    "HELP.COM",     "LABEL.EXE",   "LHA.EXE",      "LOADFIX.COM",  "MEM.EXE",     "MODE.COM",
    "MORE.COM",     "MOUNT.COM",   "MOVE.EXE",     "PKUNZIP.EXE",  "PKZIP.EXE",   "REBOOT.COM",
    "REPLACE.EXE",  "RESTORE.EXE", "SETVER.EXE",   "SFX.EXE",      "SHARE.EXE",   "SMARTDRV.EXE",
    "SORT.EXE",     "SUBST.EXE",   "SYS.COM",      "TREE.COM",     "UNDELETE.EXE", "UNFORMAT.COM",
    "XCOPY.EXE",
};
