// The prompt: PROMPT's $ codes, and the command line read from the BIOS
// keyboard with editing and history.  Keys that a program left in the
// keyboard buffer are read here as if typed, which is how the shell starts
// its chain ("chaining" and Enter).
#include <algorithm>
#include <cstdio>

#include "command.h"
#include "dos.h"
#include "doscommon.h"
#include "pc.h"

enum { MAX_LINE = 127, MAX_HISTORY = 40 };

static std::vector<std::string> History;

std::string promptstring()
{
    std::string form = dosgetenv("PROMPT");
    if (form.empty()) form = "$P$G";
    std::string out;
    for (size_t i = 0; i < form.size(); i++) {
        if (form[i] != '$' || i + 1 >= form.size()) {
            out += form[i];
            continue;
        }
        char code = char(form[++i] | 0x20);
        switch (code) {
        case 'p': {
            std::string dir;
            out += dosgetdir(0, dir) == DOSE_OK ? dir : std::string(1, char('A' + dosgetdrive())) + ":";
            break;
        }
        case 'n': out += char('A' + dosgetdrive()); break;
        case 'g': out += '>'; break;
        case 'l': out += '<'; break;
        case 'b': out += '|'; break;
        case 'q': out += '='; break;
        case '$': out += '$'; break;
        case 'h': out += '\b'; break;
        case 'e': out += '\x1b'; break;
        case '_': out += "\r\n"; break;
        case 'v': out += "Ventrix DOS Version 6.22"; break;
        case 't': {
            PcTime t = gettime();
            char buf[20];
            std::snprintf(buf, sizeof buf, "%2d:%02d:%02d.%02d", t.Hour, t.Minute, t.Second, t.Hundredths);
            out += buf;
            break;
        }
        case 'd': {
            static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
            PcDate d = getdate();
            char buf[24];
            std::snprintf(buf, sizeof buf, "%s %02d-%02d-%04d", days[d.DayOfWeek % 7], d.Month, d.Day, d.Year);
            out += buf;
            break;
        }
        }
    }
    return out;
}

// ---- the line editor, drawing straight into the text cells ----

struct EditLine {
    std::string Text;
    int Pos = 0;           // cursor within Text
    int Shown = 0;         // characters on screen from the last draw
    int Start = 0;         // cell of the first character
    bool Insert = true;
};

static void putcell(int cell, uint8_t ch)
{
    if (cell < 0 || cell >= TEXT_COLS * TEXT_ROWS) return;
    pcshared()->TextCells[cell] = uint16_t(ch | gettextattr() << 8);
}

// Scrolls the screen until the line and the cursor after it fit.
static void makeroom(EditLine &e, int len)
{
    while (e.Start + len >= TEXT_COLS * TEXT_ROWS && e.Start >= TEXT_COLS) {
        conscroll();
        e.Start -= TEXT_COLS;
    }
}

static void drawline(EditLine &e)
{
    int len = int(e.Text.size());
    makeroom(e, std::max(len, e.Shown) + 1);
    for (int i = 0; i < len; i++) putcell(e.Start + i, uint8_t(e.Text[i]));
    for (int i = len; i < e.Shown; i++) putcell(e.Start + i, ' ');
    e.Shown = len;
    int cell = e.Start + e.Pos;
    SharedState *s = pcshared();
    s->CursorX = uint8_t(cell % TEXT_COLS);
    s->CursorY = uint8_t(cell / TEXT_COLS);
    videochanged();
}

static void setinsertcursor(bool insert)
{
    SharedState *s = pcshared();
    s->CursorStart = insert ? 14 : 8;
    s->CursorEnd = 15;
    videochanged();
}

static void recall(EditLine &e, const std::string &text)
{
    e.Text = text;
    e.Pos = int(text.size());
}

// Handles an extended key; false when it means nothing here.
static void extendedkey(EditLine &e, int scan, int &hist)
{
    int len = int(e.Text.size());
    switch (scan) {
    case SC_LEFT: if (e.Pos > 0) e.Pos--; break;
    case SC_RIGHT: if (e.Pos < len) e.Pos++; break;
    case SC_HOME: e.Pos = 0; break;
    case SC_END: e.Pos = len; break;
    case SC_DEL: if (e.Pos < len) e.Text.erase(size_t(e.Pos), 1); break;
    case SC_INS:
        e.Insert = !e.Insert;
        setinsertcursor(e.Insert);
        break;
    case SC_UP:
        if (hist > 0) recall(e, History[size_t(--hist)]);
        break;
    case SC_DOWN:
        if (hist + 1 < int(History.size())) recall(e, History[size_t(++hist)]);
        else {
            hist = int(History.size());
            recall(e, "");
        }
        break;
    case SC_F3:   // the rest of the last line, as DOS's template key gives it
        if (!History.empty() && History.back().size() > size_t(e.Pos)) {
            e.Text = e.Text.substr(0, size_t(e.Pos)) + History.back().substr(size_t(e.Pos));
            e.Pos = int(e.Text.size());
        }
        break;
    }
}

static void remember(const std::string &line)
{
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    if (!History.empty() && History.back() == line) return;
    History.push_back(line);
    if (History.size() > MAX_HISTORY) History.erase(History.begin());
    dosaddhistory(line);   // what DOSKEY /HISTORY lists
}

static bool editline(std::string &line)
{
    EditLine e;
    SharedState *s = pcshared();
    e.Start = s->CursorY * TEXT_COLS + s->CursorX;
    int hist = int(History.size());
    setinsertcursor(true);
    for (;;) {
        uint16_t key = biosreadkey();
        int ch = key & 0xFF, scan = key >> 8;
        if (key == 0 || ch == 3) {   // Ctrl+Break, Ctrl+C: the line is dropped
            e.Pos = int(e.Text.size());
            drawline(e);
            conputs("^C\r\n");
            line.clear();
            return true;
        }
        if ((ch == 0 || ch == 0xE0) && scan != 0) {
            extendedkey(e, scan, hist);
        } else if (ch == '\r') {
            break;
        } else if (ch == '\b') {
            if (e.Pos > 0) e.Text.erase(size_t(--e.Pos), 1);
        } else if (ch == 27) {
            recall(e, "");
        } else if (ch >= ' ') {
            if (e.Insert || e.Pos == int(e.Text.size())) {
                if (e.Text.size() < MAX_LINE) e.Text.insert(size_t(e.Pos++), 1, char(ch));
            } else {
                e.Text[size_t(e.Pos++)] = char(ch);
            }
        }
        drawline(e);
    }
    e.Pos = int(e.Text.size());
    drawline(e);
    setinsertcursor(true);
    conputs("\r\n");
    line = e.Text;
    remember(line);
    return true;
}

bool readcommandline(std::string &line)
{
    if (isconsole(0)) return editline(line);
    return readanswerline(line);
}

void pausekey()
{
    if (isconsole(0)) {
        int key = biosreadkeyorclick();   // a click goes on as a key does
        if (key == 0 || (key >= 0 && (key & 0xFF) == 3)) BreakPending = true;
        return;
    }
    readanswerkey();
}
