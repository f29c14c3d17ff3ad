// HELP and FASTHELP: the help texts of COMMAND.COM's internal commands and
// of the programs of drive Z:, for one command or as a table of contents.
// The texts are the ones "/?" prints, so the two never disagree.
#include <algorithm>

#include "dos.h"
#include "doscommon.h"
#include "pc.h"
#include "zprogs.h"

struct HelpEntry {
    std::string Name;
    const char *Text;
    bool Internal;
};

// Every command with a help text, in name order; an internal command and a
// program of the same name (LH) are listed once, as the internal command
// that the prompt runs.
static std::vector<HelpEntry> helpentries()
{
    std::vector<HelpEntry> all;
    for (int i = 0; i < InternalHelpCount; i++) all.push_back({InternalHelp[i].Name, InternalHelp[i].Text, true});
    for (int i = 0; i < ZProgramCount; i++) {
        const ZProgram &p = ZPrograms[i];
        if (!p.Help || !*p.Help || internalhelp(p.Name)) continue;
        all.push_back({p.Name, p.Help, false});
    }
    std::sort(all.begin(), all.end(), [](const HelpEntry &a, const HelpEntry &b) { return a.Name < b.Name; });
    return all;
}

static const char *findhelp(const std::string &name)
{
    std::string up = upcase(name);
    size_t dot = up.find('.');   // HELP XCOPY.EXE
    if (dot != std::string::npos) up = up.substr(0, dot);
    for (const HelpEntry &e : helpentries())
        if (e.Name == up) return e.Text;
    return nullptr;
}

// Lines of output, a screenful at a time when both the screen and the
// keyboard are the console; Esc at the pause ends the listing.
struct Pager {
    bool Paged = isconsole(1) && isconsole(0);
    int Shown = 0;
};

static bool pageline(Pager &p, const std::string &line)
{
    if (p.Paged && p.Shown == 23) {
        say("Press any key to continue (Esc to stop) . . .");
        int key = biosreadkeyorclick();   // a click goes on, as any key but Esc does
        say("\r                                              \r");
        if (key >= 0 && (key & 0xFF) == 27) return false;
        p.Shown = 0;
    }
    sayline(line);
    p.Shown++;
    return true;
}

static bool pagetext(Pager &p, const std::string &text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (!pageline(p, text.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

static std::string firstline(const char *text)
{
    std::string t = text;
    return t.substr(0, t.find('\n'));
}

static int helpfor(const std::string &name)
{
    const char *text = findhelp(name);
    if (!text) {
        sayline("No help for " + upcase(name) + ": it is neither an internal command nor a program of drive Z:.");
        sayline("Type HELP for the list of commands.");
        return 1;
    }
    Pager p;
    pagetext(p, text);
    return 0;
}

// Names in columns of 12, six to a line.
static bool namecolumns(Pager &p, const std::vector<HelpEntry> &all, bool internal)
{
    std::string line;
    int n = 0;
    for (const HelpEntry &e : all) {
        if (e.Internal != internal) continue;
        line += padright(e.Name, 12);
        if (++n % 6 == 0) {
            if (!pageline(p, "  " + trim(line))) return false;
            line.clear();
        }
    }
    if (!line.empty() && !pageline(p, "  " + trim(line))) return false;
    return true;
}

static int progmorehelp(const Words &w, bool fast)
{
    if (!checkswitches(w, {})) return 1;
    Words args = plainwords(w);
    if (args.size() > 1) {
        sayline("Too many parameters - " + args[1]);
        return 1;
    }
    if (!args.empty()) return helpfor(args[0]);
    std::vector<HelpEntry> all = helpentries();
    Pager p;
    if (fast) {
        if (!pageline(p, "Commands of COMMAND.COM and programs of drive Z:")) return 0;
        if (!pageline(p, "")) return 0;
        for (const HelpEntry &e : all)
            if (!pageline(p, padright(e.Name, 10) + firstline(e.Text))) return 0;
    } else {
        if (!pageline(p, "Internal commands of COMMAND.COM:")) return 0;
        if (!namecolumns(p, all, true)) return 0;
        if (!pageline(p, "")) return 0;
        if (!pageline(p, "Programs of drive Z:")) return 0;
        if (!namecolumns(p, all, false)) return 0;
        if (!pageline(p, "")) return 0;
        if (!pagetext(p, "Type HELP command (or command /?) for help on one of them, and FASTHELP\n"
                         "for the list with a line on each.\n"))
            return 0;
    }
    return 0;
}

int proghelp(const Words &w) { return progmorehelp(w, false); }
int progfasthelp(const Words &w) { return progmorehelp(w, true); }

const char HelpHelp[] =
    "Explains an internal command or a program of drive Z:.\n"
    "\n"
    "HELP [command]\n"
    "\n"
    "  command   The command to explain.  Without it HELP lists the internal\n"
    "            commands and the programs of drive Z: it knows.\n"
    "\n"
    "The text is what command /? shows.  On the screen it stops after each\n"
    "screenful until a key is pressed (Esc stops it).\n";

const char FasthelpHelp[] =
    "Lists the commands with a line on each, or explains one of them.\n"
    "\n"
    "FASTHELP [command]\n"
    "\n"
    "  command   The command to explain, as HELP command does.\n"
    "\n"
    "On the screen the list stops after each screenful until a key is pressed\n"
    "(Esc stops it).\n";
