// The Utilities menus: two popups of DOS utilities, each shown again after
// every entry until "Done", with the date, time and break lines read afresh
// each time they are shown.
#include "commands/utilsmenu.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/fatal.h"
#include "base/paths.h"
#include "base/settings.h"
#include "commands/follow.h"
#include "commands/utilsentries.h"
#include "dos.h"
#include "gui/blank.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/mouse.h"
#include "gui/popup.h"
#include "windows/mainbar.h"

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

// ---- what an entry changed behind the menu ----

// The file windows of folders an entry wrote to (the log, the job list, an
// edited file) are read again before the menu comes back over them, and
// after Date or Time the menubar shows the clock as it now is.
void utilsredraw(bool clock)
{
    pcsyncchanges();   // the watcher has seen what the entry just wrote
    if (!clock && !changeswaiting()) return;
    hidepointer();
    if (changeswaiting()) followchanges(false);
    if (clock) drawdate();
    showpointer();
}

// ---- coming back after the command chain ----

// An entry that runs a program through the chain ends the shell; the next
// start opens the menu it came from again, as every other entry returns to
// its menu.  While a menu is up, the shell's normal end (runcommand's) notes
// which one in a file of the home directory, which the next start takes.
static int MenuShown;   // 1 or 2 while a Utilities menu is up, else 0
static ExitProcType SavedExitProc;
static bool ExitInstalled;

static std::string reopenname() { return HomeDir + "reopen.dat"; }

static void notemenu(int code, uint16_t, uint16_t)
{
    ExitProc = SavedExitProc;
    if (code != 0 || MenuShown == 0) return;
    DosFile f;
    if (doscreatewhole(f, reopenname().c_str(), DOSNEW_PRIVATE | DOSNEW_SCRATCH) != DOSE_OK) return;
    if (doswriteln(f, inttostr(MenuShown)) == DOSE_OK) dosclose(f);
    else dosabandon(f);
}

int takeutilsnote()
{
    std::string name = reopenname();
    DosFile f;
    if (dosopen(f, name.c_str(), OPEN_READ) != DOSE_OK) return 0;
    std::string line;
    int menu = dosreadln(f, line) == DOSE_OK ? std::atoi(trim(line).c_str()) : 0;
    dosclose(f);
    dosdelete(name.c_str());
    return menu == 1 || menu == 2 ? menu : 0;
}

static void blankentry() { blankscreen(); }

// The second menu; its Done returns to the first.
static void utilsmenu2()
{
    for (;;) {
        MenuShown = 2;
        utilslines2();
        int c = menu(19);
        switch (c) {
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
        utilsredraw(c == 13);
    }
}

// Both menus until the first one's Done; second: start in the second.
static void utilsmenus(bool second)
{
    if (!ExitInstalled) {
        SavedExitProc = ExitProc;
        ExitProc = notemenu;
        ExitInstalled = true;
    }
    if (second) utilsmenu2();
    for (;;) {
        MenuShown = 1;
        utilslines1();
        int c = menu(19);
        switch (c) {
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
        default:
            MenuShown = 0;
            return;
        }
        utilsredraw(c == 5);
    }
}

void utilsmenu()
{
    press100(100, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], "Utils", true);
    utilsmenus(false);
}

void utilsreopen(int menu)
{
    if (menu == 1 || menu == 2) utilsmenus(menu == 2);
}
