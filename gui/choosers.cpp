// File, directory and drive choosers: pages of the line buffer in a popup.
#include "gui/choosers.h"

#include "base/settings.h"
#include "dos.h"
#include "gui/popup.h"

static int menutext() { return Colors[CS_MENUTEXT]; }
static int menuface() { return Colors[CS_MENUS]; }

static void clearlines(int first)
{
    for (int i = first; i < LINES; i++) Lines[i] = "";
}

// A directory search that is shown a page at a time.  Found is true while
// an entry has been found that no page has shown yet.
struct PagedSearch {
    SearchRec Rec;
    bool Found;
};

static void searchstart(PagedSearch &s, const std::string &pattern, int attr)
{
    s.Found = dosfindfirst(pattern.c_str(), attr, s.Rec) == DOSE_OK;
}

static void searchnext(PagedSearch &s) { s.Found = dosfindnext(s.Rec) == DOSE_OK; }

static void searchend(PagedSearch &s)
{
    if (s.Found) dosfindclose(s.Rec);
    s.Found = false;
}

// ---- files ----

// Lines 3.. get up to 18 names; returns the last line used.
static int filepage(PagedSearch &s)
{
    clearlines(3);
    int count = 2;
    while (s.Found && count < 20) {
        Lines[++count] = s.Rec.Name;
        searchnext(s);
    }
    return count;
}

std::string pickfile(const std::string &prompt, const std::string &pattern, int textcolor,
                     int face, bool sound)
{
    PagedSearch s;
    searchstart(s, pattern, 0);
    for (;;) {
        Lines[0] = prompt;
        Lines[1] = "More...";
        Lines[2] = "Cancel";
        int count = filepage(s);
        int choice = pagedpopup(-1, -1, count, textcolor, face, sound, s.Found ? 1 : 0);
        if (choice == 1) {
            if (!s.Found) searchstart(s, pattern, 0);
            continue;
        }
        searchend(s);
        return choice == 2 ? "" : Lines[choice];
    }
}

std::string askfile(const std::string &prompt, const std::string &pattern)
{
    return pickfile(prompt, pattern, menutext(), menuface(), true);
}

// ---- directories ----

static std::string withbackslash(const std::string &path)
{
    return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

// C:\DOS\UTIL -> C:\DOS, C:\DOS -> C:\, C:\ stays.  A path given with a
// trailing backslash (C:\DOS\) goes up from the directory it names.
static std::string parentdir(const std::string &path)
{
    std::string p = path;
    if (p.size() > 3 && p.back() == '\\') p.pop_back();
    if (p.size() <= 3) return p;
    while (!p.empty() && p.back() != '\\') p.pop_back();
    if (p.size() > 3) p.pop_back();
    return p;
}

static bool subdirectory(const SearchRec &r)
{
    std::string name = r.Name;
    return (r.Attr & FA_DIRECTORY) && name != "." && name != "..";
}

// Lines 5.. get up to 16 subdirectory names; returns the last line used.
static int dirpage(PagedSearch &s)
{
    clearlines(5);
    int count = 4;
    while (s.Found && count < 20) {
        if (subdirectory(s.Rec)) Lines[++count] = s.Rec.Name;
        searchnext(s);
    }
    return count;
}

static void dirheader(const std::string &prompt, const std::string &path)
{
    Lines[0] = prompt + " " + path;
    Lines[1] = "OK";
    Lines[2] = "Parent";
    Lines[3] = "More..";
    Lines[4] = "Cancel";
}

std::string pickdir(const std::string &prompt, const std::string &initial, int textcolor,
                    int face, bool sound)
{
    std::string path = initial;
    PagedSearch s;
    bool fresh = true;   // the next page is the first one of path
    for (;;) {
        if (fresh) searchstart(s, withbackslash(path) + "*.*", FA_DIRECTORY);
        fresh = false;
        dirheader(prompt, path);
        int count = dirpage(s);
        int choice = pagedpopup(-1, -1, count, textcolor, face, sound, s.Found ? 3 : 0);
        switch (choice) {
        case 1:
            searchend(s);
            return path;
        case 2:
            searchend(s);
            path = parentdir(path);
            fresh = true;
            break;
        case 3:
            fresh = !s.Found;
            break;
        case 4:
            searchend(s);
            return "";
        default:
            searchend(s);
            path = withbackslash(path) + Lines[choice];
            fresh = true;
            break;
        }
    }
}

std::string askdir(const std::string &prompt, const std::string &initial)
{
    return pickdir(prompt, initial, menutext(), menuface(), true);
}

// ---- drives ----

// The ready drives from C on.  A popup of lines 0..23 is the tallest the
// screen holds (40 units a line and 60 of frame); when the drives do not all
// fit after Cancel, A: and B:, they come in pages of 19 with "More..." as
// the last entry.
enum { DRIVEFIRSTLINE = 4, DRIVELASTLINE = 23, DRIVESPERPAGE = DRIVELASTLINE - DRIVEFIRSTLINE };

char pickdrive(const std::string &prompt, int textcolor, int face, bool sound)
{
    std::string ready;
    for (int d = 3; d <= 26; d++)
        if (dosdiskfree(d) != -1) ready += char('A' + d - 1);
    bool paged = int(ready.size()) > DRIVELASTLINE - DRIVEFIRSTLINE + 1;
    size_t first = 0;
    for (;;) {
        Lines[0] = prompt;
        Lines[1] = "Cancel";
        Lines[2] = "A:";
        Lines[3] = "B:";
        clearlines(DRIVEFIRSTLINE);
        int last = DRIVEFIRSTLINE - 1;
        size_t shown = paged ? size_t(DRIVESPERPAGE) : ready.size();
        for (size_t i = first; i < ready.size() && i < first + shown; i++)
            Lines[++last] = std::string(1, ready[i]) + ":";
        if (paged) Lines[++last] = "More...";
        bool further = paged && first + DRIVESPERPAGE < ready.size();
        int choice = pagedpopup(-1, -1, last, textcolor, face, sound, further ? last : 0);
        if (choice == 1) return ' ';
        if (paged && choice == last) {
            first += DRIVESPERPAGE;
            if (first >= ready.size()) first = 0;
            continue;
        }
        return Lines[choice][0];
    }
}

char askdrive(const std::string &prompt) { return pickdrive(prompt, menutext(), menuface(), true); }

std::string askdrivedir(const std::string &prompt)
{
    char letter = askdrive(prompt);
    if (letter == ' ') return "";
    return askdir(prompt, std::string(1, letter) + ":\\");
}
