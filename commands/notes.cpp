// descript.ion: the notes of a directory's entries, one line each.  The
// file is read whole, the one line changed, and written again beside its
// place and renamed in, so a failure leaves the old notes as they were.
#include "commands/notes.h"

#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/draw.h"
#include "gui/entry.h"
#include "gui/popup.h"

static const char NOTEFILE[] = "DESCRIPT.ION";

void notesplit(const std::string &path, std::string &dir, std::string &name)
{
    std::string p = dropbackslash(path);
    size_t slash = p.rfind('\\');
    if (slash == std::string::npos || p.size() <= 3) {
        dir = p;
        name.clear();
        return;
    }
    dir = p.substr(0, slash + 1);
    name = p.substr(slash + 1);
}

// The name a line is about and where its text starts.  A name with blanks
// (a long host name written by another program) stands in double quotes.
static std::string linename(const std::string &line, size_t &textat)
{
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        if (close == std::string::npos) {
            textat = line.size();
            return line.substr(1);
        }
        textat = close + 1;
        if (textat < line.size() && (line[textat] == ' ' || line[textat] == '\t')) textat++;
        return line.substr(1, close - 1);
    }
    size_t blank = line.find_first_of(" \t");
    if (blank == std::string::npos) {
        textat = line.size();
        return line;
    }
    textat = blank + 1;
    return line.substr(0, blank);
}

// The names path goes by: its DOS name and, when the host's differs, the
// host's (another file manager on the host writes that one).
static void entrynames(const std::string &path, std::string &dosname, std::string &hostname)
{
    std::string dir;
    notesplit(path, dir, dosname);
    dosname = upcase(dosname);
    hostname.clear();
    std::string host;
    if (doshostpath(path.c_str(), host) == DOSE_OK) {
        size_t slash = dropbackslash(host).rfind('/');
        hostname = slash == std::string::npos ? host : host.substr(slash + 1);
        if (upcase(hostname) == dosname) hostname.clear();
    }
}

static bool sameentry(const std::string &name, const std::string &dosname, const std::string &hostname)
{
    return upcase(name) == dosname || (!hostname.empty() && name == hostname);
}

// The lines of dir's descript.ion; false when it cannot be read (a missing
// file is no notes, and true).
static bool readnotefile(const std::string &dir, std::vector<std::string> &lines)
{
    lines.clear();
    DosFile f;
    int r = dosopen(f, (dir + NOTEFILE).c_str(), OPEN_READ);
    if (r == DOSE_FILENOTFOUND || r == DOSE_PATHNOTFOUND) return true;
    if (r != DOSE_OK) return false;
    std::string line;
    while ((r = dosreadln(f, line)) == DOSE_OK) lines.push_back(line);
    dosclose(f);
    return r == DOSE_READPASTEOF;
}

std::string readnote(const std::string &path)
{
    std::string dir, name, dosname, hostname;
    notesplit(path, dir, name);
    if (name.empty()) return "";
    entrynames(path, dosname, hostname);
    std::vector<std::string> lines;
    if (!readnotefile(dir, lines)) return "";
    for (const std::string &line : lines) {
        size_t at;
        if (sameentry(linename(line, at), dosname, hostname)) return line.substr(at);
    }
    return "";
}

// dir's descript.ion made of lines, or deleted when none are left.  The
// file stays hidden as other programs make it, so listings skip it.
static int writenotefile(const std::string &dir, const std::vector<std::string> &lines)
{
    std::string file = dir + NOTEFILE;
    int attr = 0;
    bool existed = dosgetattr(file.c_str(), &attr) == DOSE_OK;
    if (existed && (attr & FA_READONLY)) return DOSE_ACCESSDENIED;
    if (lines.empty()) return existed ? dosdelete(file.c_str()) : DOSE_OK;
    DosFile f;
    int r = doscreatewhole(f, file.c_str());
    if (r != DOSE_OK) return r;
    for (const std::string &line : lines)
        if ((r = doswriteln(f, line)) != DOSE_OK) break;
    if (r != DOSE_OK) {
        dosabandon(f);
        return r;
    }
    r = dosclose(f);
    if (r == DOSE_OK) dossetattr(file.c_str(), existed ? attr : FA_HIDDEN | FA_ARCHIVE);
    return r;
}

int writenote(const std::string &path, const std::string &text)
{
    std::string dir, name, dosname, hostname;
    notesplit(path, dir, name);
    if (name.empty()) return DOSE_ACCESSDENIED;
    entrynames(path, dosname, hostname);
    std::vector<std::string> lines;
    if (!readnotefile(dir, lines)) return DOSE_ACCESSDENIED;
    // A note is one line: line ends typed or pasted into it become blanks.
    std::string one = text;
    for (char &c : one)
        if (c == '\r' || c == '\n') c = ' ';
    std::vector<std::string> out;
    bool placed = false;
    for (const std::string &line : lines) {
        size_t at;
        if (!sameentry(linename(line, at), dosname, hostname)) {
            out.push_back(line);
        } else if (!placed && !one.empty()) {
            out.push_back(line.substr(0, at) + one);   // the name as it was written
            placed = true;
        }
    }
    if (!placed && !one.empty()) out.push_back(dosname + " " + one);
    if (!placed && one.empty() && out.size() == lines.size()) return DOSE_OK;   // had none
    return writenotefile(dir, out);
}

int movenote(const std::string &from, const std::string &to)
{
    std::string note = readnote(from);
    if (note.empty()) return DOSE_OK;
    int r = writenote(to, note);
    if (r == DOSE_OK) r = writenote(from, "");
    return r;
}

// Why a note could not be written, in the user's words.
static std::string notereason(int r)
{
    switch (r) {
    case DOSE_WRITEPROTECT: return "Disk is write protected";
    case DOSE_DISKFULL: return "The disk is full";
    case DOSE_ACCESSDENIED: return "DESCRIPT.ION is read-only or cannot be read";
    case DOSE_PATHNOTFOUND: return "The directory is not there any more";
    default: return "DOS refused it (error " + inttostr(r) + ")";
    }
}

bool editnote(const std::string &path, bool more)
{
    std::string dir, name;
    notesplit(path, dir, name);
    if (name.empty()) {
        tell("A root directory has no note:", "notes are kept in the directory above an entry");
        return true;
    }
    for (;;) {
        std::string note = readnote(path);
        Lines[0] = "Note for " + path;
        // A long note is cut to what the popup can hold on the screen.
        Lines[1] = note.empty() ? "(no note)" : note;
        if (graftextwidth(Lines[1], TEXTFONT, TEXTSIZE, 0, 0, 1, 1, 1, 1, 1) > 800)
            Lines[1] = cuttext(note, 760, TEXTFONT, TEXTSIZE) + "...";
        Lines[2] = "Edit";
        Lines[3] = "Remove";
        Lines[4] = more ? "Next" : "Done";
        int n = 4;
        if (more) Lines[++n] = "Cancel";
        int choice = menu(n);
        if (choice == 4) return true;
        if (choice == 5) return false;
        int r = DOSE_OK;
        if (choice == 3) {
            r = writenote(path, "");
        } else {
            // Esc and an emptied line both give an empty text: the note
            // stays, and Remove takes it away.
            std::string typed = editline(note, "Note for " + path + ":", Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 4);
            if (!typed.empty() && typed != note) r = writenote(path, typed);
        }
        if (r != DOSE_OK) tell("Cannot write the note of " + path, notereason(r));
    }
}
