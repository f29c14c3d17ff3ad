// The macro file: lines ending in CR LF, each one signed decimal number.  A
// click record is three lines (x, y, button), a choice record one line.
// MacroStep counts the lines already consumed, so playback can go on after
// the shell has restarted.  The file is opened and closed for every record:
// nothing stays open while the shell exits to run a program.
#pragma once

#include <cstdint>
#include <string>

enum {
    MACRO_OK,      // the numbers were read
    MACRO_END,     // the file ends (or ends inside a line) before them
    MACRO_BAD,     // a line is not a number: playback has ended and the user been told
};

// Reads count numbers starting at line MacroStep into values and moves
// MacroStep past the lines read.  *read says how many came whole before
// the end or the bad line.  A missing file is reported like a bad line.
int macroread(int count, int32_t *values, int *read);
// True when a whole line follows line MacroStep (what it holds is not
// looked at).
bool macrohasline();
// Appends the numbers, one a line, in one write, and puts them on disk
// before it returns; false when the file cannot be written.
bool macroappend(const int32_t *values, int count);

// The number a macro line holds: an optional sign and one to six digits,
// blanks around them allowed; false for anything else.
bool macronumber(const std::string &line, int32_t &value);

// Playback (or editing) ends: the flags are cleared, saved and the main
// menubar's state button drawn again.
void endmacroplay();
// Recording ends because the file could not take a record: the user is
// told in one line, with the lines a caller may show again kept.
void endmacrorecord();
// One line in a message box, with the line buffer kept for the caller.
void macronote(const std::string &text);
