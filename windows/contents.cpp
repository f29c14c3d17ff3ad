// Reading the text of a contents view: lines as the view shows them, read in
// large blocks, and the file's line count and longest line for the thumbs.
//
// A contents view is a glance at a file, not a viewer: it reads at most the
// first CONTENTS_MAXBYTES bytes and counts at most CONTENTS_MAXLINES lines,
// so a file of gigabytes, or a binary file that is one endless "line", costs
// a moment rather than a read of the whole disk.  The measure is kept for the
// file it was taken of and taken again when the file changes.
#include <algorithm>

#include "base/paths.h"
#include "base/winstate.h"
#include "dos.h"
#include "windows/layout.h"

enum { CONTENTS_BLOCK = 65536 };

bool contentsopen(ContentsReader &r, const std::string &path)
{
    r.Buf.resize(CONTENTS_BLOCK);
    r.Len = r.Pos = 0;
    r.Total = 0;
    r.End = false;
    return dosopen(r.File, path.c_str(), OPEN_READ) == DOSE_OK;
}

void contentsclose(ContentsReader &r) { dosclose(r.File); }

// The next block; false at the end of the file or of what a view reads.
static bool contentsfill(ContentsReader &r)
{
    if (r.Pos < r.Len)
        return true;
    if (r.End || r.Total >= CONTENTS_MAXBYTES)
        return false;
    uint32_t want = std::min<uint32_t>(CONTENTS_BLOCK, CONTENTS_MAXBYTES - r.Total), got = 0;
    if (dosread(r.File, r.Buf.data(), want, &got) != DOSE_OK || got == 0) {
        r.End = true;
        return false;
    }
    r.Len = got;
    r.Pos = 0;
    r.Total += got;
    return true;
}

// As a text line is read: up to the line feed, a carriage return before it
// dropped, Ctrl-Z ends the text.  Only the first CONTENTS_LINEMAX characters
// are kept; the rest of a longer line is passed over.
bool contentsline(ContentsReader &r, std::string &line)
{
    line.clear();
    bool any = false, cr = false;
    int64_t length = 0;
    for (;;) {
        if (!contentsfill(r))
            break;
        uint8_t c = r.Buf[r.Pos];
        if (c == 0x1A) {
            r.End = true;
            r.Pos = r.Len;
            break;
        }
        r.Pos++;
        any = true;
        if (c == '\n')
            break;
        cr = c == '\r';
        length++;
        if (line.size() <= CONTENTS_LINEMAX)
            line += (char)c;
    }
    if (cr && (int64_t)line.size() == length)   // kept whole, so the return is its end
        line.pop_back();
    if (line.size() > CONTENTS_LINEMAX)
        line.resize(CONTENTS_LINEMAX);
    return any;
}

// The file a contents view shows, when there is one to show.
bool contentspath(int s, std::string &path, SearchRec &found)
{
    const WindowState &w = Windows[filerec(s)];
    if (w.ContentsFile.empty())
        return false;
    path = addbackslash(w.Dir) + w.ContentsFile;
    int rc = dosfindfirst(path.c_str(), 0, found);
    dosfindclose(found);
    return rc == DOSE_OK && !(found.Attr & (FA_VOLUMEID | FA_DIRECTORY));
}

// The last file measured, known by its name, size, time and identity.
static struct {
    std::string Path;
    int32_t Size;
    uint32_t Time;
    uint64_t Dev, Ino;
    int Lines, Longest;
} Measured;

void contentsmeasure(int s, int *lines, int *longest)
{
    *lines = 0;
    *longest = 0;
    std::string path;
    SearchRec f;
    if (!contentspath(s, path, f))
        return;
    if (!Measured.Path.empty() && Measured.Path == path && Measured.Size == f.Size && Measured.Time == f.Time &&
        Measured.Dev == f.Dev && Measured.Ino == f.Ino) {
        *lines = Measured.Lines;
        *longest = Measured.Longest;
        return;
    }
    ContentsReader r;
    if (!contentsopen(r, path))
        return;
    std::string line;
    while (*lines < CONTENTS_MAXLINES && contentsline(r, line)) {
        (*lines)++;
        *longest = std::max(*longest, (int)line.size());
    }
    contentsclose(r);
    Measured.Path = path;
    Measured.Size = f.Size;
    Measured.Time = f.Time;
    Measured.Dev = f.Dev;
    Measured.Ino = f.Ino;
    Measured.Lines = *lines;
    Measured.Longest = *longest;
}
