// DEBUG [[drive:][path]filename]
// Looks at and changes the bytes of a file in a 64 KB segment, as DEBUG
// does with a file it loads at offset 100h: D dumps, E enters, F fills,
// C compares, S searches, M moves, H adds and subtracts, R shows or sets a
// register (BX:CX is the length W writes), N names a file, L loads it, W
// writes it, Q quits.  This machine runs no 8086 code, so the commands
// that would (G, T, P, U, A, I, O) say so instead.
#include <cstdio>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

// Keeps a 64 KB array as one segment and runs typed commands on it until Q or the end of input.
// progdebug reads a line and hands it to command, which takes the first letter as the command and
// lets a Parser read the operands after it. The commands share one Debugger: loading puts a file
// at 100h and its length in BX:CX, and W writes that many bytes back from the same place. Operands
// are checked before memory is touched, and the usual answer to bad ones is a caret under the spot
// where parsing stopped.
const char DebugHelp[] =
    "Runs Debug, a program inspection and editing tool.\n"
    "\n"
    "DEBUG [[drive:][path]filename]\n"
    "\n"
    "  [drive:][path]filename  Specifies the file you want to look at or change.\n"
    "\n"
    "After Debug starts, type ? to display a list of debugging commands.\n";

// A file can fill at most SEG_SIZE - LOAD_AT = FF00h (65280) bytes.
enum { SEG_SIZE = 0x10000, LOAD_AT = 0x100 };

struct Debugger {
    std::vector<uint8_t> Mem = std::vector<uint8_t>(SEG_SIZE, 0);
    uint16_t Segment = 0x0B2C;   // any paragraph: only offsets matter here
    // Both hold 16-bit values in wider fields: R refuses more than FFFFh, and W joins them as Bx
    // << 16 | Cx without losing bits.
    uint32_t Bx = 0, Cx = 0;
    uint32_t DumpAt = LOAD_AT;
    std::string Name;
};

static std::string hex(uint32_t v, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", width, v);
    return buf;
}

// Takes an index into the typed line. The extra blank allows for the "-" prompt, so index 2 is
// marked in screen column 3, counting from 0.
static void caret(size_t at)
{
    sayline(std::string(at + 1, ' ') + "^ Error");
}

// The words of a command: hex numbers, quoted strings; a "seg:" prefix
// is accepted and dropped.
struct Parser {
    // A reference, so the text must outlive the Parser.
    const std::string &S;
    // The next character to read. After a failed parse it shows where reading stopped, and command
    // passes it to caret.
    size_t P;
    void skip()
    {
        while (P < S.size() && (S[P] == ' ' || S[P] == '\t' || S[P] == ',')) P++;
    }
    // Skips separators first, so when it returns false P stands on the next operand; R relies on
    // that to cut out the register name.
    bool end()
    {
        skip();
        return P >= S.size();
    }
    bool number(uint32_t &v)
    {
        skip();
        size_t start = P;
        v = 0;
        while (P < S.size() && std::isxdigit(uint8_t(S[P]))) {
            v = v * 16 + uint32_t(std::isdigit(uint8_t(S[P])) ? S[P] - '0' : std::toupper(uint8_t(S[P])) - 'A' + 10);
            // Tested before P moves, so the caret falls on the digit that made the value too
            // large. The limit also keeps v from overflowing; callers test for tighter bounds
            // where they need them.
            if (v > 0xFFFFF) return false;
            P++;
        }
        if (P == start) {
            // a register name or segment name before ':' ("CS:100")
            if (P + 2 < S.size() && std::isalpha(uint8_t(S[P])) && std::isalpha(uint8_t(S[P + 1])) && S[P + 2] == ':') {
                P += 3;
                return number(v);
            }
            return false;
        }
        // What came before the colon is a segment and is thrown away: the second call starts v
        // from 0, so "0B2C:100" yields 100h.
        if (P < S.size() && S[P] == ':') {
            P++;
            return number(v);
        }
        return true;
    }
    // address, then "L length" or an end address; end stays when neither
    bool range(uint32_t &from, uint32_t &to, uint32_t deflen)
    {
        if (!number(from)) return false;
        skip();
        if (P < S.size() && std::toupper(uint8_t(S[P])) == 'L') {
            P++;
            uint32_t len;
            // A length of 0 is refused, as the end would fall before the start. "100 L 10" gives
            // 100h to 10Fh.
            if (!number(len) || len == 0) return false;
            to = from + len - 1;
        } else {
            size_t keep = P;
            uint32_t e;
            if (number(e)) to = e;
            else {
                // The failed attempt may have moved P, so it goes back for the next operand, which
                // may be a quoted string: F 100 "AB" fills the default 128 bytes.
                P = keep;
                to = from + deflen - 1;
            }
        }
        // A range that runs past FFFFh is refused, not cut short, so callers can index Mem with
        // both ends.
        return to >= from && to < SEG_SIZE && from < SEG_SIZE;
    }
    // bytes: hex values and "text" or 'text'
    bool list(std::vector<uint8_t> &out)
    {
        while (!end()) {
            if (S[P] == '"' || S[P] == '\'') {
                char q = S[P++];
                size_t close = S.find(q, P);
                if (close == std::string::npos) return false;
                for (size_t i = P; i < close; i++) out.push_back(uint8_t(S[i]));
                P = close + 1;
                continue;
            }
            uint32_t v;
            if (!number(v) || v > 0xFF) return false;
            out.push_back(uint8_t(v));
        }
        // An empty list fails, which F needs because it divides by the list's size.
        return !out.empty();
    }
};

static void dump(Debugger &d, uint32_t from, uint32_t to)
{
    // Rows start at multiples of 16. For 105h to 112h the rows are 0100 and 0110, with blanks for
    // the cells outside the range.
    for (uint32_t line = from & ~15u; line <= to; line += 16) {
        std::string hexes, chars;
        for (uint32_t i = line; i < line + 16; i++) {
            bool in = i >= from && i <= to;
            hexes += (i == line + 8 && in && i > from ? "-" : " ");
            hexes += in ? hex(d.Mem[i], 2) : "  ";
            uint8_t c = d.Mem[i];
            chars += in ? (c >= 32 && c < 127 ? char(c) : '.') : ' ';
        }
        sayline(hex(d.Segment, 4) + ":" + hex(line, 4) + " " + hexes + "   " + chars);
        if (line + 16 > 0xFFFF) break;
    }
    // After the segment's last byte the next bare D starts again at 0.
    d.DumpAt = to + 1 > 0xFFFF ? 0 : to + 1;
}

// Nothing changes until the read succeeds. Bytes past the file's end are then zeroed, so a longer
// file loaded earlier leaves no tail.
static int loadfile(Debugger &d)
{
    std::string bytes;
    int rc;
    if (!readwhole(d.Name, bytes, &rc)) return rc;
    if (bytes.size() > SEG_SIZE - LOAD_AT) bytes.resize(SEG_SIZE - LOAD_AT);   // the rest lies beyond the segment
    std::fill(d.Mem.begin() + LOAD_AT, d.Mem.end(), 0);
    std::copy(bytes.begin(), bytes.end(), d.Mem.begin() + LOAD_AT);
    d.Bx = 0;
    d.Cx = uint32_t(bytes.size());
    return DOSE_OK;
}

static void showregisters(const Debugger &d)
{
    // BX, CX and the segment are live; the other values are fixed text.
    std::string seg = hex(d.Segment, 4);
    sayline("AX=0000  BX=" + hex(d.Bx, 4) + "  CX=" + hex(d.Cx, 4) +
            "  DX=0000  SP=FFEE  BP=0000  SI=0000  DI=0000");
    sayline("DS=" + seg + "  ES=" + seg + "  SS=" + seg + "  CS=" + seg + "  IP=0100   NV UP EI PL NZ NA PO NC");
}

static const char CommandList[] =
    "compare    C range address\n"
    "dump       D [range]\n"
    "enter      E address [list]\n"
    "fill       F range list\n"
    "hex        H value1 value2\n"
    "load       L\n"
    "move       M range address\n"
    "name       N [pathname]\n"
    "quit       Q\n"
    "register   R [register]\n"
    "search     S range list\n"
    "write      W\n"
    "G, T, P, U, A, I and O would run or assemble 8086 code, which this\n"
    "machine does not execute.\n";

// One command; false when DEBUG ends.
static bool command(Debugger &d, const std::string &line)
{
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return true;
    char c = char(std::toupper(uint8_t(line[first])));
    // Operands may follow the letter directly, so "D100" equals "D 100".
    Parser p{line, first + 1};
    uint32_t a, b, t;
    std::vector<uint8_t> bytes;
    // A case that breaks out reaches the caret at the end; the cases that return true have already
    // answered.
    switch (c) {
    case '?':
        say(CommandList);
        return true;
    case 'Q':
        return false;
    case 'D':
        if (p.end()) {
            dump(d, d.DumpAt, std::min<uint32_t>(d.DumpAt + 127, 0xFFFF));
            return true;
        }
        if (!p.range(a, b, 128) || !p.end()) break;
        dump(d, a, b);
        return true;
    case 'E':
        if (!p.number(a) || a >= SEG_SIZE) break;
        if (!p.end()) {
            if (!p.list(bytes) || a + bytes.size() > SEG_SIZE) break;
            std::copy(bytes.begin(), bytes.end(), d.Mem.begin() + a);
            return true;
        }
        // one byte at a time: its value is shown, a new one typed (Enter keeps it)
        for (;;) {
            say(hex(d.Segment, 4) + ":" + hex(a, 4) + "  " + hex(d.Mem[a], 2) + ".");
            std::string typed;
            if (!readanswerline(typed)) return true;
            typed = trim(typed);
            if (typed.empty()) return true;
            Parser q{typed, 0};
            std::vector<uint8_t> v;
            // An answer may hold several bytes or a quoted string; the address moves on by one for
            // each.
            if (!q.list(v)) {
                caret(10);
                return true;
            }
            for (uint8_t x : v) {
                if (a >= SEG_SIZE) return true;
                d.Mem[a++] = x;
            }
            if (a >= SEG_SIZE) return true;
        }
    case 'F':
        if (!p.range(a, b, 128) || !p.list(bytes)) break;
        // The list repeats: 1 2 3 over 100h to 104h stores 1 2 3 1 2.
        for (uint32_t i = a; i <= b; i++) d.Mem[i] = bytes[(i - a) % bytes.size()];
        return true;
    case 'C':
        // The last byte of the second block must also lie in the segment. "C 100 200" fails,
        // because 200 is read as the end of the range and no target is left.
        if (!p.range(a, b, 128) || !p.number(t) || !p.end() || t + (b - a) >= SEG_SIZE) break;
        for (uint32_t i = 0; i <= b - a; i++) {
            if (d.Mem[a + i] == d.Mem[t + i]) continue;
            sayline(hex(d.Segment, 4) + ":" + hex(a + i, 4) + "  " + hex(d.Mem[a + i], 2) + "  " +
                    hex(d.Mem[t + i], 2) + "  " + hex(d.Segment, 4) + ":" + hex(t + i, 4));
        }
        return true;
    case 'M':
        if (!p.range(a, b, 128) || !p.number(t) || !p.end() || t + (b - a) >= SEG_SIZE) break;
        {   // through a copy, so overlapping ranges move as DEBUG moves them
            std::vector<uint8_t> part(d.Mem.begin() + a, d.Mem.begin() + b + 1);
            std::copy(part.begin(), part.end(), d.Mem.begin() + t);
        }
        return true;
    case 'S':
        if (!p.range(a, b, 128) || !p.list(bytes)) break;
        // A match must lie wholly inside the range, so a list longer than the range finds nothing.
        for (uint32_t i = a; i + bytes.size() - 1 <= b; i++)
            if (std::equal(bytes.begin(), bytes.end(), d.Mem.begin() + i))
                sayline(hex(d.Segment, 4) + ":" + hex(i, 4));
        return true;
    case 'H':
        if (!p.number(a) || !p.number(b) || !p.end() || a > 0xFFFF || b > 0xFFFF) break;
        // Both results wrap at 16 bits: 1 and 2 give 0003 and FFFF.
        sayline(hex((a + b) & 0xFFFF, 4) + "  " + hex((a - b) & 0xFFFF, 4));
        return true;
    case 'R': {
        if (p.end()) {
            showregisters(d);
            return true;
        }
        std::string reg = upcase(trim(line.substr(p.P)));
        if (reg != "BX" && reg != "CX") {
            sayline("br Error");
            return true;
        }
        sayline(reg + " " + hex(reg == "BX" ? d.Bx : d.Cx, 4));
        say(":");
        std::string typed;
        if (!readanswerline(typed) || trim(typed).empty()) return true;
        Parser q{typed, 0};
        uint32_t v;
        if (!q.number(v) || v > 0xFFFF || !q.end()) {
            caret(1);
            return true;
        }
        (reg == "BX" ? d.Bx : d.Cx) = v;
        return true;
    }
    case 'N':
        // Taken as raw text, not through the Parser, so commas and blanks inside the name stay. N
        // alone clears the name.
        d.Name = trim(line.substr(first + 1));
        return true;
    case 'L': {
        if (d.Name.empty()) {
            sayline("(no name) File not found");
            return true;
        }
        int rc = loadfile(d);
        if (rc != DOSE_OK) sayline(rc == DOSE_FILENOTFOUND ? "File not found" : doserrortext(rc, pathdrive(d.Name)));
        return true;
    }
    case 'W': {
        if (d.Name.empty()) {
            sayline("(W)rite error, no destination defined");
            return true;
        }
        uint32_t size = d.Bx << 16 | d.Cx;
        // Checked before the iterators are formed, since a larger size would reach beyond Mem.
        // With BX = 0 and CX = 5 the bytes at 100h to 104h are written; any BX above 0 is refused.
        if (size > SEG_SIZE - LOAD_AT) {
            sayline("Write past the end of the segment: BX:CX too large");
            return true;
        }
        sayline("Writing " + hex(size, 5) + " bytes");
        int rc = writewhole(d.Name, std::string(d.Mem.begin() + LOAD_AT, d.Mem.begin() + LOAD_AT + size));
        if (rc != DOSE_OK) sayline(doserroron(rc, d.Name));
        return true;
    }
    case 'G': case 'T': case 'P': case 'U': case 'A': case 'I': case 'O':
        sayline("This machine runs no 8086 code: " + std::string(1, c) + " is not available (? lists the commands)");
        return true;
    }
    caret(p.P);
    return true;
}

int progdebug(const Words &w)
{
    Words args = plainwords(w);
    Debugger d;
    if (!args.empty()) {
        d.Name = args[0];
        // A failed load is reported and the session goes on with zeroed memory; the name stays set
        // for L and W.
        int rc = loadfile(d);
        if (rc == DOSE_FILENOTFOUND || rc == DOSE_PATHNOTFOUND) sayline("File not found");
        else if (rc != DOSE_OK) sayline(doserrortext(rc, pathdrive(d.Name)));
    }
    for (;;) {
        say("-");
        std::string line;
        if (!readanswerline(line)) return 0;
        if (!command(d, line)) return 0;
    }
}
