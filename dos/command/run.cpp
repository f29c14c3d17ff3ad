// Finding and running programs DOS's way: .COM, .EXE, then .BAT in the
// current directory, then the same along PATH.  A host executable without
// one of those extensions is found too when it is named exactly, since a
// drive is a host folder that may hold Linux programs.
#include "command.h"
#include "dos.h"
#include "doscommon.h"

// Turns a typed command name into a full path and starts what it finds there. runexternal asks
// findprogram for the path; findprogram builds the candidate names and tries each with isrunnable
// in every directory that searchdirs returns. A path ending in BAT goes to startbatch with its
// tail cut into words, while anything else goes to dosexec with the tail as one string.
static std::string extensionof(const std::string &name)
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : upcase(name.substr(dot + 1));
}

static bool isdosprogramext(const std::string &ext)
{
    return ext == "COM" || ext == "EXE" || ext == "BAT";
}

// Directories and volume labels are refused, even one called X.COM. A DOS extension is enough by
// itself; for other names the kind of the host file decides.
static bool isrunnable(const std::string &path)
{
    int attr = 0;
    if (dosgetattr(path.c_str(), &attr) != DOSE_OK || (attr & (FA_DIRECTORY | FA_VOLUMEID)))
        return false;
    if (isdosprogramext(extensionof(pathname(path)))) return true;
    std::string host;
    if (doshostpath(path.c_str(), host) != DOSE_OK) return false;
    ProgramKind kind = dosprogramkind(host.c_str());
    return kind == PROG_OURS || kind == PROG_HOST;
}

static std::vector<std::string> searchdirs(const std::string &dir)
{
    if (!dir.empty()) return {dir};
    // The empty entry stands first, so the current directory wins over PATH. Empty items are
    // dropped: "C:\DOS;;D:\BIN" gives "", C:\DOS and D:\BIN.
    std::vector<std::string> dirs{""};
    std::string path = dosgetenv("PATH");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string d = trim(path.substr(start, end - start));
        if (!d.empty()) dirs.push_back(d);
        start = end + 1;
    }
    return dirs;
}

bool findprogram(const std::string &name, std::string &path)
{
    if (name.empty() || haswildcards(name)) return false;
    std::string base = pathname(name);
    if (base.empty()) return false;
    std::vector<std::string> candidates;
    if (base.find('.') != std::string::npos) {
        candidates = {base};
    } else {
        // All candidates are tried in one directory before the next, so EDIT.BAT in the current
        // directory beats EDIT.COM along PATH. The bare name comes last.
        candidates = {base + ".COM", base + ".EXE", base + ".BAT", base};
    }
    for (const std::string &dir : searchdirs(pathdir(name))) {
        for (const std::string &c : candidates) {
            std::string p = joinpath(dir, c);
            if (isrunnable(p)) return dosfullpath(p.c_str(), path) == DOSE_OK;
        }
    }
    return false;
}

// Batch parameters split at DOS's delimiters; a "/" stays inside a word.
static std::vector<std::string> batchwords(const std::string &tail)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : tail) {
        if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

void runexternal(const std::string &name, const std::string &tail, bool call)
{
    std::string path;
    if (!findprogram(name, path)) {
        sayerror("Bad command or file name");
        return;
    }
    if (extensionof(path) == "BAT") {
        // The name as typed takes index 0, so the tail's first word is parameter 1.
        std::vector<std::string> args{name};
        for (const std::string &w : batchwords(tail)) args.push_back(w);
        startbatch(path, args, call);
        return;
    }
    int rc = dosexec(path.c_str(), tail.c_str());
    // Only a successful dosexec changes ErrorLevel; after a failed start it keeps its old value.
    if (rc == DOSE_OK) {
        ErrorLevel = dosexitcode();
    } else if (rc == DOSE_FILENOTFOUND || rc == DOSE_PATHNOTFOUND) {
        sayerror("Bad command or file name");
    } else if (rc == DOSE_ACCESSDENIED) {
        sayerror("Access denied");
    } else {
        sayerror("Cannot execute " + path);
    }
}
