// Set attributes and Set date/time.  Attributes go through the DOS layer
// (read-only is the owner's write bit; hidden, system and archive are kept
// as DOS attributes), the date through DOS's set-file-time.
#include "commands/fileattr.h"

#include <cctype>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "commands/filetags.h"
#include "commands/refresh.h"
#include "commands/tagging.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "pc.h"

// The order here is the menu's order: entry i is shown on line i + 1, and a choice c switches
// Bits[c - 1]. NBITS must equal the number of rows, since Ok and Cancel are placed right after
// them.
static const struct {
    const char *Name;
    int Bit;
} Bits[] = {{"Read-only", FA_READONLY}, {"Hidden", FA_HIDDEN}, {"System", FA_SYSFILE}, {"Archive", FA_ARCHIVE}};
enum { NBITS = 4 };

void setattributes(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    // names[0] is read below, so an empty list has to end here.
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    int first = 0;
    dosgetattr(slotpath(slot, names[0]).c_str(), &first);
    // The menu starts from the first file's attributes, even when the other tagged files differ.
    // changed collects the bits switched in the menu.
    int shown = first & (FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE), changed = 0;
    // Shown again after each change until Ok or Cancel; only the
    // attributes switched here are set on the files, the others stay as
    // each file has them.
    for (;;) {
        Lines[0] = names.size() == 1 ? "Attributes of " + names[0] : "Attributes of " + inttostr((long)names.size()) + " files";
        for (int i = 0; i < NBITS; i++)
            Lines[i + 1] = std::string(Bits[i].Name) + ": " + (shown & Bits[i].Bit ? "ON" : "OFF");
        Lines[NBITS + 1] = "Ok";
        Lines[NBITS + 2] = "Cancel";
        int c = menu(NBITS + 2);
        if (c == NBITS + 2)
            return;
        if (c == NBITS + 1)
            break;
        shown ^= Bits[c - 1].Bit;
        // Switching the same attribute twice clears its bit again, so a change that was undone
        // counts as none.
        changed ^= Bits[c - 1].Bit;
    }
    if (!changed)
        return;
    int failed = 0, lasterror = 0;
    for (const std::string &n : names) {
        std::string p = slotpath(slot, n);
        int attr = 0;
        int r = dosgetattr(p.c_str(), &attr);
        // Switched bits come from shown, the rest from the file itself. If only Hidden was
        // switched on, a file with Archive set ends with both, and one without Archive gets Hidden
        // alone. The mask keeps other bits, such as the directory bit, out of the value set.
        if (r == DOSE_OK)
            r = dossetattr(p.c_str(), ((attr & ~changed) | (shown & changed)) & (FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE));
        // A failure does not stop the loop; the remaining files are still tried, and only the last
        // error code is reported.
        if (r != DOSE_OK) {
            failed++;
            lasterror = r;
        }
    }
    redrawafter(slot);
    if (failed)
        tell("The attributes of " + counted(failed, "file", "files") + " were not set", "DOS error " + inttostr(lasterror));
}

// Numbers of a text split at anything that is not a digit; letters are
// kept apart for the AM/PM of a time.
static std::vector<int> numbers(const std::string &text, std::string *letters)
{
    // A minus sign is a separator like any other, so no value is negative. Six digits at most go
    // into one number, which keeps it within an int; a longer run goes on as a new number,
    // 12345678 giving 123456 and 78.
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size()) {
        if (isdigit((unsigned char)text[i])) {
            int v = 0, digits = 0;
            while (i < text.size() && isdigit((unsigned char)text[i]) && digits < 6)
                v = v * 10 + (text[i++] - '0'), digits++;
            out.push_back(v);
        } else {
            if (letters && isalpha((unsigned char)text[i]))
                *letters += (char)toupper((unsigned char)text[i]);
            i++;
        }
    }
    return out;
}

// month must be 1 to 12, as it indexes the table; parsedate tests it before calling.
static int daysin(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The results are written only on success, so a refused text leaves the caller's values alone.
bool parsedate(const std::string &text, int *year, int *month, int *day)
{
    std::string letters;
    std::vector<int> n = numbers(text, &letters);
    if (n.size() != 3 || !letters.empty())
        return false;
    int y = n[2];
    // Years below 100 are split at 80: 79 becomes 2079, 80 becomes 1980 and 7 becomes 2007.
    if (y < 100)
        y += y < 80 ? 2000 : 1900;
    // A DOS date counts years from 1980 in seven bits, hence the end at 2107. The month is tested
    // before daysin is reached.
    if (y < 1980 || y > 2107 || n[0] < 1 || n[0] > 12 || n[1] < 1 || n[1] > daysin(y, n[0]))
        return false;
    *year = y;
    *month = n[0];
    *day = n[1];
    return true;
}

bool parsetime(const std::string &text, int *hour, int *minute, int *second)
{
    std::string letters;
    std::vector<int> n = numbers(text, &letters);
    if (n.size() < 2 || n.size() > 3)
        return false;
    int h = n[0], m = n[1], s = n.size() == 3 ? n[2] : 0;
    // The letters arrive in upper case and without the digits between them, so "2:05 pm" gives PM
    // and 14:05. 12 PM stays 12, while 12 AM becomes 0.
    if (letters == "PM" || letters == "P") {
        if (h < 1 || h > 12) return false;
        if (h != 12) h += 12;
    } else if (letters == "AM" || letters == "A") {
        if (h < 1 || h > 12) return false;
        if (h == 12) h = 0;
    } else if (!letters.empty()) {
        return false;
    }
    // Only upper limits are needed, because numbers yields nothing below zero.
    if (h > 23 || m > 59 || s > 59)
        return false;
    *hour = h;
    *minute = m;
    *second = s;
    return true;
}

static std::string two(int v) { return (v < 10 ? "0" : "") + inttostr(v); }

// Both answers are taken before any file is touched, so an empty one at either prompt leaves every
// date as it was.
void setdatetime(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    PcDate d = getdate();
    PcTime t = gettime();
    int year, month, day, hour, minute, second;
    // The same month-day-year order that parsedate reads, so the offered text can be accepted
    // unchanged.
    std::string now = inttostr(d.Month) + "-" + two(d.Day) + "-" + inttostr(d.Year);
    // The loop is left by break only after parsedate has filled year, month and day; a refused
    // text brings the prompt back with the original date.
    for (;;) {
        std::string text = trim(editline(now, "Date for the tagged files (month-day-year)", Colors[CS_MENUTEXT],
                                         Colors[CS_MENUS], 15, 4));
        if (text.empty())
            return;
        if (parsedate(text, &year, &month, &day))
            break;
        tell("\"" + text + "\" is not a date", "Month, day and year, such as 7-04-1993");
    }
    // t was read before the date was asked, so the time offered is that of the command's start.
    now = two(t.Hour) + ":" + two(t.Minute) + ":" + two(t.Second);
    for (;;) {
        std::string text = trim(editline(now, "Time for the tagged files (hours:minutes:seconds)",
                                         Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 4));
        if (text.empty())
            return;
        if (parsetime(text, &hour, &minute, &second))
            break;
        tell("\"" + text + "\" is not a time", "Hours, minutes and seconds, such as 14:05:00 or 2:05 PM");
    }
    // DOS keeps seconds in steps of two.
    uint32_t packed = packdatetime(year, month, day, hour, minute, second);
    int failed = 0, lasterror = 0;
    for (const std::string &n : names) {
        int r = dossetftime(slotpath(slot, n).c_str(), packed);
        if (r != DOSE_OK) {
            failed++;
            lasterror = r;
        }
    }
    // Redrawn even after failures, since other files may have been changed.
    redrawafter(slot);
    if (failed)
        tell(failed == 1 ? "The date of 1 file was not set" : "The dates of " + inttostr(failed) + " files were not set", "DOS error " + inttostr(lasterror));
}
