// Every program of drive Z:, one line each (kept in name order).  The files
// drive Z: shows are listed where the machine boots.
#include "zprogs.h"
#include "ztools.h"

// Binds each command name to one handler and its help text. A row has two handler columns and
// fills exactly one of them, leaving the other null, so code that runs a program must test which
// one is set before calling it. Names may share a handler: LH, LOADFIX and LOADHIGH all run
// progloadfix, and LH and LOADHIGH share their help text as well.
const ZProgram ZPrograms[] = {
    {"APPEND", nullptr, progappend, AppendHelp},
    {"ATTRIB", progattrib, nullptr, AttribHelp},
    {"BACKUP", progbackup, nullptr, BackupHelp},
    {"CHKDSK", progchkdsk, nullptr, ChkdskHelp},
    {"COMP", progcomp, nullptr, CompHelp},
    {"DEBUG", progdebug, nullptr, DebugHelp},
    {"DELTREE", progdeltree, nullptr, DeltreeHelp},
    {"DISKUSE", progdiskuse, nullptr, DiskuseHelp},
    {"EDLIN", progedlin, nullptr, EdlinHelp},
    {"FASTHELP", progfasthelp, nullptr, FasthelpHelp},
    {"FC", progfc, nullptr, FcHelp},
    {"FIND", nullptr, progfind, FindHelp},
    {"FORMAT", progformat, nullptr, FormatHelp},
    {"FREE", progfree, nullptr, FreeHelp},
    {"HELP", proghelp, nullptr, HelpHelp},
    {"LH", nullptr, progloadfix, LoadhighHelp},
    {"LOADFIX", nullptr, progloadfix, LoadfixHelp},
    {"LOADHIGH", nullptr, progloadfix, LoadhighHelp},
    {"MEM", progmem, nullptr, MemHelp},
    {"MORE", progmore, nullptr, MoreHelp},
    {"MOUNT", nullptr, progmount, MountHelp},
    {"MOVE", progmove, nullptr, MoveHelp},
    {"REBOOT", progreboot, nullptr, RebootHelp},
    {"REPLACE", progreplace, nullptr, ReplaceHelp},
    {"RESTORE", progrestore, nullptr, RestoreHelp},
    {"SETVER", progsetver, nullptr, SetverHelp},
    {"SMARTDRV", progsmartdrv, nullptr, SmartdrvHelp},
    {"SORT", progsort, nullptr, SortHelp},
    {"SUBST", progsubst, nullptr, SubstHelp},
    {"TREE", progtree, nullptr, TreeHelp},
    {"UNDELETE", progundelete, nullptr, UndeleteHelp},
    {"XCOPY", progxcopy, nullptr, XcopyHelp},
};
// Taken from the array itself, so a new row is counted without an edit here; it has to stay below
// the table in this source, where the array's size is known.
const int ZProgramCount = sizeof ZPrograms / sizeof ZPrograms[0];
