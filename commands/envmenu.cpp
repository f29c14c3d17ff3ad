// Path, Prompt and Set environment: the DOS environment that COMMAND.COM
// and every program the chain starts see (base/dosenv.h carries a change
// to the interpreter and keeps it across the shell's restarts).
#include "base/dosenv.h"
#include "base/settings.h"
#include "commands/utilsentries.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "viewer/shofil.h"

static bool refused(const std::string &name, const std::string &value)
{
    std::string why = dosvarproblem(name, value);
    if (why.empty()) return false;
    Lines[0] = "Cannot set " + name;
    Lines[1] = why;
    message(1);
    return true;
}

static bool settold(const std::string &name, const std::string &value)
{
    if (refused(name, value)) return false;
    setdosvar(name, value);
    return true;
}

// A name typed for Set or Clear, refused before anything more is asked.
static std::string askname(const std::string &prompt)
{
    std::string name = upcase(trim(askline(prompt)));
    if (name.empty() || refused(name, "")) return "";
    return name;
}

// The one-line editor starting from the value as it is, so a long path is
// changed rather than typed again; Esc (an empty answer) keeps it.  An
// answer of one ";" clears it, as PATH ; does.
static void editvariable(const std::string &name, const std::string &prompt, bool upper)
{
    std::string old = dosgetenv(name.c_str());
    std::string text = trim(editline(old, prompt, Colors[CS_MENUTEXT], Colors[CS_MENUS], Colors[CS_MENUS],
                                     Colors[CS_MENUTEXT]));
    if (text.empty() || text == old) return;
    if (text == ";") text = "";
    settold(name, upper ? upcase(text) : text);
}

void pathentry() { editvariable("PATH", "Path: ", true); }
void promptentry() { editvariable("PROMPT", "Prompt: ", false); }

// The environment as SET shows it, in the viewer.
static void showenvironment()
{
    std::string out = outputfile("set");
    DosFile f;
    if (doscreatewhole(f, out.c_str(), DOSNEW_PRIVATE | DOSNEW_SCRATCH) != DOSE_OK) return;
    bool ok = true;
    for (const std::string &v : dosenvironment()) ok = ok && doswriteln(f, v) == DOSE_OK;
    if (dosclose(f) == DOSE_OK && ok) viewfile(out, false);
    dosdelete(out.c_str());
}

void environmentmenu()
{
    for (;;) {
        Lines[0] = "Set environment...";
        Lines[1] = "Set a variable";
        Lines[2] = "Clear a variable";
        Lines[3] = "Show environment";
        Lines[4] = "Done";
        int c = menu(4);
        if (c == 1) {
            std::string name = askname("Variable: ");
            if (name.empty()) continue;
            // a variable that is set is changed from its value; Esc keeps it
            std::string old = dosgetenv(name.c_str());
            std::string value = editline(old, name + "=", Colors[CS_MENUTEXT], Colors[CS_MENUS], Colors[CS_MENUS],
                                         Colors[CS_MENUTEXT]);
            if (!trim(value).empty() && value != old) settold(name, value);
        } else if (c == 2) {
            std::string name = askname("Variable to clear: ");
            if (name.empty()) continue;
            if (dosgetenv(name.c_str()).empty()) {
                Lines[0] = name + " is not set";
                message(0);
            } else {
                settold(name, "");
            }
        } else if (c == 3) {
            showenvironment();
        } else {
            return;
        }
    }
}
