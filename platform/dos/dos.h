// DOS services over host folders: drives A..Z, 8.3 names, directory search,
// files, directories, free space, devices, BIOS disk/printer/serial status,
// the environment and running programs.  Every call returns a DOS I/O result
// code (0 for success) unless it says otherwise; texts are CP437 bytes.
//
// The drive table, the current drive and directories and ERRORLEVEL live in
// the machine's shared block.  A program started without a machine (a unit
// test, a program run from a Linux shell) takes its drives from the
// environment variable VENTRIX_DRIVES instead:
//
//     VENTRIX_DRIVES="C=/tmp/a;D=/tmp/b,ro;A=/tmp/f,floppy,label=WORK"
//
// entries "X=PATH" separated by ';', each with options after commas: ro
// (write-protected: error 150), floppy (A: and B: always are), unformatted,
// label=NAME, cwd=\DIR (that drive's current directory), image (PATH is a
// FAT12/FAT16 disk image; a PATH that is a file, or ends in .img or .ima,
// is one anyway).  The first drive
// listed is the current one.  A: and B: exist unmapped (not ready) unless
// listed; without VENTRIX_DRIVES the working folder is drive C:.
// VENTRIX_MACHINEDIR names the machine folder such a program uses (for the
// aliases each folder has given, so that they stay put across programs).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// I/O result codes as the run time reports them
enum {
    DOSE_OK = 0,
    DOSE_FILENOTFOUND = 2,
    DOSE_PATHNOTFOUND = 3,
    DOSE_TOOMANYOPEN = 4,
    DOSE_ACCESSDENIED = 5,
    DOSE_INVALIDHANDLE = 6,
    DOSE_BADFORMAT = 11,       // not a program we can start
    DOSE_INVALIDDRIVE = 15,
    DOSE_CURRENTDIR = 16,      // cannot remove the current directory
    DOSE_NOTSAMEDEVICE = 17,
    DOSE_NOMOREFILES = 18,
    DOSE_READPASTEOF = 100,
    DOSE_DISKFULL = 101,       // disk write error
    DOSE_NOTOPEN = 103,
    DOSE_WRITEPROTECT = 150,
    DOSE_NOTREADY = 152,
    // not DOS: the copy routine's own outcomes
    DOSE_SELFCOPY = 0x200,      // "File cannot be copied onto itself"
    DOSE_VERIFYFAILED = 0x201,  // the copy read back differs from its source
    // not DOS: hidden, system and archive are kept in an extended attribute,
    // which this file system does not have
    DOSE_NOATTRIBS = 0x202,
    DOSE_DOTHIDDEN = 0x203,     // a host name starting with "." is always hidden
};

// File attributes
enum {
    FA_READONLY = 0x01,
    FA_HIDDEN = 0x02,
    FA_SYSFILE = 0x04,
    FA_VOLUMEID = 0x08,
    FA_DIRECTORY = 0x10,
    FA_ARCHIVE = 0x20,
    FA_ANYFILE = 0x3F,
    // Not DOS: with FA_DIRECTORY, return directories only and never look at
    // plain files, which makes a tree scan as cheap as listing names.
    FA_DIRSONLY = 0x100,
};

// ---- directory search ----

struct SearchRec {
    uint8_t Attr;
    uint32_t Time;      // packed DOS date << 16 | time
    int32_t Size;       // clamped to the signed 32-bit range
    char Name[13];      // 8.3 name, upper case, NUL-terminated
    int Handle;         // the search's slot, -1 when none; private
    uint8_t IsLink;     // the entry is a symbolic link (its target is described)
    uint64_t Dev, Ino;  // host identity of the entry (of a link's target), for
                        // tree scans that must not enter a directory twice
};

// Finds the first entry matching path (drive, directories, then a name that
// may hold * and ?) with DOS's attribute rule: normal entries always; hidden,
// system, directory and volume label entries only when attr asks for them.
int dosfindfirst(const char *path, int attr, SearchRec &s);
int dosfindnext(SearchRec &s);
void dosfindclose(SearchRec &s);   // frees the search early (optional)

// The host identity of a directory (of a link's target), so a tree scanner
// can skip a directory already on its path.
int dosdirid(const char *path, uint64_t *dev, uint64_t *ino);
// *islink tells whether the entry itself is a symbolic link; returns 0, or
// the error of the path.
int dosislink(const char *path, bool *islink);

// ---- directory-only walks (tree scans) ----

// One folder of a walk through a drive's directories.  Its subdirectories
// come in the order and with the 8.3 names that a search of it with
// FA_ANYFILE | FA_DIRSONLY gives (hidden and system ones included), but
// each is opened relative to its parent's open descriptor and described
// only by its name and host identity: no attributes, times or sizes, no
// path resolved from the root.  A walk of a whole drive costs about what
// listing its folders' names costs.
struct FolderTable;
struct DirWalk {
    char Name[13] = {};        // the folder's 8.3 name as its parent lists it; "" for the root
    uint64_t Dev = 0, Ino = 0; // host identity (of a link's target), for skipping a folder already on the path
    // private
    int Fd = -1;                         // the host folder, open; -1 when it cannot be read
    std::string Host;                    // its host path (the folder cache's key)
    std::shared_ptr<FolderTable> Table;  // its names; none when it cannot be read
    size_t Pos = 0;
    bool Image = false;                  // on an image drive: walked by searches of Path
    std::string Path;
    SearchRec Search = {};
    bool Searching = false;
};
// Opens a directory for a walk; DOSE_PATHNOTFOUND (or the drive's error)
// when it is not one.  A directory that cannot be read walks as empty.
int dosopendirs(const char *path, DirWalk &w);
// The next subdirectory of w, opened for walking in turn (sub's previous
// folder is closed first; close the last with dosclosedirs);
// DOSE_NOMOREFILES after the last.  A link to a directory
// is one; a subdirectory that cannot be looked at is passed by, as a
// search passes it by.
int dosnextdir(DirWalk &w, DirWalk &sub);
void dosclosedirs(DirWalk &w);

// DOS wildcard match of an 8.3 name against a pattern ("*.*", "A?C.*", "README").
bool doswildmatch(const char *pattern, const char *name);

// ---- files ----

enum { OPEN_READ = 0, OPEN_WRITE = 1, OPEN_READWRITE = 2 };

struct DosFile {
    int Fd;             // -1 when closed; a device keeps its own code in Device
    int Mode;
    int Device;         // 0 a file, else one of the device numbers (NUL, CON, PRN ...)
    int ReadOnly;
    uint32_t Pos;
    int Image;          // an open file of an image drive: its slot + 1 (image.cpp); 0 otherwise
    // text input buffer
    uint8_t Buf[512];
    int BufLen, BufPos;
};

int dosopen(DosFile &f, const char *path, int mode);
int doscreate(DosFile &f, const char *path);     // create or truncate, read and write
int dosappend(DosFile &f, const char *path);     // open for writing at the end
int dosclose(DosFile &f);
// Reads up to n bytes; *got tells how many (fewer only at the end of the file).
int dosread(DosFile &f, void *buf, uint32_t n, uint32_t *got);
int doswrite(DosFile &f, const void *buf, uint32_t n);   // DOSE_DISKFULL when short
int dosseek(DosFile &f, uint32_t pos);
int dosfilesize(DosFile &f, uint32_t *size);
// Beyond DOS: the whole size and a position past 4 GB, for readers of huge
// files (a file's Pos keeps only the low 32 bits, as DOS's own pointer).
int dosfilesize64(DosFile &f, uint64_t *size);
int dosseek64(DosFile &f, uint64_t pos);
// Commits the file's data to the disk (int 21h function 68h).
int doscommit(DosFile &f);
bool doseof(DosFile &f);
// Text files: lines end in CR LF (a lone LF is accepted on reading; a final
// Ctrl-Z ends the text).  dosreadln gives DOSE_READPASTEOF at the end.
int dosreadln(DosFile &f, std::string &line);
int doswriteln(DosFile &f, const std::string &line);
int doswritestr(DosFile &f, const std::string &text);

// ---- copying ----
//
// The one file-copy routine: COPY, XCOPY, MOVE and the shell's copy commands
// must all copy through it, never with dosopen/doscreate loops of their own.
// It compares host identities (device and inode) first, so a file reached
// through another drive on the same folder, a subfolder drive or a link is
// never copied onto itself (DOSE_SELFCOPY, nothing touched).  The bytes go
// to a new hidden name beside the target (.vtxcopy-*.tmp), are flushed with
// fsync and renamed into place only when complete: a failure, a full disk
// (short writes are DOSE_DISKFULL) or a kill leaves the old target as it
// was.  A read-only or directory target is DOSE_ACCESSDENIED; a device
// target (PRN, CON, NUL) is written straight.  The copy keeps the source's
// modification time unless DOSCOPY_NOWTIME dates it now (a copy the shell
// makes is a new file).  *failedsource (when given) tells who failed: the
// index of the source, or -1 for the target.
enum {
    DOSCOPY_VERIFY = 1,    // read the copy back and compare (COPY /V)
    DOSCOPY_NOWTIME = 2,   // the copy is dated when it is written
};
int doscopyfile(const char *from, const char *to, int flags, int *failedsource = nullptr);
// COPY a+b c: the sources joined into one target the same way.  A source
// that is the target itself keeps its old bytes when it comes first (COPY
// a+b a appends b to a); later its old bytes are gone before they could be
// read, as in DOS: it is left out and its index put in *lost ("Content of
// destination lost before copy").
int dosjoinfiles(const std::vector<std::string> &from, const char *to, int flags,
                 int *failedsource = nullptr, std::vector<size_t> *lost = nullptr);
// *same tells whether two DOS paths are one host file (device and inode, or
// the same device); 0, or the error of either path.
int dossamefile(const char *a, const char *b, bool *same);
// True for the host name of a copy still being written.
bool doscopytempname(const std::string &hostname);
// True for such a name whose writer is gone (killed mid-copy): RD removes
// these, so a folder holding only them is empty to the user.
bool doscopytempstale(const std::string &hostname);

// ---- a program's own files ----
//
// Files a program writes for itself (settings, batch files, caches, strips,
// answer and work files) are never written through a link planted at their
// name, and never seen half-written.  doscreatewhole opens a new hidden file
// beside path exclusively; dosclose of that handle flushes it (fsync) and
// renames it over path, replacing a link there rather than following it.  A
// program that ends before the close leaves the old file as it was.
// dosappendown appends to an existing plain file only (a link is refused,
// DOSE_ACCESSDENIED) and creates a missing one exclusively.  DOSNEW_PRIVATE
// makes a new file owner-only whatever the umask, for files that may hold
// secrets or private text.  DOSNEW_SCRATCH is for a cache or work file
// whose reader checks it (tree caches, strips, answer files, the shell's
// batch files and history): still whole and renamed in, but neither flushed
// at its close nor listed for SMARTDRV /C (not even its folder's entry), so
// a busy disk's flush holds up no redraw and no command.
enum { DOSNEW_PRIVATE = 1, DOSNEW_SCRATCH = 2 };
int doscreatewhole(DosFile &f, const char *path, int flags = 0);
int dosappendown(DosFile &f, const char *path, int flags = 0);
// Drops what a doscreatewhole handle has written: the old file stays.
void dosabandon(DosFile &f);

// The standard handles: a DosFile for descriptor 0, 1 or 2.  When the
// descriptor is the machine's console, reads come from the keyboard and
// writes go to the text screen (as CON); otherwise it is the plain
// descriptor (a file, a pipe, NUL).  dosclose of such a handle leaves the
// descriptor open.
void dosstdhandle(DosFile &f, int fd);
// Writes to the standard output handle.
void dosprint(const std::string &text);
// The device a path names ("AUX", "PRN", "LPT1" ... in any folder, with any
// extension), empty when it names none: for messages that name the device.
std::string dosdeviceof(const char *path);

// ---- names and directories ----

int dosdelete(const char *path);
int dosrename(const char *from, const char *to);   // within one drive
// Moves a directory with everything below it to another place on its
// drive in one step (the host's rename: names, aliases and notes inside
// stay as they are), which DOS's rename refuses.  An existing target or one
// inside the source is refused (5); a drive whose folder spans two host
// file systems gives 17, and the caller copies instead.
int dosmovedir(const char *from, const char *to);
// Renames a file onto another in one step (a file "to" that exists is
// replaced, keeping its permission bits), so either the old or the new
// file has the name at every moment.  A read-only "to" is refused; a "to"
// that is a link stays one: the file it points to is replaced.
int dosreplace(const char *from, const char *to);
int dosmkdir(const char *path);
int dosrmdir(const char *path);
int doschdir(const char *path);                    // may name a drive: "D:\WORK"
// Read-only is the owner's write bit; hidden, system and archive live in
// the extended attribute user.DOSATTRIB ("0x22"), as Linux file servers keep
// them.  Without one a plain file has archive and a name starting with "."
// is hidden.  Setting bits the host cannot keep is DOSE_NOATTRIBS (or
// DOSE_DOTHIDDEN for clearing the hidden bit of a dot name), never dropped.
int dosgetattr(const char *path, int *attr);
int dossetattr(const char *path, int attr);
// A file's packed date << 16 | time of its last change (int 21h 5700h and
// 5701h).  Setting refuses a value that is no real date or time.
int dosgetftime(const char *path, uint32_t *packed);
int dossetftime(const char *path, uint32_t packed);

int dosgetdrive();                 // current drive, 0 = A
void dossetdrive(int drive);       // 0 = A; ignored when the drive is not valid
// BREAK and VERIFY, one state for every program of the machine (int 21h
// 33h, 2Eh/54h); both off at boot.
bool dosgetbreak();
void dossetbreak(bool on);
bool dosgetverify();
void dossetverify(bool on);
// The keyboard's typematic rate as MODE CON sets it: rate 1..32 (the
// table of int 16h 0305h read backwards: 32 is 30 a second, 1 is 2), delay
// 1..4 quarter seconds.  false, and nothing changed, outside those ranges.
// The get answers true once MODE set them (before that the window's keys
// repeat at the host's pace, and 20 and 2 are shown).
bool dosgettypematic(int &rate, int &delay);
bool dossettypematic(int rate, int delay);
// MODE's ports.  A printer port rerouted to a serial port (com 0..3, -1
// ends it) prints where that port goes; a serial port keeps its line
// settings for MODE to show (the port is a file or a command: they do not
// change the bytes).  dosporttarget says where a port's output goes (0..2
// LPT1..3, 3..6 COM1..4): "the file PATH", "the command CMD" or "".
struct ComParams {
    int32_t Baud;      // 2400 when never set
    char Parity;       // 'n', 'e', 'o', 'm', 's'
    uint8_t Data, Stop;
    uint8_t Pad;
};
void dosredirectlpt(int lpt, int com);
int doslptredirect(int lpt);            // com 0..3, -1 when not rerouted
ComParams dosgetcomparams(int com);
void dossetcomparams(int com, const ComParams &c);
std::string dosporttarget(int port);
// DOSKEY: its macros ("NAME=text", names in upper case) and the lines typed
// at the prompt (the last 40, oldest first), one store for COMMAND.COM and
// the DOSKEY program.  dossetmacro with an empty text deletes the macro;
// false when the store (4096 bytes) cannot take it.
bool dosdoskeyinstalled();
void dosinstalldoskey();
std::vector<std::string> dosmacros();
std::string dosmacro(const std::string &name);   // its text, "" when none
bool dossetmacro(const std::string &name, const std::string &text);
void dosclearmacros();
void dosaddhistory(const std::string &line);
std::vector<std::string> doshistory();
void dosclearhistory();
int doslastdrive();                // number of drive letters (26)
// The current directory of a drive (0 = current, 1 = A) as "C:\DOS" (a root
// keeps its backslash: "C:\").
int dosgetdir(int drive, std::string &dir);

// Free and total space in bytes of a drive (0 = current, 1 = A); -1 when the
// drive is invalid or not ready.
int64_t dosdiskfree(int drive);
int64_t dosdisksize(int drive);
std::string dosvolumelabel(char letter);   // empty when none
// The volume serial number of a drive's disk (an image's boot sector);
// false when it has none: a folder drive, an old disk, no disk.
bool dosvolumeserial(char letter, uint32_t &serial);
std::string dosserialtext(uint32_t serial);   // "1A2B-3C4D"
// The drive holds a disk that carries no format (an all-zero image, a
// floppy marked unformatted): what "not ready" means on it.
bool dosdiskunformatted(char letter);

// A full DOS path for any path (relative ones against the current
// directories), upper case, without checking that it exists.
int dosfullpath(const char *path, std::string &full);
// The host path behind a DOS path: of the entry itself when it exists, or of
// the entry that would be created.  DOSE_PATHNOTFOUND when a directory on
// the way is missing.
int doshostpath(const char *path, std::string &host);
// The DOS path (8.3 names) of a host file or folder that lies on a drive;
// DOSE_PATHNOTFOUND when no drive holds it.
int dosfromhost(const char *hostpath, std::string &dospath);

// Writes back (fsync) what programs of this machine wrote since the last
// call: the files and folders the DOS layer changed, nothing else of the
// host.  DOSE_DISKFULL when the host reports a write error.
int dosflushwritten();
// What SMARTDRV says when that write-back fails.
extern const char DosFlushFault[];

// ---- drives ----

// Every flag starts false, so a caller that sets only what it means (a
// test's folder drive, MOUNT) hands the DOS layer no stray bits.
struct DriveInfo {
    bool Mapped = false;
    bool ReadOnly = false;
    bool Floppy = false;
    bool Unformatted = false;
    bool Image = false;  // Host is a FAT12/FAT16 disk image file
    std::string Host;    // host folder or image file; empty for an unmapped floppy
    std::string Label;
};
// False when the letter is no drive.  A floppy drive without a disk is a
// drive: true, with Mapped false and an empty Host.
bool dosdriveinfo(char letter, DriveInfo &info);
// Maps a drive for the rest of this boot (an empty Host unmaps it, whatever
// Mapped says; A: and B: stay floppies).  A floppy whose folder or format
// changed answers its next verify with "disk changed".
bool dosmapdrive(char letter, const DriveInfo &info);
// A host file that may be a drive's disk image: named .img or .ima, or
// starting with the boot sector of a FAT12/FAT16 volume.
bool doslooksimage(const std::string &path);
// ---- disk images, below the level of files (diskimage.cpp) ----
//
// For FORMAT, UNFORMAT, DISKCOPY and DISKCOMP on a drive whose disk is an
// image file (DriveInfo.Image).
struct DiskImageState {
    bool Present;        // the image file is there
    bool Formatted;      // it holds a FAT12/FAT16 volume
    bool Writable;       // neither ",ro" nor without write permission
    bool Mirror;         // FORMAT left a copy of the old system area (MIRROR.FIL)
    uint64_t Bytes;      // the file's size
    int Kb;              // the floppy size of that many bytes (160 .. 2880), 0 for another size
    bool Missing;        // no image file yet, but its folder is there: FORMAT makes it
};
int dosimagestate(int drive, DiskImageState &s);   // drive 0 = A
enum { DOSFORMAT_UNCONDITIONAL = 1 };   // write the whole disk, keep no copy for UNFORMAT
// Formats the image as a floppy of kb (160 .. 2880), making the image file
// when the drive names one that is not there yet.  Unless unconditional,
// the data area stays as it was and, when the old disk had the same format
// and room for it, the old system area is kept for UNFORMAT (*mirrored).
int dosformatimage(int drive, int kb, int flags, const std::string &label, uint32_t serial,
                   bool *mirrored = nullptr);
// Writes back the system area FORMAT kept; DOSE_FILENOTFOUND when there is
// none, DOSE_BADFORMAT when it does not fit this disk.
int dosunformatimage(int drive);
// The image's bytes, whole; and an image replaced by other bytes in one
// step (for DISKCOPY).
int dosreadimage(int drive, std::string &bytes);
int doswriteimage(int drive, const std::string &bytes);
// Sets or removes the volume label of a drive: an image's root entry and
// boot sector, a folder drive's label of the drive table.
int dossetlabel(char letter, const std::string &label);

// The DOSBox program the configuration names (empty: look on PATH).
std::string dosboxpath();

// ---- BIOS status services ----

int biosdiskverify(int drive);      // int 13h fn 04h, 1 sector; 0 = A, 1 = B; status byte
int biosprinterstatus(int port);    // int 17h fn 02h; port 0 = LPT1; status byte
int biosserialstatus(int port);     // int 14h fn 03h; port 0 = COM1; line status (AH)

// APPEND's search path for data files ("C:\DATA;D:\LIB"), for every
// program of this boot: a file opened for reading by a bare name that is
// not in the current directory is looked for there.  False when too long.
std::string dosgetappend();
bool dossetappend(const std::string &list);

// ---- environment and programs ----

std::string dosgetenv(const char *name);        // case-insensitive; empty when unset
void dossetenv(const char *name, const char *value);   // empty value removes it
std::vector<std::string> dosenvironment();     // "NAME=value" in order

std::string dosprogrampath();       // this program's own DOS path (ParamStr(0))
int dosparamcount();
std::string dosparamstr(int i);     // 1..dosparamcount(); 0 = dosprogrampath()
std::string doscommandtail();       // the command tail as given

// Runs a program by DOS path with a command tail and waits for it.  Returns
// a DOS error (2 when it cannot be found); dosexitcode() then gives its code.
// Programs of ours run directly; every other kind goes to the exec hook.
int dosexec(const char *path, const char *cmdtail);
int dosexitcode();
// dosexec of a program whose work the caller can do itself: when path
// leads to the program of drive Z: named zname (that very file, started
// under that name), run does the work in this process instead of a new one
// and gives the exit code, or -1 for a command tail it leaves to the
// program, which is then started.  ERRORLEVEL and the folder tables are
// left as the program would leave them.
typedef int (*DosOwnRun)(const std::string &cmdtail);
int dosexecown(const char *path, const char *cmdtail, const char *zname, DosOwnRun run);

// The command tail split into parameters (as dosparamstr does), those that
// name an existing DOS path with a drive or a backslash turned into that
// host path (switches and host paths, which begin with '/', stay): the
// arguments of a host program.
std::vector<std::string> doshostargs(const std::string &cmdtail);
// The parameters of a command tail as the run time splits them: blanks and
// tabs separate.
std::vector<std::string> dossplittail(const std::string &cmdtail);

enum ProgramKind {
    PROG_NONE,       // not a program (missing, or nothing we can start)
    PROG_OURS,       // an executable of ours: it attaches to the machine itself
    PROG_HOST,       // a Linux executable (ELF, or a #! script with its execute bit)
    PROG_DOS,        // an MZ executable or a .COM file that is not a host executable
};
// A self-extracting archive made on this machine is a small DOS program
// with the archive after it; its header carries this text at offset 1Ch, and
// dosexec runs Z:\SFX.EXE on such a file (the archive's path first, then the
// command tail), which extracts it.
#define DOS_SFXMARK "Ventrix self-extracting archive"
enum { DOS_SFXMARKAT = 0x1C };

// What kind of program a host file is.  Ours carry an ELF section named
// ".ventrix" (see platform/pc/attach.cpp).
ProgramKind dosprogramkind(const char *hostpath);

// The runner of programs that are not ours (COMMAND.COM installs hostexec of
// platform/hostrun).  Without a hook, host programs run with the descriptors
// as they are and DOS programs fail with DOSE_FILENOTFOUND.
typedef int (*DosExecHook)(int kind, const std::string &hostpath, const std::string &dospath,
                           const std::string &cmdtail);
void dossetexechook(DosExecHook hook);

// ---- text ----

// Case as DOS changes it: the ASCII letters only; every other byte stays.
std::string upcase(std::string s);
std::string lowcase(std::string s);
// The text without its leading and trailing blanks: spaces, tabs and line
// ends (CR, LF).
std::string trim(const std::string &s);
// The text without its leading characters of set.
std::string trimleft(const std::string &s, const char *set = " \t");
