// The keyboard command line of the main screen.
#include "shell/typecommand.h"

#include <vector>

#include "base/chain.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/mouse.h"
#include "pc.h"

// The keys already typed start the line, so nothing typed is lost.  Keys
// without a character of their own (arrows, function keys) and control
// keys have no place in the starting text and are left out.
static std::string typedahead()
{
    std::string text;
    while (keyinbuffer()) {
        uint8_t c = uint8_t(biosreadkey() & 0xFF);
        if (c >= 32) text += char(c);
    }
    return text;
}

// ---- the history ----

// The lines run from the command line, oldest first, as many as the DOS
// prompt keeps.  The shell ends to run each one, so they live in a file of
// its home directory (owner-only: a command line may name anything).  The
// history is a convenience: a file that cannot be read is an empty history,
// and one that cannot be written leaves the old one, neither stops the
// command.
enum { HISTORY_LINES = 40 };

static std::string historypath() { return HomeDir + "history.dat"; }

std::vector<std::string> readhistory()
{
    std::vector<std::string> lines;
    DosFile f;
    if (dosopen(f, historypath().c_str(), OPEN_READ) != DOSE_OK) return lines;
    std::string line;
    while (dosreadln(f, line) == DOSE_OK)
        if (!line.empty()) lines.push_back(line);
    dosclose(f);
    if (lines.size() > HISTORY_LINES) lines.erase(lines.begin(), lines.end() - HISTORY_LINES);
    return lines;
}

// The line joins the end; the same line twice running is kept once.
void addhistory(std::vector<std::string> &lines, const std::string &command)
{
    if (!lines.empty() && lines.back() == command) return;
    lines.push_back(command);
    if (lines.size() > HISTORY_LINES) lines.erase(lines.begin(), lines.end() - HISTORY_LINES);
}

static void savehistory(const std::vector<std::string> &lines)
{
    DosFile f;
    // a scratch file, not flushed to the disk: what a power failure may take
    // from it is a convenience, never a command
    if (doscreatewhole(f, historypath().c_str(), DOSNEW_PRIVATE | DOSNEW_SCRATCH) != DOSE_OK) return;
    int rc = DOSE_OK;
    for (const std::string &l : lines)
        if (rc == DOSE_OK) rc = doswriteln(f, l);
    if (rc != DOSE_OK) {
        dosabandon(f);
        return;
    }
    dosclose(f);
}

void typecommand()
{
    std::string text = typedahead();
    // Slot 1's directory lives in its file record while the shell runs.
    const std::string &dir = Windows[filerec(1)].Dir;
    std::vector<std::string> history = readhistory();
    std::string command =
        editcommand(text, dir + ">", Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 0, history);
    if (command.empty()) return;
    // the last line run again leaves the history as it is: nothing to write
    std::vector<std::string> before = history;
    addhistory(history, command);
    if (history != before) savehistory(history);
    runcommand(true, dir, command);
}
