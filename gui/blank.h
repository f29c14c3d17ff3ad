// The screen blanker: a starfield with a wandering name button while the
// user is away, and the way back (through BlankPassword when one is set).
#pragma once

// Blanks the screen and returns when the user has come back: a move of the
// pointer, a button or a key, and then the right password when one is set.
// The caller hides the pointer before and waits for the buttons to be
// released after; the job scheduler keeps running meanwhile (a due job ends
// the shell from inside).
void blankscreen();
