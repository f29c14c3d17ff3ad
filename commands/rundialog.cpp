// The run dialog and its follow-up dialogs, and the command line it builds.
//
// Everything that reaches the command line from the file system (the
// clicked name, the chosen directories and files) is an 8.3 name the DOS
// layer gave, so it can hold no blank, "<", ">" or "|"; the one name the
// user types (the output file) is checked to be such a name as well.  Text
// typed as a String parameter is the user's own command text and goes in as
// typed.  The batch file's own escaping is runcommand's.
#include "commands/rundialog.h"

#include "base/chain.h"
#include "base/loadgo.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/datafile.h"
#include "dos.h"
#include "gui/choosers.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "windows/filelist.h"
#include "windows/tree.h"

// Builds a DOS command line from a set of values that the user edits in a menu. rundialog starts
// from runstart, shows the values with runlines, and stores what the follow-up dialogs return
// until Ok passes the result of runline to runcommand. Menus and messages share the one Lines
// buffer, so each is filled immediately before it is shown. A follow-up dialog reports a cancel as
// a special text, because an empty string already means that the value is to be cleared.
static const char *const Ordinals[6] = {"", "1st", "2nd", "3rd", "4th", "5th"};

// Compares the last three letters without asking for a dot, so GO.BAT and a bare name such as
// ACROBAT both match. The size test keeps the subtraction from wrapping on shorter names.
static bool endsinbat(const std::string &name)
{
    std::string n = upcase(name);
    return n.size() >= 3 && n.compare(n.size() - 3, 3, "BAT") == 0;
}

void runmode(int slot, int k, const std::string &path)
{
    const FileEntry &e = fileatk(slotfiles(slot), k);
    if (isprogramname(path) || loadgohas(namestr(e.Name)))
        rundialog(e, slot);
    else
        runfile(slot, k, path);
}

// For a listed extension the clicked file moves to Params[1] and its program takes the command's
// place. That program may be empty, which rundialog catches at Ok.
RunValues runstart(const std::string &name, const std::string &dir)
{
    RunValues v;
    v.Program = name;
    v.RunFrom = dir;
    v.LoadFix = v.LoadHigh = v.PauseOnReturn = false;
    if (loadgohas(name)) {
        v.Program = loadgoprogram(name);
        v.Params[1] = name;
    }
    return v;
}

// Empty parameters are skipped, so later ones move up: with Params[1] = "A:" and Params[3] = "X",
// GO.BAT gives "call GO.BAT A: X " and X arrives as the second argument. When LoadHigh and LoadFix
// are both set, LoadHigh wins.
std::string runline(const RunValues &v)
{
    std::string prog = endsinbat(v.Program) ? "call " + v.Program : v.Program;
    std::string params;
    for (int i = 1; i <= 5; i++)
        if (!v.Params[i].empty())
            params += v.Params[i] + " ";
    std::string cmd;
    if (v.LoadHigh)
        cmd = "lh " + prog;
    else if (v.LoadFix)
        cmd = DosDir + "loadfix " + prog;
    else
        cmd = prog;
    if (!params.empty())
        cmd += " " + params;
    if (!v.InRedir.empty())
        cmd += " < " + v.InRedir;
    if (!v.OutRedir.empty())
        cmd += " " + v.OutRedir;
    return cmd;
}

static std::string yesno(bool b) { return b ? "Yes" : "No"; }

void runlines(const RunValues &v)
{
    Lines[0] = "Run " + v.Program + "...";
    Lines[1] = "Run from: " + v.RunFrom;
    for (int i = 1; i <= 5; i++)
        Lines[1 + i] = std::string(Ordinals[i]) + " parameter: " + v.Params[i];
    Lines[7] = "Input redirection: " + v.InRedir;
    Lines[8] = "Output redirection: " + v.OutRedir;
    Lines[9] = "Loadfix (load above 64K): " + yesno(v.LoadFix);
    Lines[10] = "Loadhigh (load above 640K): " + yesno(v.LoadHigh);
    Lines[11] = "Pause on return: " + yesno(v.PauseOnReturn);
    Lines[12] = "Ok";
    Lines[13] = "Cancel";
}

void rundialog(const FileEntry &e, int slot)
{
    RunValues v = runstart(namestr(e.Name), Windows[filerec(slot)].Dir);
    for (;;) {
        // Filled again on every pass, because the follow-up dialogs and the message below write
        // their own text into Lines.
        runlines(v);
        int choice = menu(13);
        switch (choice) {
        case 1: {
            std::string dir = askdrivedir("Run from...");
            if (!dir.empty())
                v.RunFrom = dir;
            break;
        }
        // Choices 2..6 stand for parameters 1..5, so choice 4 edits Params[3].
        case 2: case 3: case 4: case 5: case 6: {
            std::string r = getparameter(choice - 1);
            // The text must match the one getparameter returns letter for letter; otherwise a
            // cancel would be stored as the parameter.
            if (r != "cancel getparameter")
                v.Params[choice - 1] = r;
            break;
        }
        case 7: {
            std::string r = getinredir();
            if (r != "cancel getinredir")
                v.InRedir = r;
            break;
        }
        case 8: {
            std::string r = getoutredir();
            if (r != "cancel getoutredir")
                v.OutRedir = r;
            break;
        }
        case 9: v.LoadFix = !v.LoadFix; break;
        case 10: v.LoadHigh = !v.LoadHigh; break;
        case 11: v.PauseOnReturn = !v.PauseOnReturn; break;
        case 12:
            // A load-and-go line without a program would run the data file
            // itself as the command.
            if (v.Program.empty()) {
                Lines[0] = "No program to run";
                Lines[1] = "The load-and-go list names none for ." + fileextension(v.Params[1]) + " files";
                message(1);
                break;
            }
            // Should runcommand come back, control runs on into the next case and the dialog
            // closes. The break for a missing program leaves only the switch, so the menu appears
            // again.
            runcommand(v.PauseOnReturn, v.RunFrom, runline(v));
        case 13: return;
        default: break;
        }
    }
}

// ---- the follow-up dialogs ----

static std::string withfile(const std::string &dir, const std::string &name)
{
    return addbackslash(dir) + name;
}

// An empty answer from a chooser or from the typed line is turned into the cancel text, so only
// the None entry can clear a parameter. A drive is returned with its colon, as "A:".
std::string getparameter(int n)
{
    const std::string cancel = "cancel getparameter";
    std::string title = "Parameter " + inttostr(n) + "...";
    Lines[0] = "Paramter " + inttostr(n) + "...";
    Lines[1] = "Drive";
    Lines[2] = "Directory";
    Lines[3] = "File";
    Lines[4] = "String";
    Lines[5] = "Number";
    Lines[6] = "None";
    Lines[7] = "Cancel";
    switch (menu(7)) {
    case 1: {
        char d = askdrive(title);
        return d == ' ' ? cancel : std::string(1, d) + ":";
    }
    case 2: {
        std::string dir = askdrivedir(title);
        return dir.empty() ? cancel : dir;
    }
    case 3: {
        std::string dir = askdrivedir(title);
        if (dir.empty())
            return cancel;
        std::string name = askfile(title, withfile(dir, "*.*"));
        return name.empty() ? cancel : withfile(dir, name);
    }
    case 4: {
        std::string text = askline(title);
        return text.empty() ? cancel : text;
    }
    // There is no cancel on this path: whatever number comes back becomes the parameter.
    case 5: return inttostr(asknumber(title));
    case 6: return "";
    default: return cancel;
    }
}

// Returns the bare path, and runline adds the "<". getoutredir differs in that its value already
// includes the operator.
std::string getinredir()
{
    const std::string cancel = "cancel getinredir";
    const std::string title = "Redirect input from...";
    Lines[0] = "Input redirection...";
    Lines[1] = "From file";
    Lines[2] = "None";
    Lines[3] = "Cancel";
    switch (menu(3)) {
    case 1: {
        std::string dir = askdrivedir(title);
        if (dir.empty())
            return cancel;
        std::string name = askfile(title, withfile(dir, "*.*"));
        return name.empty() ? cancel : withfile(dir, name);
    }
    case 2: return "";
    default: return cancel;
    }
}

// Splits at the first dot: REPORT.TXT has base 6 and ext 10 - 6 - 1 = 3. "NAME." passes with an
// extension of 0, while "" and ".TXT" fail for want of a base.
bool dosfilename(const std::string &name)
{
    size_t dot = name.find('.');
    size_t base = dot == std::string::npos ? name.size() : dot;
    size_t ext = dot == std::string::npos ? 0 : name.size() - dot - 1;
    if (base < 1 || base > 8 || ext > 3)
        return false;
    for (size_t i = 0; i < name.size(); i++) {
        unsigned char c = (unsigned char)name[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  (c != 0 && std::string("!#$%&'()-@^_`{}~").find((char)c) != std::string::npos);
        // Only the first dot is exempt, so a second one is refused like any other character
        // outside the set. Without a dot, every character is tested.
        if (i != dot && !ok)
            return false;
    }
    return true;
}

// "To file": a directory, a typed name and whether to append.
static std::string outputfile()
{
    const std::string cancel = "cancel getoutredir";
    std::string dir = askdrivedir("Redirect output to....");
    if (dir.empty())
        return cancel;
    std::string name = askline("Redirect output to file...");
    if (name.empty())
        return cancel;
    // The typed name goes into the command line as it stands, so it is tested before the clause is
    // built. A refusal counts as a cancel and the old redirection stays.
    if (!dosfilename(name)) {
        Lines[0] = "Not a DOS file name: " + name;
        Lines[1] = "Use up to 8 characters, a dot and up to 3 more";
        message(1);
        return cancel;
    }
    Lines[0] = "Redirect to file...";
    Lines[1] = "Append";
    Lines[2] = "Overwrite";
    Lines[3] = "Cancel";
    switch (menu(3)) {
    // The operator is part of the value, for example ">> C:\LOG.TXT", because runline adds only a
    // blank before it.
    case 1: return ">> " + withfile(dir, name);
    case 2: return "> " + withfile(dir, name);
    default: return cancel;
    }
}

// The entries of the output menu that send to a device, in their order.
static const char *const OutDevices[9] = {"PRN", "LPT1", "LPT2", "LPT3", "COM1",
                                          "COM2", "COM3", "COM4", "NUL"};

std::string getoutredir()
{
    Lines[0] = "Output redirection...";
    for (int i = 0; i < 9; i++)
        Lines[1 + i] = std::string("To ") + OutDevices[i];
    Lines[10] = "To file";
    Lines[11] = "None";
    Lines[12] = "Cancel";
    int choice = menu(12);
    // Line n shows OutDevices[n - 1], so choice 5 gives "> COM1". The file and None entries follow
    // at fixed numbers, which must move if a device is added.
    if (choice >= 1 && choice <= 9)
        return std::string("> ") + OutDevices[choice - 1];
    switch (choice) {
    case 10: return outputfile();
    case 11: return "";
    default: return "cancel getoutredir";
    }
}
