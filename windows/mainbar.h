// The fixed parts of the main screen along the top: the main menubar with
// the macro state button and the day, date and time boxes.  The mode bar
// along the bottom is commands/modes.h.
#pragma once

#include <string>

#include "pc.h"

// The time and date last drawn; the idle wait compares the clock with them.
extern PcTime ClockTime;
extern PcDate ClockDate;

void drawmainbar();
void drawclock();
void drawdate();

// Texts of the boxes: "3:07:09 PM", "12/07/93", "Tuesday".
std::string clocktext(const PcTime &t);
std::string datebox(const PcDate &d);
std::string dayname(int dayofweek);
