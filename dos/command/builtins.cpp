// The table of internal commands, and those of them that are small: ECHO,
// REM, CLS, PAUSE, EXIT, SET, PATH, PROMPT, VER, VERIFY, BREAK, CHCP,
// LH/LOADHIGH, and the change of drive.
#include <cctype>
#include <cstring>

#include "command.h"
#include "dos.h"
#include "doscommon.h"
#include "pc.h"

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

// The shell's own temp.bat may say EXIT; the permanent interpreter's batch
// file goes on, so the chain that restarts the shell is not cut.
static void cmdexit(const std::string &)
{
    if (Permanent && !Batches.empty()) return;
    ExitRequested = true;
}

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
}

// Both states are the DOS kernel's, so the shell's menu and every program
// see what was set here.
static void onoff(const std::string &tail, const char *name, bool (*get)(), void (*set)(bool))
{
    std::string w = upcase(trim(tail));
    if (w.empty()) {
        sayline(std::string(name) + (get() ? " is on" : " is off"));
    } else if (w == "ON") {
        set(true);
    } else if (w == "OFF") {
        set(false);
    } else {
        sayerror("Must specify ON or OFF");
    }
}

static void cmdverify(const std::string &tail) { onoff(tail, "VERIFY", dosgetverify, dossetverify); }
static void cmdbreak(const std::string &tail) { onoff(tail, "BREAK", dosgetbreak, dossetbreak); }

static void cmdchcp(const std::string &tail)
{
    std::string w = trim(tail);
    if (w.empty()) sayline("Active code page: 437");
    else if (w != "437") sayerror("Invalid code page");
}

// ---- LOADHIGH: the program runs as it would without it ----

static void cmdloadhigh(const std::string &tail)
{
    std::string rest = tail, bad;
    // "/L:region" and "/S" choose upper memory regions, which are all one
    // here; switches after the program's name are the program's own
    if (!takeloadhighswitches(rest, bad)) {
        sayerror("Invalid switch - " + bad);
        return;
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
    {"VER", cmdver},       {"VERIFY", cmdverify}, {"VOL", cmdvol},
    {"CTTY", cmdctty},
};

// "/?" asks an internal command for its help.  Commands whose tail is text
// for something else (ECHO's message, IF's and FOR's command, LH's program)
// take it only as their first word, so "echo a /?" still echoes and
// "lh mem /?" asks MEM; the others take it anywhere, as their switches.
static bool helpfirstonly(const std::string &name)
{
    static const char *const TextTails[] = {"CALL", "ECHO", "FOR", "GOTO", "IF", "LH", "LOADHIGH",
                                            "PATH", "PROMPT", "REM", "SET"};
    for (const char *t : TextTails)
        if (name == t) return true;
    return false;
}

bool builtinhelp(const std::string &name, const std::string &tail)
{
    std::vector<std::string> words = splitargs(tail);
    bool asked = false;
    for (size_t i = 0; i < words.size() && !asked; i++) {
        asked = words[i] == "/?";
        if (helpfirstonly(name)) break;
    }
    if (!asked) return false;
    const char *text = internalhelp(name);
    if (text) say(text);
    else sayline("No help for " + name + ".");
    return true;
}

Builtin findbuiltin(const std::string &name)
{
    for (const BuiltinEntry &b : Builtins)
        if (name == b.Name) return b.Run;
    return nullptr;
}

bool readydrive(char letter)
{
    DriveInfo info;
    if (letter < 'A' || letter - 'A' >= doslastdrive() || !dosdriveinfo(letter, info) ||
        (!info.Mapped && !info.Floppy)) {
        sayerror("Invalid drive specification");
        return false;
    }
    if (dosdiskfree(letter - 'A' + 1) < 0) {
        sayerror(doserrortext(DOSE_NOTREADY, letter));
        return false;
    }
    return true;
}

void changedrive(char letter)
{
    if (readydrive(letter)) dossetdrive(letter - 'A');
}
