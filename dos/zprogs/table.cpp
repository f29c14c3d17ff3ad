// Every program of drive Z:, one line each (kept in name order).  The files
// drive Z: shows are listed where the machine boots.
#include "zprogs.h"

const ZProgram ZPrograms[] = {
    {"CHKDSK", progchkdsk, nullptr, ""},
    {"DELTREE", progdeltree, nullptr, ""},
    {"FORMAT", progformat, nullptr, ""},
    {"LH", nullptr, progloadfix, ""},
    {"LOADFIX", nullptr, progloadfix, ""},
    {"LOADHIGH", nullptr, progloadfix, ""},
    {"MEM", progmem, nullptr, ""},
    {"MOVE", progmove, nullptr, ""},
    {"REBOOT", progreboot, nullptr, ""},
    {"SMARTDRV", progsmartdrv, nullptr, ""},
    {"XCOPY", progxcopy, nullptr, ""},
};
const int ZProgramCount = sizeof ZPrograms / sizeof ZPrograms[0];
