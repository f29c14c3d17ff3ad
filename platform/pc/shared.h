// The machine's shared state: one block of memory that the machine (ventrix)
// creates and every program it runs attaches to.  Whatever a PC keeps in its
// hardware and in DOS lives here, so it outlives each program: the screen,
// the BIOS data area with the keyboard buffer, the mouse, the speaker queue,
// the clock offset and the DOS kernel's tables.
//
// Layout rules: plain data only, fixed sizes, no pointers (every process maps
// the block at its own address).  Words that two processes touch at once are
// accessed through sharedword and realword of pc.h, which make every read
// and write of them atomic.
#pragma once

#include <cstdint>

enum {
    SCREEN_W = 640,
    SCREEN_H = 480,
    TEXT_COLS = 80,
    TEXT_ROWS = 25,
    REALMEM_SIZE = 65536,
    DOSKERNEL_SIZE = 512 * 1024,
    TONE_QUEUE = 64,
};

// Video modes as the BIOS numbers them.
enum { MODE_TEXT = 0x03, MODE_VGAHI = 0x12 };

// BIOS data area offsets inside the real-mode block (segment 0040h).
enum {
    BDA_BASE = 0x400,
    BDA_KBD_HEAD = 0x41A,   // word: offset (relative to 0040h) of the next key
    BDA_KBD_TAIL = 0x41C,   // word: offset where the next key is stored
    BDA_KBD_START = 0x01E,  // first place, relative to 0040h
    BDA_KBD_END = 0x03E,    // one past the last place
};

// One folder whose entries changed, as the machine's watcher saw it: Path
// is the host folder, empty when everything must be taken as changed (the
// watcher lost events, or a path too long for the record).
enum { CHANGE_RING = 128, CHANGE_PATH = 240 };
struct ChangeRecord {
    uint32_t Dirs;                // 1 when a directory in it came, went or was renamed
    char Path[CHANGE_PATH];
};

struct ToneRecord {
    uint32_t Hz;   // 0 means silence
    uint32_t Ms;
};

// ForeignWindow: a program about to show itself asks (ASK); the machine's
// window answers with a window inside it (INSIDE, ForeignXid) or not (OWN:
// it shows its own window, and the machine's says so); NONE when it ended.
enum { FOREIGN_NONE = 0, FOREIGN_OWN = 1, FOREIGN_ASK = 2, FOREIGN_INSIDE = 3 };

struct SharedState {
    uint32_t Magic;    // SHARED_MAGIC once the machine has set the block up
    uint32_t Version;

    // ---- video ----
    uint32_t VideoMode;       // MODE_TEXT or MODE_VGAHI
    uint32_t VideoSeq;        // bumped after every change to the screen
    uint8_t Vram[SCREEN_W * SCREEN_H];          // one byte a pixel, 0..15
    uint16_t TextCells[TEXT_COLS * TEXT_ROWS];  // character | attribute << 8
    uint8_t CursorX, CursorY;  // text cursor cell
    uint8_t CursorShown;       // 1 when the text cursor is visible
    uint8_t BlinkOn;           // attribute bit 7: 1 blink, 0 bright background
    uint8_t CursorStart, CursorEnd;  // cursor scan lines (0..15)
    uint8_t Pad0[2];

    // ---- real-mode memory: 0000:0000 .. 0000:FFFF, BIOS data area at 0400h ----
    uint8_t RealMem[REALMEM_SIZE];

    // ---- mouse (int 33h), pixels ----
    int32_t MouseInstalled;   // 0 when the configuration has no mouse
    int32_t MouseX, MouseY;   // pointer position, inside the ranges below
    int32_t MouseButtons;     // bit 0 left, 1 right, 2 middle: what programs see
    int32_t MouseMinX, MouseMaxX, MouseMinY, MouseMaxY;
    int32_t PointerLevel;     // driver's show counter: visible when 0, hidden below
    uint32_t MouseReadSeq;    // the InputSeq as of which a program last read the
                              // buttons (the machine holds a press until then)
    int32_t MouseWheel;       // wheel notches not yet read, towards the user positive

    // ---- input synchronisation ----
    // The machine bumps InputSeq (and wakes its futex) for every input event
    // it delivers: a key, a mouse change, a clock move.  A program that polls
    // and finds nothing new stores the InputSeq it has seen into IdleSeq and
    // waits briefly on InputSeq; the script player waits for IdleSeq to catch
    // up before it plays the next step.
    uint32_t InputSeq;
    uint32_t IdleSeq;
    uint32_t IdleWaiting;     // 1 while a program sits in the idle wait
    uint32_t VideoWatch;      // 1 while the machine sleeps until VideoSeq changes

    // ---- speaker ----
    uint32_t ToneHead, ToneTail;   // ring of TONE_QUEUE records
    ToneRecord Tones[TONE_QUEUE];

    // ---- clock ----
    int64_t ClockOffsetMs;    // machine time = host time + this

    // ---- heap ----
    uint32_t HeapBudget;      // bytes a program may allocate from the DOS heap
    uint32_t IdleCount;       // idle waits that saw everything (the script player counts them)

    // ---- machine control ----
    uint32_t PowerOff;        // set to ask the machine to turn off
    uint32_t RebootRequest;   // 1 warm, 2 cold: the machine boots again
    uint32_t Headless;        // 1 when no window shows the screen
    uint32_t ForeignWindow;   // a program that shows itself (DOSBox): FOREIGN_* below
    uint32_t ForeignXid;      // with FOREIGN_INSIDE: the X11 window it draws in
    uint32_t ForeignW, ForeignH;  // and the picture's box it may fill there
    uint32_t MachinePid;      // the machine's process: programs end when it is gone
    uint64_t ConsoleIno;      // inode of the console pipe (see pc.h: conisconsole)
    uint64_t ConsoleDev;

    // ---- folders changed on the mapped drives (platform/machine/watch.cpp) ----
    // The watcher writes record ChangeSeq % CHANGE_RING, then bumps ChangeSeq;
    // the shell reads from ChangeSeen on and keeps ChangeSeen here, so a
    // change made while it was not running (a program of the chain) is seen
    // at its next start.  ShellStarts counts the shell's starts this boot.
    uint32_t ChangeSeq;
    uint32_t ChangeSeen;
    uint32_t ShellStarts;
    uint32_t Watching;            // 1 once the watcher has its folders
    // A program that must see every change made so far asks (SyncAsk + 1),
    // then closes a file "watchsync" in WatchDir; inotify reports in order,
    // so once the watcher sees that file it has read everything before it
    // and answers with SyncDone.
    uint32_t SyncAsk, SyncDone;
    char WatchDir[256];
    ChangeRecord Changes[CHANGE_RING];

    // ---- DOS kernel: owned and laid out by platform/dos ----
    alignas(16) uint8_t DosKernel[DOSKERNEL_SIZE];
};

enum : uint32_t { SHARED_MAGIC = 0x58525456u /* "VTRX" */, SHARED_VERSION = 2 };

// Name of the environment variable that carries the shared block's file
// descriptor to every program the machine (or a program of ours) starts.
#define VENTRIX_SHARED_ENV "VENTRIX_SHARED"
