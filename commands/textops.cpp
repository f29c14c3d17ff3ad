// Append, Sort, Compare and Find text on the tagged files.
#include "commands/textops.h"

#include <algorithm>
#include <cstring>

#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/copy.h"
#include "commands/crypt.h"
#include "commands/filemove.h"
#include "commands/filetags.h"
#include "commands/hitlist.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "viewer/shofil.h"

// Joins, sorts, compares and searches the files tagged in a window. The commands called with a
// slot collect names, ask what they need, do the work under the working notice and then report;
// sortedtext, comparefiles and findinfile do the work on text or paths alone and show nothing.
// Sorting holds a whole file in memory and so has a size limit, while comparing and searching read
// block by block and take files of any length. The commands that write check the drive's
// protection and ask about overwriting before they create anything.
enum { BLOCK = 65536, SORTMAX = 16 * 1024 * 1024, HITMAX = 500, HITTEXT = 50 };

// The whole file, when it is at most max bytes; a DOS result code.
static int readwhole(const std::string &path, std::string &text, uint64_t max)
{
    DosFile f;
    int r = dosopen(f, path.c_str(), OPEN_READ);
    if (r != DOSE_OK)
        return r;
    uint64_t size = 0;
    dosfilesize64(f, &size);
    // The size is checked before the buffer grows, so an oversized file costs no memory. The
    // caller sees DOSE_ACCESSDENIED, which sorttagged reports as too large.
    if (size > max) {
        dosclose(f);
        return DOSE_ACCESSDENIED;
    }
    text.resize(size);
    uint32_t got = 0;
    // An empty file skips the read and counts as success with empty text. The resize after it cuts
    // the text to the bytes that really arrived.
    r = size ? dosread(f, text.data(), (uint32_t)size, &got) : DOSE_OK;
    text.resize(got);
    dosclose(f);
    return r;
}

// ---- Append ----

void appendtagged(int slot)
{
    std::vector<std::string> names = seqnames(slot);
    if (noseqtold(names) || protectedtold(slotdrive(slot)))
        return;
    std::string target;
    for (;;) {
        target = upcase(trim(askline("Append " + counted((long)names.size(), "file", "files") + " in number order into")));
        // An empty or blank answer cancels; a bad name is explained and asked for again.
        if (target.empty())
            return;
        if (newfilename(target))
            break;
        tell("\"" + target + "\" is not a file name", "Up to 8 letters or digits, a dot and up to 3 more");
    }
    std::string t = slotpath(slot, target);
    // A new file, as the entry says: one of the files joined is never the
    // one written.
    for (const std::string &n : names)
        if (n == target) {
            tell("Can`t append into " + target, "It is one of the files being appended");
            return;
        }
    // Anything but a clear yes ends the command, since there is only one target to write.
    if (confirmoverwrite(t) != 1)
        return;
    std::vector<std::string> from;
    // Built in the order of names, so the index that comes back in who also picks the right entry
    // of names for the error message.
    for (const std::string &n : names)
        from.push_back(slotpath(slot, n));
    showworking();
    int who = -1;
    int r = dosjoinfiles(from, t.c_str(), DOSCOPY_NOWTIME, &who);
    hideworking();
    redrawafter(slot);
    if (r != DOSE_OK)
        tell("Error: " + target + " was not made",
             (who >= 0 && who < (int)names.size() ? "Cannot read " + names[who] : "Cannot write it") +
                 std::string("; DOS error ") + inttostr(r));
    else
        tell(counted((long)names.size(), "file", "files") + " appended into " + target);
}

// ---- Sort ----

static unsigned char sortkey(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

std::string sortedtext(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0, end = text.size();
    // A final Ctrl-Z is the end of a DOS text, not a line.
    if (end && text[end - 1] == 26) end--;
    while (at < end) {
        size_t lf = text.find('\n', at);
        // The last line may lack an LF; it then runs to end, which leaves out a final Ctrl-Z.
        size_t stop = lf == std::string::npos || lf >= end ? end : lf;
        size_t len = stop - at;
        if (len && text[at + len - 1] == '\r') len--;
        lines.push_back(text.substr(at, len));
        // Stepping past the LF means a text ending in one yields no extra empty line: "B\r\nA\r\n"
        // gives two lines, B and A. Empty lines in between are kept.
        at = stop == end ? end : stop + 1;
    }
    // Where one line is the start of the other, the shorter comes first. "b", "A", "a" become "A",
    // "a", "b": the two equal ones stay in their order, which needs the stable sort.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string &a, const std::string &b) {
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; i++) {
            unsigned char x = sortkey(a[i]), y = sortkey(b[i]);
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    });
    std::string out;
    out.reserve(text.size() + lines.size());
    for (const std::string &l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

void sorttagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    int sorted = 0;
    std::string last;
    for (const std::string &n : names) {
        // A .SRT file sorts onto itself: asked like any file replaced.
        std::string in = slotpath(slot, n), out = slotpath(slot, withext(n, "SRT"));
        int answer = confirmoverwrite(out);
        // A negative answer ends the whole run, yet files already sorted still count in the
        // message below; 0 passes over this file alone.
        if (answer < 0)
            break;
        if (answer == 0)
            continue;
        std::string text;
        showworking();
        // The input is read and closed before the output is created. That order is what lets a
        // .SRT file be sorted onto itself.
        int r = readwhole(in, text, SORTMAX);
        if (r == DOSE_ACCESSDENIED) {
            hideworking();
            tell("Can`t sort " + n, "It is larger than 16 MB");
            continue;
        }
        DosFile f;
        // The output is created only after a good read, so a failed read leaves an existing .SRT
        // file alone.
        if (r == DOSE_OK && (r = doscreatewhole(f, out.c_str())) == DOSE_OK) {
            std::string sorted = sortedtext(text);
            r = doswrite(f, sorted.data(), (uint32_t)sorted.size());
            // The result of the close counts too: a file is reckoned as sorted only when writing
            // and closing both succeed. After a failed write the file is abandoned instead of
            // closed.
            if (r == DOSE_OK)
                r = dosclose(f);
            else
                dosabandon(f);
        }
        hideworking();
        if (r != DOSE_OK)
            tell("Error: " + withext(n, "SRT") + " was not written", "DOS error " + inttostr(r));
        else
            sorted++, last = n;
    }
    redrawafter(slot);
    if (sorted == 1)
        tell(last + " sorted into " + withext(last, "SRT"));
    else if (sorted > 1)
        tell(counted(sorted, "file", "files") + " sorted, each into NAME.SRT beside it");
}

// ---- Compare ----

CompareResult comparefiles(const std::string &a, const std::string &b)
{
    // First starts at -1, which means no difference found; offset 0 is a real answer.
    CompareResult c{0, 0, 0, -1, 0};
    DosFile fa, fb;
    if ((c.Error = dosopen(fa, a.c_str(), OPEN_READ)) != DOSE_OK)
        return c;
    if ((c.Error = dosopen(fb, b.c_str(), OPEN_READ)) != DOSE_OK) {
        dosclose(fa);
        return c;
    }
    uint64_t sa = 0, sb = 0;
    dosfilesize64(fa, &sa);
    dosfilesize64(fb, &sb);
    c.SizeA = (int64_t)sa;
    c.SizeB = (int64_t)sb;
    std::vector<uint8_t> ba(BLOCK), bb(BLOCK);
    int64_t at = 0;
    for (;;) {
        uint32_t ga = 0, gb = 0;
        // Each assignment doubles as the test, a nonzero result being an error. The break still
        // reaches both closes below.
        if ((c.Error = dosread(fa, ba.data(), BLOCK, &ga)) || (c.Error = dosread(fb, bb.data(), BLOCK, &gb)))
            break;
        uint32_t n = std::min(ga, gb);
        // Equal blocks are passed over with one memcmp; the byte loop runs only where something
        // differs.
        if (std::memcmp(ba.data(), bb.data(), n) != 0)
            for (uint32_t i = 0; i < n; i++)
                if (ba[i] != bb[i]) {
                    if (c.First < 0) c.First = at + i;
                    c.Differ++;
                }
        at += n;
        // Unequal counts mean one file has ended, and two zeros mean both have; the tail of the
        // longer one is not read.
        if (ga != gb || ga == 0)
            break;
    }
    // The tail counts as differing. Sizes 10 and 13 with the same first 10 bytes give First 10 and
    // Differ 3; if byte 4 differed as well, First would be 4 and Differ 4.
    if (!c.Error && c.SizeA != c.SizeB) {
        if (c.First < 0) c.First = std::min(c.SizeA, c.SizeB);
        c.Differ += c.SizeA > c.SizeB ? c.SizeA - c.SizeB : c.SizeB - c.SizeA;
    }
    dosclose(fa);
    dosclose(fb);
    return c;
}

static std::string hex(int64_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    // The loop runs at least once so that 0 yields a digit. 300 gives "12C", padded to "0000012C".
    // The value must not be negative, as the shift would never reach 0.
    do {
        s = digits[v & 15] + s;
        v >>= 4;
    } while (v);
    while (s.size() < 8) s = "0" + s;
    return s;
}

void comparetagged(int slot)
{
    std::vector<std::string> mine = taggednames(slot), theirs = taggednames(otherslot(slot));
    if (mine.empty() || theirs.empty()) {
        tell("Compare needs a tagged file in each window", "The first tagged file of each is compared");
        return;
    }
    std::string a = slotpath(slot, mine[0]), b = slotpath(otherslot(slot), theirs[0]);
    showworking();
    CompareResult c = comparefiles(a, b);
    hideworking();
    Lines[0] = "Compare " + a;
    Lines[1] = "with " + b;
    // Error is tested before First, because a failed read can also leave First at -1 and would
    // pass for identical files.
    if (c.Error) {
        Lines[2] = "Error: cannot read the files (DOS error " + inttostr(c.Error) + ")";
        message(2);
        return;
    }
    if (c.First < 0) {
        Lines[2] = "The files are identical: " + inttostr((long)c.SizeA) + " bytes";
        message(2);
        return;
    }
    Lines[2] = "First difference at offset " + inttostr((long)c.First) + " (" + hex(c.First) + "h)";
    Lines[3] = counted((long)c.Differ, "byte differs", "bytes differ");
    Lines[4] = "Sizes: " + inttostr((long)c.SizeA) + " and " + inttostr((long)c.SizeB) + " bytes";
    message(4);
}

// ---- Find text ----

static bool sameletter(unsigned char a, unsigned char b) { return sortkey(a) == sortkey(b); }

std::vector<TextHit> findinfile(const std::string &path, const std::string &text, size_t max)
{
    std::vector<TextHit> hits;
    if (text.empty())
        return hits;
    DosFile f;
    // A file that cannot be opened gives no hits, the same as one without the text.
    if (dosopen(f, path.c_str(), OPEN_READ) != DOSE_OK)
        return hits;
    std::string line;
    int64_t number = 0;
    std::vector<char> buf(BLOCK);
    auto look = [&](const std::string &l) {
        // Every line is counted, hit or not, so that the number is the line's place in the file.
        number++;
        auto it = std::search(l.begin(), l.end(), text.begin(), text.end(),
                              [](char a, char b) { return sameletter((unsigned char)a, (unsigned char)b); });
        // Once max is reached the rest of the current block is still walked, but nothing more is
        // added.
        if (it != l.end() && hits.size() < max) {
            std::string shown = l.size() > 255 ? l.substr(0, 255) : l;
            if (!shown.empty() && shown.back() == '\r') shown.pop_back();
            hits.push_back({path, number, shown});
        }
    };
    uint32_t got = 0;
    // The unfinished line is kept from one block to the next, so text lying across a block
    // boundary is still found.
    while (hits.size() < max && dosread(f, buf.data(), BLOCK, &got) == DOSE_OK && got > 0) {
        for (uint32_t i = 0; i < got; i++) {
            if (buf[i] == '\n') {
                look(line);
                line.clear();
            } else if (line.size() < 4096) {
                line += buf[i];   // a longer line is searched in its first 4 KB
            }
        }
    }
    // The last line may have no LF and would otherwise go unsearched.
    if (!line.empty())
        look(line);
    dosclose(f);
    return hits;
}

static std::string shownline(const std::string &s)
{
    std::string out;
    // Control characters such as tabs become blanks to keep the list on one row per hit. The
    // unsigned cast keeps characters above 127 from being taken for control characters.
    for (char c : s)
        out += (unsigned char)c < 32 ? ' ' : c;
    out = trim(out);
    return out.size() > HITTEXT ? out.substr(0, HITTEXT) : out;
}

void findtext(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names))
        return;
    std::string text = askline("Find text in " + counted((long)names.size(), "tagged file", "tagged files"));
    if (text.empty())
        return;
    showworking();
    std::vector<TextHit> hits;
    for (const std::string &n : names) {
        // Each file may add only what is left of HITMAX: after 480 hits the next file gets 20. The
        // list thus never exceeds the limit.
        std::vector<TextHit> h = findinfile(slotpath(slot, n), text, HITMAX - hits.size());
        hits.insert(hits.end(), h.begin(), h.end());
        if (hits.size() >= HITMAX)
            break;
    }
    hideworking();
    if (hits.empty()) {
        tell("\"" + text + "\" is not in the tagged files");
        return;
    }
    std::vector<std::string> items;
    for (const TextHit &h : hits)
        items.push_back(h.Path.substr(h.Path.rfind('\\') + 1) + " " + inttostr((long)h.Line) + ": " + shownline(h.Text));
    // The list comes back after each file viewed, on the page of the hit.
    size_t at = 0;
    for (;;) {
        // At the limit the search has stopped early, so the count is shown with a plus.
        std::string count = hits.size() >= HITMAX ? inttostr((long)hits.size()) + "+ lines hold"
                                                  : counted((long)hits.size(), "line holds", "lines hold");
        int c = picklist(count + " \"" + text + "\"",
                         items, at);
        if (c < 0)
            return;
        // items and hits run in parallel, so the picked index serves both for the file to view and
        // for the place where the list reopens.
        at = (size_t)c;
        viewfileat(hits[c].Path, true, hits[c].Line);
    }
}
