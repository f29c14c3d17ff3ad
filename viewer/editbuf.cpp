// The editor's pages, keys and write-back.
//
// A write-back builds the new text in Fresh (the text before the page, the
// page, the text after it), commits it to the disk and renames it onto Work
// in one step, so Work is always a whole text.  Saving renames Work onto the
// file the same way: at every moment the file is the old one or the new one.
#include "viewer/editbuf.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dos.h"
#include "pc.h"
#include "viewer/textfile.h"

static EditLine &lineat(EditState &e, int i) { return (*e.Buf)[i - 1]; }
static const EditLine &lineat(const EditState &e, int i) { return (*e.Buf)[i - 1]; }
static int len(const EditState &e, int i) { return lineat(e, i).Len; }

std::string editline(const EditState &e, int i)
{
    if (i < 1 || i > EDIT_LINES) return "";
    const EditLine &l = lineat(e, i);
    return std::string(l.Text, l.Len);
}

static void setline(EditState &e, int i, const std::string &text)
{
    EditLine &l = lineat(e, i);
    l.Len = uint8_t(std::min<size_t>(text.size(), EDIT_WIDTH));
    std::memcpy(l.Text, text.data(), l.Len);
}

// A line the editor makes: empty, written from the buffer, the text's ending.
static EditOrigin freshorigin(const EditState &e) { return {0, 0, e.Ending, false, true}; }

static void clearline(EditState &e, int i)
{
    lineat(e, i).Len = 0;
    e.Origin[i] = freshorigin(e);
}

// A line of the text too long for the buffer: only its first 255
// characters are there, so it may be moved or deleted whole but not edited.
static bool islong(const EditState &e, int i)
{
    return i >= 1 && i <= e.Used && e.Origin[i].Loaded && !e.Origin[i].Changed && e.Origin[i].Bytes > EDIT_WIDTH;
}

// Line i is edited: it and every line above it are lines of the text.
static void touch(EditState &e, int i)
{
    e.Origin[i].Changed = true;
    e.Changed = true;
    e.Used = std::max(e.Used, i);
    e.N = std::max(e.N, e.Used);
}

static void removeline(EditState &e, int i)
{
    for (int k = i; k < EDIT_LINES; k++) {
        lineat(e, k) = lineat(e, k + 1);
        e.Origin[k] = e.Origin[k + 1];
    }
    clearline(e, EDIT_LINES);
    if (i <= e.Used) {
        e.Used--;
        e.Changed = true;
    }
}

// A new empty line at i; line 250 falls off (callers make sure it is empty).
static void openline(EditState &e, int i)
{
    for (int k = EDIT_LINES; k > i; k--) {
        lineat(e, k) = lineat(e, k - 1);
        e.Origin[k] = e.Origin[k - 1];
    }
    clearline(e, i);
}

static bool exists(const std::string &path)
{
    int attr;
    return dosgetattr(path.c_str(), &attr) == DOSE_OK;
}

// The first pair of names that is free: nothing found lying in the
// directory (a file of the user's, what an edit cut short left) is ever
// read, replaced or deleted.
void editworknames(const std::string &path, std::string &work, std::string &fresh)
{
    size_t slash = path.find_last_of('\\');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = upcase(name);
    for (int a = 3;; a += 2) {
        std::string w = "ED" + std::to_string(a) + ".TMP", f = "ED" + std::to_string(a - 1) + ".TMP";
        if ((name != w && name != f && !exists(dir + w) && !exists(dir + f)) || a > 999) {
            work = dir + w;
            fresh = dir + f;
            return;
        }
    }
}

const std::string &editcurrent(const EditState &e) { return e.WorkMade ? e.Work : e.Path; }

// ---- pages ----

static int loadpage(EditState &e)
{
    for (int i = 1; i <= EDIT_LINES; i++) clearline(e, i);
    e.Used = 0;
    TextReader r;
    int rc = textopen(r, editcurrent(e));
    if (rc != DOSE_OK) return rc;
    rc = textseek(r, e.PageStarts[size_t(e.Page)]);
    std::string line;
    TextLineInfo info;
    while (rc == DOSE_OK && e.Used < EDIT_PAGE && textline(r, line, EDIT_WIDTH, &info)) {
        e.Used++;
        setline(e, e.Used, line);
        e.Origin[e.Used] = {info.Offset, info.Bytes, info.Ending, true, false};
    }
    e.PageEnd = r.Offset;
    if (r.Failed) rc = DOSE_ACCESSDENIED;
    textclose(r);
    e.N = std::max(e.Used, 1);
    e.Changed = false;
    return rc;
}

// The first ending of the file, for the lines the editor makes (CR LF, the
// system's own, for a file that has none).
static uint8_t firstending(const std::string &path)
{
    TextReader r;
    if (textopen(r, path) != DOSE_OK) return END_CRLF;
    std::string line;
    TextLineInfo info = {0, 0, END_NONE};
    textline(r, line, 0, &info);
    textclose(r);
    return info.Ending == END_NONE ? uint8_t(END_CRLF) : info.Ending;
}

int editstart(EditState &e, EditBuffer *buf, const std::string &path, int rows, int cols)
{
    e.Path = path;
    editworknames(path, e.Work, e.Fresh);
    e.WorkMade = false;   // a work file found lying there is never the text
    e.Buf = buf;
    e.Page = 0;
    e.Row = e.Col = 1;
    e.Top = e.Left = 0;
    e.Rows = std::max(rows, 1);
    e.Cols = std::max(cols, 1);
    e.Insert = true;
    e.Done = false;
    e.Error = 0;
    e.Refused = false;
    e.PageStarts.assign(1, 0);
    e.Ending = firstending(path);
    return loadpage(e);
}

// ---- write-back ----

static const char *endingbytes(uint8_t ending) { return ending == END_LF ? "\n" : ending == END_CRLF ? "\r\n" : ""; }

// Copies the bytes [from, to) of an open file (to = UINT64_MAX: to its end).
static int copybytes(DosFile &in, DosFile &out, uint64_t from, uint64_t to, std::vector<uint8_t> &buf,
                     uint8_t *last)
{
    int rc = dosseek64(in, from);
    while (rc == DOSE_OK && from < to) {
        uint32_t want = uint32_t(std::min<uint64_t>(buf.size(), to - from)), got = 0;
        rc = dosread(in, buf.data(), want, &got);
        if (rc != DOSE_OK || got == 0) break;
        rc = doswrite(out, buf.data(), got);
        *last = buf[got - 1];
        from += got;
    }
    return rc;
}

static int writepage(EditState &e, DosFile &in, DosFile &out)
{
    std::vector<uint8_t> buf(TEXT_BLOCK);
    uint8_t last = '\n';
    uint64_t start = e.PageStarts[size_t(e.Page)];
    int rc = copybytes(in, out, 0, start, buf, &last);
    if (rc != DOSE_OK) return rc;
    uint64_t size = 0;
    dosfilesize64(in, &size);
    bool restfollows = e.PageEnd < size;
    // A text whose last line has no ending gets one before lines after it.
    if (start > 0 && last != '\n' && e.Used > 0) rc = doswritestr(out, endingbytes(e.Ending));
    for (int i = 1; i <= e.Used && rc == DOSE_OK; i++) {
        const EditOrigin &o = e.Origin[i];
        bool more = i < e.Used || restfollows;
        uint8_t ending = o.Ending == END_NONE && more ? e.Ending : o.Ending;
        if (o.Loaded && !o.Changed) {
            rc = copybytes(in, out, o.Offset, o.Offset + o.Bytes, buf, &last);
        } else {
            std::string text = editline(e, i);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            rc = doswritestr(out, text);
        }
        if (rc == DOSE_OK) rc = doswritestr(out, endingbytes(ending));
    }
    if (rc == DOSE_OK && restfollows) rc = copybytes(in, out, e.PageEnd, UINT64_MAX, buf, &last);
    return rc;
}

int editwriteback(EditState &e)
{
    if (!e.Changed) return DOSE_OK;
    DosFile in, out;
    int rc = dosopen(in, editcurrent(e).c_str(), OPEN_READ);
    if (rc != DOSE_OK) return rc;
    rc = doscreate(out, e.Fresh.c_str());
    if (rc != DOSE_OK) {
        dosclose(in);
        return rc;
    }
    rc = writepage(e, in, out);
    if (rc == DOSE_OK) rc = doscommit(out);
    int closed = dosclose(out);
    if (rc == DOSE_OK) rc = closed;
    dosclose(in);
    if (rc == DOSE_OK) rc = dosreplace(e.Fresh.c_str(), e.Work.c_str());
    if (rc != DOSE_OK) {
        dosdelete(e.Fresh.c_str());
        return rc;
    }
    e.WorkMade = true;
    // The buffer's lines now lie in Work at other offsets: read the page
    // again, so the lines know where they are (and count as untouched).
    return loadpage(e);
}

// Leaves the page for page `to`; on a failed write-back the page and the
// cursor stay as they were.
static bool gotopage(EditState &e, int64_t to)
{
    int rc = editwriteback(e);
    if (rc == DOSE_OK && to > e.Page) {
        // Page to starts 200 lines after page to - 1 in the text as it now is.
        TextReader r;
        rc = textopen(r, editcurrent(e));
        if (rc == DOSE_OK) {
            rc = textseek(r, e.PageStarts[size_t(e.Page)]);
            textskip(r, EDIT_PAGE);
            if (r.Failed) rc = DOSE_ACCESSDENIED;
            e.PageStarts.resize(size_t(to) + 1);
            e.PageStarts[size_t(to)] = r.Offset;
            textclose(r);
        }
    }
    if (rc == DOSE_OK) {
        e.Page = to;
        e.PageStarts.resize(size_t(to) + 1);
        rc = loadpage(e);
    }
    e.Error = rc;
    return rc == DOSE_OK;
}

static void nextpage(EditState &e)
{
    if (!gotopage(e, e.Page + 1)) return;
    e.Row -= EDIT_PAGE;
    e.Top = e.Row - 1;
    e.Row = std::clamp(e.Row, 1, int(EDIT_LINES));
    e.Top = std::clamp(e.Top, 0, int(EDIT_LINES) - 1);
}

static void prevpage(EditState &e)
{
    if (e.Page == 0 || !gotopage(e, e.Page - 1)) return;
    e.Row = e.N;
    e.Top = e.Row - e.Rows;
    e.Row = std::clamp(e.Row, 1, int(EDIT_LINES));
    e.Top = std::clamp(e.Top, 0, int(EDIT_LINES) - 1);
}

// ---- keys ----

static void padto(std::string &text, int length)
{
    if (int(text.size()) < length) text.resize(size_t(length), ' ');
}

// Blocks the keys that would change line i when it is too long to edit.
static bool refuse(EditState &e, int i)
{
    if (!islong(e, i)) return false;
    e.Refused = true;
    return true;
}

// A line may grow to 255 characters; blanks beyond are dropped, but a key
// that would push characters of the text out of the line is refused.
static bool fits(EditState &e, std::string &text)
{
    if (text.size() <= EDIT_WIDTH) return true;
    if (text.find_first_not_of(' ', EDIT_WIDTH) != std::string::npos) {
        e.Refused = true;
        return false;
    }
    text.resize(EDIT_WIDTH);
    return true;
}

static void scrollright(EditState &e) { e.Left = std::max(e.Left, e.Col - e.Cols); }

static void up(EditState &e, int k)
{
    if (e.Row == 1) {
        prevpage(e);
        return;
    }
    e.Row -= k;
    if (e.Row <= 0 && e.Page > 0) {
        prevpage(e);
        return;
    }
    e.Row = std::max(e.Row, 1);
    e.Top = std::min(e.Top, e.Row - 1);
}

static void down(EditState &e, int k)
{
    int row = e.Row;
    e.Row += k;
    if (e.Row > EDIT_LINES) {
        e.N = EDIT_LINES;
        nextpage(e);
        if (e.Error) e.Row = row;
        return;
    }
    e.Top = std::max(e.Top, e.Row - e.Rows);
}

static void deletekey(EditState &e)
{
    int r = e.Row;
    if (r > e.N) {
        nextpage(e);
        return;
    }
    if (e.Col > len(e, r)) {
        if (r == e.N) {
            nextpage(e);
            return;
        }
        if (r > e.Used) {           // below the text: nothing to join
            removeline(e, r + 1);
            e.N--;
            return;
        }
        if (refuse(e, r) || refuse(e, r + 1)) return;
        std::string text = editline(e, r);
        padto(text, e.Col - 1);
        text += editline(e, r + 1);
        if (!fits(e, text)) return;
        setline(e, r, text);
        touch(e, r);
        removeline(e, r + 1);
        e.N--;
        return;
    }
    if (refuse(e, r)) return;
    std::string text = editline(e, r);
    text.erase(size_t(e.Col - 1), 1);
    setline(e, r, text);
    touch(e, r);
}

static void backspace(EditState &e)
{
    int r = e.Row;
    if (e.Col == 1) {
        if (r == 1) {
            prevpage(e);
            return;
        }
        std::string joined = editline(e, r - 1) + editline(e, r);
        if (r <= e.Used && (refuse(e, r - 1) || refuse(e, r) || !fits(e, joined))) return;
        e.Col = std::min(len(e, r - 1) + 1, int(EDIT_WIDTH));
        if (r <= e.Used) {
            setline(e, r - 1, joined);
            touch(e, r - 1);
        }
        removeline(e, r);
        if (r <= e.N) e.N--;
        e.Row = r - 1;
        e.Top = std::min(e.Top, e.Row - 1);
        e.Left = std::min(e.Left, e.Col - 1);
        scrollright(e);
        return;
    }
    if (e.Col - 1 <= len(e, r)) {
        if (refuse(e, r)) return;
        std::string text = editline(e, r);
        text.erase(size_t(e.Col - 2), 1);
        setline(e, r, text);
        touch(e, r);
    }
    e.Col--;
    e.Left = std::min(e.Left, e.Col - 1);
}

static void enter(EditState &e)
{
    int r = e.Row;
    if (r == EDIT_LINES) {
        e.N = EDIT_LINES;
        nextpage(e);
        if (e.Error) e.Row = r;
        return;
    }
    if (e.Insert) {
        if (e.N == EDIT_LINES) {
            nextpage(e);
            return;
        }
        if (!refuse(e, r)) {
            e.N++;
            openline(e, r + 1);
            if (r <= e.Used) {
                std::string text = editline(e, r);
                std::string tail = e.Col <= int(text.size()) ? text.substr(size_t(e.Col - 1)) : "";
                text.resize(std::min(text.size(), size_t(e.Col - 1)));
                setline(e, r, text);
                setline(e, r + 1, tail);
                e.Origin[r + 1].Ending = e.Origin[r].Ending;
                e.Used++;
                touch(e, r);
                touch(e, r + 1);
            }
        }
    }
    e.Col = 1;
    e.Left = 0;
    e.Row = std::min(r + 1, int(EDIT_LINES));
    e.Top = std::max(e.Top, e.Row - e.Rows);
}

// Characters typed at the cursor: appended, inserted or written over.
static void typetext(EditState &e, const std::string &s)
{
    int r = e.Row;
    if (refuse(e, r)) return;
    std::string text = editline(e, r);
    padto(text, e.Col - 1);
    size_t at = size_t(e.Col - 1);
    if (at >= text.size()) {
        text += s;
    } else if (e.Insert) {
        text.insert(at, s);
    } else {
        for (size_t k = 0; k < s.size() && at + k < text.size(); k++) text[at + k] = s[k];
    }
    if (!fits(e, text)) return;
    setline(e, r, text);
    touch(e, r);
    e.Col = std::min(e.Col + int(s.size()), int(EDIT_WIDTH));
    scrollright(e);
}

EditRedraw editkey(EditState &e, uint16_t key)
{
    int top = e.Top, left = e.Left, used = e.Used, n = e.N;
    int64_t page = e.Page;
    e.Error = 0;
    e.Refused = false;
    uint8_t c = uint8_t(key & 0xFF), scan = uint8_t(key >> 8);
    if (c == 0 || c == 0xE0) {
        switch (scan) {
        case SC_UP: up(e, 1); break;
        case SC_PGUP: up(e, e.Rows); break;
        case SC_DOWN: down(e, 1); break;
        case SC_PGDN: down(e, e.Rows); break;
        case SC_LEFT:
            if (e.Col > 1) e.Col--, e.Left = std::min(e.Left, e.Col - 1);
            break;
        case SC_RIGHT:
            if (e.Col < EDIT_WIDTH) e.Col++, scrollright(e);
            break;
        case SC_HOME: e.Col = 1, e.Left = 0; break;
        case SC_END:
            if (e.Row > e.N) {
                e.Col = 1, e.Left = 0;
            } else {
                e.Col = std::min(len(e, e.Row) + 1, int(EDIT_WIDTH));
                scrollright(e);
                e.Left = std::min(e.Left, e.Col - 1);
            }
            break;
        case SC_INS: e.Insert = !e.Insert; break;
        case SC_DEL: deletekey(e); break;
        case 0x20:   // Alt-D
            if (e.Row <= e.N) {
                removeline(e, e.Row);   // a long line too: it goes whole
                e.N--;
            } else {
                nextpage(e);
            }
            break;
        }
    } else if (c == 27) {
        e.Done = true;
    } else if (c == 8) {
        backspace(e);
    } else if (c == 13) {
        enter(e);
    } else if (c == 9) {
        typetext(e, std::string(8, ' '));
    } else if (c >= 32) {
        typetext(e, std::string(1, char(c)));
    }
    bool moved = e.Top != top || e.Left != left || e.Page != page || e.Used != used || e.N != n;
    return moved ? REDRAW_ALL : REDRAW_CURSOR;
}

// ---- the end ----

int editsave(EditState &e)
{
    int attr = 0;
    int rc = dosgetattr(e.Path.c_str(), &attr);
    if (rc == DOSE_OK && (attr & FA_READONLY)) return DOSE_ACCESSDENIED;
    rc = editwriteback(e);
    if (rc != DOSE_OK) return rc;
    if (!e.WorkMade) return DOSE_OK;   // nothing was changed
    rc = dosreplace(e.Work.c_str(), e.Path.c_str());
    if (rc != DOSE_OK) return rc;
    e.WorkMade = false;
    return DOSE_OK;
}

void editdiscard(EditState &e)
{
    if (e.WorkMade) dosdelete(e.Work.c_str());
    e.WorkMade = false;
    dosdelete(e.Fresh.c_str());
}
