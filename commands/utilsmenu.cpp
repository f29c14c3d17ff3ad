// The Utilities menus: two popups of DOS utilities, each shown again after
// every entry until "Done", with the date, time and break lines read afresh
// each time they are shown.
#include "commands/utilsmenu.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/settings.h"
#include "commands/utilsentries.h"
#include "dos.h"
#include "gui/blank.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/mouse.h"
#include "gui/popup.h"

// ---- the date and time texts ----

std::string utilsdatetext(const PcDate &d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%02d/%02d", d.Month, d.Day, d.Year % 100);
    return buf;
}

std::string utilstimetext(const PcTime &t)
{
    int h12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d.%02d %s", h12, t.Minute, t.Second, t.Hundredths,
                  t.Hour < 12 ? "AM" : "PM");
    return buf;
}

// Numbers separated by one of seps; false on anything else or an empty part.
static bool numbers(const std::string &text, const char *seps, std::vector<int> &out)
{
    out.clear();
    std::string cur;
    for (size_t i = 0; i <= text.size(); i++) {
        char c = i < text.size() ? text[i] : seps[0];
        if (std::isdigit(uint8_t(c))) {
            if (cur.size() == 4) return false;
            cur += c;
        } else if (std::strchr(seps, c)) {
            if (cur.empty()) return false;
            out.push_back(std::stoi(cur));
            cur.clear();
        } else {
            return false;
        }
    }
    return true;
}

static bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool parsedatetext(const std::string &text, PcDate &d)
{
    static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<int> n;
    if (!numbers(trim(text), "/-.", n) || n.size() != 3) return false;
    int year = n[2];
    if (year < 100) year += year < 80 ? 2000 : 1900;
    if (year < 1980 || year > 2099 || n[0] < 1 || n[0] > 12 || n[1] < 1) return false;
    int most = Days[n[0] - 1] + (n[0] == 2 && leap(year) ? 1 : 0);
    if (n[1] > most) return false;
    d = {year, n[0], n[1], 0};
    return true;
}

bool parsetimetext(const std::string &text, PcTime &t)
{
    std::string s = upcase(trim(text));
    int add = -1;   // no AM or PM: the 24-hour clock
    if (s.size() >= 2 && (s.substr(s.size() - 2) == "AM" || s.substr(s.size() - 2) == "PM")) s.pop_back();
    if (!s.empty() && (s.back() == 'A' || s.back() == 'P')) {
        add = s.back() == 'P' ? 12 : 0;
        s.pop_back();
    }
    s = trim(s);
    std::vector<int> n;
    if (!numbers(s, ":.", n) || n.empty() || n.size() > 4) return false;
    n.resize(4, 0);
    int hour = n[0];
    if (add >= 0) {
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + add;
    }
    if (hour > 23 || n[1] > 59 || n[2] > 59 || n[3] > 99) return false;
    t = {hour, n[1], n[2], n[3]};
    return true;
}

// ---- the menus ----

void utilslines1()
{
    static const char *const Names[20] = {
        "Utilities...", "Autoexec.bat", "Blankscreen", "", "Config.sys", "", "Dos help", "Doskey",
        "Dosshell", "EMM386", "Fastopen", "Formfeed", "Graphics", "Interlnk", "Intersvr",
        "Job scheduler", "Memory map", "Memmaker", "More...", "Done"};
    for (int i = 0; i < 20; i++) Lines[i] = Names[i];
    Lines[3] = dosgetbreak() ? "Break: ON" : "Break: OFF";
    Lines[5] = "Date: " + utilsdatetext(getdate());
}

void utilslines2()
{
    static const char *const Names[20] = {
        "Utilities...", "Mode", "MS Anti Virus", "MS Diagnostics", "Path", "Prompt", "Runtime log",
        "Set environment", "Setver", "Share", "Shell", "Smartdrv", "Speed", "", "Undelete",
        "Undelete.ini", "Ver", "Verify", "Vsafe", "Done"};
    for (int i = 0; i < 20; i++) Lines[i] = Names[i];
    Lines[13] = "Time: " + utilstimetext(gettime());
}

static void dateentry()
{
    std::string text = askline("New date (m/d/yy): ");
    if (trim(text).empty()) return;
    PcDate d;
    if (!parsedatetext(text, d) || !setdate(d.Year, d.Month, d.Day)) {
        Lines[0] = "Invalid date";
        Lines[1] = "Give month/day/year, as 7/04/93, between 1980 and 2099.";
        message(1);
    }
}

static void timeentry()
{
    std::string text = askline("New time (h:mm:ss, a or p): ");
    if (trim(text).empty()) return;
    PcTime t;
    if (!parsetimetext(text, t) || !settime(t.Hour, t.Minute, t.Second, t.Hundredths)) {
        Lines[0] = "Invalid time";
        Lines[1] = "Give hours:minutes[:seconds[.hundredths]], as 14:30 or 2:30p.";
        message(1);
    }
}

static void blankentry()
{
    blankscreen();
    waitrelease();
}

// The second menu; its Done returns to the first.
static void utilsmenu2()
{
    for (;;) {
        utilslines2();
        switch (menu(19)) {
        case 1: modemenu(); break;
        case 2: antivirusentry(); break;
        case 3: diagnosticsentry(); break;
        case 4: pathentry(); break;
        case 5: promptentry(); break;
        case 6: runlogmenu(); break;
        case 7: environmentmenu(); break;
        case 8: setvermenu(); break;
        case 9: shareentry(); break;
        case 10: shellentry(); break;
        case 11: smartdrvmenu(); break;
        case 12: speedentry(); break;
        case 13: timeentry(); break;
        case 14: undeletemenu(); break;
        case 15: undeleteinientry(); break;
        case 16: verentry(); break;
        case 17: verifymenu(); break;
        case 18: vsafeentry(); break;
        default: return;
        }
    }
}

void utilsmenu()
{
    press100(100, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], "Utils", true);
    for (;;) {
        utilslines1();
        switch (menu(19)) {
        case 1: editdosfile("C:\\AUTOEXEC.BAT", ""); break;
        case 2: blankentry(); break;
        case 3: dossetbreak(!dosgetbreak()); break;
        case 4:
            editdosfile("C:\\CONFIG.SYS", "This machine reads no CONFIG.SYS: its drives, ports and memory are "
                                          "set in ventrix.cfg of the machine folder.");
            break;
        case 5: dateentry(); break;
        case 6: doshelpmenu(); break;
        case 7: doskeymenu(); break;
        case 8: dosshellentry(); break;
        case 9: emm386entry(); break;
        case 10: fastopenentry(); break;
        case 11: formfeedentry(); break;
        case 12: graphicsentry(); break;
        case 13: interlnkentry(false); break;
        case 14: interlnkentry(true); break;
        case 15: jobmenu(); break;
        case 16: memorymenu(); break;
        case 17: memmakerentry(); break;
        case 18: utilsmenu2(); break;
        default: return;
        }
    }
}
