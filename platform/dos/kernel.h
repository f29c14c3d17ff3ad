// The DOS kernel's tables inside the machine's shared block, and the helpers
// the DOS layer's own files share.  Nothing here is for programs: they use
// dos.h.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dos.h"
#include "shared.h"

enum {
    DOSK_MAGIC = 0x4B534F44u,   // "DOSK"
    DOSK_HOSTMAX = 1024,        // a host folder of a drive, a port's target
    DOSK_DIRMAX = 256,          // a current directory, without the drive
    DOSK_PORTS = 7,             // LPT1..LPT3, COM1..COM4
    DOS_PATHMAX = 250,          // longest DOS path we build or accept
};

struct KernelDrive {
    uint8_t Mapped;
    uint8_t ReadOnly;
    uint8_t Floppy;
    uint8_t Unformatted;
    uint8_t Changed;            // the next floppy verify answers "disk changed"
    uint8_t Image;              // Host is a disk image file (image.cpp), not a folder
    uint8_t Pad[2];
    char Host[DOSK_HOSTMAX];    // host folder (or image file), no trailing slash (except "/")
    char Label[12];             // volume label, empty when none
    char CurDir[DOSK_DIRMAX];   // "\" or "\DOS\TEMP"
};

struct KernelPort {
    uint8_t IsCommand;          // Target is a host command fed on its input
    uint8_t Pad[3];
    char Target[DOSK_HOSTMAX];  // spool file (host path) or command; empty: none
};

// Host names written since the last SMARTDRV /C (written.cpp).
enum { WRITTEN_MAX = 256, WRITTEN_PATHMAX = 1024 };
struct WrittenList {
    uint32_t Count;             // slots taken; more than WRITTEN_MAX: some left out
    uint32_t Overflow;          // a name was left out: write back whole drives
    uint8_t Ready[WRITTEN_MAX]; // the slot's name is complete
    char Paths[WRITTEN_MAX][WRITTEN_PATHMAX];
};

// DOSKEY's macros and the prompt's history, which COMMAND.COM and the
// DOSKEY program both reach (doskey.cpp).
enum { DOSKEY_MACROS = 4096, DOSKEY_HISTORY = 40, DOSKEY_LINE = 256 };
struct KernelDoskey {
    uint8_t Installed;
    uint8_t Pad[3];
    uint32_t HistoryCount;                       // lines, oldest first
    char Macros[DOSKEY_MACROS];                  // "NAME=text" strings, each ended by a 0; "" ends the list
    char History[DOSKEY_HISTORY][DOSKEY_LINE];
};

// What the host answered for an entry's user.DOSATTRIB, by inode and change
// time, so a shell started again does not ask for every entry of its
// windows (attribs.cpp).  Seq is odd while a writer fills the slot.
enum { ATTRIB_SLOTS = 4096 };
struct AttribSlot {
    uint32_t Seq;
    int32_t Kept;               // dosreadattrib's answer + 2 (it may be -1); 0: empty
    uint64_t Dev, Ino;
    int64_t Ctime;              // nanoseconds
};

struct DosKernelState {
    uint32_t Magic;
    uint32_t CurDrive;          // 0 = A
    int32_t ErrorLevel;         // exit code of the last program run
    uint32_t Generation;        // bumped whenever the drive table changes
    KernelDrive Drives[26];
    KernelPort Ports[DOSK_PORTS];
    char MachineDir[DOSK_HOSTMAX];
    char DosBox[DOSK_HOSTMAX];
    WrittenList Written;
    uint8_t BreakOn;            // BREAK ON: Ctrl+C checked at every DOS call
    uint8_t VerifyOn;           // VERIFY ON: every write read back
    uint8_t KeyRate;            // MODE CON RATE: 1..32, 0 = not set (the BIOS's 20)
    uint8_t KeyDelay;           // MODE CON DELAY: 1..4 quarter seconds, 0 = not set (2)
    char AppendPath[512];       // APPEND's directories, "C:\A;C:\B" (append.cpp)
    KernelDoskey Doskey;
    int8_t LptRoute[3];         // MODE LPTn=COMm: 1..4, 0 = not rerouted
    uint8_t Pad2;
    ComParams Com[4];           // MODE COMm's line settings (Baud 0: not set)
    AttribSlot Attribs[ATTRIB_SLOTS];
};
static_assert(sizeof(DosKernelState) <= DOSKERNEL_SIZE, "the DOS kernel must fit its place");

// The kernel of this machine; filled from VENTRIX_DRIVES when no machine
// has booted it.
DosKernelState *doskernel();
// Lays the drive table out from a VENTRIX_DRIVES text; false and a message
// when an entry is malformed.
bool dosparsedrives(DosKernelState *k, const char *list, std::string &error);
// The same text for the current state: current drive first, with the
// current directories, so a child in standalone mode starts where we are.
std::string dosdriveslist();
// The lines of ventrix.cfg (named path in messages) into the kernel and
// config; false with "PATH line N: why" in error (boot.cpp).
struct MachineConfig;
bool dosparseconfig(DosKernelState *k, const std::string &machine, const std::string &path, std::istream &in,
                    MachineConfig &config, std::string &error);
// Sets one drive from a "PATH[,ro][,floppy][,unformatted][,label=NAME]" text.
bool dosparsedrive(KernelDrive &d, char letter, const std::string &text, std::string &error);

struct FolderTable;

// ---- paths ----

// A DOS path taken apart and checked against the drive table.
struct DosPath {
    int Drive;                          // 0 = A
    std::vector<std::string> Parts;     // upper case components below the root
};
// Parses a DOS path against the current drive and directories; ".." never
// climbs above the root.  DOSE_INVALIDDRIVE for a bad letter.
int dosparsepath(const char *path, DosPath &p);
// The drive is mapped and ready: 0, or 15 / 152.
int dosdriveready(int drive);
// DOSE_WRITEPROTECT when the drive cannot be written.
int doswritable(int drive);

// The result of resolving a parsed path on the host.
struct HostEntry {
    std::string Dir;        // host folder holding the entry (the drive root for the root)
    std::string Name;       // the entry's host name; empty for the root
    std::string Short;      // its 8.3 name (the name to create when missing)
    std::string DosDir;     // DOS path of Dir without the drive: "\" or "\A\B"
    bool Exists;
    bool IsDir;             // after following a link
    bool IsLink;
};
// Resolves every directory of p on the host, then the last part.
// DOSE_PATHNOTFOUND when a directory on the way is missing.
// dirsonly: every part names a directory (the folder of a search), so the
// tables need the 8.3 names of directories only.
// *dirtable, when given, gets the table of the folder holding the entry.
int dosresolve(const DosPath &p, HostEntry &e, bool dirsonly = false,
               std::shared_ptr<FolderTable> *dirtable = nullptr);
// The first steps of most calls: parses path, checks its drive is ready and
// resolves it on the host.  0 with p and e filled, or the first failure.
int doslocate(const char *path, DosPath &p, HostEntry &e);
// Host path of a resolved entry.
std::string hostjoin(const std::string &dir, const std::string &name);

// ---- names ----

// One entry of a host folder in the 8.3 view.
struct AliasEntry {
    std::string Long;       // host name
    char Short[13];         // 8.3 name in upper case
    uint8_t Type;           // d_type as readdir gave it
    uint8_t Target;         // a link's or unknown entry's kind once looked up: 0 not yet, else TARGET_*
};
enum { TARGET_DIR = 1, TARGET_OTHER = 2, TARGET_LINK = 4 };   // TARGET_LINK with one of the others
struct FolderTable {
    std::string Host;
    uint64_t Dev, Ino;
    uint32_t SelfTime;      // packed time of the folder itself, for its "." entry
    int64_t MtimeNs;
    int64_t Checked;        // steady clock ms of the last check against the host
    uint64_t Used;          // for eviction
    std::vector<AliasEntry> Entries;          // host order
    std::vector<int> ByShort;                 // indices sorted by Short
    bool DirsOnly = false;                    // only entries that may be directories have 8.3 names
};
// The folder's 8.3 table, from the cache when it is still good; null when
// the folder cannot be read.  A search holds on to the table it walks.
// A caller that has just opened the folder gives its descriptor, and the
// descriptor's fstat when it made one (self).
// dirsonly: the caller looks up directories only, so plain files need no
// 8.3 names (a table made so is completed when a caller wants them all).
std::shared_ptr<FolderTable> dosfoldertable(const std::string &host, int fd = -1, bool dirsonly = false,
                                            const struct stat *self = nullptr);
// Forgets the cached table of a folder (after we changed it) or all of them
// (after another program ran).
void dosforgetfolder(const std::string &host);
void dosforgetall();
// Index of the entry with this 8.3 name (upper case), or -1.
int dosfindshort(const FolderTable &t, const char *name);
// Index of the entry with this host name (case-insensitive), or -1.
int dosfindlong(const FolderTable &t, const std::string &name);
// The aliases a folder gave before (aliasstore.cpp): by host name, with the
// time each name went (0 while it exists).
struct RememberedAlias {
    char Short[13];
    int64_t GoneSince;
};
struct AliasMemory {
    std::unordered_map<std::string, RememberedAlias> ByLong;
};
// Gives every name of a folder its 8.3 alias, in place.  With the folder's
// memory, a name keeps the alias it was given before and no other name gets
// a remembered one; without (or empty) it is the first assignment, which
// depends on the names alone.
void dosassignaliases(std::vector<AliasEntry> &entries, const AliasMemory *mem = nullptr);
// The memory of the folder with this host identity, read again from the
// machine folder when another program changed it.
const AliasMemory *dosaliasmemory(uint64_t dev, uint64_t ino);
// Notes what a complete listing of the folder gave (new aliases, names gone)
// and stores it when something changed.
void dosrememberaliases(uint64_t dev, uint64_t ino, const std::vector<AliasEntry> &entries);
// Forgets every folder's memory in this process (a test's "restart").
void dosforgetaliasmemory();
// Forgets which folders have a table file, so the next lookup lists the
// aliases folder again (another program may have written one).
void dosforgetaliaslisting();
// The table file's bytes, and back; false for a table that is not whole.
std::string dosencodealiases(const AliasMemory &m);
bool dosdecodealiases(const std::string &bytes, AliasMemory &m);
// The same 8.3 names for every entry that may be a directory (a directory,
// a link or an entry of unknown type not known to lead elsewhere), without
// working out those of the other entries, which are left empty.
void dosassigndiraliases(std::vector<AliasEntry> &entries, const AliasMemory *mem = nullptr);
// True when name is a valid 8.3 name in DOS's character set (any case).
bool dosfits83(const std::string &name);
// A DOS name as DOS would store it: upper case, cut to 8.3; empty when it
// holds a character DOS refuses.
std::string dosnormalname(const std::string &name);
// True when the name is a device (NUL, CON, PRN, AUX, LPT1..3, COM1..4,
// with or without an extension); its number in *dev.
bool dosdevicename(const std::string &name, int *dev);

// ---- entries ----

// Attributes, time and size of a host entry (following links).
struct EntryInfo {
    uint8_t Attr;
    uint32_t Time;
    int32_t Size;
    uint64_t Dev, Ino;
    bool IsLink;
};
// type: the entry's d_type when known; a link (DT_LNK) is then looked at
// through its target alone, unless the target is missing.
bool dosstatentry(int dirfd, const char *dir, const char *name, EntryInfo &info, uint8_t type = 0);
uint32_t dospacktime(int64_t unixsec);

// A bare name opened for reading that the current directory lacks, looked
// for along APPEND's directories (append.cpp).
int dosopenappended(DosFile &f, const char *name);

struct stat;
// ---- attributes kept in user.DOSATTRIB (attribs.cpp) ----

// The value of a "0x22" text (a trailing NUL allowed); -1 when it is none.
int dosparseattrib(const char *text, size_t n);
// The hidden, system and archive bits an entry's text holds; -1 without one.
// dirfd, when not -1, is an open descriptor of dir; st is the entry's stat.
// A file whose archive bit was cleared here and that was written since (by
// any program: its modification time moved) has the bit again.
int dosreadattrib(int dirfd, const char *dir, const char *name, const struct stat &st);
// Keeps the hidden, system and archive bits of attr for a host entry.
// impliedhidden: its name starts with a dot.
int doswriteattrib(const std::string &host, int attr, bool isdir, bool impliedhidden);
// A file opened for writing gets its archive bit back, as DOS sets it.
void dosmarkarchive(int fd);
// A file that takes another's place (a replace) keeps that one's attributes.
void doscopyattrib(const std::string &from, const std::string &to);
bool dosreadonlymode(uint32_t mode, uint32_t uid, uint32_t gid);

// ---- written files ----

// Notes a host file or folder that a program of this machine changed (a
// file opened for writing, a name renamed to, a folder whose entries
// changed), for the next dosflushwritten.
void dosnotewritten(const std::string &host);
// How many names wait for the next flush.
int doswrittencount();

// ---- devices ----

enum {
    DEV_NONE = 0, DEV_NUL, DEV_CON,
    DEV_LPT1, DEV_LPT2, DEV_LPT3,
    DEV_COM1, DEV_COM2, DEV_COM3, DEV_COM4,
    DEV_STDFD = 20,     // a standard descriptor that is not the console
};
// Whether a port (0..2 LPT1..3, 3..6 COM1..4) can take output now:
// PORT_READY, PORT_FAILED (no mapping, the file or command cannot be
// used) or PORT_FULL (its disk is full).
enum { PORT_READY, PORT_FAILED, PORT_FULL };
int dosportstate(int port);
int dosopendevice(DosFile &f, int dev, int mode);
int dosdevicewrite(DosFile &f, const void *buf, uint32_t n);
int dosdeviceread(DosFile &f, void *buf, uint32_t n, uint32_t *got);
int dosdeviceclose(DosFile &f);

// ---- image drives (image.cpp) ----
//
// A drive whose host is a FAT12/FAT16 image file.  Every public call of the
// DOS layer asks imagepath (or dosisimage) first and hands such a drive's
// paths to these, which answer as the folder version would.
bool dosisimage(int drive);
// A host path names a disk image rather than a folder: a file, or a name
// ending in .img or .ima that does not exist yet.
bool dosimagename(const std::string &host);
// The path parsed (p) and on an image drive: true.
bool imagepath(const char *path, DosPath &p);
// The image of a drive is there and formatted: 0, DOSE_NOTREADY.
int imgready(int drive);
// 0 a formatted image, 1 no image file, 2 an unformatted one.
int imgstate(int drive);
int imgwritable(int drive);
int imgfindfirst(const DosPath &dir, const std::string &pattern, int attr, SearchRec &r);
bool imgsearchhandle(int handle);
int imgfindnext(SearchRec &r);
void imgfindclose(SearchRec &r);
int imgopen(DosFile &f, const DosPath &p, int mode);
int imgcreate(DosFile &f, const DosPath &p);
int imgclose(DosFile &f);
void imgabandon(DosFile &f);
// The raw transfers of an open image file at its own position (as read,
// write and lseek on a descriptor).
int imgrawread(DosFile &f, void *buf, uint32_t n, uint32_t *got);
int imgrawwrite(DosFile &f, const void *buf, uint32_t n, uint32_t *done);
int imgrawseek(DosFile &f, uint32_t pos);
uint32_t imgfilesize(DosFile &f);
int imgcommit(DosFile &f);
// The time a written file gets when it is closed (a copy keeps its source's).
void imgsettime(DosFile &f, uint32_t packed);
int imgdelete(const DosPath &p);
int imgrename(const DosPath &from, const DosPath &to, bool replace);
int imgmkdir(const DosPath &p);
int imgrmdir(const DosPath &p);
int imgchdir(const DosPath &p);
int imggetattr(const DosPath &p, int *attr);
int imgsetattr(const DosPath &p, int attr);
int64_t imgdiskfree(int drive);
int64_t imgdisksize(int drive);
std::string imglabel(int drive);
bool imgserial(int drive, uint32_t &serial);   // false when its boot sector has none
int imgsetlabel(int drive, const std::string &label);
// The identity of an entry of an image (for tree scans and self-copies).
int imgentryid(const DosPath &p, uint64_t *dev, uint64_t *ino);
// Forgets the open image of a drive (after it was changed or formatted).
void imgforget(int drive);

// ---- environment and programs ----

#define DOSENV_VAR "VENTRIX_DOSENV"     // the DOS environment a program starts with
#define PROGRAM_VAR "VENTRIX_PROGRAM"   // its own DOS path
#define TAIL_VAR "VENTRIX_TAIL"         // its command tail
std::string dosencodeenv(const std::vector<std::string> &env);
std::vector<std::string> dosdecodeenv(const std::string &text);
std::vector<std::string> dosdefaultenv();

// A file event (create, write, flush, rename, remove) happens now: the
// kill-at-every-file-event harness may end the process here (faults.cpp).
void dosfileevent();

// Host errno to a DOS result code.
int doserrno(int err);
int64_t dosnowms();
