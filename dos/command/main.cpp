// COMMAND.COM: start-up and the main loop.
//
//   COMMAND [/P] [/L line]... [/C line | /K line]
//
// /P is the machine's top-level interpreter: it runs C:\AUTOEXEC.BAT, or the
// /L lines in its place, and then prompts; /C runs one line and ends; /K runs
// one line and prompts.  EXIT ends every kind, and the machine turns off when
// its top-level interpreter ends; but a batch file run by the top-level one
// cannot end it (as with a permanent COMMAND.COM), only the prompt or an /L
// line can.
#include <csignal>
#include <cstring>

#include "command.h"
#include "dos.h"
#include "doscommon.h"
#include "hostrun.h"
#include "pc.h"


struct Options {
    bool Permanent = false;
    bool OneShot = false;                 // /C
    std::vector<std::string> Lines;       // /L lines, then the /C or /K line
};

static void onbreak(int) { BreakSignal = 1; }

static bool isswitchword(const std::string &w, char letter)
{
    return w.size() == 2 && w[0] == '/' && (w[1] == letter || w[1] == letter - 'A' + 'a');
}

// The text after "/C " or "/K " in the command tail as it was given, so that
// the line keeps its own spacing ("copy a b /v>nul").
static bool verbatimline(const std::string &tail, std::string &line)
{
    for (size_t i = 0; i + 1 < tail.size(); i++) {
        if (tail[i] != '/') continue;
        char c = char(tail[i + 1] | 0x20);
        if (c != 'c' && c != 'k') continue;
        if (i > 0 && tail[i - 1] != ' ' && tail[i - 1] != '\t') continue;
        size_t from = i + 2;
        if (from < tail.size() && (tail[from] == ' ' || tail[from] == '\t')) from++;
        line = tail.substr(from);
        return true;
    }
    return false;
}

static void parseoptions(int argc, char **argv, Options &o)
{
    std::string tail = doscommandtail();
    std::vector<std::string> words;
    for (int i = 1; i < argc; i++) words.push_back(argv[i]);
    if (words.empty()) words = splitargs(tail);
    for (size_t i = 0; i < words.size(); i++) {
        const std::string &w = words[i];
        if (isswitchword(w, 'P')) {
            o.Permanent = true;
        } else if (isswitchword(w, 'L') && i + 1 < words.size()) {
            o.Lines.push_back(words[++i]);
        } else if (isswitchword(w, 'C') || isswitchword(w, 'K')) {
            o.OneShot = isswitchword(w, 'C');
            std::string line;
            if (tail.empty() || !verbatimline(tail, line)) {
                for (size_t j = i + 1; j < words.size(); j++) {
                    if (!line.empty()) line += ' ';
                    line += words[j];
                }
            }
            o.Lines.push_back(line);
            return;
        }
        // other switches (/E:size, /MSG, a COMSPEC directory) change nothing here
    }
}

// One line of the innermost batch file, after a look for Ctrl+C.
static void stepbatch()
{
    checkbreak();
    std::string next;
    if (!Batches.empty() && nextbatchline(next)) runline(next, true);
}

// A typed line, or the commands of the DOSKEY macro it names, each run
// to its end (a batch file it starts too) as if typed one after another.
static void runtyped(const std::string &line)
{
    std::vector<std::string> commands = expandmacro(line);
    if (commands.empty()) return runline(line, false);
    for (const std::string &c : commands) {
        runline(c, false);
        while (!Batches.empty() && !ExitRequested) stepbatch();
        if (ExitRequested) return;
    }
}

// Runs the lines given on the command line as if they were typed, showing
// each after the prompt as the user would have seen it.
static void runstartlines(const std::vector<std::string> &lines, bool show)
{
    for (const std::string &line : lines) {
        if (show && EchoOn) sayline(promptstring() + line);
        Interactive = false;   // lines given on the command line ask nothing more than a batch
        runtyped(line);
        while (!Batches.empty() && !ExitRequested) stepbatch();
        if (ExitRequested) return;
        if (show && EchoOn) say("\n");   // as after a line typed at the prompt
    }
}

static void runautoexec()
{
    const char *autoexec = "C:\\AUTOEXEC.BAT";
    if (!dosexists(autoexec)) return;
    startbatch(autoexec, {autoexec}, false);
    while (!Batches.empty() && !ExitRequested) stepbatch();
}

static void promptloop()
{
    while (!ExitRequested) {
        if (!Batches.empty()) {
            stepbatch();
            continue;
        }
        if (EchoOn) say(promptstring());
        std::string line;
        if (!readcommandline(line)) break;
        checkbreak();   // a break typed before the line counts for nothing
        Interactive = true;
        runtyped(line);
        Interactive = false;
        if (EchoOn && !ExitRequested && Batches.empty() && line.find_first_not_of(" \t") != std::string::npos)
            say("\n");
    }
}

int main(int argc, char **argv)
{
    pcattach();
    dossetexechook(hostexec);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onbreak;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    if (dosgetenv("COMSPEC").empty()) dossetenv("COMSPEC", dosprogrampath().c_str());

    ErrorLevel = dosexitcode();   // the last program's code is the machine's, not this copy's
    Options o;
    parseoptions(argc, argv, o);
    Permanent = o.Permanent;
    if (o.OneShot) {
        runstartlines(o.Lines, false);
        pcexit(ErrorLevel);
    }
    if (o.Permanent && o.Lines.empty()) runautoexec();
    if (!ExitRequested) runstartlines(o.Lines, o.Permanent);
    if (!ExitRequested) promptloop();
    pcexit(ErrorLevel);
}
