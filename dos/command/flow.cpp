// The internal commands that steer a batch file: CALL, GOTO, SHIFT, IF and
// FOR.  IF and FOR hand the rest of their line back to runcommand.
#include <algorithm>
#include <cstdlib>

#include "command.h"
#include "dos.h"
#include "doscommon.h"

void cmdcall(const std::string &tail)
{
    std::string name, rest;
    splitcommand(trim(tail), name, rest);
    if (name.empty()) return;
    if (Builtin b = findbuiltin(upcase(name))) {
        if (!builtinhelp(upcase(name), rest)) b(rest);
        return;
    }
    runexternal(name, rest, true);
}

void cmdgoto(const std::string &tail) { gotolabel(trim(tail)); }

void cmdshift(const std::string &)
{
    if (!Batches.empty() && !Batches.back().Args.empty())
        Batches.back().Args.erase(Batches.back().Args.begin());
}

static bool isblank(char c) { return c == ' ' || c == '\t'; }

// One word of an IF or FOR line starting at p: up to a blank (and, for the
// left side of a comparison, up to "=").
static std::string word(const std::string &s, size_t &p, bool stopatequals)
{
    while (p < s.size() && (isblank(s[p]) || s[p] == ',' || s[p] == ';')) p++;
    size_t start = p;
    while (p < s.size() && !isblank(s[p]) && !(stopatequals && s[p] == '=')) p++;
    return s.substr(start, p - start);
}

// IF EXIST looks for files as DOS does: a directory is found through its
// NUL device ("IF EXIST C:\DOS\NUL").
static bool fileexists(const std::string &name)
{
    std::string base = upcase(pathname(name));
    if (base == "NUL" || base.rfind("NUL.", 0) == 0) {
        std::string dir = pathdir(name);
        return dir.empty() || isdosdir(dir);
    }
    SearchRec s;
    int attr = FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE;
    if (dosfindfirst(name.c_str(), attr, s) != DOSE_OK) return false;
    bool found = false;
    do {
        if (!(s.Attr & (FA_DIRECTORY | FA_VOLUMEID))) found = true;
    } while (!found && dosfindnext(s) == DOSE_OK);
    dosfindclose(s);
    return found;
}

void cmdif(const std::string &tail)
{
    size_t p = 0;
    bool negate = false;
    size_t mark = p;
    std::string w = word(tail, p, true);
    if (upcase(w) == "NOT") {
        negate = true;
        mark = p;
        w = word(tail, p, true);
    }
    bool cond = false;
    std::string uw = upcase(w);
    if (uw == "ERRORLEVEL") {
        std::string n = word(tail, p, false);
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) {
            sayerror("Syntax error");
            return;
        }
        // digits beyond any exit code saturate: a huge number is never
        // reached, it does not wrap round to a small one
        long long level = 0;
        for (char c : n) level = std::min(level * 10 + (c - '0'), 1LL << 40);
        cond = ErrorLevel >= level;
    } else if (uw == "EXIST") {
        std::string name = word(tail, p, false);
        if (name.empty()) {
            sayerror("Syntax error");
            return;
        }
        cond = fileexists(name);
    } else {
        p = mark;
        std::string left = word(tail, p, true);
        while (p < tail.size() && isblank(tail[p])) p++;
        if (left.empty() || tail.compare(p, 2, "==") != 0) {
            sayerror("Syntax error");
            return;
        }
        p += 2;
        while (p < tail.size() && isblank(tail[p])) p++;
        size_t start = p;
        while (p < tail.size() && !isblank(tail[p])) p++;
        cond = left == tail.substr(start, p - start);
    }
    std::string rest = trimleft(tail.substr(p));
    if (rest.empty()) {
        sayerror("Syntax error");
        return;
    }
    if (cond != negate) runcommand(rest);
}

static unsigned BatchStarts;   // how many batch files a FOR's command started

static std::vector<std::string> foritems(const std::string &set)
{
    std::vector<std::string> items;
    std::string item;
    for (size_t i = 0; i <= set.size(); i++) {
        char c = i < set.size() ? set[i] : ' ';
        if (isblank(c) || c == ',' || c == ';') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    std::vector<std::string> out;
    for (const std::string &it : items) {
        if (!haswildcards(it)) {
            out.push_back(it);
            continue;
        }
        std::vector<std::string> found = matchingfiles(it);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

void cmdfor(const std::string &tail)
{
    size_t p = 0;
    std::string var = word(tail, p, false);
    std::string in = word(tail, p, false);
    while (p < tail.size() && isblank(tail[p])) p++;
    if (var.size() != 2 || var[0] != '%' || upcase(in) != "IN" || p >= tail.size() ||
        tail[p] != '(') {
        sayerror("Syntax error");
        return;
    }
    size_t close = tail.find(')', p);
    if (close == std::string::npos) {
        sayerror("Syntax error");
        return;
    }
    std::string set = tail.substr(p + 1, close - p - 1);
    p = close + 1;
    std::string doword = word(tail, p, false);
    std::string command = trimleft(tail.substr(p));
    if (upcase(doword) != "DO" || command.empty()) {
        sayerror("Syntax error");
        return;
    }
    std::string first, ignored;
    splitcommand(command, first, ignored);
    if (upcase(first) == "FOR") {
        sayerror("FOR cannot be nested");
        return;
    }
    unsigned starts = BatchStarts;
    size_t depth = Batches.size();
    std::string ref = var;
    for (const std::string &item : foritems(set)) {
        std::string cmd;
        for (size_t i = 0; i < command.size(); i++) {
            if (command.compare(i, ref.size(), ref) == 0) {
                cmd += item;
                i += ref.size() - 1;
            } else {
                cmd += command[i];
            }
        }
        if (userbreak()) break;
        runcommand(cmd);
        // a batch file named by the command takes over: the loop is done
        if (ExitRequested || Batches.size() != depth || starts != BatchStarts) break;
    }
}

void notebatchstart() { BatchStarts++; }
