// The clock: machine time is host time plus ClockOffsetMs, shown in the host's
// local time zone.  Setting the date or time moves only the offset, so nothing
// needs root and tests never wait for the clock.
#include <atomic>
#include <ctime>

#include "pc.h"

static int64_t hostms()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

static std::atomic_ref<int64_t> offset() { return std::atomic_ref<int64_t>(pcshared()->ClockOffsetMs); }

int64_t pcclockms() { return hostms() + offset().load(std::memory_order_acquire); }

static int64_t floordiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void pcsplittime(int64_t ms, PcDate &date, PcTime &time)
{
    time_t secs = time_t(floordiv(ms, 1000));
    int64_t rest = ms - int64_t(secs) * 1000;
    tm t{};
    localtime_r(&secs, &t);
    date = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday};
    time = {t.tm_hour, t.tm_min, t.tm_sec, int(rest / 10)};
}

int64_t pcjointime(const PcDate &date, const PcTime &time)
{
    tm t{};
    t.tm_year = date.Year - 1900;
    t.tm_mon = date.Month - 1;
    t.tm_mday = date.Day;
    t.tm_hour = time.Hour;
    t.tm_min = time.Minute;
    t.tm_sec = time.Second;
    t.tm_isdst = -1;
    return int64_t(mktime(&t)) * 1000 + time.Hundredths * 10;
}

PcDate getdate()
{
    PcDate d;
    PcTime t;
    pcsplittime(pcclockms(), d, t);
    return d;
}

PcTime gettime()
{
    PcDate d;
    PcTime t;
    pcsplittime(pcclockms(), d, t);
    return t;
}

static bool isleap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

static int monthdays(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isleap(y) ? 29 : days[m - 1];
}

// Moves the offset so that machine time becomes the given moment now.
static void settarget(const PcDate &d, const PcTime &t)
{
    offset().store(pcjointime(d, t) - hostms(), std::memory_order_release);
}

// DOS accepts the years 1980 to 2099.
bool setdate(int year, int month, int day)
{
    if (year < 1980 || year > 2099 || month < 1 || month > 12) return false;
    if (day < 1 || day > monthdays(year, month)) return false;
    PcDate d;
    PcTime t;
    pcsplittime(pcclockms(), d, t);
    settarget({year, month, day, 0}, t);
    return true;
}

bool settime(int hour, int minute, int second, int hundredths)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        hundredths < 0 || hundredths > 99)
        return false;
    PcDate d;
    PcTime t;
    pcsplittime(pcclockms(), d, t);
    settarget(d, {hour, minute, second, hundredths});
    return true;
}
