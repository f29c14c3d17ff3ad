// One command line: expansion of batch references, "@", labels, echo of
// batch lines, redirection, and the hand-over to an internal command or a
// program.
#include <cctype>
#include <unistd.h>

#include "command.h"
#include "dos.h"
#include "doscommon.h"

std::string expandbatch(const std::string &line, const BatchFrame &frame)
{
    std::string out;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 >= line.size()) break;   // a lone % at the end goes
        char next = line[i + 1];
        if (next == '%') {
            out += '%';
            i++;
        } else if (next >= '0' && next <= '9') {
            size_t n = size_t(next - '0');
            if (n < frame.Args.size()) out += frame.Args[n];
            i++;
        } else {
            size_t close = line.find('%', i + 1);
            if (close == std::string::npos) continue;   // DOS drops an unmatched %
            out += dosgetenv(line.substr(i + 1, close - i - 1).c_str());
            i = close;
        }
    }
    return out;
}

static bool endsname(char c)
{
    return c == ' ' || c == '\t' || c == '/' || c == ',' || c == ';' || c == '=' || c == '+' ||
           c == '<' || c == '>' || c == '|' || c == '"' || c == '[' || c == ']';
}

void splitcommand(const std::string &line, std::string &name, std::string &tail)
{
    size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t' || line[p] == ',' ||
                               line[p] == ';' || line[p] == '='))
        p++;
    size_t start = p;
    while (p < line.size() && !endsname(line[p])) p++;
    name = line.substr(start, p - start);
    tail = line.substr(p);
    // "cd\", "cd..", "md\x" and "echo." name the internal command before the
    // "\" or ".": DOS takes the longest internal name there.
    size_t cut = name.find_first_of(".\\");
    if (cut != std::string::npos && cut > 0 && name.find(':') == std::string::npos &&
        findbuiltin(upcase(name.substr(0, cut)))) {
        tail = name.substr(cut) + tail;
        name = name.substr(0, cut);
    }
}

static bool isdrivechange(const std::string &name)
{
    return name.size() == 2 && name[1] == ':' && std::isalpha(uint8_t(name[0]));
}

void runcommand(const std::string &line)
{
    std::string name, tail;
    splitcommand(line, name, tail);
    if (name.empty()) return;
    if (isdrivechange(name)) {
        changedrive(char(std::toupper(uint8_t(name[0]))));
        return;
    }
    if (Builtin b = findbuiltin(upcase(name))) {
        if (!builtinhelp(upcase(name), tail)) b(tail);
        return;
    }
    runexternal(name, tail, false);
}

// Comments are not parsed for redirection, so "rem <example>" stays harmless.
static bool isremark(const std::string &text)
{
    std::string name, tail;
    splitcommand(text, name, tail);
    return upcase(name) == "REM";
}

static std::vector<std::string> splitpipe(const std::string &text)
{
    std::vector<std::string> stages;
    size_t start = 0, bar;
    while ((bar = text.find('|', start)) != std::string::npos) {
        stages.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    stages.push_back(text.substr(start));
    return stages;
}

// The stages of a line one after the other, as DOS runs a pipe: each writes
// a temporary file that the next one reads as its standard input.
static void runstages(const std::string &text)
{
    std::vector<std::string> stages = splitpipe(text);
    std::string piped;
    for (size_t i = 0; i < stages.size(); i++) {
        Redirection r{"", "", false, piped, ""};
        std::string cmd = takeredirections(stages[i], r);
        if (i + 1 < stages.size() && (r.PipeOut = makepipefile()).empty()) {
            sayerror("Intermediate file error during pipe");
            break;
        }
        RedirectSave save;
        bool ok = beginredirect(r, save);
        if (ok) runcommand(cmd);
        endredirect(save);
        if (!piped.empty()) unlink(piped.c_str());
        piped = r.PipeOut;
        if (!ok || ExitRequested) break;
    }
    if (!piped.empty()) unlink(piped.c_str());
}

void runline(const std::string &line, bool frombatch)
{
    std::string text = frombatch && !Batches.empty() ? expandbatch(line, Batches.back()) : line;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    size_t p = text.find_first_not_of(" \t");
    if (p == std::string::npos) return;
    bool quiet = false;
    while (p < text.size() && text[p] == '@') {
        quiet = true;
        p++;
    }
    text = text.substr(p);
    if (text.empty() || text[0] == ':') return;   // a label
    if (frombatch && EchoOn && !quiet) sayline(promptstring() + text);

    if (isremark(text)) {
        runcommand(text);
        return;
    }
    runstages(text);
}

void sayerror(const std::string &message) { sayline(message); }
