// FIND [/V] [/C] [/N] [/I] "string" [[drive:][path]filename[ ...]]
// Searches files (or standard input) for a string and shows the lines that
// hold it, each file under a "---------- NAME" header.  ERRORLEVEL 0 when a
// line was found, 1 when none, 2 for an error.
#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

// Picks out the lines that contain a string, or with /V those that do not, from files or standard
// input. progfind takes the raw command tail instead of split words, because parsefind has to see
// the quotes itself. parsefind fills the options, the file list and havetext; searchtext then runs
// once per text and returns how many lines it selected. Those counts add up to a total that
// decides the exit code together with any file errors.
const char FindHelp[] =
    "Searches for a text string in a file or files.\n"
    "\n"
    "FIND [/V] [/C] [/N] [/I] \"string\" [[drive:][path]filename[ ...]]\n"
    "\n"
    "  /V        Displays all lines NOT containing the specified string.\n"
    "  /C        Displays only the count of lines containing the string.\n"
    "  /N        Displays line numbers with the displayed lines.\n"
    "  /I        Ignores the case of characters when searching for the string.\n"
    "  \"string\"  Specifies the text string to find.\n"
    "  [drive:][path]filename\n"
    "            Specifies a file or files to search.\n"
    "\n"
    "If a pathname is not specified, FIND searches the text typed at the prompt\n"
    "or piped from another command.\n";

struct FindOptions {
    bool Invert = false, Count = false, Numbers = false, IgnoreCase = false;
    std::string Text;
};

// The tail's words, the quoted string kept whole ("" inside it is one quote).
static bool parsefind(const std::string &tail, FindOptions &o, Words &files, bool &havetext)
{
    // havetext, not the content of Text, tells whether a string was given; the checks below and
    // progfind rely on it.
    havetext = false;
    size_t i = 0;
    while (i < tail.size()) {
        char c = tail[i];
        if (c == ' ' || c == '\t' || c == ',' || c == ';') {
            i++;
            continue;
        }
        if (c == '"') {
            if (havetext) {
                sayline("FIND: Parameter format not correct");
                return false;
            }
            std::string text;
            size_t j = i + 1;
            bool closed = false;
            while (j < tail.size()) {
                if (tail[j] == '"') {
                    // A doubled quote is tested before a closing one, so "a""b" yields a"b. The
                    // pair is consumed whole, which is why """ never closes and is refused.
                    if (j + 1 < tail.size() && tail[j + 1] == '"') {
                        text += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    j++;
                    break;
                }
                text += tail[j++];
            }
            if (!closed) {
                sayline("FIND: Parameter format not correct");
                return false;
            }
            o.Text = text;
            havetext = true;
            i = j;
            continue;
        }
        size_t j = i + 1;
        // The scan starts one past the first character, so a leading slash stays in the word while
        // the next one ends it: /V/C gives two switches. A quote ends a word too, so /I"text"
        // needs no space.
        while (j < tail.size() && tail[j] != ' ' && tail[j] != '\t' && tail[j] != '"' && tail[j] != '/' &&
               tail[j] != ',' && tail[j] != ';')
            j++;
        std::string word = tail.substr(i, j - i);
        i = j;
        if (word[0] == '/') {
            std::string u = upcase(word);
            if (u == "/V") o.Invert = true;
            else if (u == "/C") o.Count = true;
            else if (u == "/N") o.Numbers = true;
            else if (u == "/I") o.IgnoreCase = true;
            else {
                sayline("FIND: Invalid switch");
                return false;
            }
        } else if (!havetext) {
            // File names may come only after the string, while switches may stand before or after
            // it.
            sayline("FIND: Parameter format not correct");
            return false;
        } else {
            files.push_back(word);
        }
    }
    return true;
}

// Searches one text; the header goes first when a name is given.
static long searchtext(const std::string &bytes, const std::string &header, const FindOptions &o)
{
    std::string want = o.IgnoreCase ? upcase(o.Text) : o.Text;
    std::vector<std::string> lines = textlines(bytes);
    long count = 0;
    if (!header.empty() && !o.Count) sayline("\n---------- " + header);
    for (size_t i = 0; i < lines.size(); i++) {
        std::string hay = o.IgnoreCase ? upcase(lines[i]) : lines[i];
        bool hit = hay.find(want) != std::string::npos;
        // Skips a line without the string normally, and a line with it under /V. Whatever passes
        // is counted, so /C with /V counts the lines that lack the string.
        if (hit == o.Invert) continue;
        count++;
        if (o.Count) continue;
        // Takes the line as read, since hay may be upper-cased for /I. The number counts all lines
        // of the text, not just those shown.
        std::string line = lines[i];
        if (o.Numbers) line = "[" + std::to_string(i + 1) + "]" + line;
        sayline(line);
    }
    // With /C the header was held back above, as name and count share one line here.
    if (o.Count) sayline(header.empty() ? std::to_string(count) : "\n---------- " + header + ": " + std::to_string(count));
    return count;
}

int progfind(const std::string &tail)
{
    FindOptions o;
    Words files;
    bool havetext;
    if (!parsefind(tail, o, files, havetext)) return 2;
    // parsefind also succeeds on an empty tail or on switches alone, so a missing string is caught
    // here.
    if (!havetext) {
        sayline("FIND: Parameter format not correct");
        return 2;
    }
    long total = 0;
    bool error = false;
    if (files.empty()) return searchtext(readstdin(), "", o) > 0 ? 0 : 1;
    for (const std::string &f : files) {
        // A plain name is passed on unchecked and fails in readwhole if absent; a wildcard that
        // finds nothing gives an empty list and is reported here.
        std::vector<std::string> names = haswildcards(f) ? matchingfiles(f) : std::vector<std::string>{f};
        if (names.empty()) {
            sayline("File not found - " + upcase(f));
            error = true;
        }
        for (const std::string &n : names) {
            std::string bytes;
            if (!readwhole(n, bytes)) {
                sayline("File not found - " + upcase(n));
                error = true;
                continue;
            }
            total += searchtext(bytes, upcase(n), o);
        }
    }
    // An error decides the result only when nothing was found: one missing file and one hit
    // elsewhere still give 0.
    if (error && !total) return 2;
    return total > 0 ? 0 : 1;
}
