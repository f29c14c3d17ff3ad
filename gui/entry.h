// Text, number and colour entry: the one-line editor, the number keypad and
// the colour picker.  Each saves the area it covers in memory, runs until
// the user confirms or cancels, puts the area back and returns the value.
// None of them is recorded in macros.
#pragma once

#include <string>
#include <vector>

// The one-line editor on its grid of 10 units a character: character i has
// the cell (10i + 20, 400)-(10i + 30, 450).  Enter returns the text, Esc an
// empty text.
std::string editline(const std::string &initial, const std::string &prompt, int textcolor,
                     int face, int cursorfg, int cursorbg);
// editline with Up and Down through earlier lines (oldest first), as the
// DOS prompt's history.
std::string editcommand(const std::string &initial, const std::string &prompt, int textcolor, int face,
                        int cursorfg, int cursorbg, const std::vector<std::string> &history);
// editline with an empty start in the menu colours: the usual text prompt.
std::string askline(const std::string &prompt);
// askline showing every character as "*"; the real text is returned.
std::string askpassword(const std::string &prompt);

// The keypad of digits, "C" and "OK"; returns the value (0..32767).
int numberpad(const std::string &prompt, int textcolor, int face, bool sound);
int asknumber(const std::string &prompt);

// The 16 colours as swatches with "Cancel"; returns 0..15, or -1.  Uses and
// overwrites lines 0..17 of the line buffer.
int colorpick(int x, int y, int textcolor, int face, const std::string &prompt, bool sound);
int askcolor(const std::string &prompt);
