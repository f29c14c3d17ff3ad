// DATE and TIME: show the machine clock and set it.  The clock is the
// host's plus an offset in the shared block, so setting it needs no rights.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command.h"
#include "doscommon.h"
#include "pc.h"

// Turns typed dates and times into checked numbers and hands them to setdate and settime. cmddate
// and cmdtime follow one pattern: text after the command gets a single try, while an empty tail
// shows the current value and prompts until an entry is accepted, the line is empty or the input
// ends. The text goes through setdatetext or settimetext, which both split it with numbers and
// report failure by returning false, leaving the message to the command. DayNames is indexed with
// Sunday as 0.
static const char *DayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

static std::string twodigits(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Numbers separated by any of the characters in seps; false when something
// else is in the text.
static bool numbers(const std::string &text, const char *seps, std::vector<int> &out)
{
    out.clear();
    std::string cur;
    for (size_t i = 0; i <= text.size(); i++) {
        // One extra pass past the end supplies a separator, so the last number is stored by the
        // same branch: "3-15-94" gives 3, 15, 94. Empty text, doubled separators and a trailing
        // one fail there because cur is empty.
        char c = i < text.size() ? text[i] : seps[0];
        if (std::isdigit(uint8_t(c))) {
            cur += c;
        } else if (std::strchr(seps, c)) {
            if (cur.empty()) return false;
            out.push_back(std::atoi(cur.c_str()));
            cur.clear();
        } else {
            return false;
        }
    }
    return true;
}

static bool setdatetext(const std::string &text)
{
    std::vector<int> n;
    if (!numbers(text, "-/.", n) || n.size() != 3) return false;
    int year = n[2];
    // Two-digit years pivot at 80: 79 becomes 2079, 80 becomes 1980. A year such as 100 is left
    // alone and fails the range check.
    if (year < 100) year += year < 80 ? 2000 : 1900;
    if (year < 1980 || year > 2099) return false;
    // Month and day are not checked here; setdate's result decides.
    return setdate(year, n[0], n[1]);
}

static bool settimetext(std::string text)
{
    int add = 0;
    bool ampm = false;
    if (!text.empty()) {
        char last = char(std::tolower(uint8_t(text.back())));
        if (last == 'a' || last == 'p') {
            ampm = true;
            add = last == 'p' ? 12 : 0;
            // Only a single closing letter is taken off, so "3:15p" passes, but "3:15 p" leaves a
            // space that numbers refuses.
            text.pop_back();
        }
    }
    std::vector<int> n;
    if (!numbers(text, ":.", n) || n.empty() || n.size() > 4) return false;
    // Fields left out become zero, so "9:30" is 9, 30, 0, 0. Longer lists were refused above, so
    // nothing is cut off.
    n.resize(4, 0);
    int hour = n[0];
    if (ampm) {
        if (hour < 1 || hour > 12) return false;
        // The remainder makes 12a hour 0 and 12p hour 12; 3p becomes 15.
        hour = hour % 12 + add;
    }
    if (hour > 23 || n[1] > 59 || n[2] > 59 || n[3] > 99) return false;
    return settime(hour, n[1], n[2], n[3]);
}

void cmddate(const std::string &tail)
{
    std::string arg = trim(tail);
    if (!arg.empty()) {
        if (!setdatetext(arg)) sayerror("Invalid date");
        return;
    }
    PcDate d = getdate();
    sayline("Current date is " + std::string(DayNames[d.DayOfWeek % 7]) + " " +
            twodigits(d.Month) + "-" + twodigits(d.Day) + "-" + std::to_string(d.Year));
    for (;;) {
        say("Enter new date (mm-dd-yy): ");
        std::string line;
        // Without this return, input that has run out would repeat the prompt forever.
        if (!readanswerline(line)) return;
        line = trim(line);
        if (line.empty() || setdatetext(line)) return;
        sayline("Invalid date");
    }
}

void cmdtime(const std::string &tail)
{
    std::string arg = trim(tail);
    if (!arg.empty()) {
        if (!settimetext(arg)) sayerror("Invalid time");
        return;
    }
    PcTime t = gettime();
    // Hours 0 and 12 both show as 12, told apart by the a or p.
    int h12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%2d:%02d:%02d.%02d%c", h12, t.Minute, t.Second, t.Hundredths,
                  t.Hour < 12 ? 'a' : 'p');
    sayline(std::string("Current time is ") + buf);
    for (;;) {
        say("Enter new time: ");
        std::string line;
        if (!readanswerline(line)) return;
        line = trim(line);
        if (line.empty() || settimetext(line)) return;
        sayline("Invalid time");
    }
}

