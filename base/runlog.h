// The runtime log runlog.dat in the home directory: starts, returns,
// commands run and ways out, each with its date and time.
#pragma once

#include <string>

#include "pc.h"

// Appends one line when RunLogOn is true; does nothing otherwise.
void logevent(const std::string &text);
// "Monday 03/05/1993 09:05:08 " + text: the line without its CR LF.
std::string loglinetext(const PcDate &date, const PcTime &time, const std::string &text);
