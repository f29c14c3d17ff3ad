// The PC as a program sees it: attach to the machine, then keyboard (int 16h),
// mouse (int 33h), video mode and text console (int 10h), clock, delays,
// speaker and the DPMI-style data selector.  Every program of ours links this
// library and calls pcattach() first.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared.h"

// ---- attaching ----

// Attach to the machine's shared block named by VENTRIX_SHARED.  Without a
// machine (unit tests, a program started from a Linux shell) a private block
// with default contents is made instead, so every service still works.
// Returns true when attached to a real machine.
bool pcattach();
SharedState *pcshared();   // the block; pcattach() is called on first use
bool pcstandalone();       // true when no machine is behind the block

// The file descriptor of the shared block, for programs that start others.
int pcsharedfd();
// In a child between fork and exec (async-signal-safe): the child is killed
// the moment its parent ends, so when the machine dies every program below
// it ends at once instead of working on unseen.  parent is the pid the
// parent had before the fork; a parent already gone ends the child now.
// What the programs write is replaced by rename, so a kill leaves whole files.
void pcdiewithparent(int parent);

// Gives a block its power-on contents (empty screens, empty keyboard buffer,
// mouse hidden, default heap budget).  The machine calls it on its memfd.
void pcinitblock(SharedState *s);
// Zeroes n bytes at p without making the shared block's pages it drops.
void pczero(void *p, size_t n);
// Makes this process use a block it has mapped itself (the machine does, so
// that the teletype and keyboard code below act on the machine's block).
void pcuseblock(SharedState *s, int fd);

// Ends this program as DOS would: flushes what the libraries buffer and exits.
[[noreturn]] void pcexit(int code);

// ---- words shared between processes ----

// A word of the shared block that several processes touch at once: every
// read and write of one goes through this, atomically.
template <typename T> inline std::atomic_ref<T> sharedword(T &w) { return std::atomic_ref<T>(w); }
// The 16-bit word at offset at of the real-mode block (the BIOS data area's
// words: the keyboard buffer's head and tail).
inline std::atomic_ref<uint16_t> realword(int at)
{
    return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t *>(pcshared()->RealMem + at));
}

// ---- waiting for input ----

// Called by a poll that found nothing new: marks the program idle (for the
// script player) and sleeps until the next input event, a few milliseconds
// at first; after a quarter second of vain polls until the next second of
// the machine's clock (20 ms while a mouse button is held).
void pcidle();
// The same, never longer than 20 ms: for a loop that also waits for
// something no input event announces (a host program's output).
void pcidlebrief();
// How many times this process's idle waits have gone to sleep (for tests of
// which polls sleep; a count, so no test has to time a loop).
uint32_t pcidlesleeps();
// Called by a poll that did find something: the program is busy again.
void pcbusy();

// A poll calls pcpollbegin() before it looks at the state: pcidle() then
// records the input sequence as of that look, so an event that arrives between
// the look and the wait is never counted as seen.
void pcpollbegin();
// True when the buttons differ from what this program's last position call
// returned (it has not seen a press or release yet).
bool pcmouseunseen();
// The machine's side: after it has changed the input state (a key, the mouse,
// the clock) it bumps InputSeq and wakes every waiting program.
void pcinputevent();
// A program's side: after it has asked the machine for something through the
// block (RebootRequest, PowerOff), it wakes the machine to look now.
void pcwakemachine();

// ---- video (int 10h) ----

void setvideomode(int mode);     // MODE_TEXT or MODE_VGAHI; clears the new screen
int getvideomode();
void videochanged();             // tell the machine the screen has new contents

// ---- text console ----
// Text-mode output as the BIOS teletype does it: CR, LF, BS, BEL and TAB are
// obeyed, the screen scrolls, characters take the current attribute.

void textattr(uint8_t attr);
uint8_t gettextattr();
void textcolor(int color);       // foreground 0..15 (and 128 for blink)
void textbackground(int color);  // background 0..7
void clrscr();                   // clear with the current attribute, cursor home
void gotoxy(int x, int y);       // 1-based, as CRT does it
int wherex();
int wherey();
void conputc(uint8_t c);
void conputs(const char *s);     // no line end added
void setcursor(bool shown);

// True when file descriptor fd is the machine's console (not redirected):
// then output goes to the text screen and input comes from the keyboard.
bool conisconsole(int fd);

// Reads a line from the keyboard with echo and simple editing (Backspace,
// Esc), without the line end; returns the length.  DOS's buffered input.
// Enter echoes CR LF; buf is always terminated.
int conreadline(char *buf, int size);
// Scrolls the text screen up one line, the new line blank in the current
// attribute.
void conscroll();

// ---- keyboard (int 16h) ----

bool keypressed();               // a key waits in the BIOS buffer (counts as a poll)
uint16_t biosreadkey();          // waits; scan code << 8 | character
uint16_t biospeekkey();          // 0 when empty, else the next key without removing it
// True when the buffer holds a key (of any value: Ctrl-Break is 0000h), from
// its head and tail words alone: the look does not count as a poll, so a
// program that only checks for type-ahead is never taken for one waiting.
bool keyinbuffer();
// CRT-style read: returns the character; an extended key returns 0 and then
// its scan code on the next call.
int readkey();
// What a "press any key" pause waits for: the next key (as biosreadkey
// gives it), or -1 for a click of the mouse, any button pressed and let go
// during the wait (a button held when the wait began counts only once it is
// let go and pressed again).  A user with the mouse in hand clicks to go on;
// ending at the release keeps the button from reaching the next program.
int biosreadkeyorclick();
// Puts a key into the buffer as the keyboard would; false when it is full.
bool biosputkey(uint16_t key);

// Scan codes of the extended keys (read as 0 followed by the code).
enum {
    SC_F1 = 0x3B, SC_F2, SC_F3, SC_F4, SC_F5, SC_F6, SC_F7, SC_F8, SC_F9, SC_F10,
    SC_HOME = 0x47, SC_UP = 0x48, SC_PGUP = 0x49, SC_LEFT = 0x4B, SC_RIGHT = 0x4D,
    SC_END = 0x4F, SC_DOWN = 0x50, SC_PGDN = 0x51, SC_INS = 0x52, SC_DEL = 0x53,
    SC_F11 = 0x85, SC_F12 = 0x86,
};

// ---- mouse (int 33h) ----

struct MouseRegs {
    uint16_t ax, bx, cx, dx;
};
// One call of the mouse driver, function number in ax.  Functions served:
// 0000h reset (ax = FFFFh and bx = 3 when installed, ax = 0 otherwise),
// 0001h show, 0002h hide, 0003h position and buttons, 0004h set position,
// 0007h horizontal range, 0008h vertical range, 0021h software reset, and
// the wheel: 0011h turns the wheel on (ax = 574Dh, cx = 1); from then on
// 0003h gives in bh the notches turned since the last 0003h, as a signed
// byte, positive towards the user (scroll down), and the count starts again.
// A reset turns the wheel off.  (mousewheel(r) reads bh.)
void mouseint(MouseRegs &r);
inline int mousewheel(const MouseRegs &r) { return int8_t(r.bx >> 8); }

// ---- DPMI-style data selector over the real-mode block ----

uint16_t allocselector();        // 0 when none is free
bool setselectorbase(uint16_t sel, uint32_t base);
bool setselectorlimit(uint16_t sel, uint32_t limit);
bool freeselector(uint16_t sel);
// Access through a selector; an offset beyond its limit is refused (false / 0).
bool selpokeb(uint16_t sel, uint32_t off, uint8_t v);
bool selpokew(uint16_t sel, uint32_t off, uint16_t v);
uint8_t selpeekb(uint16_t sel, uint32_t off);
uint16_t selpeekw(uint16_t sel, uint32_t off);

// ---- clock ----

struct PcDate {
    int Year, Month, Day, DayOfWeek;   // DayOfWeek 0 = Sunday
};
struct PcTime {
    int Hour, Minute, Second, Hundredths;
};
PcDate getdate();
PcTime gettime();
// Machine time in milliseconds since 1970 (host time + ClockOffsetMs), and
// its local date and time; the splitting is separate so it can be tested.
int64_t pcclockms();
void pcsplittime(int64_t ms, PcDate &date, PcTime &time);
// Local date and time as milliseconds since 1970.
int64_t pcjointime(const PcDate &date, const PcTime &time);
bool setdate(int year, int month, int day);   // false when the date is invalid
bool settime(int hour, int minute, int second, int hundredths);
void delay(int ms);

// ---- speaker ----

void sound(int hz);              // start a tone until nosound()
void nosound();
void tone(int hz, int ms);       // sound for ms, then silence; holds the caller ms
void pcbell();                   // the console's BEL: a short beep, nobody waits
// The machine's side of the speaker queue: takes the next record; false when
// the queue is empty.
bool pcnexttone(ToneRecord &t);

// ---- heap budget ----

// The largest block the program may still allocate from the DOS heap, and
// the bookkeeping of what it has taken (programs call these around their own
// allocations so that small budgets can be tested).
uint32_t maxavail();
bool heapalloc(uint32_t size);   // false when the budget cannot give it
void heapfree(uint32_t size);

// ---- folders changed on the mapped drives ----

// The host folders whose entries changed since the last call (of this or
// an earlier run of the program this boot), as the machine's watcher saw
// them.  everything is set when more changed than the record holds: take
// every folder as changed.  firststart is true for the first caller of
// this boot: what changed while the machine was off is not in the record.
struct FolderChanges {
    std::vector<std::string> Folders;   // host paths
    std::vector<bool> Dirs;             // a directory in it came, went or moved
    bool Everything;
};
FolderChanges pcfolderchanges();
bool pcfirststart();
// The watcher's side: one record (an empty folder: everything).
void pcnotechange(const std::string &folder, bool dirs);
// Waits until the watcher has recorded every change made before the call
// (at once when nothing watches).
void pcsyncchanges();
// True when records wait to be read (a cheap look for the idle wait).
bool pcchangespending();
