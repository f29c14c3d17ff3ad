// The internal commands that steer the interpreter and the environment:
// ECHO, REM, CLS, PAUSE, CALL, GOTO, IF, SHIFT, FOR, SET, PATH, PROMPT, VER,
// VERIFY, BREAK, DATE, TIME, EXIT, LH/LOADHIGH, CHCP, and the table of all
// internal commands.
#include <cctype>
#include <cstring>

#include "command.h"
#include "dos.h"
#include "doscommon.h"
#include "pc.h"

static std::string trimleft(const std::string &s, const char *set = " \t")
{
    size_t p = s.find_first_not_of(set);
    return p == std::string::npos ? std::string() : s.substr(p);
}

static std::string trim(const std::string &s)
{
    std::string t = trimleft(s);
    size_t e = t.find_last_not_of(" \t");
    return e == std::string::npos ? std::string() : t.substr(0, e + 1);
}

// ---- ECHO, REM, CLS, PAUSE, EXIT ----

static void cmdecho(const std::string &tail)
{
    std::string rest = trim(tail);
    if (rest.empty() && (tail.empty() || tail[0] == ' ' || tail[0] == '\t')) {
        sayline(EchoOn ? "ECHO is on" : "ECHO is off");
        return;
    }
    bool blank = tail[0] == ' ' || tail[0] == '\t';
    std::string word = upcase(rest);
    if (blank && word == "ON") {
        EchoOn = true;
    } else if (blank && word == "OFF") {
        EchoOn = false;
    } else {
        sayline(tail.substr(1));   // only the delimiter after ECHO is dropped
    }
}

static void cmdrem(const std::string &) {}

static void cmdcls(const std::string &)
{
    if (isconsole(1)) clrscr();
}

static void cmdpause(const std::string &)
{
    say("Press any key to continue . . .");
    pausekey();
    say("\n");
}

static void cmdexit(const std::string &) { ExitRequested = true; }

// ---- CALL, GOTO, SHIFT, IF, FOR ----

static void cmdcall(const std::string &tail)
{
    std::string name, rest;
    splitcommand(trim(tail), name, rest);
    if (name.empty()) return;
    if (Builtin b = findbuiltin(upcase(name))) {
        b(rest);
        return;
    }
    runexternal(name, rest, true);
}

static void cmdgoto(const std::string &tail) { gotolabel(trim(tail)); }

static void cmdshift(const std::string &)
{
    if (!Batches.empty() && !Batches.back().Args.empty())
        Batches.back().Args.erase(Batches.back().Args.begin());
}

static bool isblank(char c) { return c == ' ' || c == '\t'; }

// One word of an IF or FOR line starting at p: up to a blank (and, for the
// left side of a comparison, up to "=").
static std::string word(const std::string &s, size_t &p, bool stopatequals)
{
    while (p < s.size() && (isblank(s[p]) || s[p] == ',' || s[p] == ';')) p++;
    size_t start = p;
    while (p < s.size() && !isblank(s[p]) && !(stopatequals && s[p] == '=')) p++;
    return s.substr(start, p - start);
}

// IF EXIST looks for files as DOS does: a directory is found through its
// NUL device ("IF EXIST C:\DOS\NUL").
static bool fileexists(const std::string &name)
{
    std::string base = upcase(pathname(name));
    if (base == "NUL" || base.rfind("NUL.", 0) == 0) {
        std::string dir = pathdir(name);
        return dir.empty() || isdosdir(dir);
    }
    SearchRec s;
    int attr = FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE;
    if (dosfindfirst(name.c_str(), attr, s) != DOSE_OK) return false;
    bool found = false;
    do {
        if (!(s.Attr & (FA_DIRECTORY | FA_VOLUMEID))) found = true;
    } while (!found && dosfindnext(s) == DOSE_OK);
    dosfindclose(s);
    return found;
}

static void cmdif(const std::string &tail)
{
    size_t p = 0;
    bool negate = false;
    size_t mark = p;
    std::string w = word(tail, p, true);
    if (upcase(w) == "NOT") {
        negate = true;
        mark = p;
        w = word(tail, p, true);
    }
    bool cond = false;
    std::string uw = upcase(w);
    if (uw == "ERRORLEVEL") {
        std::string n = word(tail, p, false);
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) {
            sayerror("Syntax error");
            return;
        }
        cond = ErrorLevel >= std::atoi(n.c_str());
    } else if (uw == "EXIST") {
        std::string name = word(tail, p, false);
        if (name.empty()) {
            sayerror("Syntax error");
            return;
        }
        cond = fileexists(name);
    } else {
        p = mark;
        std::string left = word(tail, p, true);
        while (p < tail.size() && isblank(tail[p])) p++;
        if (left.empty() || tail.compare(p, 2, "==") != 0) {
            sayerror("Syntax error");
            return;
        }
        p += 2;
        while (p < tail.size() && isblank(tail[p])) p++;
        size_t start = p;
        while (p < tail.size() && !isblank(tail[p])) p++;
        cond = left == tail.substr(start, p - start);
    }
    std::string rest = trimleft(tail.substr(p));
    if (rest.empty()) {
        sayerror("Syntax error");
        return;
    }
    if (cond != negate) runcommand(rest);
}

static unsigned BatchStarts;   // how many batch files a FOR's command started

static std::vector<std::string> foritems(const std::string &set)
{
    std::vector<std::string> items;
    std::string item;
    for (size_t i = 0; i <= set.size(); i++) {
        char c = i < set.size() ? set[i] : ' ';
        if (isblank(c) || c == ',' || c == ';') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    std::vector<std::string> out;
    for (const std::string &it : items) {
        if (!haswildcards(it)) {
            out.push_back(it);
            continue;
        }
        SearchRec s;
        if (dosfindfirst(it.c_str(), FA_READONLY | FA_ARCHIVE, s) != DOSE_OK) continue;
        do {
            if (!(s.Attr & (FA_DIRECTORY | FA_VOLUMEID))) out.push_back(pathdir(it) + s.Name);
        } while (dosfindnext(s) == DOSE_OK);
        dosfindclose(s);
    }
    return out;
}

static void cmdfor(const std::string &tail)
{
    size_t p = 0;
    std::string var = word(tail, p, false);
    std::string in = word(tail, p, false);
    while (p < tail.size() && isblank(tail[p])) p++;
    if (var.size() != 2 || var[0] != '%' || upcase(in) != "IN" || p >= tail.size() ||
        tail[p] != '(') {
        sayerror("Syntax error");
        return;
    }
    size_t close = tail.find(')', p);
    if (close == std::string::npos) {
        sayerror("Syntax error");
        return;
    }
    std::string set = tail.substr(p + 1, close - p - 1);
    p = close + 1;
    std::string doword = word(tail, p, false);
    std::string command = trimleft(tail.substr(p));
    if (upcase(doword) != "DO" || command.empty()) {
        sayerror("Syntax error");
        return;
    }
    std::string first, ignored;
    splitcommand(command, first, ignored);
    if (upcase(first) == "FOR") {
        sayerror("FOR cannot be nested");
        return;
    }
    unsigned starts = BatchStarts;
    size_t depth = Batches.size();
    std::string ref = var;
    for (const std::string &item : foritems(set)) {
        std::string cmd;
        for (size_t i = 0; i < command.size(); i++) {
            if (command.compare(i, ref.size(), ref) == 0) {
                cmd += item;
                i += ref.size() - 1;
            } else {
                cmd += command[i];
            }
        }
        runcommand(cmd);
        // a batch file named by the command takes over: the loop is done
        if (ExitRequested || Batches.size() != depth || starts != BatchStarts) break;
    }
}

void notebatchstart() { BatchStarts++; }

// ---- environment: SET, PATH, PROMPT ----

static void cmdset(const std::string &tail)
{
    std::string rest = trimleft(tail);
    if (rest.empty()) {
        for (const std::string &v : dosenvironment()) sayline(v);
        return;
    }
    size_t eq = rest.find('=');
    if (eq == std::string::npos || eq == 0) {
        sayerror("Syntax error");
        return;
    }
    std::string value = rest.substr(eq + 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    dossetenv(upcase(rest.substr(0, eq)).c_str(), value.c_str());
}

static void cmdpath(const std::string &tail)
{
    std::string rest = trim(trimleft(tail, " \t="));
    if (rest.empty()) {
        std::string path = dosgetenv("PATH");
        sayline(path.empty() ? "No Path" : "PATH=" + path);
    } else if (rest == ";") {
        dossetenv("PATH", "");
    } else {
        dossetenv("PATH", upcase(rest).c_str());
    }
}

static void cmdprompt(const std::string &tail)
{
    std::string rest = trimleft(tail, " \t=");
    dossetenv("PROMPT", rest.c_str());
}

// ---- VER, VERIFY, BREAK, CHCP ----

static void cmdver(const std::string &)
{
    sayline("");
    sayline("Ventrix DOS Version 6.22");
    sayline("");
}

static void onoff(const std::string &tail, const char *name, bool &flag)
{
    std::string w = upcase(trim(tail));
    if (w.empty()) {
        sayline(std::string(name) + (flag ? " is on" : " is off"));
    } else if (w == "ON") {
        flag = true;
    } else if (w == "OFF") {
        flag = false;
    } else {
        sayerror("Must specify ON or OFF");
    }
}

static void cmdverify(const std::string &tail) { onoff(tail, "VERIFY", VerifyOn); }
static void cmdbreak(const std::string &tail) { onoff(tail, "BREAK", BreakOn); }

static void cmdchcp(const std::string &tail)
{
    std::string w = trim(tail);
    if (w.empty()) sayline("Active code page: 437");
    else if (w != "437") sayerror("Invalid code page");
}

// ---- DATE and TIME ----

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
    if (year < 100) year += year < 80 ? 2000 : 1900;
    if (year < 1980 || year > 2099) return false;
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
            text.pop_back();
        }
    }
    std::vector<int> n;
    if (!numbers(text, ":.", n) || n.empty() || n.size() > 4) return false;
    n.resize(4, 0);
    int hour = n[0];
    if (ampm) {
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + add;
    }
    if (hour > 23 || n[1] > 59 || n[2] > 59 || n[3] > 99) return false;
    return settime(hour, n[1], n[2], n[3]);
}

static void cmddate(const std::string &tail)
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
        if (!readanswerline(line)) return;
        line = trim(line);
        if (line.empty() || setdatetext(line)) return;
        sayline("Invalid date");
    }
}

static void cmdtime(const std::string &tail)
{
    std::string arg = trim(tail);
    if (!arg.empty()) {
        if (!settimetext(arg)) sayerror("Invalid time");
        return;
    }
    PcTime t = gettime();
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

// ---- LOADHIGH: the program runs as it would without it ----

static void cmdloadhigh(const std::string &tail)
{
    std::string rest = tail;
    // "/L:region" and "/S" choose upper memory regions, which are all one here
    for (;;) {
        rest = trimleft(rest);
        if (rest.size() >= 2 && rest[0] == '/' && (rest[1] == 'L' || rest[1] == 'l' ||
                                                  rest[1] == 'S' || rest[1] == 's')) {
            size_t p = rest.find_first_of(" \t");
            rest = p == std::string::npos ? "" : rest.substr(p);
            continue;
        }
        break;
    }
    if (rest.empty()) {
        sayerror("Required parameter missing");
        return;
    }
    runcommand(rest);
}

// ---- the table ----

struct BuiltinEntry {
    const char *Name;
    Builtin Run;
};

static const BuiltinEntry Builtins[] = {
    {"BREAK", cmdbreak},   {"CALL", cmdcall},     {"CD", cmdcd},
    {"CHCP", cmdchcp},     {"CHDIR", cmdcd},      {"CLS", cmdcls},
    {"COPY", cmdcopy},     {"DATE", cmddate},     {"DEL", cmddel},
    {"DIR", cmddir},       {"ECHO", cmdecho},     {"ERASE", cmddel},
    {"EXIT", cmdexit},     {"FOR", cmdfor},       {"GOTO", cmdgoto},
    {"IF", cmdif},         {"LH", cmdloadhigh},   {"LOADHIGH", cmdloadhigh},
    {"MD", cmdmd},         {"MKDIR", cmdmd},      {"PATH", cmdpath},
    {"PAUSE", cmdpause},   {"PROMPT", cmdprompt}, {"RD", cmdrd},
    {"REM", cmdrem},       {"REN", cmdren},       {"RENAME", cmdren},
    {"RMDIR", cmdrd},      {"SET", cmdset},       {"SHIFT", cmdshift},
    {"TIME", cmdtime},     {"TRUENAME", cmdtruename}, {"TYPE", cmdtype},
    {"VER", cmdver},       {"VERIFY", cmdverify},
};

Builtin findbuiltin(const std::string &name)
{
    for (const BuiltinEntry &b : Builtins)
        if (name == b.Name) return b.Run;
    return nullptr;
}

void changedrive(char letter)
{
    DriveInfo info;
    if (letter < 'A' || letter - 'A' >= doslastdrive() || !dosdriveinfo(letter, info) ||
        (!info.Mapped && !info.Floppy)) {
        sayerror("Invalid drive specification");
        return;
    }
    if (dosdiskfree(letter - 'A' + 1) < 0) {
        sayerror(doserrortext(DOSE_NOTREADY, letter));
        return;
    }
    dossetdrive(letter - 'A');
}
