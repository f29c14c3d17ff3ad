// The runtime log.
#include "base/runlog.h"

#include <cstdio>

#include "base/fatal.h"
#include "base/paths.h"
#include "base/settings.h"
#include "dos.h"

enum { IOFILE = FILE_RUNLOG };

// Indexed by DayOfWeek with Sunday as 0; each name carries the blank that parts it from the date.
static const char *const DayNames[7] = {"Sunday ",   "Monday ", "Tuesday ", "Wednesday ",
                                        "Thursday ", "Friday ", "Saturday "};

static std::string twodigits(int v)
{
    char buf[16];
    // Pads with a zero to two digits: 5 gives 05, 12 stays 12.
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string loglinetext(const PcDate &date, const PcTime &time, const std::string &text)
{
    return std::string(DayNames[date.DayOfWeek % 7]) + twodigits(date.Month) + "/" +
           twodigits(date.Day) + "/" + inttostr(date.Year) + " " + twodigits(time.Hour) + ":" +
           twodigits(time.Minute) + ":" + twodigits(time.Second) + " " + text;
}

void logevent(const std::string &text)
{
    // Tested before the open, so a switched-off log neither creates nor touches runlog.dat.
    if (!RunLogOn) return;
    std::string name = HomeDir + "runlog.dat";
    DosFile f;
    // A failed open, write or close ends the shell through IOCHECK; callers get no result to test.
    IOCHECK(dosappendown(f, name.c_str(), DOSNEW_PRIVATE));   // never through a link
    PcDate date;
    PcTime time;
    pcsplittime(pcclockms(), date, time);   // one reading: date and time agree
    IOCHECK(doswriteln(f, loglinetext(date, time, text)));
    IOCHECK(dosclose(f));
}
