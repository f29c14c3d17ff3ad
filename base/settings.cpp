// vtx.ini: every setting and the working state that must survive the
// shell's restarts, one value a line, the meaning of a line its position.
#include "base/settings.h"

#include <set>

#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "base/fatal.h"
#include "base/password.h"
#include "base/paths.h"
#include "base/textout.h"
#include "base/winstate.h"
#include "dos.h"
#include "pc.h"

enum { IOFILE = FILE_SETTINGS };

std::string DosDir, ZipDir, LhaDir, ArjDir;
int16_t Colors[COLOR_SLOTS + 1];
bool AutoBlank;
int32_t BlankDelay;
bool ConfirmDeletes, ConfirmOverwrites;
int16_t SortType;
int16_t FileDisplay[3];
std::string Filespec[3];
int16_t ViewLayout;
int16_t DisplayKind[3];
int16_t ClickMode;
bool MacroRecording, MacroPlaying;
std::string MacroName;
int32_t MacroStep;
bool MacroEditing;
std::string Directory[3];
std::string BlankPassword, SetupPassword;
bool Verify, RunLogOn, SchedulerOn;
uint16_t NextJob[7];
int32_t TrashSize;
bool TrashOn, AutoEmpty;

std::string HomeDir, ComSpec;

// ---- the table of lines ----
//
// One entry a line of the file, in file order: its kind, the value it holds
// and its first-run default, written as the line would be.  Reading,
// writing and the defaults all walk this one table, so the order of the
// file and what a first run writes are set down once.

enum { KIND_STRING, KIND_INT, KIND_FLAG };

struct SettingLine {
    int Kind;
    std::string *Str;
    int16_t *Int16;
    int32_t *Int32;
    uint16_t *Word;
    bool *Flag;
    long Low, High;        // range of an integer line
    std::string Default;   // the first run's line
    bool Choice = false;   // a value outside Low..High is read as Default: the
                           // screen has no layout, view or mode for it
};

static SettingLine strline(std::string *s, const char *def)
{
    return {KIND_STRING, s, nullptr, nullptr, nullptr, nullptr, 0, 0, def};
}
static SettingLine flagline(bool *b, bool def)
{
    return {KIND_FLAG, nullptr, nullptr, nullptr, nullptr, b, 0, 0, def ? "t" : "f"};
}
static SettingLine int16line(int16_t *v, long def, long low = -32768, long high = 32767)
{
    return {KIND_INT, nullptr, v, nullptr, nullptr, nullptr, low, high, std::to_string(def)};
}
static SettingLine int32line(int32_t *v, long def)
{
    return {KIND_INT, nullptr, nullptr, v, nullptr, nullptr, -2147483648L, 2147483647L, std::to_string(def)};
}
// One of a few choices (a layout, what a window shows, a click mode): a
// number no screen can show is taken as the first run's, as a missing line
// is, instead of giving a screen with no windows or no mode.
static SettingLine choiceline(int16_t *v, long def, long low, long high)
{
    SettingLine l = int16line(v, def, low, high);
    l.Choice = true;
    return l;
}
static SettingLine wordline(uint16_t *v, long def)
{
    return {KIND_INT, nullptr, nullptr, nullptr, v, nullptr, 0, 65535, std::to_string(def)};
}

// The colours of a first run, slots 1..28.
static const int16_t FirstColors[COLOR_SLOTS + 1] = {
    0, 15, 9, 15, 3, 15, 3, 15, 3, 15, 7, 15, 3, 14, 7,
    11, 7, 15, 1, 15, 3, 15, 4, 15, 4, 15, 4, 15, 3,
};

// The four tool directories start empty: the first run's search or the
// user gives them.  The two slot directories start as the current one.
static std::vector<SettingLine> settinglines()
{
    std::vector<SettingLine> t;
    t.push_back(strline(&DosDir, ""));
    t.push_back(strline(&ZipDir, ""));
    t.push_back(strline(&LhaDir, ""));
    for (int i = 1; i <= COLOR_SLOTS; i++) t.push_back(int16line(&Colors[i], FirstColors[i], 0, 255));
    t.push_back(flagline(&AutoBlank, true));
    t.push_back(int32line(&BlankDelay, 60));
    t.push_back(flagline(&ConfirmDeletes, true));
    t.push_back(flagline(&ConfirmOverwrites, true));
    t.push_back(int16line(&SortType, 2));
    t.push_back(int16line(&FileDisplay[1], 1));
    t.push_back(int16line(&FileDisplay[2], 1));
    t.push_back(strline(&Filespec[1], "*.*"));
    t.push_back(strline(&Filespec[2], "*.*"));
    t.push_back(choiceline(&ViewLayout, LAYOUT_FOUR, LAYOUT_FOUR, LAYOUT_TWO));
    t.push_back(choiceline(&DisplayKind[1], SHOW_TREE, SHOW_FILES, SHOW_CONTENTS));
    t.push_back(choiceline(&DisplayKind[2], SHOW_FILES, SHOW_FILES, SHOW_CONTENTS));
    t.push_back(choiceline(&ClickMode, 1, 1, 20));   // Run; the twenty modes
    t.push_back(flagline(&MacroRecording, false));
    t.push_back(flagline(&MacroPlaying, false));
    t.push_back(strline(&MacroName, ""));
    t.push_back(int32line(&MacroStep, 0));
    t.push_back(flagline(&MacroEditing, false));
    t.push_back(strline(&Directory[1], ""));
    t.push_back(strline(&Directory[2], ""));
    t.push_back(strline(&BlankPassword, ""));
    t.push_back(strline(&SetupPassword, ""));
    t.push_back(flagline(&Verify, false));
    t.push_back(flagline(&RunLogOn, false));
    t.push_back(flagline(&SchedulerOn, false));
    for (int i = 1; i <= 6; i++) t.push_back(wordline(&NextJob[i], 0));
    t.push_back(int32line(&TrashSize, 1024));
    t.push_back(flagline(&TrashOn, true));
    t.push_back(flagline(&AutoEmpty, true));
    t.push_back(strline(&ArjDir, ""));
    return t;
}

static void readline(const SettingLine &l, const std::string &text, uint16_t where);

// ---- defaults ----

// Every line its first-run default, the slot directories the current one.
static void setdefaults(const std::string &current)
{
    for (const SettingLine &l : settinglines()) readline(l, l.Default, 0);
    Directory[1] = Directory[2] = current;
}

// The slot values live in the slot's records while the shell runs.
static void settingstowindows()
{
    for (int s = 1; s <= 2; s++) {
        WindowState &f = Windows[filerec(s)];
        setslotdir(s, Directory[s]);
        f.Filespec = Filespec[s];
        f.FileDisplay = uint16_t(FileDisplay[s]);
    }
}

static void windowstosettings()
{
    for (int s = 1; s <= 2; s++) {
        const WindowState &f = Windows[filerec(s)];
        if (f.Dir.empty()) continue;   // records not set up yet: keep the values
        Filespec[s] = f.Filespec;
        FileDisplay[s] = int16_t(f.FileDisplay);
    }
}

// ---- reading ----

// The number at the start of a line; the rest of the line is ignored, and
// so are blanks before it (a hand edit leaves them).  A line without one,
// or a number outside the range of its value, is a damaged file.
static long readnumber(const std::string &line, long low, long high, uint16_t where)
{
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        i++;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    if (i >= line.size() || line[i] < '0' || line[i] > '9') runerror(RTE_INVALIDNUMBER, IOFILE, where);
    long v = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; i++) {
        v = v * 10 + (line[i] - '0');
        if (v > 4294967296L) runerror(RTE_RANGE, IOFILE, where);
    }
    if (negative) v = -v;
    if (v < low || v > high) runerror(RTE_RANGE, IOFILE, where);
    return v;
}

static void readline(const SettingLine &l, const std::string &text, uint16_t where)
{
    switch (l.Kind) {
    case KIND_STRING:
        *l.Str = text.size() > 255 ? text.substr(0, 255) : text;
        break;
    case KIND_FLAG:
        *l.Flag = !text.empty() && text[0] == 't';
        break;
    case KIND_INT: {
        // a choice's number must still fit its 16 bits: beyond is a damaged file
        long v = l.Choice ? readnumber(text, -32768, 32767, where) : readnumber(text, l.Low, l.High, where);
        if (l.Choice && (v < l.Low || v > l.High)) v = std::stol(l.Default);
        if (l.Int16) *l.Int16 = int16_t(v);
        if (l.Int32) *l.Int32 = int32_t(v);
        if (l.Word) *l.Word = uint16_t(v);
        break;
    }
    }
}

// A file that ends early (written by an older version, or cut short) keeps
// the first-run defaults for the lines it lacks; the next save writes it
// whole again.
void readsettings(const std::vector<std::string> &lines)
{
    std::string current;
    dosgetdir(0, current);
    setdefaults(current);
    std::vector<SettingLine> table = settinglines();
    for (size_t i = 0; i < table.size() && i < lines.size(); i++)
        readline(table[i], lines[i], uint16_t(1000 + i + 1));   // 1000 + line number
    DosDir = addbackslash(DosDir);
    settingstowindows();
}

void loadsettings()
{
    std::vector<std::string> lines;
    DosFile f;
    IOCHECK(dosopen(f, (HomeDir + "vtx.ini").c_str(), OPEN_READ));
    for (size_t n = settinglines().size(); lines.size() < n;) {
        std::string text;
        int r = dosreadln(f, text);
        if (r == DOSE_READPASTEOF) break;
        IOCHECK(r);
        lines.push_back(text);
    }
    IOCHECK(dosclose(f));
    readsettings(lines);
}

// ---- writing ----

static std::string linetext(const SettingLine &l)
{
    switch (l.Kind) {
    case KIND_STRING: return *l.Str;
    case KIND_FLAG: return *l.Flag ? "t" : "f";
    default:
        if (l.Int16) return inttostr(*l.Int16);
        if (l.Int32) return inttostr(*l.Int32);
        return inttostr(*l.Word);
    }
}

std::string settingstext()
{
    windowstosettings();
    // A plain password (an older file, or typed in by hand) is never
    // written back as it is.
    BlankPassword = sealedpassword(BlankPassword);
    SetupPassword = sealedpassword(SetupPassword);
    std::string text;
    for (const SettingLine &l : settinglines()) text += linetext(l) + "\r\n";
    return text;
}

// True when vtx.ini, a plain file, already holds exactly this text (a
// command run from where the last one left the shell): then there is
// nothing to write, and no flush of the disk to wait for before the command.
static bool settingsunchanged(const std::string &ini, const std::string &text)
{
    std::string host;
    struct stat st;
    if (doshostpath(ini.c_str(), host) != DOSE_OK || lstat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        uint64_t(st.st_size) != text.size())
        return false;
    DosFile f;
    if (dosopen(f, ini.c_str(), OPEN_READ) != DOSE_OK) return false;
    std::string old(text.size() + 1, '\0');
    uint32_t got = 0;
    bool same = dosread(f, old.data(), uint32_t(old.size()), &got) == DOSE_OK && got == text.size() &&
                old.compare(0, got, text) == 0;
    dosclose(f);
    return same;
}

// The new contents go to vtx.new first and replace vtx.ini only when they
// are complete on disk, so a full disk or a crash in the middle never leaves
// a cut-off vtx.ini (which would stop every later start).
void savesettings()
{
    std::string text = settingstext();
    std::string ini = HomeDir + "vtx.ini";
    std::string fresh = HomeDir + "vtx.new";
    // (a vtx.new a cut-off save left behind is still replaced and moved in)
    if (!pathexists(fresh) && settingsunchanged(ini, text)) return;

    // vtx.new itself is written whole, owner-only (it may hold passwords)
    // and never through a link planted at its name, and is on the disk
    // before it replaces vtx.ini
    DosFile f;
    IOCHECK(doscreatewhole(f, fresh.c_str(), DOSNEW_PRIVATE));
    int w = doswritestr(f, text);
    if (w != DOSE_OK) {
        dosabandon(f);
        IOCHECK(w);
    }
    IOCHECK(dosclose(f));
    if (dosrename(fresh.c_str(), ini.c_str()) == DOSE_OK) return;
    // DOS does not rename onto an existing name: the old file goes first.
    // The complete new one is then the only copy, and recoversettings finds
    // it should the shell end between the two steps.
    IOCHECK(dosdelete(ini.c_str()));
    IOCHECK(dosrename(fresh.c_str(), ini.c_str()));
}

// An empty vtx.ini is what a failed write of an older version left: nothing
// of the user's is in it, and reading it would start with no DOS directory.
bool settingsfound()
{
    SearchRec s{};
    s.Handle = -1;
    // Anything else of the name (a directory) is read, and its error shown.
    bool found = dosfindfirst((HomeDir + "vtx.ini").c_str(), FA_ANYFILE, s) == DOSE_OK &&
                 (s.Size > 0 || (s.Attr & FA_DIRECTORY));
    dosfindclose(s);
    return found;
}

// A save that ended between removing vtx.ini and renaming vtx.new leaves only
// the complete vtx.new: it becomes vtx.ini again.
void recoversettings()
{
    std::string ini = HomeDir + "vtx.ini";
    std::string fresh = HomeDir + "vtx.new";
    if (!pathexists(ini) && pathexists(fresh)) IOCHECK(dosrename(fresh.c_str(), ini.c_str()));
}

// ---- the first run ----

// The first run's search walks whole drives, links and all: a folder is
// entered once (by host identity), however many links lead to it, and the
// walk is bounded, so links to parent folders cannot make it endless.
enum { SEARCH_DEPTH = 32, SEARCH_FOLDERS = 20000 };
struct MarkerSearch {
    std::set<std::pair<uint64_t, uint64_t>> Seen;
    int Folders = 0;
};

static bool searchdir(const std::string &dir, const std::string &marker, std::string &found,
                      MarkerSearch &m, int depth)
{
    uint64_t dev = 0, ino = 0;
    if (depth > SEARCH_DEPTH || ++m.Folders > SEARCH_FOLDERS) return false;
    if (dosdirid(dir.c_str(), &dev, &ino) == DOSE_OK && !m.Seen.insert({dev, ino}).second) return false;
    if (doschdir(dir.c_str()) != DOSE_OK) return false;
    std::string here;
    dosgetdir(0, here);
    if (pathexists(addbackslash(here) + marker)) {
        found = here;
        return true;
    }
    std::vector<std::string> subdirs;
    SearchRec s{};
    s.Handle = -1;
    for (int r = dosfindfirst((addbackslash(here) + "*.*").c_str(), FA_ANYFILE, s); r == DOSE_OK;
         r = dosfindnext(s)) {
        std::string name = s.Name;
        if ((s.Attr & FA_DIRECTORY) && name != "." && name != "..") subdirs.push_back(name);
    }
    dosfindclose(s);
    for (const std::string &name : subdirs) {
        bool hit = searchdir(addbackslash(here) + name, marker, found, m, depth + 1);
        doschdir(here.c_str());
        if (hit) return true;
    }
    return false;
}

// The directory holding marker on the first drive from C to Z that has it,
// searched depth-first from each root; empty when none does.
std::string findmarker(const std::string &marker)
{
    std::string remembered;
    dosgetdir(0, remembered);
    std::string found;
    for (char letter = 'C'; letter <= 'Z' && found.empty(); letter++) {
        if (dosdiskfree(letter - 'A' + 1) < 0) continue;
        dossetdrive(letter - 'A');
        MarkerSearch m;
        searchdir(std::string(1, letter) + ":\\", marker, found, m, 0);
    }
    gotodir(remembered);
    return found;
}

static std::string askdir(const char *line1, const char *line2)
{
    textcolor(15);
    textbackground(0);
    clrscr();
    shellout(line1);
    shellout(line2);
    shellprompt("? ");
    return shellreadline();
}

static std::string tooldir(const char *marker, const char *line1, const char *line2)
{
    std::string dir = findmarker(marker);
    if (dir.empty()) dir = askdir(line1, line2);
    return dir;
}

void firstrun()
{
    std::string current;
    dosgetdir(0, current);
    setdefaults(current);
    DosDir = addbackslash(tooldir("format.com", "Please enter the name of your DOS directory...",
                                  "( Example: c:\\dos )"));
    ZipDir = tooldir("pkzip.exe", "Please enter the name of your ZIP directory (return for none)...",
                     "( Example: c:\\zip )");
    LhaDir = tooldir("lha.exe", "Please enter the name of your LHA directory (return for none)...",
                     "( Example: c:\\lha )");
    ArjDir = tooldir("arj.exe", "Please enter the name of your ARJ directory (return for none)...",
                     "( Example: c:\\arj )");
    settingstowindows();
    savesettings();
}
