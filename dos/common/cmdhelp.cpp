// What "/?" after an internal command of COMMAND.COM prints, and what HELP
// of drive Z: shows for it.  One text per command (the other names of a
// command share it), laid out as DOS lays out its own: a line that says
// what the command does, the syntax, then each parameter.
#include "doscommon.h"

// Holds the help texts of the internal commands and finds one by command name. Each text is a
// string private to this file and is reached through the InternalHelp table, where two names may
// lead to the same text. internalhelp upper-cases the name it gets and walks that table, so a new
// command needs both a text and a table row before its help can be found. Adjacent literals join
// into one string, so a line that loses its \n runs into the next.
static const char BreakHelp[] =
    "Sets or shows whether Ctrl+C is looked for more often.\n"
    "\n"
    "BREAK [ON | OFF]\n"
    "\n"
    "Type BREAK without a parameter to see the current setting.  Ctrl+C and\n"
    "Ctrl+Break stop DIR, TYPE, COPY and FOR between their steps, and between\n"
    "the lines of a batch file, whatever the setting.\n";

// When runexternal starts the batch file, batchwords splits the parameters at spaces, tabs,
// commas, semicolons and equal signs. A tail of "a,b=c" therefore fills %1, %2 and %3, not just
// %1.
static const char CallHelp[] =
    "Runs a batch file from another one, then goes on after the CALL.\n"
    "\n"
    "CALL [drive:][path]filename [batch-parameters]\n"
    "\n"
    "  batch-parameters   What the called batch file finds in %1 to %9.\n"
    "\n"
    "A batch file named on a line without CALL takes over: the batch file that\n"
    "named it does not go on.\n";

// Both CD and CHDIR lead here, so the syntax has to show both spellings. The brackets in CD[..]
// mean that the two dots may follow the name without a space.
static const char CdHelp[] =
    "Shows the name of the current directory or changes to another one.\n"
    "\n"
    "CHDIR [drive:][path]\n"
    "CHDIR[..]\n"
    "CD [drive:][path]\n"
    "CD[..]\n"
    "\n"
    "  ..   Changes to the parent directory.\n"
    "\n"
    "Type CD drive: to see the current directory of that drive.\n"
    "Type CD without parameters to see the current drive and directory.\n";

static const char ChcpHelp[] =
    "Shows or sets the active code page.\n"
    "\n"
    "CHCP [nnn]\n"
    "\n"
    "  nnn   The code page.  This machine has one: 437, the United States\n"
    "        code page, in which every name and text of its drives is kept.\n"
    "\n"
    "Type CHCP without a parameter to see the active code page.\n";

static const char ClsHelp[] =
    "Clears the screen.\n"
    "\n"
    "CLS\n";

// The read-back rule is told twice, under /V here and in VerifyHelp; a change to one text has to
// be made in the other.
static const char CopyHelp[] =
    "Copies one or more files to another place, or joins files into one.\n"
    "\n"
    "COPY [/Y | /-Y] [/V] source [destination]\n"
    "COPY [/Y | /-Y] [/V] source1 + source2 [+ ...] [destination]\n"
    "\n"
    "  source        The file or files to copy (wildcards allowed).\n"
    "  destination   The directory or file name for the copies.\n"
    "  /V            Reads every copy back to check that it was written\n"
    "                right (VERIFY ON does the same for every copy).\n"
    "  /Y            Replaces a file of the same name without asking.\n"
    "  /-Y           Asks before replacing a file of the same name.\n"
    "  /A /B         Accepted and not needed: files are copied byte for\n"
    "                byte.\n"
    "\n"
    "A line typed at the prompt asks before it replaces a file; one in a batch\n"
    "file does not, unless /-Y is given.  The switch may be preset in the\n"
    "environment variable COPYCMD.  A file is never copied onto itself.\n";

// The years 1980 to 2099 are the range that DOS's own date call accepts.
static const char DateHelp[] =
    "Shows or sets the date.\n"
    "\n"
    "DATE [mm-dd-yy]\n"
    "\n"
    "Type DATE without a parameter to see the current date and be asked for a\n"
    "new one; press ENTER to keep it.  The year may have two digits or four\n"
    "(1980 to 2099); \"-\", \"/\" or \".\" separate the numbers.  The machine's\n"
    "clock keeps the new date across restarts; the host's clock is not\n"
    "changed.\n";

static const char DelHelp[] =
    "Deletes one or more files.\n"
    "\n"
    "DEL [drive:][path]filename [/P]\n"
    "ERASE [drive:][path]filename [/P]\n"
    "\n"
    "  [drive:][path]filename   The file or files to delete (wildcards\n"
    "                           allowed).  A directory's name deletes the\n"
    "                           files in it.\n"
    "  /P                       Asks before deleting each file.\n"
    "\n"
    "Deleting every file of a directory (*.*) asks first.  Read-only files,\n"
    "directories and links to directories are never deleted.\n";

// The nested brackets make the colon and the letters optional separately: /A, /AD and /A:D are all
// valid forms. With the minus sign, /A-D lists what is not a directory and /O-S puts the largest
// files first.
static const char DirHelp[] =
    "Lists the files and subdirectories of a directory.\n"
    "\n"
    "DIR [drive:][path][filename] [/P] [/W] [/A[[:]attributes]]\n"
    "    [/O[[:]sortorder]] [/S] [/B] [/L]\n"
    "\n"
    "  [drive:][path][filename]   What to list (wildcards allowed).\n"
    "  /P   Stops after each screenful until a key is pressed.\n"
    "  /W   Lists the names only, five to a line.\n"
    "  /A   Lists only the entries with these attributes:\n"
    "       D  Directories    R  Read-only files    H  Hidden files\n"
    "       A  Files ready for archiving    S  System files\n"
    "       -  before a letter means \"not\"\n"
    "  /O   Lists the entries in this order:\n"
    "       N  By name (alphabetic)     S  By size (smallest first)\n"
    "       E  By extension             D  By date and time (oldest first)\n"
    "       G  Directories first        -  before a letter reverses it\n"
    "  /S   Lists the matching files of every subdirectory as well.\n"
    "  /B   Lists the bare names, without heading or summary.\n"
    "  /L   Uses lower case.\n";

static const char EchoHelp[] =
    "Shows a message, or turns the showing of batch lines on or off.\n"
    "\n"
    "  ECHO [ON | OFF]\n"
    "  ECHO [message]\n"
    "\n"
    "Type ECHO without a parameter to see the current setting.  ECHO. shows\n"
    "an empty line.\n";

static const char ExitHelp[] =
    "Leaves the command interpreter.\n"
    "\n"
    "EXIT\n"
    "\n"
    "At the machine's first prompt EXIT turns the machine off.  A second\n"
    "interpreter (started with /C or /K, or from the shell) ends and goes back\n"
    "to what started it.\n";

// The percent signs are literal characters, and the last line really holds two before the first
// "variable". Used as a printf format the text would be garbled, so it has to be output as plain
// data.
static const char ForHelp[] =
    "Runs a command once for each of a set of files or words.\n"
    "\n"
    "FOR %variable IN (set) DO command [parameters]\n"
    "\n"
    "  %variable    One letter that takes each value in turn.\n"
    "  (set)        Words or file names; a name with wildcards stands for\n"
    "               every file it matches.\n"
    "  command      The command to run, with %variable where each value\n"
    "               goes.\n"
    "\n"
    "In a batch file write %%variable instead of %variable.\n";

static const char GotoHelp[] =
    "Goes on at a labelled line of a batch file.\n"
    "\n"
    "GOTO label\n"
    "\n"
    "  label   The text of a line of the batch file that starts with a colon\n"
    "          (:label).\n";

// ERRORLEVEL is a "this or more" test: an exit code of 2 also satisfies ERRORLEVEL 1. A batch file
// that tells several codes apart must therefore test the highest first.
static const char IfHelp[] =
    "Runs a command in a batch file only when a condition holds.\n"
    "\n"
    "IF [NOT] ERRORLEVEL number command\n"
    "IF [NOT] string1==string2 command\n"
    "IF [NOT] EXIST filename command\n"
    "\n"
    "  NOT                 Runs the command when the condition is false.\n"
    "  ERRORLEVEL number   True when the last program ended with an exit\n"
    "                      code of number or more.\n"
    "  string1==string2    True when the two texts are the same.\n"
    "  EXIST filename      True when the file exists.\n";

static const char LoadhighHelp[] =
    "Runs a program; kept for batch files written for upper memory.\n"
    "\n"
    "LOADHIGH [/L:region[,minsize][;...]] [/S] [drive:][path]filename [parameters]\n"
    "LH [/L:region[,minsize][;...]] [/S] [drive:][path]filename [parameters]\n"
    "\n"
    "  /L:region   Accepted: this machine's memory is one flat space, so\n"
    "  /S          there are no upper memory regions to choose.\n"
    "  parameters  What the program gets on its command line.\n";

static const char MdHelp[] =
    "Makes a directory.\n"
    "\n"
    "MKDIR [drive:]path\n"
    "MD [drive:]path\n";

// The search itself is in searchdirs, which puts the current directory ahead of the path and skips
// empty items. That is why a path that is empty, or only a semicolon, leaves just the current
// directory.
static const char PathHelp[] =
    "Shows or sets the search path for programs.\n"
    "\n"
    "PATH [[drive:]path[;...]]\n"
    "PATH ;\n"
    "\n"
    "Type PATH ; to clear the path, so that programs are looked for in the\n"
    "current directory only.  Type PATH without parameters to see the path.\n";

static const char PauseHelp[] =
    "Waits for a key, saying \"Press any key to continue . . .\"\n"
    "\n"
    "PAUSE\n";

// promptstring in prompt.cpp expands these codes and takes the letters in either case, so $p works
// as $P does. A new code needs a case there as well as an entry here. The usual prompt in the last
// paragraph is the "$P$G" that promptstring falls back on when PROMPT is empty.
static const char PromptHelp[] =
    "Changes the command prompt.\n"
    "\n"
    "PROMPT [text]\n"
    "\n"
    "  text   The new prompt.  Besides plain characters it may hold:\n"
    "         $Q = (equal sign)          $$ $ (dollar sign)\n"
    "         $T time                    $D date\n"
    "         $P drive and directory     $V the DOS version\n"
    "         $N drive                   $G > (greater-than sign)\n"
    "         $L < (less-than sign)      $B | (pipe)\n"
    "         $H backspace               $E escape\n"
    "         $_ a new line\n"
    "\n"
    "Type PROMPT without parameters for the usual prompt: the current drive\n"
    "and directory, then >.\n";

// Read the last line together with DelHelp: DEL leaves a link to a directory alone, and RD is the
// command that takes it away.
static const char RdHelp[] =
    "Removes an empty directory.\n"
    "\n"
    "RMDIR [drive:]path\n"
    "RD [drive:]path\n"
    "\n"
    "A link to a directory is removed as the link; what it leads to stays.\n";

static const char RemHelp[] =
    "Marks a comment in a batch file.\n"
    "\n"
    "REM [comment]\n";

static const char RenHelp[] =
    "Renames a file or files.\n"
    "\n"
    "RENAME [drive:][path]filename1 filename2\n"
    "REN [drive:][path]filename1 filename2\n"
    "\n"
    "Wildcards are allowed in both names.  The new name cannot have a drive\n"
    "or a path: the files stay in their directory.\n";

// Removing a variable can bring back a default: without PROMPT, promptstring uses "$P$G", and
// without PATH, findprogram looks in the current directory only.
static const char SetHelp[] =
    "Shows, sets or removes variables of the environment.\n"
    "\n"
    "SET [variable=[string]]\n"
    "\n"
    "  variable   The name of the variable.\n"
    "  string     Its new value; none removes the variable.\n"
    "\n"
    "Type SET without parameters to see every variable.\n";

// With the parameters A B C, %1 is B after one SHIFT and C after two. This is also how a batch
// file reaches a tenth parameter, which moves into %9.
static const char ShiftHelp[] =
    "Moves the parameters of a batch file down by one.\n"
    "\n"
    "SHIFT\n"
    "\n"
    "What was %2 becomes %1, %3 becomes %2, and so on.\n";

// Each inner bracket depends on the one around it, so seconds need minutes and hundredths need
// seconds: 14, 14:30 and 14:30:15.50 fit the syntax. The A or P stands outside that nesting and
// may follow any of them, as in 2:30P.
static const char TimeHelp[] =
    "Shows or sets the time.\n"
    "\n"
    "TIME [hours:[minutes[:seconds[.hundredths]]][A|P]]\n"
    "\n"
    "Type TIME without a parameter to see the current time and be asked for a\n"
    "new one; press ENTER to keep it.  The machine's clock keeps the new time\n"
    "across restarts; the host's clock is not changed.\n";

static const char TruenameHelp[] =
    "Shows the full path of a file or directory.\n"
    "\n"
    "TRUENAME [drive:][path][filename]\n"
    "\n"
    "Type TRUENAME without a parameter for the current directory.\n";

// Ctrl+Z is character 26, the old end-of-text mark of DOS files; bytes after it are not shown even
// when the file goes on.
static const char TypeHelp[] =
    "Shows the contents of a text file.\n"
    "\n"
    "TYPE [drive:][path]filename\n"
    "\n"
    "The text ends at the file's end or at its first Ctrl+Z.\n";

static const char VerHelp[] =
    "Shows the DOS version.\n"
    "\n"
    "VER\n";

static const char VerifyHelp[] =
    "Sets or shows whether files are read back to check that they were\n"
    "written right.\n"
    "\n"
    "VERIFY [ON | OFF]\n"
    "\n"
    "With VERIFY ON, COPY reads back every copy it makes.  Type VERIFY without\n"
    "a parameter to see the current setting.\n";

// cmdvol takes at most one word and reads a drive as a letter with its colon, in either case.
// Without a word it uses the current drive.
static const char VolHelp[] =
    "Shows a disk's volume label and serial number, if it has them.\n"
    "\n"
    "VOL [drive:]\n";

// cmdctty in volume.cpp drops one trailing colon, so CON: is accepted as CON. Its error message
// gives the same reason as this text, and the two should stay in step.
static const char CttyHelp[] =
    "Changes the device the commands are typed on.\n"
    "\n"
    "CTTY device\n"
    "\n"
    "  device   The console device; here only CON, the machine's screen and\n"
    "           keyboard, can be it (the serial ports carry output only).\n";

// Names must be in capitals, since internalhelp compares them with an upper-cased request and a
// row in lower case would never match. The order of the rows does not matter, because the search
// goes through them one by one; CTTY can stand last for that reason. Pairs such as MD and MKDIR
// share a pointer, so one edit serves both names.
const CommandHelp InternalHelp[] = {
    {"BREAK", BreakHelp},       {"CALL", CallHelp},         {"CD", CdHelp},
    {"CHCP", ChcpHelp},         {"CHDIR", CdHelp},          {"CLS", ClsHelp},
    {"COPY", CopyHelp},         {"DATE", DateHelp},         {"DEL", DelHelp},
    {"DIR", DirHelp},           {"ECHO", EchoHelp},         {"ERASE", DelHelp},
    {"EXIT", ExitHelp},         {"FOR", ForHelp},           {"GOTO", GotoHelp},
    {"IF", IfHelp},             {"LH", LoadhighHelp},       {"LOADHIGH", LoadhighHelp},
    {"MD", MdHelp},             {"MKDIR", MdHelp},          {"PATH", PathHelp},
    {"PAUSE", PauseHelp},       {"PROMPT", PromptHelp},     {"RD", RdHelp},
    {"REM", RemHelp},           {"REN", RenHelp},           {"RENAME", RenHelp},
    {"RMDIR", RdHelp},          {"SET", SetHelp},           {"SHIFT", ShiftHelp},
    {"TIME", TimeHelp},         {"TRUENAME", TruenameHelp}, {"TYPE", TypeHelp},
    {"VER", VerHelp},           {"VERIFY", VerifyHelp},     {"VOL", VolHelp},
    {"CTTY", CttyHelp},
};
// Taken from the array itself, so added rows are counted without a number to update. The sizeof
// works only where the array's full size is known, as it is here below the initializer.
const int InternalHelpCount = sizeof InternalHelp / sizeof InternalHelp[0];

// The whole name has to match: "dir" finds DIR, but "DIR /W" finds nothing, so the caller passes
// the bare command name. The result points to a string that lives as long as the program and must
// not be freed. A name with no row gives a null pointer, which the caller must test before
// printing.
const char *internalhelp(const std::string &name)
{
    std::string up = upcase(name);
    for (int i = 0; i < InternalHelpCount; i++)
        if (up == InternalHelp[i].Name) return InternalHelp[i].Text;
    return nullptr;
}
