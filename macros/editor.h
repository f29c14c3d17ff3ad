// The macro editor: while MacroEditing is set the main loop gets each click
// of the macro from here, shown with a cross and a small menu first.
#pragma once

// Reads the next click into x, y and button and asks what to do with it.
// True for "skip": the main loop must not act on the values (going back,
// or no whole click left); false: act on them (the shown click, the new
// one after a change, or the last click once the macro has ended).
bool macroeditor(int &x, int &y, int &button);
