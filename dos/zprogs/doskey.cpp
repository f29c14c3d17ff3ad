// DOSKEY: macros for COMMAND.COM's prompt and the list of lines typed
// there.  Both live in the DOS kernel's store, so what is set here holds
// for the interpreter at once and until the machine restarts.
#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

// Handles a command tail in one of two ways: as a single macro definition, or as switches that
// install, clear and list. It takes the raw tail rather than split words, because a definition's
// text may itself contain spaces and switches. Either way the install call comes before macros are
// stored, cleared or listed.
const char DoskeyHelp[] =
    "Edits command lines, recalls command lines, and creates macros.\n"
    "\n"
    "DOSKEY [/REINSTALL] [/MACROS] [/HISTORY] [macroname=[text]]\n"
    "\n"
    "  /REINSTALL  Clears the macros and the list of commands.\n"
    "  /MACROS     Displays all DOSKEY macros (also /M).\n"
    "  /HISTORY    Displays all commands stored in memory (also /H).\n"
    "  macroname   Specifies a name for a macro you create.\n"
    "  text        Specifies commands you want to assign to the macro;\n"
    "              no text deletes the macro.\n"
    "\n"
    "  $T separates commands within a macro; $1-$9 are its parameters and\n"
    "  $* all of them; $G, $L and $B stand for >, < and |; $$ for $.\n"
    "  Up and Down recall command lines, F3 the last one, Esc clears the line.\n";

static bool macrochars(const std::string &name)
{
    if (name.empty()) return false;
    // Read as unsigned so that characters above 127 are not negative and caught by the test
    // against the space. An inner space fails, so "a b=dir" is refused.
    for (unsigned char c : name)
        if (c <= ' ' || c == '=' || c == '<' || c == '>' || c == '|') return false;
    return true;
}

int progdoskey(const std::string &tail)
{
    std::string rest = trim(tail);
    // The first equals sign divides name from text: "s=set a=b" gives the name s and the text "set
    // a=b". A leading slash sends the tail to the switches instead, as in "/BUFSIZE=512".
    size_t eq = rest.find('=');
    // a macro definition takes the rest of the line as typed, switches and all
    if (eq != std::string::npos && rest[0] != '/') {
        std::string name = trim(rest.substr(0, eq)), text = trim(rest.substr(eq + 1));
        if (!macrochars(name)) {
            sayline("Invalid macro definition");
            return 1;
        }
        // Asked before the install call, so that the message appears only when DOSKEY was not yet
        // installed.
        bool first = !dosdoskeyinstalled();
        dosinstalldoskey();
        if (first) sayline("DOSKEY installed.");
        if (!dossetmacro(name, text)) {
            sayline("Insufficient memory to store macro.  Use the DOSKEY command with the /BUFSIZE");
            sayline("switch to increase available memory.");
            return 1;
        }
        return 0;
    }
    Words w = dossplittail(rest);
    if (!checkswitches(w, {"/REINSTALL", "/MACROS", "/M", "/HISTORY", "/H", "/INSERT", "/OVERSTRIKE",
                           "/BUFSIZE=", "/LISTSIZE=", "/ECHO:", "/KEYSIZE="}))
        return 1;
    // A bare word with no equals sign, such as "foo", ends here before anything is installed or
    // cleared.
    if (!plainwords(w).empty()) {
        sayline("Invalid macro definition");
        return 1;
    }
    bool reinstall = hasswitch(w, "/REINSTALL");
    if (!dosdoskeyinstalled() || reinstall) {
        dosinstalldoskey();
        if (reinstall) {
            dosclearmacros();
            dosclearhistory();
        }
        sayline("DOSKEY installed.");
    }
    // Listing follows the clearing above, so together with /REINSTALL it shows what remains
    // afterwards. Macros come before history, whatever the order of the switches.
    if (hasswitch(w, "/MACROS") || hasswitch(w, "/M"))
        for (const std::string &m : dosmacros()) sayline(m);
    if (hasswitch(w, "/HISTORY") || hasswitch(w, "/H"))
        for (const std::string &l : doshistory()) sayline(l);
    return 0;
}
