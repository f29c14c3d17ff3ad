// Run-time errors and the process's exit chain.  Every error the shell cannot
// handle itself ends here with an error number and a place: two 16-bit
// numbers, the source file's number and the line, shown as 0002:00A4.
#pragma once

#include <cstdint>
#include <string>

// The exit procedure: called once when the process ends, with code 0 for a
// normal end.  The previous one is kept by whoever installs a new one and is
// called by it afterwards, so handlers chain.
typedef void (*ExitProcType)(int code, uint16_t seg, uint16_t ofs);
extern ExitProcType ExitProc;

// Run-time error numbers of our own (I/O errors use the DOS codes of dos.h).
enum {
    RTE_INVALIDNUMBER = 106,  // a text where a number was expected
    RTE_DIVBYZERO = 200,
    RTE_RANGE = 201,          // a number outside the range of its value
    RTE_HEAPOVERFLOW = 203,
};

// The registry of error places: every source file that reports a run-time
// error has its number here, stable and never reused, so a place shown to a
// user ("0021:0002") always names the same file.  A file adds its line here
// and says `enum { IOFILE = FILE_X };` before it uses IOCHECK.  The line (or
// for the toolkit's files, the step within the operation) is the second
// word; errors in vtx.ini say 1000 + the file's line instead.
enum {
    // the top and the base
    FILE_STARTUP = 1, FILE_SETTINGS = 2, FILE_CHAIN = 3, FILE_RUNLOG = 4,
    FILE_CHECKS = 5, FILE_MAINLOOP = 6, FILE_TITLE = 7, FILE_FATAL = 8, FILE_PASSWORD = 9,
    FILE_LOADGO = 10, FILE_SCHED = 11,
    // the toolkit (gui/)
    FILE_SCREENSAVE = 0x20, FILE_POPUP = 0x21, FILE_ENTRY = 0x22, FILE_CHOOSERS = 0x23,
    // the windows (windows/)
    FILE_TREE = 0x30,
    // the window commands (commands/): 0x44 the trash
    FILE_DELETE = 0x44,
    // the setup menus (setup/): 0x80 the load-and-go list's editor
    FILE_LOADGOEDIT = 0x80,
    // later folders take the next free block of 16: commands 0x40, viewer
    // 0x50, apps 0x60, macros 0x70, setup 0x80, help 0x90
};

// Ends the process: runs the exit procedure with the code, then exits with
// the code (0 for a normal end).
[[noreturn]] void haltshell(int code);
[[noreturn]] void runerror(int code, uint16_t seg, uint16_t ofs);
// An I/O result: nothing when 0, else a run-time error at (file, line).
void checkio(int result, uint16_t file, uint16_t line);
#define IOCHECK(result) checkio((result), IOFILE, __LINE__)

// Four upper-case hex digits of a word, and a location as "0001:02A4".
std::string hexword(uint16_t w);
std::string errorplace(uint16_t seg, uint16_t ofs);

// The heap blocks the start-up allocated (null until then); the exit frees
// only these.
enum { TREEBLOCK = 64500, FILEBLOCK = 64800 };
void freeblocks();
