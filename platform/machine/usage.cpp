// What `ventrix --help` prints and what the manual page and docs/MANUAL.md
// say of the command line and of scripts: one table each, so the three
// never disagree with each other (tests/machine checks the tables against
// the parser).
#include "machine.h"

// Form is the option as typed and Text its meaning, which items prints with two and six blanks in
// front. The lines of a text are broken by hand, and the last has no line feed because indented
// adds it. usagetext lists the options separately, so a new one belongs in both.
const UsageItem MachineOptionsHelp[] = {
    {"--machine DIR", "The machine folder: its configuration, drive C:, the clock and the\n"
                      "spool files of the ports. Made at the first start. Default:\n"
                      "$XDG_DATA_HOME/ventrix, else ~/.local/share/ventrix."},
    {"--drive X=PATH[,ro][,floppy][,label=NAME]",
     "Maps the host folder PATH as drive X for this run, beside or over the\n"
     "drives of ventrix.cfg. ro: write-protected; floppy: a floppy drive\n"
     "(A: and B: are floppies anyway); label: the volume label. Repeatable.\n"
     "PATH may be a disk image (a FAT12/FAT16 .img or .ima, 160K to 2.88M, or\n"
     "a FAT16 hard-disk image): the drive is that disk. A floppy's image that\n"
     "does not exist yet is an empty drive; FORMAT X: makes it."},
    {"--headless", "No window: the screen lives in memory only (snapshots still work)."},
    {"--script FILE", "Plays FILE's steps as a user's input (see Scripts below), then turns the\n"
                      "machine off."},
    {"--mute", "No sound from the speaker."},
    {"--scale N", "Opens the window at N times 640 x 480 (1..16), kept to the screen."},
    {"--fullscreen", "Starts in full screen (Alt+Enter switches back and forth)."},
    {"-c COMMAND", "Runs COMMAND at the first DOS prompt instead of AUTOEXEC.BAT;\n"
                   "repeatable, in order. End with -c EXIT to turn the machine off."},
    {"-h, --help", "Prints this text."},
    {"--exec PATH [ARGS...]", "For tests: runs this host program instead of COMMAND.COM. The rest of\n"
                              "the command line is its arguments."},
    {"--idle-timeout SECONDS", "For tests: a script step fails when no program has waited for\n"
                               "input for this long (default 60)."},
};
// sizeof knows the length here, beside the definition; code that sees the array only through a
// declaration without a length needs this count.
const int MachineOptionsHelpCount = sizeof MachineOptionsHelp / sizeof MachineOptionsHelp[0];

// The forms have to follow what parseline accepts: its command words, the optional button of click
// and press, the drive and file of insert. The last entry is no command, as parsescript skips such
// lines before parseline sees them.
const UsageItem ScriptStepsHelp[] = {
    {"click X Y [left|right|middle|both]", "Presses and releases the button(s) at a point."},
    {"press X Y [BUTTON]", "Presses and holds the button(s) at a point."},
    {"release [BUTTON]", "Releases the button(s) (all of them when none is named)."},
    {"move X Y", "Moves the pointer."},
    {"wheel X Y N", "Turns the wheel N notches over a point; N > 0 moves a list towards\n"
                    "its end, as turning the wheel towards you does."},
    {"key NAME", "One key: Enter, Esc, Tab, Backspace, Space, Del, Ins, Home, End,\n"
                 "Left, Right, Up, Down, PgUp, PgDn, F1..F12, Shift-Tab, Alt-X,\n"
                 "Ctrl-X, or one printable character."},
    {"type TEXT", "Types the rest of the line, key by key."},
    {"clock +SECONDS", "Moves the machine's clock on."},
    {"clock YYYY-MM-DD HH:MM:SS", "Sets the machine's clock (the host's is never changed)."},
    {"snap FILE.png", "Saves the screen as it is now: 640 x 480 in graphics mode, 640 x 400\n"
                      "in text mode, an indexed PNG of the 16 VGA colours, no pointer."},
    {"wait MS", "Lets MS milliseconds of real time pass (for measuring; never needed\n"
                "for order)."},
    {"insert X FILE[,ro]", "Puts the disk image FILE (a FAT12/FAT16 .img) into floppy drive A or B,\n"
                           "write-protected with ro; the next look at the drive sees a changed disk."},
    {"eject X", "Takes the disk out of floppy drive A or B (not ready from then on)."},
    {"wait-exit", "Waits until the machine has turned off (EXIT at the DOS prompt)."},
    {"# comment", "Ignored, as are empty lines."},
};
// Taken from the table itself, so an added step is counted without a change here.
const int ScriptStepsHelpCount = sizeof ScriptStepsHelp / sizeof ScriptStepsHelp[0];

// The range 0..1000 is the one parsepoint checks, and the line number is the one parsescript puts
// before its message, so a change there has to be made here too.
const char ScriptRulesHelp[] =
    "Points are virtual screen units, 0..1000 on both axes. Every step waits\n"
    "until the running program waits for input, and a pressed button stays\n"
    "down until the program has seen it, so a script replays the same way\n"
    "every time, as fast as the programs go. A bad line is reported by its\n"
    "number before anything runs.";

// A script that parsescript refuses falls under 2, while a step that fails as it runs falls under
// 1.
const char ExitStatusHelp[] =
    "0 when EXIT at the first DOS prompt, the window or the end of a script\n"
    "turned the machine off; 1 when a script step could not be done or,\n"
    "headless, a program waited for input nothing could give; 2 for a wrong\n"
    "command line or script.";

// The snapshot name also stands in FilesHelp, so the two have to change together.
const char WindowHelp[] =
    "Alt+Enter switches full screen on and off; F12 saves the screen as\n"
    "snapshotNNNN.png in the machine folder; Ctrl+F12 takes the disk out of\n"
    "floppy drive A: and puts it back at the next press (Ctrl+Shift+F12: B:);\n"
    "a disk image file dropped on the window goes into A: (with Shift: B:);\n"
    "closing the window turns the machine off. Every other key goes to the\n"
    "running program; the shell's own keys follow.";

// The shell's keys and the wheel.  The help pages inside the machine keep
// to the mouse, so this is where a user finds them: --help, the manual page
// and docs/MANUAL.md all print this one text.
const char ShellKeysHelp[] =
    "On the main screen each key is taken as the click it stands for, so\n"
    "macros record and play keys as clicks.\n"
    "Arrows, PgUp, PgDn, Home, End  show a highlight on a row of the window\n"
    "                               under the pointer and move it\n"
    "Enter, Ins                     left or right click on that row\n"
    "Tab, Shift+Tab                 the highlight to the next window, back\n"
    "Esc                            hides it; Enter then opens the command line\n"
    "F1 Help, F2 Apps, F9 Setup, F10 Quit, Alt+A U M S H Q  the main menubar\n"
    "Alt+D I R F T V                Drv, Disk, Dir, File, Tag, View of the\n"
    "                               highlight's window, else the pointed one\n"
    "Shift+F1..F10, Ctrl+F1..F10    the modes 1 to 10, 11 to 20\n"
    "Other keys                     open the command line, the key typed\n"
    "Wheel                          scrolls the tree, list, file contents or\n"
    "                               viewer under the pointer; pages on in a\n"
    "                               long list to choose from\n"
    "In a window of file contents and in the viewer the arrows, PgUp, PgDn,\n"
    "Home and End scroll (Esc closes the viewer). In a menu Up, Down and\n"
    "Enter choose, Esc is Cancel or Done; a message box goes on at Enter or Esc.";

// The backslash is doubled only for the compiler; the printed path has a single one.
const char FilesHelp[] =
    "In the machine folder: ventrix.cfg (drives, mouse, heap, the ports'\n"
    "spool files or host commands, DOSBox; written with comments at the first\n"
    "start), c/ (drive C: with AUTOEXEC.BAT and the shell in C:\\VENTRIX), z/\n"
    "(drive Z:, the DOS programs, rebuilt at every start), clock.txt (the\n"
    "machine's clock offset), lpt1.prn ... com4.out (what was printed or sent),\n"
    "snapshotNNNN.png (F12).";

// The short form of the command line, written by hand rather than built from MachineOptionsHelp.
// It ends with a line feed, so the one helptext adds next makes a blank line.
std::string usagetext()
{
    return "usage: ventrix [--machine DIR] [--drive X=PATH[,ro][,floppy][,label=NAME]]...\n"
           "               [--headless] [--script FILE] [--mute] [--scale N] [--fullscreen]\n"
           "               [-c COMMAND]...\n"
           "       test options: --exec PATH [ARGS...]  --idle-timeout SECONDS\n";
}

// Puts indent before the first line and after each line feed, then closes with a line feed of its
// own. Columns set with blanks, as in ShellKeysHelp, stay aligned because every line moves by the
// same amount.
static std::string indented(const char *text, const char *indent)
{
    std::string out = indent;
    for (const char *p = text; *p; p++) {
        out += *p;
        // A text that ended in a line feed would get a last line of nothing but the indent, so the
        // texts passed in leave it off.
        if (*p == '\n') out += indent;
    }
    return out + "\n";
}

// Each item takes a line for its form and then its text, four blanks deeper. n has to be the
// length of t, as nothing in the table marks its end.
static std::string items(const UsageItem *t, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += std::string("  ") + t[i].Form + "\n" + indented(t[i].Text, "      ");
    return s;
}

// Joins the usage lines, the two tables and the longer texts into one string. Each block ends with
// a line feed, so the one that opens a heading makes the blank line above it.
std::string helptext()
{
    std::string s = usagetext();
    s += "\nVentrix is a small DOS 6 PC of its own: COMMAND.COM, the DOS programs of\n"
         "drive Z: and the Ventrix shell, on host folders and disk images as drives.\n";
    s += "\nOptions:\n" + items(MachineOptionsHelp, MachineOptionsHelpCount);
    s += "\nScripts (--script FILE), one step a line:\n" + items(ScriptStepsHelp, ScriptStepsHelpCount);
    // Comes straight after the steps without a heading, indented like their forms, so it reads as
    // the end of the scripts section.
    s += indented(ScriptRulesHelp, "  ");
    s += "\nThe window:\n" + indented(WindowHelp, "  ");
    s += "\nThe shell's keys:\n" + indented(ShellKeysHelp, "  ");
    s += "\nFiles:\n" + indented(FilesHelp, "  ");
    s += "\nExit status:\n" + indented(ExitStatusHelp, "  ");
    return s;
}
