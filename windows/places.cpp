// The lists' places across the command chain: written when the shell ends
// to run a command, put back by the shell the chain starts again.
//
// vtxplace.dat, little-endian, field by field: for records 1 to 4 a
// length-prefixed Dir (the tree records: their drive letter alone), the
// 16-bit Top and the length-prefixed name of the entry on the first row (a
// tree: its path without the drive); then the highlight's record number
// (one byte, 0 none), its 16-bit entry and the entry's name.  An empty Dir
// marks a list with no place to keep (a contents view).
#include "windows/places.h"

#include <algorithm>
#include <vector>

#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "windows/filelist.h"
#include "windows/layout.h"
#include "windows/tree.h"

struct SavedPlace {
    std::string Key;    // what the list showed: the drive of a tree, a file list's Dir
    int Top;
    std::string Name;   // its entry Top + 1
};
static SavedPlace Places[5];
static bool Placed[5];   // put back in this start, its list showing what it showed
static struct {
    int Rec, Entry;
    std::string Name;
} Mark;

static const char *const PlaceFile = "vtxplace.dat";

static bool istree(int rec) { return rec == 1 || rec == 3; }
static int recslot(int rec) { return (rec + 1) / 2; }

static std::string listkey(int rec)
{
    const std::string &d = Windows[rec].Dir;
    return istree(rec) ? d.substr(0, 1) : d;
}

static bool keeps(int rec)
{
    int s = recslot(rec);
    return istree(rec) || !(ViewLayout == LAYOUT_TWO && DisplayKind[s] == SHOW_CONTENTS);
}

// Entry k's name as the list holds it; empty outside the list.
static std::string entryname(int rec, int k)
{
    const WindowState &w = Windows[rec];
    if (k < 1 || k > w.Count || !w.List) return "";
    if (istree(rec)) return treepath(slottree(recslot(rec)), k);
    return namestr(fileatk(slotfiles(recslot(rec)), k).Name);
}

// The entry of that name now, 0 when the list has none.
static int findentry(int rec, const std::string &name)
{
    if (name.empty()) return 0;
    int s = recslot(rec);
    if (istree(rec)) return findtreeentry(s, name);
    const WindowState &w = Windows[rec];
    FileArray *a = slotfiles(s);
    for (int k = 1; k <= w.Count; k++)
        if (namestr(fileatk(a, k).Name) == name) return k;
    return 0;
}

// Where an entry saved as k with that name is now: the same place while it
// holds the same entry, else wherever the entry went, else the same number.
static int followentry(int rec, int k, const std::string &name)
{
    if (entryname(rec, k) == name) return k;
    int found = findentry(rec, name);
    return found ? found : k;
}

// ---- the file ----

static void putword(std::string &b, int v)
{
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}

static void puttext(std::string &b, const std::string &t)
{
    size_t n = std::min<size_t>(t.size(), 255);
    b += char(n);
    b.append(t, 0, n);
}

void saveplaces(const MarkPlace &mark)
{
    std::string b;
    for (int r = 1; r <= 4; r++) {
        const WindowState &w = Windows[r];
        bool keep = keeps(r);
        puttext(b, keep ? listkey(r) : "");
        putword(b, keep ? w.Top : 0);
        puttext(b, keep ? entryname(r, w.Top + 1) : "");
    }
    bool marked = mark.Rec >= 1 && mark.Rec <= 4 && keeps(mark.Rec);
    b += char(marked ? mark.Rec : 0);
    putword(b, marked ? mark.Entry : 0);
    puttext(b, marked ? entryname(mark.Rec, mark.Entry) : "");
    // A place that cannot be written is only a list at its top next time.
    DosFile f;
    if (doscreatewhole(f, (HomeDir + PlaceFile).c_str(), DOSNEW_SCRATCH) != DOSE_OK) return;
    if (doswrite(f, b.data(), uint32_t(b.size())) != DOSE_OK) {
        dosabandon(f);
        return;
    }
    dosclose(f);
}

struct Reader {
    const std::string &B;
    size_t At;
    bool Ok;
};

static int getword(Reader &r)
{
    if (r.At + 2 > r.B.size()) {
        r.Ok = false;
        return 0;
    }
    int v = int16_t(uint8_t(r.B[r.At]) | uint8_t(r.B[r.At + 1]) << 8);
    r.At += 2;
    return v;
}

static std::string gettext(Reader &r)
{
    if (r.At >= r.B.size()) {
        r.Ok = false;
        return "";
    }
    size_t n = uint8_t(r.B[r.At++]);
    if (r.At + n > r.B.size()) {
        r.Ok = false;
        return "";
    }
    std::string t = r.B.substr(r.At, n);
    r.At += n;
    return t;
}

void takeplaces()
{
    dropplaces();
    DosFile f;
    if (dosopen(f, (HomeDir + PlaceFile).c_str(), OPEN_READ) != DOSE_OK) return;
    std::string b(4 * 516 + 260, '\0');
    uint32_t got = 0;
    int rc = dosread(f, b.data(), uint32_t(b.size()), &got);
    dosclose(f);
    if (rc != DOSE_OK) return;
    b.resize(got);
    Reader r{b, 0, true};
    SavedPlace read[5];
    for (int rec = 1; rec <= 4; rec++) {
        read[rec].Key = gettext(r);
        read[rec].Top = getword(r);
        read[rec].Name = gettext(r);
    }
    if (r.At >= b.size()) return;
    int mrec = uint8_t(b[r.At++]);
    int mentry = getword(r);
    std::string mname = gettext(r);
    if (!r.Ok || r.At != b.size()) return;   // not whole: nothing of it is trusted
    for (int rec = 1; rec <= 4; rec++)
        if (!read[rec].Key.empty() && read[rec].Top >= 0) Places[rec] = read[rec];
    if (mrec >= 1 && mrec <= 4 && mentry >= 1) Mark = {mrec, mentry, mname};
}

// ---- putting them back ----

static void placelist(int rec, int visible)
{
    SavedPlace &p = Places[rec];
    if (p.Key.empty()) return;
    WindowState &w = Windows[rec];
    if (p.Key == listkey(rec)) {
        int top = followentry(rec, p.Top + 1, p.Name) - 1;
        w.Top = int16_t(std::clamp(top, 0, std::max(0, w.Count - visible)));
        Placed[rec] = true;
    }
    p = {};
}

void placetree(int slot) { placelist(treerec(slot), treevisible()); }

void placefiles(int slot) { placelist(filerec(slot), filevisible(slot)); }

bool placemark(MarkPlace &mark)
{
    int rec = Mark.Rec;
    if (rec < 1 || rec > 4 || !Placed[rec]) return false;
    const WindowState &w = Windows[rec];
    if (w.Count < 1) return false;
    int visible = istree(rec) ? treevisible() : filevisible(recslot(rec));
    int k = followentry(rec, Mark.Entry, Mark.Name);
    int last = std::min<int>(w.Top + visible, w.Count);
    mark = {rec, std::clamp(k, std::min<int>(w.Top + 1, last), last)};
    return true;
}

void dropplaces()
{
    for (int r = 0; r <= 4; r++) {
        Places[r] = {};
        Placed[r] = false;
    }
    Mark = {0, 0, ""};
}
