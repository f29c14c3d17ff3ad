// MORE [drive:][path]filename, or command | MORE
// Shows a text a screen at a time: after each 24 lines "-- More --" waits
// for a key (from the keyboard, whatever standard input is).  Output that
// is not the screen gets the text whole, without pauses.
#include "dos.h"
#include "doscommon.h"
#include "pc.h"
#include "ztools.h"

const char MoreHelp[] =
    "Displays output one screen at a time.\n"
    "\n"
    "MORE [drive:][path]filename\n"
    "command-name | MORE [drive:][path][filename]\n"
    "\n"
    "  [drive:][path]filename  Specifies a file to display one screen at a time.\n"
    "  command-name            Specifies a command whose output will be displayed.\n";

enum { MORE_ROWS = 24, MORE_COLUMNS = 80 };

int progmore(const Words &w)
{
    if (!checkswitches(w, {})) return 1;
    Words args = plainwords(w);
    std::string bytes;
    if (args.empty()) bytes = readstdin();
    else if (!readwhole(args[0], bytes)) {
        sayline("File not found - " + upcase(args[0]));
        return 1;
    }
    bool paged = isconsole(1) && !pcstandalone();
    int rows = 0;
    for (const std::string &line : textlines(bytes)) {
        say(line + "\n");
        // a long line takes as many screen rows as it fills
        rows += line.empty() ? 1 : int((line.size() + MORE_COLUMNS - 1) / MORE_COLUMNS);
        if (!paged || rows < MORE_ROWS) continue;
        say("-- More --");
        int key = readkey();
        if (key == 0) readkey();
        say("\r          \r");
        if (key == 3) return 0;   // Ctrl-C ends it
        rows = 0;
    }
    return 0;
}
