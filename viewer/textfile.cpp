// Reading text files by lines, and the one pass that indexes them.  The
// scan looks for line feeds with memchr over large blocks, so counting the
// lines of a file costs about what reading it does.
#include "viewer/textfile.h"

#include <algorithm>
#include <cstring>

// Walks the file block by block, carrying linestart, lines and lastcr across reads, so a line may
// span any number of blocks. After a read error the index holds what was counted up to it.
int textscan(const std::string &path, TextIndex &index)
{
    index.Lines = 0;
    index.Longest = 0;
    index.Marks.assign(1, 0);
    DosFile f;
    int rc = dosopen(f, path.c_str(), OPEN_READ);
    if (rc != DOSE_OK) return rc;
    std::vector<uint8_t> buf(TEXT_BLOCK);
    uint64_t offset = 0;       // of buf[0]
    uint64_t linestart = 0;
    int64_t lines = 0;         // ended lines
    uint64_t longest = 0;
    bool lastcr = false;       // the byte before buf[0] was a carriage return
    for (;;) {
        uint32_t got = 0;
        rc = dosread(f, buf.data(), TEXT_BLOCK, &got);
        if (rc != DOSE_OK || got == 0) break;
        const uint8_t *p = buf.data(), *end = p + got;
        while (p < end) {
            const uint8_t *lf = static_cast<const uint8_t *>(std::memchr(p, '\n', size_t(end - p)));
            if (!lf) break;
            uint64_t at = offset + uint64_t(lf - buf.data());
            uint64_t length = at - linestart;
            // A line feed at the very start of a block has its carriage return in the block
            // before, already overwritten in buf.
            bool cr = lf > buf.data() ? lf[-1] == '\r' : lastcr;
            if (cr && length > 0) length--;
            longest = std::max(longest, length);
            lines++;
            linestart = at + 1;
            if (lines % TEXT_INDEXSTEP == 0) index.Marks.push_back(linestart);
            p = lf + 1;
        }
        lastcr = buf[got - 1] == '\r';
        offset += got;
    }
    dosclose(f);
    if (offset > linestart) {   // a last line without an ending
        longest = std::max(longest, offset - linestart);
        lines++;
    }
    index.Lines = lines;
    index.Longest = int(std::min<uint64_t>(longest, TEXT_LINEMAX));
    return rc == DOSE_READPASTEOF ? DOSE_OK : rc;
}

int textopen(TextReader &r, const std::string &path)
{
    r.Buf.resize(TEXT_BLOCK);
    r.Len = r.Pos = 0;
    r.Offset = 0;
    r.Failed = false;
    return dosopen(r.File, path.c_str(), OPEN_READ);
}

void textclose(TextReader &r) { dosclose(r.File); }

int textseek(TextReader &r, uint64_t offset)
{
    // Emptying the buffer makes the next fill read at the new place instead of serving old bytes.
    r.Len = r.Pos = 0;
    r.Offset = offset;
    return dosseek64(r.File, offset);
}

// Reads only once the buffer is used up. False means the end or an error; Failed tells them apart.
static bool fill(TextReader &r)
{
    if (r.Pos < r.Len) return true;
    uint32_t got = 0;
    int rc = dosread(r.File, r.Buf.data(), TEXT_BLOCK, &got);
    if (rc != DOSE_OK) r.Failed = true;
    r.Len = rc == DOSE_OK ? got : 0;
    r.Pos = 0;
    return r.Len > 0;
}

// Moves from line feed to line feed without storing text; with n at 0 nothing is read.
int64_t textskip(TextReader &r, int64_t n)
{
    int64_t done = 0;
    bool any = false;   // characters of a line not yet ended
    while (done < n) {
        if (!fill(r)) {
            // The text ended inside a line, which still counts: "a\nb" with n = 5 gives 2.
            if (any) done++;
            break;
        }
        const uint8_t *p = r.Buf.data() + r.Pos;
        const uint8_t *lf = static_cast<const uint8_t *>(std::memchr(p, '\n', r.Len - r.Pos));
        uint32_t step = lf ? uint32_t(lf - p) + 1 : r.Len - r.Pos;
        r.Pos += step;
        r.Offset += step;
        if (lf) {
            done++;
            any = false;
        } else {
            any = true;
        }
    }
    return done;
}

bool textline(TextReader &r, std::string &line, size_t max, TextLineInfo *info)
{
    line.clear();
    uint64_t start = r.Offset, bytes = 0;
    bool any = false, ended = false, cr = false;
    while (fill(r)) {
        any = true;
        const uint8_t *p = r.Buf.data() + r.Pos;
        uint32_t avail = r.Len - r.Pos;
        const uint8_t *lf = static_cast<const uint8_t *>(std::memchr(p, '\n', avail));
        uint32_t take = lf ? uint32_t(lf - p) : avail;
        // Only max + 1 characters are kept however long the line is, while bytes counts them all.
        if (line.size() < max + 1) line.append(reinterpret_cast<const char *>(p), std::min<size_t>(take, max + 1 - line.size()));
        // When the line feed opens a block take is 0, and cr keeps its value from the previous
        // block.
        if (take > 0) cr = p[take - 1] == '\r';
        bytes += take;
        r.Pos += take;
        r.Offset += take;
        if (lf) {
            r.Pos++;
            r.Offset++;
            ended = true;
            break;
        }
    }
    // An empty line still sets any through its line feed, so only the end of the text, or a failed
    // read, gives false.
    if (!any) return false;
    uint8_t ending = END_NONE;
    if (ended) {
        ending = cr ? END_CRLF : END_LF;
        if (cr) bytes--;
    }
    if (line.size() > bytes) line.resize(size_t(bytes));   // the return was kept as a character
    if (line.size() > max) line.resize(max);
    if (info) *info = {start, bytes, ending};
    return true;
}

bool textgotoline(TextReader &r, const TextIndex &index, int64_t line)
{
    if (line < 0) return false;
    size_t mark = std::min<size_t>(size_t(line / TEXT_INDEXSTEP), index.Marks.size() - 1);
    if (textseek(r, index.Marks[mark]) != DOSE_OK) return false;
    int64_t rest = line - int64_t(mark) * TEXT_INDEXSTEP;
    // A line equal to the line count also succeeds, leaving the reader at the end, where textline
    // returns false.
    return textskip(r, rest) == rest;
}
