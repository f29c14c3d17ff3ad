// The Utils button of the main menubar: the two "Utilities..." menus, each
// shown again after every entry until "Done".
#pragma once

#include <string>

#include "pc.h"

void utilsmenu();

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
