// Split and splice.  The pieces are the file's bytes and nothing else, so
// COPY /B NAME.001+NAME.002 joins them as well; each is written whole
// beside its name and renamed in (doscreatewhole), and the joined file goes
// through the copy routine's join, whole or not at all.
#include "commands/split.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/paths.h"
#include "commands/copy.h"
#include "commands/filemove.h"
#include "commands/filetags.h"
#include "commands/refresh.h"
#include "base/settings.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"

// Cuts a file into numbered pieces of a chosen floppy size and joins such pieces into one file
// again. Both commands act on the first tagged name, do their checks and questions before anything
// is written, then do the work and redraw the slot. The pieces carry no header, so splicing judges
// them by name and size alone: the numbers must run without a gap, and each piece before the last
// must be as large as the first. The naming rule in piecename ties the two directions together.
const FloppySize FloppySizes[] = {
    {"360 KB (5.25\" DD)", 362496},
    {"720 KB (3.5\" DD)", 730112},
    {"1.2 MB (5.25\" HD)", 1213952},
    {"1.44 MB (3.5\" HD)", 1457664},
    {"2.88 MB (3.5\" ED)", 2931712},
};
// Taken from the table, so a new size shows up in the menu by itself, with Cancel on the line
// after the last size.
const int FloppySizeCount = sizeof FloppySizes / sizeof FloppySizes[0];

// BLOCK is the size of one read and write; MAXPIECES is the highest number that fits a three-digit
// extension.
enum { BLOCK = 65536, MAXPIECES = 999 };

// Replaces everything from the first dot of the name: C:\DOCS\A.TXT with 7 gives C:\DOCS\A.007. A
// bare name works too, since rfind's npos plus 1 wraps to 0 and leaves the directory part empty.
static std::string piecename(const std::string &path, int i)
{
    std::string stem = path.substr(0, path.rfind('\\') + 1);
    std::string name = path.substr(path.rfind('\\') + 1);
    size_t dot = name.find('.');
    std::string num = std::to_string(i);
    while (num.size() < 3) num = "0" + num;
    return stem + (dot == std::string::npos ? name : name.substr(0, dot)) + "." + num;
}

// Stops at the first error and returns it. Pieces finished before that stay on the disk, and count
// says how many there are.
int splitfile(const std::string &path, int64_t piece, int *count)
{
    *count = 0;
    DosFile src;
    int r = dosopen(src, path.c_str(), OPEN_READ);
    if (r != DOSE_OK)
        return r;
    uint64_t size = 0;
    dosfilesize64(src, &size);
    std::vector<uint8_t> buf(BLOCK);
    int64_t left = (int64_t)size;
    // The test for i == 1 lets an empty file produce one empty piece.
    for (int i = 1; r == DOSE_OK && (left > 0 || i == 1); i++) {
        DosFile dst;
        if ((r = doscreatewhole(dst, piecename(path, i).c_str())) != DOSE_OK)
            break;
        int64_t want = std::min<int64_t>(piece, left);
        while (want > 0 && r == DOSE_OK) {
            uint32_t n = (uint32_t)std::min<int64_t>(BLOCK, want), got = 0;
            // A short read is made an error, since the piece would otherwise be filled up with old
            // bytes from the buffer.
            if ((r = dosread(src, buf.data(), n, &got)) == DOSE_OK && got != n)
                r = DOSE_READPASTEOF;   // the file shrank while being split
            if (r == DOSE_OK)
                r = doswrite(dst, buf.data(), n);
            want -= n;
            left -= n;
        }
        if (r != DOSE_OK) {
            // Drops the unfinished piece, so it does not take its place among the finished ones.
            dosabandon(dst);
            break;
        }
        // A piece counts only once its close has succeeded; a failed close also ends the loop
        // through r.
        if ((r = dosclose(dst)) == DOSE_OK)
            ++*count;
    }
    dosclose(src);
    return r;
}

// Stops at the first number that is absent or is a directory, so a result of two pieces can still
// have a .004 beyond the gap. checkpieces looks for that case.
std::vector<std::string> piecesof(const std::string &first)
{
    std::vector<std::string> out;
    for (int i = 1; i <= MAXPIECES; i++) {
        std::string p = piecename(first, i);
        int attr = 0;
        if (dosgetattr(p.c_str(), &attr) != DOSE_OK || (attr & FA_DIRECTORY))
            break;
        out.push_back(p);
    }
    return out;
}

void splitfirst(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    std::string path = slotpath(slot, names[0]);
    Lines[0] = "Split " + names[0] + " for floppies of";
    for (int i = 0; i < FloppySizeCount; i++)
        Lines[i + 1] = FloppySizes[i].Text;
    Lines[FloppySizeCount + 1] = "Cancel";
    int c = menu(FloppySizeCount + 1);
    if (c > FloppySizeCount)
        return;
    int64_t piece = FloppySizes[c - 1].Bytes;
    SearchRec s;
    int64_t size = 0;
    if (dosfindfirst(path.c_str(), FA_ANYFILE, s) == DOSE_OK)
        size = s.Size;
    dosfindclose(s);
    // Rounds up: 1000000 bytes in pieces of 362496 give 1362495 / 362496 = 3, two full pieces and
    // one of 275008 bytes. An empty file counts as one piece.
    int pieces = size == 0 ? 1 : (int)((size + piece - 1) / piece);
    if (pieces > MAXPIECES) {
        tell(names[0] + " would need " + inttostr(pieces) + " floppies", "More than 999 pieces cannot be named");
        return;
    }
    if (pieces == 1 && size <= piece) {
        tell(names[0] + " fits on one such floppy already", "Copy it as it is; nothing was split");
        return;
    }
    // Pieces of an earlier split are replaced only when the user says so.
    for (int i = 1; i <= pieces; i++) {
        std::string p = piecename(path, i);
        bool same = false;
        // Splitting A.001 would make its own first piece replace the source, so this is tested
        // before the overwrite question.
        if (dossamefile(p.c_str(), path.c_str(), &same) == DOSE_OK && same) {
            tell("Can`t split " + names[0], "Its own name is one of the pieces' names");
            return;
        }
        // The questions for all pieces come before the first write, so a refusal at any of them
        // leaves the disk unchanged.
        if (confirmoverwrite(p) != 1)
            return;
    }
    showworking();
    int count = 0;
    int r = splitfile(path, piece, &count);
    hideworking();
    // Runs after a failure as well, because some pieces may already be there.
    redrawafter(slot);
    if (r != DOSE_OK)
        tell("Error: " + names[0] + " was not split whole", counted(count, "piece was", "pieces were") + " written; DOS error " + inttostr(r));
    else
        tell(names[0] + " split into " + counted(count, "piece", "pieces"),
             piecename(names[0], 1) + " to " + piecename(names[0], count) + ": Splice joins them again");
}

// Accepts exactly three digits from 001 up; "000" and "1" are not piece numbers. splicename relies
// on this to tell pieces from other files.
static bool piecenumber(const std::string &ext, int *n)
{
    if (ext.size() != 3 || !isdigit((unsigned char)ext[0]) || !isdigit((unsigned char)ext[1]) ||
        !isdigit((unsigned char)ext[2]))
        return false;
    *n = std::stoi(ext);
    return *n >= 1;
}

// Gives -1 when no such file is found, which keeps a vanished piece apart from an empty one of
// size 0.
static int64_t piecesize(const std::string &path)
{
    SearchRec s;
    int64_t size = -1;
    if (dosfindfirst(path.c_str(), FA_ANYFILE & ~(FA_DIRECTORY | FA_VOLUMEID), s) == DOSE_OK)
        size = s.Size;
    dosfindclose(s);
    return size;
}

// Collects the unbroken run of pieces and then looks for signs that it is incomplete. Odd and
// LastFull are worked out only when there are at least two pieces.
PieceCheck checkpieces(const std::string &first)
{
    PieceCheck c;
    c.Pieces = piecesof(first);
    c.LastFull = false;
    // The highest numbered piece there: beyond the run of pieces found, a
    // piece between is missing.
    std::string dir = first.substr(0, first.rfind('\\') + 1);
    std::string name = first.substr(first.rfind('\\') + 1);
    std::string stem = name.substr(0, name.find('.'));
    int highest = 0;
    SearchRec s;
    // Searches every extension of the stem, since piecesof cannot see past a gap.
    for (int r = dosfindfirst((dir + stem + ".*").c_str(), FA_ANYFILE & ~(FA_DIRECTORY | FA_VOLUMEID), s);
         r == DOSE_OK; r = dosfindnext(s)) {
        std::string n = s.Name;
        int number = 0;
        if (n.find('.') != std::string::npos && piecenumber(n.substr(n.find('.') + 1), &number))
            highest = std::max(highest, number);
    }
    dosfindclose(s);
    int count = (int)c.Pieces.size();
    // A split always makes two pieces at least: one alone lacks the next.
    if (count < highest || count == 1)
        c.Missing = piecename(first, count + 1);
    if (count < 2)
        return c;
    int64_t size = piecesize(c.Pieces[0]);
    // The first piece sets the size and the last may be shorter, so only those between are
    // compared; with two pieces the loop does not run.
    for (int i = 1; i + 1 < count && c.Odd.empty(); i++)
        if (piecesize(c.Pieces[i]) != size)
            c.Odd = c.Pieces[i];
    c.LastFull = c.Missing.empty() && piecesize(c.Pieces[count - 1]) == size;
    return c;
}

// Proposes the name of a file that shares the stem but is not a piece, probably the one that was
// split. With A.TXT and A.BAK present the sorted order gives A.BAK; with neither, the bare stem is
// proposed.
std::string splicename(const std::string &first)
{
    std::string dir = first.substr(0, first.rfind('\\') + 1);
    std::string name = first.substr(first.rfind('\\') + 1);
    std::string stem = name.substr(0, name.find('.'));
    std::vector<std::string> others;
    SearchRec s;
    for (int r = dosfindfirst((dir + stem + ".*").c_str(), FA_ANYFILE & ~(FA_DIRECTORY | FA_VOLUMEID), s);
         r == DOSE_OK; r = dosfindnext(s)) {
        std::string n = s.Name;
        size_t dot = n.find('.');
        int number = 0;
        if (dot != std::string::npos && dot + 1 < n.size() && n.substr(0, dot) == stem &&
            !piecenumber(n.substr(dot + 1), &number))
            others.push_back(n);
    }
    dosfindclose(s);
    std::sort(others.begin(), others.end());
    return others.empty() ? stem : others[0];
}

static std::string lastname(const std::string &path) { return path.substr(path.rfind('\\') + 1); }

void splicefirst(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    std::string first = slotpath(slot, names[0]);
    // A name without a dot yields an empty extension and is turned away by the test below.
    std::string ext = names[0].substr(names[0].find('.') == std::string::npos ? names[0].size() : names[0].find('.') + 1);
    if (ext != "001") {
        tell(names[0] + " is not the first piece of a split", "Tag the piece whose extension is .001");
        return;
    }
    // A file short of a piece is never made: it would pass for whole.
    PieceCheck c = checkpieces(first);
    std::vector<std::string> &pieces = c.Pieces;
    if (!c.Missing.empty()) {
        tell("Can`t splice " + names[0] + ": " + lastname(c.Missing) + " is missing",
             "Put every piece of the split in this directory; nothing was spliced");
        return;
    }
    if (!c.Odd.empty()) {
        tell("Can`t splice " + names[0] + ": " + lastname(c.Odd) + " is not as large as " + names[0],
             "It is cut short or from another split; nothing was spliced");
        return;
    }
    if (c.LastFull) {
        // Pieces before the last are all full: a full last one may have
        // had a piece after it.
        std::string next = lastname(piecename(first, (int)pieces.size() + 1));
        Lines[0] = lastname(pieces.back()) + " is full: is " + next + " missing?";
        Lines[1] = "No: splice the " + counted((long)pieces.size(), "piece", "pieces");
        Lines[2] = "Cancel";
        // Only the explicit first choice goes on. A full last piece is no proof of a gap, since a
        // file whose size is an exact multiple ends that way too.
        if (menu(2) != 1)
            return;
    }
    std::string target;
    for (;;) {
        target = upcase(trim(editline(splicename(first), "Splice " + counted((long)pieces.size(), "piece", "pieces") + " into",
                                      Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 4)));
        // Done before the test for an empty name, so a lone "." becomes empty and ends the command
        // instead of asking again.
        if (!target.empty() && target.back() == '.')
            target.pop_back();   // "NAME." is DOS's way of writing NAME
        if (target.empty()) {
            tell("No name was given", "Nothing was spliced");
            return;
        }
        if (newfilename(target))
            break;
        tell("\"" + target + "\" is not a file name", "Up to 8 letters or digits, a dot and up to 3 more");
    }
    std::string t = slotpath(slot, target);
    // Letter case is ignored on both sides, so a target that differs from a piece only in case is
    // still refused before it can replace that piece.
    for (const std::string &p : pieces)
        if (upcase(p) == upcase(t)) {
            tell("Can`t splice into " + target, "It is one of the pieces");
            return;
        }
    if (confirmoverwrite(t) != 1)
        return;
    showworking();
    int who = -1;
    int r = dosjoinfiles(pieces, t.c_str(), DOSCOPY_NOWTIME, &who);
    hideworking();
    redrawafter(slot);
    if (r != DOSE_OK)
        tell("Error: " + target + " was not made", "DOS error " + inttostr(r) + "; the pieces are as they were");
    else
        tell(counted((long)pieces.size(), "piece", "pieces") + " spliced into " + target);
}
