// Popup choices in the macro file: while a macro plays (or is edited) menu
// takes its answer from the file, while one is recorded it appends it.  A
// choice record is one line holding the number chosen.
#pragma once

// The choice at line MacroStep of MacroName, MacroStep then moves past it.
// False when the file cannot be read, ends first, or holds no number there.
bool readchoice(int &choice);
// Appends the choice to MacroName (created when missing); false when the
// file cannot be written.
bool writechoice(int choice);
