// The Utils button of the main menubar: the two "Utilities..." menus, each
// shown again after every entry until "Done".
#pragma once

#include <string>

#include "pc.h"

void utilsmenu();
// An entry that ran a program through the command chain comes back to its
// menu: takeutilsnote, early in a start (before the windows are read, as it
// removes the note from the home directory), gives 1 or 2 for the menu to
// open again, 0 for none; utilsreopen opens it once the screen is drawn.
int takeutilsnote();
void utilsreopen(int menu);

// The menus' lines 0..19 in the line buffer, the date, time and break lines
// as they are now.
void utilslines1();
void utilslines2();
// "7/04/93": month, day in two digits, the year's last two digits.
std::string utilsdatetext(const PcDate &d);
// "12:05:00.00 PM": the 12-hour clock with hundredths.
std::string utilstimetext(const PcTime &t);
// Typed dates and times as DATE and TIME take them: "7/4/93", "7-4-1993";
// "14:30", "2:30:15p", "9:05:00.50".  false when the text is none.
bool parsedatetext(const std::string &text, PcDate &d);
bool parsetimetext(const std::string &text, PcTime &t);
