// Batch files as DOS 6 runs them.  Each line is read afresh from the file at
// the offset kept in the frame, so the file may change between lines.  A
// batch file named without CALL replaces the one that named it (the caller
// never resumes: this is what lets chaining.bat and temp.bat loop); CALL
// nests a new frame that returns to the caller when it ends.
#include "command.h"
#include "dos.h"
#include "doscommon.h"
#include "pc.h"

enum { MAX_CALLS = 200 };

void endallbatches()
{
    if (Batches.empty()) return;
    Batches.clear();
    EchoOn = EchoBeforeBatch;
}

static void dropframe()
{
    Batches.pop_back();
    if (Batches.empty()) EchoOn = EchoBeforeBatch;
}

void startbatch(const std::string &path, const std::vector<std::string> &args, bool call)
{
    // a batch file that CALLs itself without end would take all memory
    if (call && Batches.size() >= MAX_CALLS) {
        sayline("Batch files nested too deeply");
        endallbatches();
        return;
    }
    BatchFrame frame{path, 0, args};
    notebatchstart();
    if (Batches.empty()) {
        EchoBeforeBatch = EchoOn;
        Batches.push_back(frame);
    } else if (call) {
        Batches.push_back(frame);
    } else {
        Batches.back() = frame;
    }
}

// Reads the line that starts at offset; false at the end of the text (the
// end of the file or a Ctrl-Z).  next is where the following line starts.
static bool readlineat(DosFile &f, uint32_t offset, std::string &line, uint32_t &next)
{
    line.clear();
    if (dosseek(f, offset) != DOSE_OK) return false;
    char buf[512];
    uint32_t pos = offset;
    bool any = false;
    for (;;) {
        uint32_t got = 0;
        if (dosread(f, buf, sizeof buf, &got) != DOSE_OK || got == 0) break;
        for (uint32_t i = 0; i < got; i++) {
            char c = buf[i];
            if (c == 0x1A) {              // Ctrl-Z: the text ends here for good
                next = UINT32_MAX;
                return any || !line.empty();
            }
            pos++;
            any = true;
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                next = pos;
                return true;
            }
            line += c;
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    next = pos;
    return any;
}

static bool openbatch(const BatchFrame &frame, DosFile &f)
{
    if (dosopen(f, frame.Path.c_str(), OPEN_READ) == DOSE_OK) return true;
    sayline("Batch file missing");
    return false;
}

bool nextbatchline(std::string &line)
{
    BatchFrame &frame = Batches.back();
    if (frame.Offset == UINT32_MAX) {   // ended by a Ctrl-Z
        dropframe();
        return false;
    }
    DosFile f;
    if (!openbatch(frame, f)) {
        endallbatches();
        return false;
    }
    uint32_t next = 0;
    bool got = readlineat(f, frame.Offset, line, next);
    dosclose(f);
    if (!got) {
        dropframe();
        return false;
    }
    frame.Offset = next;
    return true;
}

// The label of a line ":name" as GOTO compares it: upper case, at most eight
// characters, up to the first blank.
static std::string labelof(const std::string &text)
{
    std::string name;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=') break;
        name += c;
    }
    return upcase(name.substr(0, 8));
}

void gotolabel(const std::string &label)
{
    if (Batches.empty()) return;
    std::string want = label;
    size_t p = want.find_first_not_of(" \t,;=");
    want = p == std::string::npos ? "" : want.substr(p);
    if (!want.empty() && want[0] == ':') want.erase(0, 1);
    want = labelof(want);

    BatchFrame &frame = Batches.back();
    DosFile f;
    if (!openbatch(frame, f)) {
        endallbatches();
        return;
    }
    uint32_t offset = 0, next = 0;
    std::string line;
    while (offset != UINT32_MAX && readlineat(f, offset, line, next)) {
        size_t s = line.find_first_not_of(" \t");
        if (s != std::string::npos && line[s] == ':' && !want.empty() &&
            labelof(line.substr(s + 1)) == want) {
            frame.Offset = next;
            dosclose(f);
            return;
        }
        offset = next;
    }
    dosclose(f);
    sayline("Label not found");
    dropframe();
}

// Ctrl+C and Ctrl+Break wait in the keyboard buffer (0003h, 0000h) or come
// as SIGINT.  A command that works for long asks between its steps and
// stops; the batch file then asks whether to go on.
static bool BreakShown;   // "^C" is on the screen already

bool userbreak()
{
    checkbreaksignal();
    // keyinbuffer is no poll: a batch file runs on while a script waits for
    // it to go idle.
    if (isconsole(0) && keyinbuffer()) {
        uint16_t key = biospeekkey();
        if (key == 0 || (key & 0xFF) == 3) {
            biosreadkey();
            BreakPending = true;
        }
    }
    if (BreakPending && !BreakShown) {
        sayline("^C");
        BreakShown = true;
    }
    return BreakPending;
}

void checkbreak()
{
    if (!userbreak()) return;
    BreakPending = false;
    BreakShown = false;
    if (Batches.empty()) return;
    say("Terminate batch job (Y/N)?");
    char answer = askchoice("YN");
    if (answer != 'N') endallbatches();
}
