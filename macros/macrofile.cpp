/*
 * Reads and extends the macro file, one number a line, and holds the steps that end playback or
 * recording. macroread opens the file anew on every call, skips MacroStep lines through nextline,
 * then parses the wanted ones with macronumber, moving MacroStep on by one for each value
 * accepted. A bad line or a read error goes to stopbad, which switches playback off, while the
 * plain end of the file is left to the caller.
 */
#include "macros/macrofile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "dos.h"
#include "gui/hooks.h"
#include "gui/popup.h"

bool macronumber(const std::string &line, int32_t &value)
{
    size_t i = 0, n = line.size();
    while (i < n && (line[i] == ' ' || line[i] == '\t')) i++;
    size_t start = i;
    if (i < n && (line[i] == '-' || line[i] == '+')) i++;
    size_t digits = i;
    while (i < n && std::isdigit(uint8_t(line[i]))) i++;
    if (i == digits || i - digits > 6) return false;
    size_t end = i;
    while (i < n && (line[i] == ' ' || line[i] == '\t')) i++;
    // Only blanks may follow the number, so "12  " gives 12 and "12 x" is refused, with value left
    // untouched.
    if (i != n) return false;
    value = std::atoi(line.substr(start, end - start).c_str());
    return true;
}

// Lines of the file read through a small buffer.  A line counts only with
// its LF: the writer ends every line so, and a line without one is what a
// write cut off left behind (its number may be missing digits).
struct LineReader {
    DosFile File;
    char Buf[4096];
    uint32_t Len = 0, Pos = 0;
    bool Failed = false;
};

static bool nextline(LineReader &r, std::string &line)
{
    line.clear();
    for (;;) {
        if (r.Pos == r.Len) {
            r.Pos = 0;
            // An error ends the lines just as the end of the file does; Failed lets macroread tell
            // the two apart.
            if (dosread(r.File, r.Buf, sizeof r.Buf, &r.Len) != DOSE_OK) r.Failed = true, r.Len = 0;
            if (r.Len == 0) return false;
        }
        char *start = r.Buf + r.Pos, *lf = static_cast<char *>(memchr(start, '\n', r.Len - r.Pos));
        if (!lf) {
            line.append(start, r.Len - r.Pos);
            r.Pos = r.Len;
            continue;
        }
        line.append(start, lf - start);
        r.Pos = uint32_t(lf - r.Buf) + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
}

// Playback ends (saved) before the user is told, so the state on disk is
// right whatever happens while the message waits.
static void stopbad(const std::string &text)
{
    endmacroplay();
    macronote(text);
}

void macronote(const std::string &text)
{
    // The note goes through Lines, which a caller may have filled for its own popup, so the whole
    // buffer is put back afterwards.
    LineBuffer kept;
    std::copy(Lines, Lines + LINES, kept);
    Lines[0] = text;
    message(0);
    std::copy(kept, kept + LINES, Lines);
}

void endmacroplay()
{
    MacroPlaying = false;
    MacroEditing = false;
    savesettings();
    if (GuiHooks.DrawMainbar) GuiHooks.DrawMainbar();
}

void endmacrorecord()
{
    MacroRecording = false;
    savesettings();
    if (GuiHooks.DrawMainbar) GuiHooks.DrawMainbar();
    macronote("Macro recording stopped: cannot write " + MacroName);
}

// With count 3 and two whole number lines left it returns MACRO_END, *read is 2 and MacroStep has
// moved by 2.
int macroread(int count, int32_t *values, int *read)
{
    *read = 0;
    LineReader r;
    if (dosopen(r.File, MacroName.c_str(), OPEN_READ) != DOSE_OK) {
        stopbad("Macro stopped: cannot read " + MacroName);
        return MACRO_BAD;
    }
    std::string line;
    int result = MACRO_OK;
    for (int32_t i = 0; i < MacroStep && result == MACRO_OK; i++)
        if (!nextline(r, line)) result = MACRO_END;
    while (result == MACRO_OK && *read < count) {
        if (!nextline(r, line)) {
            result = MACRO_END;
        } else if (!macronumber(line, values[*read])) {
            stopbad("Macro stopped: line " + std::to_string(MacroStep + 1) + " of " + MacroName +
                      " is not a number");
            result = MACRO_BAD;
        } else {
            ++*read;
            MacroStep++;
        }
    }
    dosclose(r.File);
    // A failed read has come out as MACRO_END so far. A result that is already bad is left alone,
    // so the user is told once.
    if (r.Failed && result != MACRO_BAD) {
        stopbad("Macro stopped: cannot read " + MacroName);
        result = MACRO_BAD;
    }
    return result;
}

bool macrohasline()
{
    LineReader r;
    if (dosopen(r.File, MacroName.c_str(), OPEN_READ) != DOSE_OK) return false;
    std::string line;
    bool found = true;
    // Reads one line more than MacroStep: at step 3 a fourth whole line must exist.
    for (int32_t i = 0; i <= MacroStep && found; i++) found = nextline(r, line);
    dosclose(r.File);
    return found;
}

bool macroappend(const int32_t *values, int count)
{
    std::string text;
    for (int i = 0; i < count; i++) text += std::to_string(values[i]) + "\r\n";
    DosFile f;
    if (dosappendown(f, MacroName.c_str(), DOSNEW_PRIVATE) != DOSE_OK) return false;
    bool ok = doswritestr(f, text) == DOSE_OK;
    // The call stands before the && so that the commit runs even after a failed write; the close
    // below does the same.
    ok = doscommit(f) == DOSE_OK && ok;
    return dosclose(f) == DOSE_OK && ok;
}
