// Run-time I/O errors of the toolkit (strip files, printing to a file, the
// macro file): they end the shell through its one exit handler.  The place
// is given as two 16-bit numbers: the operation and the step in it.
#pragma once

enum {
    GUI_GRAFWRITE = 0x0201,
    GUI_GRAFLOAD = 0x0202,
    GUI_PRINTLINES = 0x0203,
};

[[noreturn]] void guiioerror(int code, int operation, int step);
