// The programs of drive Z:, one binary that runs as the program it was
// started as (Z:\XCOPY.EXE, Z:\FORMAT.COM ...).  Each takes the words of its
// command tail and returns its exit code (ERRORLEVEL).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<std::string> Words;

int progmove(const Words &w);
int progxcopy(const Words &w);
int progdeltree(const Words &w);
int progchkdsk(const Words &w);
int progformat(const Words &w);
int progsmartdrv(const Words &w);
int progloadfix(const std::string &tail);
int progmem(const Words &w);
int progreboot(const Words &w);
int proghelp(const Words &w);
int progfasthelp(const Words &w);
int progmount(const std::string &tail);
int progdoskey(const std::string &tail);
int progmode(const std::string &tail);
int progshare(const Words &w);

// What "/?" prints for each of them, beside the program.
extern const char ChkdskHelp[], DeltreeHelp[], FormatHelp[], LoadfixHelp[], LoadhighHelp[], MemHelp[],
    MoveHelp[], RebootHelp[], SmartdrvHelp[], XcopyHelp[], HelpHelp[], FasthelpHelp[],
    MountHelp[], DoskeyHelp[], ModeHelp[], ShareHelp[];
int progsys(const Words &w);
int proglabel(const std::string &tail);
int progdiskcopy(const Words &w);
int progdiskcomp(const Words &w);
int progunformat(const Words &w);
extern const char SysHelp[], LabelHelp[], DiskcopyHelp[], DiskcompHelp[], UnformatHelp[];
// The system files of this machine onto a drive's root (sys.cpp): what
// FORMAT /S and SYS write; *bytes their size.  The message of a failure.
int transfersystem(char letter, int64_t *bytes);
std::string systemerror(int rc, char letter);

// One program of drive Z:.  Run takes the split words; RunTail, where set,
// takes the command tail as typed (LOADFIX hands it on to another program).
// Help is what "/?" prints, in DOS's layout.
struct ZProgram {
    const char *Name;
    int (*Run)(const Words &w);
    int (*RunTail)(const std::string &tail);
    const char *Help;
};
extern const ZProgram ZPrograms[];
extern const int ZProgramCount;
const ZProgram *findzprogram(const std::string &name);

// ---- shared by the programs (tree.cpp) ----

struct Entry {
    std::string Name;
    uint8_t Attr;
    int32_t Size;
    bool IsLink;
};
// The entries of a directory with every attribute, without "." and "..".
std::vector<Entry> listdir(const std::string &dir);
// Removes a directory and everything in it.  A link inside is removed as a
// link: what it points to is never entered.
int removetree(const std::string &dir);
// Removes what is inside a directory, keeping the directory itself.
int emptydir(const std::string &dir);
// Removes one file whatever its attributes (read-only, hidden, system).
int removefile(const std::string &path);
// Says "Invalid switch - /X" (in upper case, as DOS shows it) for the first
// switch not in allowed (letters and "X:" prefixes such as "F:"); false then.
// Every program checks its switches before it does anything.
bool checkswitches(const Words &w, const std::vector<std::string> &allowed);
bool hasswitch(const Words &w, const std::string &sw);
// The value of a switch given as /X:value, empty when absent.
std::string switchvalue(const Words &w, const std::string &prefix);
Words plainwords(const Words &w);
// True when a file already at the target is to be asked about: /-Y, or
// COPYCMD holding /-Y when /Y is not given.
bool confirmoverwrite(const Words &w);

// ---- the archivers (archivers.cpp): PKZIP, PKUNZIP, ARJ, LHA, SFX ----
// The host's zip, unzip, arj and lhasa do the work on the host files behind
// DOS paths; LHA writes its archives itself (lzh.h).

int progpkzip(const Words &w);
int progpkunzip(const Words &w);
int progarj(const Words &w);
int proglha(const Words &w);
int progsfx(const Words &w);
extern const char PkzipHelp[], PkunzipHelp[], ArjHelp[], LhaHelp[], SfxHelp[];

// PKZIP's and PKUNZIP's options: the letters of the words "-rp" or "/m"
// into letters, the other words into rest; false after naming a letter not
// in allowed.
bool zipoptions(const Words &w, const std::string &allowed, std::string &letters, Words &rest);
// Runs a host archiver (by name along the host's PATH) in the host folder of
// the DOS current directory; its exit code, or 1 after one line saying the
// program is missing.
int runarchiver(const char *tool, const std::vector<std::string> &args);
// The host path of a DOS path (existing or to be created); false after
// saying why not.
bool archivehost(const std::string &dospath, std::string &host);
// An archive name with ext (".ZIP") added when its name part has none.
std::string withext(const std::string &dospath, const char *ext);
// A file to archive: its DOS path and the host path relative to the host
// folder of the current directory (absolute when it lies elsewhere), which
// is the name the archive keeps.
struct ArchiveFile {
    std::string Dos, Host;
};
// The files the DOS file specs name (wildcards as DOS matches them; a
// directory stands for all its files), with recurse the same names in every
// subdirectory as well.  Says "File not found - SPEC" for a spec that finds
// nothing and returns false then.
bool archivefiles(const Words &specs, bool recurse, std::vector<ArchiveFile> &files);
// The loader every self-extracting archive of this machine begins with: a
// small DOS program (it says what it is when run under a real DOS) whose
// header carries DOS_SFXMARK, so this machine's DOS runs SFX on it instead.
const std::string &sfxstub();
// Where the archive begins in a self-extracting file's bytes (0 when the
// file has no stub of ours).
uint64_t sfxstart(const std::string &head);
// Writes dospath as the stub followed by the archive in host file from.
bool writesfx(const std::string &fromhost, const std::string &dospath);
