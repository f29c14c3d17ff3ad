// Run-time I/O errors of the toolkit (strip files, printing to a file): they
// end the shell through its exit chain.  The place is the toolkit file's
// number and the step within the operation.
#pragma once

#include <cstdint>

enum {
    FILE_SCREENSAVE = 0x20,
    FILE_POPUP = 0x21,
    FILE_ENTRY = 0x22,
    FILE_CHOOSERS = 0x23,
};

[[noreturn]] void guiioerror(int code, uint16_t file, uint16_t step);
