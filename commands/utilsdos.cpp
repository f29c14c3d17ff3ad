// The Utilities entries that stand for DOS programs and DOS states.  A
// program of that name in the DOS directory (or this machine's own on drive
// Z:) does the work; what cannot exist on this machine says why and what
// serves instead.  What a program shows is run in place with its output in
// a file and shown in the viewer, so the menu stays; what needs the screen
// and the keyboard runs through the command chain.
#include <cctype>

#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "commands/dosprog.h"
#include "commands/utilsentries.h"
#include "dos.h"
#include "pc.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "viewer/shofil.h"

// ---- running in place ----

static bool fileexists(const std::string &path)
{
    // A path that DOS cannot find and a path that names a directory both count as no file. attr is
    // read only after dosgetattr has succeeded, so it needs no starting value.
    int attr;
    return dosgetattr(path.c_str(), &attr) == DOSE_OK && !(attr & FA_DIRECTORY);
}

// The cast to uint8_t matters: tolower is undefined for negative values, which a plain char can
// hold for letters above 127.
static std::string lower(std::string s)
{
    for (char &c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

// Picks the first name not yet taken in the home directory, so existing files are passed over. For
// "MEM" it tries mem.out, then mem.o1, mem.o2 and so on; stopping at 99 keeps the extension within
// the three characters DOS allows. The file is not created here, only named.
std::string outputfile(const std::string &name)
{
    std::string stem = HomeDir + lower(name) + ".";
    std::string out = stem + "out";
    int attr;
    for (int i = 1; i <= 99 && dosgetattr(out.c_str(), &attr) == DOSE_OK; i++) out = stem + "o" + inttostr(i);
    return out;
}

// A command line run by the interpreter while the shell waits, its output
// in a file of the home directory (outputfile); returns that file.
static std::string runinplace(const std::string &name, const std::string &line)
{
    // name serves only to name the output file; what runs is line. The caller has to delete the
    // returned file.
    std::string out = outputfile(name);
    // The /c makes the interpreter end after the one command, so control comes back here. The
    // redirection catches standard output; text that a program writes straight to the screen does
    // not reach the file.
    doscommand("/c " + line + " >" + out);
    return out;
}

// A file that cannot be opened gives an empty list, the same as an empty file. tellcommand then
// answers "Done." and diagnosticsentry simply has no version rows.
static std::vector<std::string> readlines(const std::string &path)
{
    std::vector<std::string> lines;
    DosFile f;
    if (dosopen(f, path.c_str(), OPEN_READ) != DOSE_OK) return lines;
    std::string line;
    while (dosreadln(f, line) == DOSE_OK) lines.push_back(line);
    dosclose(f);
    return lines;
}

// Lines is the shared array behind message and menu: row 0 is the heading and the argument is the
// number of the last row filled. Whoever shows a box overwrites what the previous one left there.
static void notfound(const std::string &name)
{
    Lines[0] = upcase(name) + " not found";
    Lines[1] = "Neither the DOS directory " + DosDir;
    Lines[2] = "nor drive Z: has " + upcase(name) + ".COM or .EXE.";
    message(2);
}

// Runs a DOS program in place and shows its output in the viewer. The program is looked up first,
// so a missing one ends in notfound and no command line is run. Without arguments the path goes
// alone, with no trailing space.
void showoutput(const std::string &title, const std::string &name, const std::string &args)
{
    std::string path = finddosprogram(name);
    if (path.empty()) return notfound(name);
    std::string out = runinplace(name, args.empty() ? path : path + " " + args);
    // The command may have left no output file, in which case there is nothing to view. The delete
    // comes after the viewer has returned, since the viewer works from that file.
    if (fileexists(out)) viewfile(out, false);
    dosdelete(out.c_str());
}

// A short answer (a line or a few) in a message box instead of the viewer.
static void tellcommand(const std::string &title, const std::string &name, const std::string &line)
{
    // The answer is read into memory and the file deleted before the box opens, so no output file
    // is lying about while the message waits for the user.
    std::string out = runinplace(name, line);
    std::vector<std::string> got = readlines(out);
    dosdelete(out.c_str());
    Lines[0] = title;
    // Blank lines are skipped and do not count towards the limit of 20 rows; further lines are
    // dropped. Trimming is only for the blank test, so a line keeps its indentation in the box.
    int n = 0;
    for (const std::string &l : got)
        if (!trim(l).empty() && n < 20) Lines[++n] = l;
    // Programs that print nothing when they succeed still get an answer, so the user sees that the
    // command ran.
    if (n == 0) Lines[++n] = "Done.";
    message(n);
}

// Like showoutput, but the answer goes to a message box through tellcommand. Use it where the
// output is short, because rows past the box's limit are lost.
static void tellprogram(const std::string &title, const std::string &name, const std::string &args)
{
    std::string path = finddosprogram(name);
    if (path.empty()) return notfound(name);
    tellcommand(title, name, args.empty() ? path : path + " " + args);
}

// A DOS program of the user's when there is one, else why not here.
static void runorexplain(const std::string &name, const std::string &title, const std::string &why,
                         const std::string &instead)
{
    // The program starts in the home directory, passed without its trailing backslash, and this
    // function returns without showing the explanation.
    if (!finddosprogram(name).empty()) return rundosprogram(name, "", dropbackslash(HomeDir));
    cannothere(title, why, instead);
}

// A word the user typed that goes on a command line: a name of letters,
// digits and the characters DOS allows in names, nothing that could start
// another command or a redirection.
static bool plainword(const std::string &w, size_t most)
{
    // An empty word is refused here too, so a true result means there is something to put on the
    // command line. The loop uses unsigned char because isalnum is undefined for negative values.
    if (w.empty() || w.size() > most) return false;
    for (unsigned char c : w)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != '$' && c != '#' && c != '~') return false;
    return true;
}

// Returns the word in upper case, or an empty string both when the user typed nothing and when the
// word was refused. Only the refusal shows a message, so callers just test for empty and go back
// to their menu.
static std::string askword(const std::string &prompt, size_t most)
{
    std::string w = upcase(trim(askline(prompt)));
    if (w.empty()) return "";
    if (!plainword(w, most)) {
        Lines[0] = "Not a name: " + w;
        Lines[1] = "Letters, digits and _ - . $ # ~ only, at most " + inttostr(long(most)) + ".";
        message(1);
        return "";
    }
    return w;
}

// ---- first menu ----

static bool isemptyfile(const std::string &path)
{
    DosFile f;
    if (dosopen(f, path.c_str(), OPEN_READ) != DOSE_OK) return false;
    // size starts at 1 so that a failed size query cannot look like an empty file. The answer
    // decides whether editdosfile deletes the file, so every doubt must come out as "not empty".
    uint32_t size = 1;
    bool empty = dosfilesize(f, &size) == DOSE_OK && size == 0;
    dosclose(f);
    return empty;
}

// A missing file is made empty so the editor has something to open; when
// the user leaves it empty (looked, saved nothing), it goes again, so a
// look leaves no stray empty CONFIG.SYS behind.
void editdosfile(const std::string &path, const std::string &why)
{
    // Remembered before the file is created, because afterwards it exists either way. Only a file
    // made by this call may be deleted at the end; one that was already there and empty stays.
    bool made = !fileexists(path);
    if (made) {
        DosFile f;
        if (doscreate(f, path.c_str()) != DOSE_OK) {
            Lines[0] = "Cannot make " + path;
            Lines[1] = "The drive is read-only or full.";
            message(1);
            return;
        }
        // Closed at once, since the file only has to exist when the editor opens it by name.
        dosclose(f);
        if (!why.empty()) {
            Lines[0] = path + " is new";
            Lines[1] = why;
            message(1);
        }
    }
    editfile(path);
    if (made && isemptyfile(path)) dosdelete(path.c_str());
}

// The two choices that run HELP leave the menu, as HELP needs the screen and keyboard. Fasthelp
// runs in place, so the loop comes round again after its viewer closes.
void doshelpmenu()
{
    // The rows are filled again on every round, because the prompts, messages and viewer calls in
    // between may have used Lines. The other menus here do the same.
    for (;;) {
        Lines[0] = "Dos help...";
        Lines[1] = "Contents";
        Lines[2] = "Help on a command";
        Lines[3] = "Fasthelp on a command";
        Lines[4] = "Done";
        int c = menu(4);
        if (c == 1) return rundosprogram("help", "", dropbackslash(HomeDir));
        if (c == 4) return;
        // Choices 2 and 3 share this question; 8 is the length of a DOS name without its
        // extension.
        std::string word = askword("Command: ", 8);
        if (word.empty()) continue;
        if (c == 2) return rundosprogram("help", word, dropbackslash(HomeDir));
        showoutput("Fasthelp", "fasthelp", word);
    }
}

// A macro's text may hold DOSKEY's own codes ($T, $G, $1 ...) but nothing
// the interpreter would take for a redirection of the DOSKEY line itself.
static bool macrotext(const std::string &t)
{
    // The unsigned char keeps letters above 127 out of the c < 32 test; as negative chars they
    // would be refused as control characters.
    for (unsigned char c : t)
        if (c == '<' || c == '>' || c == '|' || c < 32) return false;
    return true;
}

void doskeymenu()
{
    for (;;) {
        Lines[0] = "Doskey...";
        Lines[1] = "Install doskey";
        Lines[2] = "Add macro";
        Lines[3] = "Delete macro";
        Lines[4] = "Show macros";
        Lines[5] = "Show history";
        Lines[6] = "Done";
        switch (menu(6)) {
        case 1: tellprogram("Doskey", "doskey", ""); break;
        case 2: {
            std::string name = askword("Macro name: ", 12);
            if (name.empty()) break;
            // The text cannot go through askword, since macros need spaces, slashes and other
            // signs that plainword refuses. macrotext makes the looser check instead.
            std::string text = trim(askline("Text ($1-$9 $* parameters, $T next command): "));
            if (text.empty()) break;
            if (!macrotext(text)) {
                cannothere("Not a macro text", "Write $G for >, $L for < and $B for | in a macro.", "");
                break;
            }
            // Name DD with text "dir $1" gives the arguments "DD=dir $1".
            tellprogram("Doskey", "doskey", name + "=" + text);
            break;
        }
        case 3: {
            std::string name = askword("Macro to delete: ", 12);
            // An equals sign with nothing after it is how DOSKEY is told to remove a macro.
            if (!name.empty()) tellprogram("Doskey", "doskey", name + "=");
            break;
        }
        case 4: showoutput("Macros", "doskey", "/macros"); break;
        case 5: showoutput("History", "doskey", "/history"); break;
        default: return;
        }
    }
}

void dosshellentry()
{
    runorexplain("dosshell", "Dosshell", "There is no DOS Shell on this machine: Ventrix is its shell.",
                 "Shell (second menu) gives the DOS prompt.");
}

void emm386entry()
{
    runorexplain("emm386", "EMM386", "This machine has no expanded or upper memory to manage:",
                 "every program gets the heap budget, which Memory map shows.");
}

void fastopenentry()
{
    runorexplain("fastopen", "Fastopen", "The host keeps every file and folder it opened in its own cache,",
                 "so names are found at once without FASTOPEN.");
}

// Sends one form feed: the printer ports must answer ready first.
void formfeedentry()
{
    static const char *const Ports[8] = {"PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
    Lines[0] = "Formfeed to...";
    for (int i = 0; i < 8; i++) Lines[i + 1] = Ports[i];
    Lines[9] = "Cancel";
    int c = menu(9);
    if (c < 1 || c > 8) return;
    // The menu counts from 1 and Ports from 0, hence the minus one; row 9, Cancel, has already
    // returned.
    std::string port = Ports[c - 1];
    // Turns the choice into the BIOS printer number: PRN and LPT1 (rows 1 and 2) both give 0, LPT2
    // gives 1, LPT3 gives 2. The COM rows give -1, which means there is no printer status to ask
    // for.
    int lpt = c == 1 ? 0 : c <= 4 ? c - 2 : -1;
    for (;;) {
        // In the BIOS printer status these bits stand for time-out, I/O error and out of paper;
        // one of them set means not ready. The status is read anew on each retry. COM ports skip
        // the test and rely on the create, write and close results.
        bool ready = lpt < 0 || (biosprinterstatus(lpt) & (0x01 | 0x08 | 0x20)) == 0;
        DosFile f;
        bool sent = ready && doscreate(f, port.c_str()) == DOSE_OK;
        if (sent) {
            sent = doswrite(f, "\x0C", 1) == DOSE_OK;
            // The close stands before the && so that it runs even when the write failed; the other
            // way round a failed write would leave the file open. A failing close also counts as
            // not sent.
            sent = dosclose(f) == DOSE_OK && sent;
        }
        if (sent) {
            Lines[0] = "Formfeed";
            Lines[1] = "A form feed went to " + port + ".";
            message(1);
            return;
        }
        Lines[0] = port + " is not ready";
        Lines[1] = "Retry";
        Lines[2] = "Cancel";
        if (menu(2) != 1) return;
    }
}

void graphicsentry()
{
    runorexplain("graphics", "Graphics", "There is no Print Screen to a printer here: F12 saves the screen,",
                 "graphics too, as a PNG file in the machine folder.");
}

void interlnkentry(bool server)
{
    // The same explanation serves both halves of the pair; server only selects which program is
    // looked for and which title is shown.
    runorexplain(server ? "intersvr" : "interlnk", server ? "Intersvr" : "Interlnk",
                 "This machine has no cable to another PC: its drives are folders of the host.",
                 "Map another computer's share to a drive with --drive X=PATH.");
}

void memorymenu()
{
    for (;;) {
        Lines[0] = "Memory map...";
        Lines[1] = "Free memory";
        Lines[2] = "Programs in memory";
        Lines[3] = "Detailed map";
        Lines[4] = "One module";
        Lines[5] = "Done";
        switch (menu(5)) {
        case 1: showoutput("Memory", "mem", ""); break;
        case 2: showoutput("Memory", "mem", "/c"); break;
        case 3: showoutput("Memory", "mem", "/d"); break;
        case 4: {
            std::string name = askword("Module: ", 8);
            if (!name.empty()) showoutput("Memory", "mem", "/m " + name);
            break;
        }
        default: return;
        }
    }
}

void memmakerentry()
{
    runorexplain("memmaker", "Memmaker", "There is no conventional memory to arrange here:",
                 "every program gets the whole heap budget, which Memory map shows.");
}

// ---- second menu ----

static int pickfrom(const std::string &title, const std::vector<std::string> &names)
{
    // Shows names as a menu with Cancel added as the last row. Returns the row chosen, counted
    // from 1, or 0 for Cancel: with three names Cancel is row 4, so 4 becomes 0 while 3 is
    // returned as it is.
    Lines[0] = title;
    int n = 0;
    for (const std::string &s : names) Lines[++n] = s;
    Lines[++n] = "Cancel";
    int c = menu(n);
    return c < n ? c : 0;
}

// Settings are gathered through a row of small menus, and one MODE command is run once all the
// answers are there. Cancelling at any step breaks out of the switch, back to the Mode menu, with
// nothing changed.
void modemenu()
{
    static const std::vector<std::string> Lpt = {"LPT1", "LPT2", "LPT3"}, Com = {"COM1", "COM2", "COM3", "COM4"};
    for (;;) {
        Lines[0] = "Mode...";
        Lines[1] = "Show status";
        Lines[2] = "Set LPT port";
        Lines[3] = "Set COM port";
        Lines[4] = "Redirect LPT port";
        Lines[5] = "Keyboard rate";
        Lines[6] = "Done";
        switch (menu(6)) {
        case 1: showoutput("Mode", "mode", ""); break;
        case 2: {
            int p = pickfrom("Set LPT port...", Lpt);
            if (!p) break;
            int w = pickfrom("Characters a line...", {"80", "132"});
            if (!w) break;
            int l = pickfrom("Lines an inch...", {"6", "8"});
            // LPT2, 132 characters and 8 lines come out as "LPT2: 132,8".
            if (l) tellprogram("Mode", "mode", Lpt[size_t(p - 1)] + ": " + (w == 1 ? "80" : "132") + "," + (l == 1 ? "6" : "8"));
            break;
        }
        case 3: {
            int p = pickfrom("Set COM port...", Com);
            if (!p) break;
            static const std::vector<std::string> Bauds = {"110", "150", "300", "600", "1200", "2400", "4800", "9600", "19200"};
            int b = pickfrom("Baud rate...", Bauds);
            if (!b) break;
            int par = pickfrom("Parity...", {"None", "Even", "Odd"});
            // "neo" holds the parity letters in the order of the menu, so Even, row 2, picks 'e'.
            // COM1 at 9600 with Even gives "COM1: 9600,e,8,1"; the 8 data bits and 1 stop bit are
            // fixed.
            if (par) tellprogram("Mode", "mode", Com[size_t(p - 1)] + ": " + Bauds[size_t(b - 1)] + "," + "neo"[par - 1] + ",8,1");
            break;
        }
        case 4: {
            int p = pickfrom("Redirect...", Lpt);
            if (!p) break;
            // A copy, because Com is shared with the Set COM port choice and must keep just its
            // four ports.
            std::vector<std::string> to = Com;
            to.push_back("No redirection");
            int t = pickfrom(Lpt[size_t(p - 1)] + " to...", to);
            if (!t) break;
            // Row 5 is "No redirection", which follows the four COM ports; for it the port name is
            // sent alone. Otherwise LPT1 to COM2 gives "LPT1=COM2". The 5 depends on the length of
            // Com.
            tellprogram("Mode", "mode", t == 5 ? Lpt[size_t(p - 1)] : Lpt[size_t(p - 1)] + "=" + Com[size_t(t - 1)]);
            break;
        }
        case 5: {
            int rate = asknumber("Repeat rate, 1 (slow) to 32 (fast):");
            // A number out of range drops the whole request without a message; the same goes for
            // the delay below.
            if (rate < 1 || rate > 32) break;
            int delay = asknumber("Delay, 1 to 4 quarter seconds:");
            if (delay < 1 || delay > 4) break;
            tellprogram("Mode", "mode", "con rate=" + inttostr(rate) + " delay=" + inttostr(delay));
            break;
        }
        default: return;
        }
    }
}

void antivirusentry()
{
    runorexplain("msav", "MS Anti Virus", "The drives here are host folders, and DOS programs run in DOSBox:",
                 "scan the host folders with a Linux virus scanner (clamscan).");
}

// With an MSD program present, that runs instead. Otherwise a summary is built row by row, n
// counting the rows filled so far, so the box grows with the number of lines VER prints.
void diagnosticsentry()
{
    if (!finddosprogram("msd").empty()) return rundosprogram("msd", "", dropbackslash(HomeDir));
    // VER is built into the interpreter, so the bare word is run and no program is looked up.
    std::string out = runinplace("ver", "ver");
    std::vector<std::string> ver = readlines(out);
    dosdelete(out.c_str());
    Lines[0] = "Diagnostics...";
    int n = 0;
    for (const std::string &l : ver)
        if (!trim(l).empty()) Lines[++n] = "DOS: " + trim(l);
    Lines[++n] = "Video: VGA, 640 x 480 in 16 colours; text 80 x 25";
    Lines[++n] = "Memory: " + inttostr(long(maxavail())) + " bytes of heap free for this program";
    // Collects the mapped drive letters with a space between them, as in "A: C: Z:". A letter
    // whose query fails is left out.
    std::string drives;
    for (char d = 'A'; d <= 'Z'; d++) {
        DriveInfo info;
        if (dosdriveinfo(d, info) && info.Mapped) drives += std::string(drives.empty() ? "" : " ") + d + ":";
    }
    Lines[++n] = "Drives: " + drives;
    Lines[++n] = "Mouse: 3 buttons and a wheel (int 33h)";
    Lines[++n] = "Ports and speed: Mode and Speed of this menu.";
    message(n);
}

void setvermenu()
{
    for (;;) {
        Lines[0] = "Setver...";
        Lines[1] = "Show version table";
        Lines[2] = "Delete an entry";
        Lines[3] = "Done";
        int c = menu(3);
        if (c == 1) {
            showoutput("Setver", "setver", "");
        } else if (c == 2) {
            std::string name = askword("Program (NAME.EXE): ", 12);
            if (!name.empty()) tellprogram("Setver", "setver", name + " /delete");
        } else {
            return;
        }
    }
}

void shareentry() { tellprogram("Share", "share", ""); }

void shellentry()
{
    // Starts in the directory held in Directory[1], or in the home directory when that is empty.
    std::string dir = Directory[1].empty() ? dropbackslash(HomeDir) : dropbackslash(Directory[1]);
    // The /k keeps the interpreter open after the echo, where /c would end it at once; the user
    // gets a prompt with the reminder above it.
    runcommand(false, dir, ComSpec + " /k echo Type EXIT to return to Ventrix.");
}

void smartdrvmenu()
{
    for (;;) {
        Lines[0] = "Smartdrv...";
        Lines[1] = "Install smartdrv";
        Lines[2] = "Show status";
        Lines[3] = "Flush write caches";
        Lines[4] = "Enable or disable a drive";
        Lines[5] = "Done";
        switch (menu(5)) {
        case 1: tellprogram("Smartdrv", "smartdrv", ""); break;
        case 2: tellprogram("Smartdrv", "smartdrv", "/s"); break;   // a line or two: a message
        case 3: {
            std::string path = finddosprogram("smartdrv");
            if (path.empty()) {
                notfound("smartdrv");
                break;
            }
            tellcommand("Smartdrv", "smartdrv", path + " /c");
            break;
        }
        case 4:
            // Answered without looking for a SMARTDRV program, unlike the three choices above.
            cannothere("Smartdrv", "The host caches every drive, and its cache cannot be turned off per drive.",
                       "Flush write caches writes everything back now.");
            break;
        default: return;
        }
    }
}

// The resident part of UNDELETE is the shell's trash here: a file deleted
// while it is on can come back, which UNDELETE of drive Z: does.
void undeletemenu()
{
    // The asterisks are worked out from TrashOn on each round, so a change shows as soon as the
    // menu is drawn again.
    for (;;) {
        Lines[0] = "Undelete...";
        Lines[1] = std::string(TrashOn ? "* " : "  ") + "Load: deleted files go to the trash";
        Lines[2] = std::string(TrashOn ? "  " : "* ") + "Unload: deletes are final";
        Lines[3] = "Show status";
        Lines[4] = "List deleted files";
        Lines[5] = "Done";
        int c = menu(5);
        switch (c) {
        case 1:
        case 2:
            // Both rows share this step: row 1 makes the comparison true and loads the trash, row
            // 2 makes it false. The settings are saved straight away, not when the menu is left.
            TrashOn = c == 1;
            savesettings();
            break;
        case 3:
            Lines[0] = "Undelete";
            Lines[1] = TrashOn ? "Loaded: deleted files are kept in " + HomeDir + "TRASH"
                               : "Not loaded: the trash is off and deletes are final";
            Lines[2] = "Setup's Trash directory sets its size and emptying.";
            message(2);
            break;
        case 4: showoutput("Undelete", "undelete", "/list"); break;
        default: return;
        }
    }
}

// Beside UNDELETE of the DOS directory, as DOS keeps it; with a DOS
// directory that cannot be written (drive Z:), on C:.
void undeleteinientry()
{
    // The file name is added directly to dir below, so DosDir must end in a backslash. An empty
    // DosDir is replaced here, which also guarantees a first character for the drive query.
    std::string dir = DosDir.empty() ? "C:\\" : DosDir;
    DriveInfo info;
    // A drive that cannot be queried is treated like a read-only one. The failed call is tested
    // first, so info is looked at only when it has been filled.
    if (!dosdriveinfo(upcase(dir)[0], info) || info.ReadOnly) dir = "C:\\";
    // The empty second argument means that a newly made file opens in the editor without a message
    // first.
    editdosfile(dir + "UNDELETE.INI", "");
}

// VER belongs to the interpreter, so this calls tellcommand directly; tellprogram would look for a
// program file of that name.
void verentry() { tellcommand("Ver", "ver", "ver"); }

void verifymenu()
{
    for (;;) {
        // Asked from DOS on every round and not kept in a variable here, so the asterisk shows the
        // state DOS reports after a change.
        bool on = dosgetverify();
        Lines[0] = "Verify...";
        Lines[1] = std::string(on ? "* " : "  ") + "Verify on";
        Lines[2] = std::string(on ? "  " : "* ") + "Verify off";
        Lines[3] = "Done";
        int c = menu(3);
        if (c == 1) dossetverify(true);
        else if (c == 2) dossetverify(false);
        else return;
    }
}

void vsafeentry()
{
    runorexplain("vsafe", "Vsafe", "Programs here reach the disks only through the DOS layer's files:",
                 "there is no boot sector or low-level write for VSAFE to guard.");
}
