// Tagging in bulk: all, none, the other way round, by filespec, by date and
// time, by attribute.
#include "commands/tagging.h"

#include <algorithm>

#include "base/paths.h"
#include "base/winstate.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "pc.h"
#include "windows/filelist.h"
#include "windows/layout.h"
#include "windows/notice.h"
#include "windows/tree.h"

// Sets and clears the tag flags of a slot's file list in bulk. Each rule for tagging is a test
// handed to markwhere, which only adds tags, so successive runs pile up; untagall and toggletags
// walk the list themselves because they also clear flags. Whatever the path, showtags must come
// after the flags have changed, since it recounts before it draws. The operations that need a
// value from the user ask for it first and then go through markwhere.
static bool plainfile(const FileEntry &e) { return !(e.Attr & (FA_DIRECTORY | FA_VOLUMEID)); }

// Tag flags changed: the counts follow the list, then the screen follows.
static void showtags(int slot)
{
    counttags(slot);
    beginredraw();
    drawstatus(slot);
    drawfilerows(slot);
    endredraw();
}

// Sets the tag of every untagged plain file that passes the test.
template <typename Test> static void markwhere(int slot, Test test)
{
    const WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    // Entries are numbered from 1 to Count, not from 0; an empty list changes nothing.
    for (int k = 1; k <= w.Count; k++) {
        FileEntry &e = fileatk(a, k);
        if (plainfile(e) && !e.Tagged && test(e))
            e.Tagged = 1;
    }
}

template <typename Test> static void tagwhere(int slot, Test test)
{
    markwhere(slot, test);
    showtags(slot);
}

static bool dated(const FileEntry &e, uint32_t moment, bool after)
{
    // Both directions include the moment itself: a file stamped exactly then passes either way.
    return after ? e.Time >= moment : e.Time <= moment;
}

void tagall(int slot)
{
    tagwhere(slot, [](const FileEntry &) { return true; });
}

void untagall(int slot)
{
    WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    for (int k = 1; k <= w.Count; k++) {
        // There is no plainfile test here, so a tag on any kind of entry goes. The numbers are
        // cleared together with SeqCounter below; clearing just one would leave them out of step.
        fileatk(a, k).Tagged = 0;
        fileatk(a, k).SeqNumber = 0;
    }
    w.SeqCounter = 0;
    showtags(slot);
}

void toggletags(int slot)
{
    const WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    for (int k = 1; k <= w.Count; k++) {
        FileEntry &e = fileatk(a, k);
        if (plainfile(e))
            e.Tagged = e.Tagged ? 0 : 1;
    }
    showtags(slot);
}

// ---- by filespec ----

// One part compared over the positions of both: past its end a part reads
// as blanks, which only "?" (or an earlier "*") accepts.
static bool partmatch(const std::string &name, const std::string &spec)
{
    size_t n = std::max(name.size(), spec.size());
    for (size_t i = 0; i < n; i++) {
        char s = i < spec.size() ? spec[i] : ' ';
        if (s == '*')
            return true;
        char c = i < name.size() ? name[i] : ' ';
        if (s != '?' && s != c)
            return false;
    }
    return true;
}

static void splitname(const std::string &text, std::string &name, std::string &ext)
{
    // The last dot divides: "A.B.C" gives "A.B" and "C".
    size_t dot = text.rfind('.');
    name = dot == std::string::npos ? text : text.substr(0, dot);
    ext = dot == std::string::npos ? "" : text.substr(dot + 1);
}

bool specmatch(const std::string &name, const std::string &spec)
{
    std::string n, e, sn, se;
    splitname(name, n, e);
    splitname(spec, sn, se);
    // A lone "*" does not take "A.TXT": its extension part is empty, so T meets a blank. "*.*"
    // takes it.
    return partmatch(n, sn) && partmatch(e, se);
}

void tagbymatch(int slot, const std::string &spec)
{
    // Only the filespec is raised to upper case; the comparison is exact and uses the list's names
    // as they are.
    std::string up = upcase(spec);
    tagwhere(slot, [&](const FileEntry &e) { return specmatch(namestr(e.Name), up); });
}

void tagbyspec(int slot)
{
    std::string spec = askline("Filespec for tag...");
    if (spec.empty())
        return;
    tagbymatch(slot, spec);
}

// ---- by date and time ----

uint32_t packdatetime(int year, int month, int day, int hours, int minutes, int seconds)
{
    // Year since 1980 from bit 9, month from bit 5, day below; seconds are halved to fit 5 bits,
    // so odd ones round down. 15 March 2024 13:30:10 gives 0x586F and 0x6BC5, together 0x586F6BC5.
    uint32_t date = uint32_t(((year - 1980) << 9) | (month << 5) | day);
    uint32_t time = uint32_t((hours << 11) | (minutes << 5) | (seconds / 2));
    return date << 16 | time;
}

void tagbytime(int slot, uint32_t moment, bool after)
{
    tagwhere(slot, [&](const FileEntry &e) { return dated(e, moment, after); });
}

struct DateField {
    const char *Label;
    const char *Prompt;
    int Low, High;
};
// The order matches v in tagbydate and the arguments of packdatetime; menu line c is entry c - 1.
static const DateField DateFields[6] = {
    {"Year: ", "Year (1980-2099)...", 1980, 2099}, {"Month: ", "Month (1-12)...", 1, 12},
    {"Day: ", "Day (1-31)...", 1, 31},             {"Hours: ", "Hours (0-23)...", 0, 23},
    {"Minutes: ", "Minutes (0-59)...", 0, 59},     {"Seconds: ", "Seconds (0-59)...", 0, 59},
};

void tagbydate(int slot)
{
    PcDate d = getdate();
    PcTime t = gettime();
    int v[6] = {d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second};
    bool after = true;
    for (;;) {
        Lines[0] = "Tag by date and time...";
        for (int i = 0; i < 6; i++)
            Lines[i + 1] = DateFields[i].Label + inttostr(v[i]);
        Lines[7] = after ? "Tag files: on or after" : "Tag files: on or before";
        Lines[8] = "Ok";
        Lines[9] = "Cancel";
        int c = menu(9);
        if (c >= 1 && c <= 6) {
            const DateField &f = DateFields[c - 1];
            int n = asknumber(f.Prompt);
            // A number out of range is dropped and the old value stays, which keeps every field
            // within the bits packdatetime gives it.
            if (n >= f.Low && n <= f.High)
                v[c - 1] = n;
        } else if (c == 7) {
            after = !after;
        } else if (c == 8) {
            showworking();
            uint32_t moment = packdatetime(v[0], v[1], v[2], v[3], v[4], v[5]);
            // This calls markwhere and not tagwhere so that the working notice is down before
            // showtags redraws.
            markwhere(slot, [&](const FileEntry &e) { return dated(e, moment, after); });
            hideworking();
            showtags(slot);
            return;
        } else {
            return;
        }
    }
}

// ---- by attribute ----

void tagbyattrbits(int slot, uint8_t bits)
{
    tagwhere(slot, [&](const FileEntry &e) { return (e.Attr & bits) != 0; });
}

void tagbyattr(int slot)
{
    static const uint8_t bits[4] = {FA_READONLY, FA_ARCHIVE, FA_SYSFILE, FA_HIDDEN};
    Lines[0] = "Tag by attribute...";
    Lines[1] = "Readonly";
    Lines[2] = "Archive";
    Lines[3] = "System";
    Lines[4] = "Hidden";
    Lines[5] = "Cancel";
    int c = menu(5);
    if (c >= 1 && c <= 4)
        tagbyattrbits(slot, bits[c - 1]);
}

// ---- the menu ----

void tagmenu(int slot)
{
    static void (*const ops[6])(int) = {tagall, untagall, toggletags, tagbyspec, tagbydate, tagbyattr};
    Lines[0] = "Tag...";
    Lines[1] = "Tag all";
    Lines[2] = "Untag all";
    Lines[3] = "Toggle tags";
    Lines[4] = "By filespec";
    Lines[5] = "By date/time";
    Lines[6] = "By attribute";
    Lines[7] = "Cancel";
    int c = menu(7);
    if (c >= 1 && c <= 6)
        ops[c - 1](slot);
}
