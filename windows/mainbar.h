// The fixed parts of the main screen: the main menubar with the macro state
// button, the day, date and time boxes, and the row of twenty mode buttons.
#pragma once

#include <string>

#include "pc.h"

// The time and date last drawn; the idle wait compares the clock with them.
extern PcTime ClockTime;
extern PcDate ClockDate;

void drawmainbar();
void drawmodebar();
void drawclock();
void drawdate();

// The label of mode button i (1..20), empty for 16..20.
std::string modelabel(int i);
// Texts of the boxes: "3:07:09 PM", "12/07/93", "Tuesday".
std::string clocktext(const PcTime &t);
std::string datebox(const PcDate &d);
std::string dayname(int dayofweek);
