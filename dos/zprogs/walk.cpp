// Walking what a pattern names, and whole-file reads and writes for the
// tools of drive Z:.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

// Turns a pattern into a directory and a name, then walks the matches or moves whole files in and
// out of memory. walkfiles splits the pattern once, and walkin applies the same name in every
// folder it enters, calling the visitor for a folder's matches before going deeper. A directory
// given without wildcards stands for all its files. The directory part can come back empty, which
// callers must allow for.
void splitpattern(const std::string &pattern, std::string &dir, std::string &name)
{
    std::string p = pattern.empty() ? "*.*" : pattern;
    if (!haswildcards(p) && isdosdir(p)) {
        dir = p;
        name = "*.*";
        return;
    }
    dir = pathdir(p);
    name = pathname(p);
    if (name.empty()) name = "*.*";
}

std::vector<Entry> sortedlistdir(const std::string &dir)
{
    std::vector<Entry> all = listdir(dir);
    std::sort(all.begin(), all.end(), [](const Entry &a, const Entry &b) { return a.Name < b.Name; });
    return all;
}

static int walkin(const std::string &dir, const std::string &name, int attr, bool subdirs,
                  const std::function<void(const std::string &, const SearchRec &)> &visit, int depth)
{
    int count = 0;
    SearchRec s;
    if (dosfindfirst(joinpath(dir, name).c_str(), attr, s) == DOSE_OK) {
        // Matches are gathered and the search closed before any visit, so a visitor may delete or
        // rename files without disturbing the search.
        std::vector<SearchRec> found;
        do {
            std::string n = s.Name;
            if (n != "." && n != ".." && !(s.Attr & FA_VOLUMEID)) found.push_back(s);
        } while (dosfindnext(s) == DOSE_OK);
        dosfindclose(s);
        // in name order: the host's own order means nothing to a user
        std::sort(found.begin(), found.end(),
                  [](const SearchRec &a, const SearchRec &b) { return std::strcmp(a.Name, b.Name) < 0; });
        for (const SearchRec &f : found) {
            visit(joinpath(dir, f.Name), f);
            count++;
        }
    }
    // The starting folder has depth 0; a folder at depth 65 still has its matches visited, but
    // nothing below it is entered.
    if (!subdirs || depth > 64) return count;
    // Folders are listed afresh, apart from the name pattern, so "*.TXT" still reaches files in a
    // folder called DOCS. Links are not entered, which keeps the walk from looping.
    for (const Entry &e : sortedlistdir(dir))
        if ((e.Attr & FA_DIRECTORY) && !e.IsLink) count += walkin(joinpath(dir, e.Name), name, attr, true, visit, depth + 1);
    return count;
}

int walkfiles(const std::string &pattern, int attr, bool subdirs,
              const std::function<void(const std::string &path, const SearchRec &s)> &visit)
{
    std::string dir, name;
    splitpattern(pattern, dir, name);
    return walkin(dir, name, attr, subdirs, visit, 0);
}

bool readwhole(const std::string &path, std::string &bytes, int *rc)
{
    bytes.clear();
    DosFile f;
    int r = dosopen(f, path.c_str(), OPEN_READ);
    if (r == DOSE_OK) {
        char buf[65536];
        uint32_t got = 0;
        while ((r = dosread(f, buf, sizeof buf, &got)) == DOSE_OK && got > 0) bytes.append(buf, got);
        // Reading past the end counts as a normal finish. After any other error, bytes may hold
        // the part already read, so the result must be checked first.
        if (r == DOSE_READPASTEOF) r = DOSE_OK;
        dosclose(f);
    }
    // The caller may pass null when the true or false result is enough.
    if (rc) *rc = r;
    return r == DOSE_OK;
}

int writewhole(const std::string &path, const std::string &bytes)
{
    DosFile f;
    int r = doscreate(f, path.c_str());
    if (r != DOSE_OK) return r;
    r = bytes.empty() ? DOSE_OK : doswrite(f, bytes.data(), uint32_t(bytes.size()));
    int c = dosclose(f);
    // The file is closed even after a failed write, and the write's error is reported ahead of the
    // one from closing.
    return r != DOSE_OK ? r : c;
}

// Splits at line feeds and drops one carriage return before each. With stopatz, "a\r\nb\x1ac" ends
// at index 4 and gives "a" and "b". A final line feed adds no empty line, and empty input gives no
// lines.
std::vector<std::string> textlines(const std::string &bytes, bool stopatz)
{
    std::vector<std::string> out;
    size_t end = stopatz ? bytes.find('\x1a') : std::string::npos;
    if (end == std::string::npos) end = bytes.size();
    size_t p = 0;
    while (p < end) {
        size_t nl = bytes.find('\n', p);
        if (nl == std::string::npos || nl >= end) nl = end;
        std::string line = bytes.substr(p, nl - p);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        p = nl + 1;
    }
    return out;
}

std::string readstdin()
{
    std::string out;
    if (isconsole(0)) {
        std::string line;
        while (readanswerline(line)) {
            // At the console, Ctrl+Z ends the input; text before it on that line is kept, without
            // a line ending.
            size_t z = line.find('\x1a');
            if (z != std::string::npos) {
                out += line.substr(0, z);
                break;
            }
            out += line + "\r\n";
        }
        return out;
    }
    // Redirected input is taken byte for byte, so a Ctrl+Z in it stays for the caller to handle.
    char buf[65536];
    ssize_t n;
    while ((n = read(0, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    return out;
}
