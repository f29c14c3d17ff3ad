// EDLIN [drive:][path]filename [/B]
// The line editor: the file is read whole, edited by commands at the "*"
// prompt, and written back by E (or W) with the old text kept as NAME.BAK.
// Line numbers: n, "." (the current line), "#" (after the last), +n and -n
// (from the current line).  Commands: [line] edits a line, [line]I inserts,
// [range]L and [range]P list, [range]D deletes, [range][?]Stext searches,
// [range][?]Rold^Znew replaces, [line]W writes (this machine keeps the whole
// file in memory, so W saves it and editing goes on), E saves and ends,
// Q ends without saving.  An insert ends at a line holding Ctrl-Z or Ctrl-C.
#include <cstdio>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

const char EdlinHelp[] =
    "Starts Edlin, a line-oriented text editor.\n"
    "\n"
    "EDLIN [drive:][path]filename [/B]\n"
    "\n"
    "  /B   Ignores end-of-file (CTRL+Z) characters.\n"
    "\n"
    "Commands at the * prompt: [line] edit, [line]I insert, [range]L list,\n"
    "[range]P page, [range]D delete, [range][?]Stext search,\n"
    "[range][?]Rold^Znew replace, W write, E end and save, Q quit.\n";

struct Edlin {
    std::vector<std::string> Lines;
    int Current = 1;        // 1-based; Lines.size() + 1 is "after the last"
    std::string Path;
    bool Written = false;   // the .BAK is made once, at the first write
    std::string Ending = "\r\n";
};

static std::string numbered(const Edlin &e, int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%8d:%c", n, n == e.Current ? '*' : ' ');
    return buf + e.Lines[size_t(n - 1)];
}

// One line number at p: n, ".", "#", +n, -n; 0 when none is there.
static bool parsenumber(const std::string &s, size_t &p, const Edlin &e, int &n)
{
    int last = int(e.Lines.size());
    if (p < s.size() && s[p] == '.') {
        p++;
        n = e.Current;
        return true;
    }
    if (p < s.size() && s[p] == '#') {
        p++;
        n = last + 1;
        return true;
    }
    int sign = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) sign = s[p++] == '+' ? 1 : -1;
    size_t start = p;
    long v = 0;
    while (p < s.size() && std::isdigit(uint8_t(s[p])) && v < 100000) v = v * 10 + (s[p++] - '0');
    if (p == start) {
        if (sign) p = start - 1;
        return false;
    }
    n = sign ? e.Current + sign * int(v) : int(v);
    if (n < 1) n = 1;
    return true;
}

static void listlines(const Edlin &e, int from, int to)
{
    int last = int(e.Lines.size());
    for (int i = std::max(1, from); i <= std::min(to, last); i++) sayline(numbered(e, i));
}

static int writefile(Edlin &e)
{
    std::string text;
    for (const std::string &l : e.Lines) text += l + e.Ending;
    if (!e.Written && dosexists(e.Path)) {
        std::string bak = e.Path.substr(0, e.Path.size() - pathname(e.Path).size());
        std::string name = pathname(e.Path);
        size_t dot = name.find('.');
        bak += (dot == std::string::npos ? name : name.substr(0, dot)) + ".BAK";
        if (fullof(bak) != fullof(e.Path)) {
            if (dosexists(bak)) removefile(bak);
            doscopyfile(e.Path.c_str(), bak.c_str(), 0);
        }
    }
    int rc = writewhole(e.Path, text);
    if (rc == DOSE_OK) e.Written = true;
    return rc;
}

static bool readline(const std::string &prompt, std::string &line)
{
    say(prompt);
    if (!readanswerline(line, true)) return false;
    // typed at the keyboard, ^Z stands for Ctrl-Z as EDLIN shows it
    for (size_t p = line.find("^Z"); p != std::string::npos; p = line.find("^Z", p + 1)) line.replace(p, 2, "\x1a");
    return true;
}

static void insertlines(Edlin &e, int at)
{
    int last = int(e.Lines.size());
    if (at > last + 1) at = last + 1;
    for (;;) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%8d:*", at);
        std::string line;
        if (!readline(buf, line)) break;
        if (line.find('\x1a') != std::string::npos || line.find('\x03') != std::string::npos) {
            std::string before = line.substr(0, line.find_first_of("\x1a\x03"));
            if (!before.empty()) e.Lines.insert(e.Lines.begin() + (at - 1), before), at++;
            break;
        }
        e.Lines.insert(e.Lines.begin() + (at - 1), line);
        at++;
    }
    e.Current = at;
}

// The S and R commands over lines from..to.  ask: the "?" form, which asks
// "O.K.? " at each hit.
static void searchlines(Edlin &e, int from, int to, const std::string &text, bool ask)
{
    int last = int(e.Lines.size());
    for (int i = std::max(1, from); i <= std::min(to, last); i++) {
        if (e.Lines[size_t(i - 1)].find(text) == std::string::npos) continue;
        e.Current = i;
        sayline(numbered(e, i));
        if (!ask) return;
        say("O.K.? ");
        if (askchoice("YN") == 'Y') return;
    }
    sayline("Not found");
}

static void replacelines(Edlin &e, int from, int to, const std::string &old, const std::string &now, bool ask)
{
    int last = int(e.Lines.size());
    bool any = false;
    for (int i = std::max(1, from); i <= std::min(to, last); i++) {
        std::string &line = e.Lines[size_t(i - 1)];
        if (old.empty() || line.find(old) == std::string::npos) continue;
        std::string changed = line;
        for (size_t p = changed.find(old); p != std::string::npos; p = changed.find(old, p + now.size()))
            changed.replace(p, old.size(), now);
        any = true;
        std::string keep = line;
        line = changed;
        e.Current = i;
        sayline(numbered(e, i));
        if (ask) {
            say("O.K.? ");
            if (askchoice("YN") != 'Y') line = keep;
        }
    }
    if (!any) sayline("Not found");
}

// Runs one command line; false when the editor ends.
static bool command(Edlin &e, const std::string &typed)
{
    std::string s = trimleft(typed);
    int last = int(e.Lines.size());
    int nums[3];
    int count = 0;
    size_t p = 0;
    for (;;) {
        int n;
        bool had = parsenumber(s, p, e, n);
        if (count < 3) nums[count] = had ? n : -1;
        count++;
        if (p < s.size() && s[p] == ',' && count < 3) {
            p++;
            continue;
        }
        break;
    }
    bool ask = p < s.size() && s[p] == '?';
    if (ask) p++;
    char c = p < s.size() ? char(std::toupper(uint8_t(s[p]))) : 0;
    std::string rest = p < s.size() ? s.substr(p + 1) : "";
    int a = nums[0], b = count > 1 ? nums[1] : -1;
    switch (c) {
    case 0:   // a line number alone edits that line; Enter alone the next
        if (a < 0) a = e.Current + (e.Current <= last ? 1 : 0);
        if (a > last) {
            if (!s.empty()) sayline("Entry error");
            return true;
        }
        {
            e.Current = a;
            sayline(numbered(e, a));
            char buf[16];
            std::snprintf(buf, sizeof buf, "%8d:*", a);
            std::string line;
            if (readline(buf, line) && !line.empty() && line.find('\x03') == std::string::npos)
                e.Lines[size_t(a - 1)] = line;
        }
        return true;
    case 'L':
        if (a < 0) a = std::max(1, e.Current - 11);
        if (b < 0) b = a + 22;
        listlines(e, a, b);
        return true;
    case 'P':
        if (a < 0) a = e.Current > 1 ? e.Current + 1 : 1;
        if (b < 0) b = a + 22;
        listlines(e, a, b);
        e.Current = std::min(b, last);
        return true;
    case 'I':
        insertlines(e, a < 0 ? e.Current : a);
        return true;
    case 'D':
        if (a < 0) a = e.Current;
        if (b < 0) b = a;
        if (a > last || b < a) {
            sayline("Entry error");
            return true;
        }
        b = std::min(b, last);
        e.Lines.erase(e.Lines.begin() + (a - 1), e.Lines.begin() + b);
        e.Current = a;
        return true;
    case 'S':
        searchlines(e, a < 0 ? e.Current + 1 : a, b < 0 ? last : b, rest, ask);
        return true;
    case 'R': {
        size_t z = rest.find('\x1a');
        std::string old = rest.substr(0, z), now = z == std::string::npos ? "" : rest.substr(z + 1);
        replacelines(e, a < 0 ? e.Current + 1 : a, b < 0 ? last : b, old, now, ask);
        return true;
    }
    case 'W': {
        int rc = writefile(e);
        if (rc != DOSE_OK) sayline(doserroron(rc, e.Path));
        return true;
    }
    case 'E': {
        int rc = writefile(e);
        if (rc != DOSE_OK) {
            sayline(doserroron(rc, e.Path));
            return true;   // nothing is lost: the text stays in the editor
        }
        return false;
    }
    case 'Q': {
        say("Abort edit (Y/N)? ");
        char answer = askchoice("YN");
        return answer != 'Y' && answer != 0;
    }
    }
    sayline("Entry error");
    return true;
}

int progedlin(const Words &w)
{
    if (!checkswitches(w, {"/B"})) return 1;
    Words args = plainwords(w);
    if (args.empty()) {
        sayline("File name must be specified");
        return 1;
    }
    Edlin e;
    e.Path = args[0];
    if (isdosdir(e.Path)) {
        sayline("Invalid path or file name");
        return 1;
    }
    std::string bytes;
    int rc = 0;
    if (readwhole(e.Path, bytes, &rc)) {
        e.Lines = textlines(bytes, !hasswitch(w, "/B"));
        if (bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos) e.Ending = "\n";
        sayline("End of input file");
    } else if (rc == DOSE_FILENOTFOUND) {
        sayline("New file");
    } else {
        sayline(doserrortext(rc, pathdrive(e.Path)));
        return 1;
    }
    for (;;) {
        std::string line;
        if (!readline("*", line)) return 0;   // the end of a redirected input: nothing written
        if (!command(e, line)) return 0;
    }
}
