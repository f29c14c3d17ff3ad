// Booting the DOS layer: the machine folder's configuration file, the drive
// table, drive C: (AUTOEXEC.BAT, C:\VENTRIX\VTX.EXE) and drive Z: (COMMAND.COM
// and the DOS programs), all laid into the DOS kernel of the shared block.
#pragma once

#include <string>
#include <vector>

struct BootOptions {
    std::string MachineDir;           // the machine folder (created when missing)
    std::string BinDir;               // where the machine's own binaries are
    std::vector<std::string> Drives;  // --drive X=PATH[,ro][,floppy][,label=NAME]
};

// What the configuration says about the rest of the machine.
struct MachineConfig {
    bool Mouse = true;                // false: no mouse driver is installed
    unsigned HeapBudget = 600 * 1024; // bytes of DOS heap a program may take
    std::string DosBox;               // DOSBox program, empty: look on PATH
    std::vector<std::string> Notices; // what the user should hear of, though the boot goes on
};

// Reads the configuration (creating it with defaults at the first boot),
// applies the --drive options for this run, refreshes C: and Z: and fills
// the DOS kernel.  False with a one-line message in error when it cannot.
//
// The configuration is MachineDir/ventrix.cfg, "key = value" lines with
// "#" comments: "drive X = FOLDER[, ro][, unformatted][, label=NAME]"
// (relative folders lie in the machine folder; "drive A =" is an empty
// floppy; Z: cannot be given), "mouse = on|off", "heap = BYTES",
// "lpt1".."lpt3" and "com1".."com4" = a spool file or "| COMMAND",
// "dosbox = PROGRAM".  Call it once the machine's block is this process's
// block (pcuseblock); it also sets MouseInstalled and HeapBudget there, and
// puts into this process's environment what COMMAND.COM inherits: its DOS
// environment (COMSPEC, PATH, PROMPT).  Started as dosbootshell(), the
// interpreter's own DOS path is Z:\COMMAND.COM.
bool dosboot(const BootOptions &options, MachineConfig &config, std::string &error);

// The host path of the command interpreter to start at boot (Z:\COMMAND.COM).
// The machine starts it as  COMMAND.COM /P            (runs AUTOEXEC.BAT)
//                      or   COMMAND.COM /P /L line... (runs those lines instead)
// and the machine turns off when it ends.
std::string dosbootshell();
