// Script lines and key names.  A script is parsed whole before the machine
// boots, so a bad line is reported at once, by number, and nothing runs.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "fonts.h"
#include "machine.h"

// Scan codes of the US keyboard for the printable ASCII characters
// 32..126; shifted characters share the key of their unshifted one.
static const uint8_t AsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};

// Gives a key with its scan code in the high byte and its character in the low one. 'A' is entry
// 33 of AsciiScan, 0x1E, so the result is 0x1E41; 'a' has the same scan code and gives 0x1E61.
uint16_t keyforchar(uint8_t c)
{
    if (c == '\r' || c == '\n') return 0x1C0D;
    if (c == '\t') return 0x0F09;
    if (c == 8) return 0x0E08;
    if (c == 27) return 0x011B;
    if (c >= 32 && c <= 126) return uint16_t(AsciiScan[c - 32] << 8 | c);
    return c;   // a character of its own (Alt + keypad on a PC): no scan code
}

struct NamedKey {
    const char *Name;
    uint16_t Key;
};

// keybyname searches this table first and ignores case. Keys without a character have 0 in the low
// byte, so only the scan code tells them apart; two names may stand for one key, as Del and Delete
// do.
static const NamedKey NamedKeys[] = {
    {"Enter", 0x1C0D}, {"Esc", 0x011B}, {"Tab", 0x0F09}, {"Backspace", 0x0E08},
    {"Space", 0x3920}, {"Del", SC_DEL << 8}, {"Ins", SC_INS << 8}, {"Home", SC_HOME << 8},
    {"End", SC_END << 8}, {"Left", SC_LEFT << 8}, {"Right", SC_RIGHT << 8}, {"Up", SC_UP << 8},
    {"Down", SC_DOWN << 8}, {"PgUp", SC_PGUP << 8}, {"PgDn", SC_PGDN << 8}, {"F11", SC_F11 << 8},
    {"F12", SC_F12 << 8}, {"Shift-Tab", 0x0F00}, {"Delete", SC_DEL << 8}, {"Insert", SC_INS << 8},
    {"Escape", 0x011B}, {"Return", 0x1C0D},
};

static bool sameword(const std::string &a, const char *b)
{
    // The lengths are compared first, because strncasecmp over a.size() characters alone would
    // take "En" for "Enter".
    return a.size() == strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

// Tries the fixed names, then the function keys, then Alt and Ctrl with a character, then a single
// character. 0 means no such key, and parseline reports it as an unknown name.
uint16_t keybyname(const std::string &name)
{
    for (const NamedKey &k : NamedKeys)
        if (sameword(name, k.Name)) return k.Key;
    if (name.size() >= 2 && toupper(uint8_t(name[0])) == 'F' && isdigit(uint8_t(name[1]))) {
        int n = atoi(name.c_str() + 1);
        // atoi skips leading zeros and stops at the first non-digit, so the number is written back
        // and compared: F10 passes, while F01 and F1x do not.
        if (n >= 1 && n <= 10 && name == (name.substr(0, 1) + std::to_string(n)))
            return uint16_t((SC_F1 + n - 1) << 8);
    }
    // Shift-, Ctrl- and Alt-F1..F10 as the keyboard gives them
    static const struct {
        const char *Prefix;
        int Base;
    } FKeys[] = {{"Shift-F", 0x54}, {"Ctrl-F", 0x5E}, {"Alt-F", 0x68}};
    // Base is the scan code of F1 with that shift key held: Ctrl-F3 gives 0x5E + 2 = 0x60, thus
    // 0x6000. A bare Alt-F or Ctrl-F has nothing after the prefix and falls through to the letters
    // below.
    for (const auto &f : FKeys) {
        size_t len = strlen(f.Prefix);
        if (name.size() > len && name.size() <= len + 2 && strncasecmp(name.c_str(), f.Prefix, len) == 0 &&
            isdigit(uint8_t(name[len]))) {
            int n = atoi(name.c_str() + len);
            if (n >= 1 && n <= 10 && name.substr(len) == std::to_string(n)) return uint16_t((f.Base + n - 1) << 8);
        }
    }
    // Alt-X and Ctrl-X for letters; Alt-digits as the keyboard gives them
    if (name.size() == 5 && strncasecmp(name.c_str(), "Alt-", 4) == 0) {
        uint8_t c = uint8_t(tolower(uint8_t(name[4])));
        if (c >= 'a' && c <= 'z') return uint16_t(AsciiScan[c - 32] << 8);
        // Alt-1 to Alt-9 run from 0x78 to 0x80. '0' sorts before '1' but its code follows that of
        // 9, so Alt-0 needs its own line.
        if (c >= '1' && c <= '9') return uint16_t((0x78 + c - '1') << 8);
        if (c == '0') return 0x8100;
    }
    if (name.size() == 6 && strncasecmp(name.c_str(), "Ctrl-", 5) == 0) {
        uint8_t c = uint8_t(tolower(uint8_t(name[5])));
        // The low byte is the control code 1 to 26 of the letter: Ctrl-C is 0x2E03.
        if (c >= 'a' && c <= 'z') return uint16_t(AsciiScan[c - 32] << 8 | (c - 'a' + 1));
    }
    if (name.size() == 1 && uint8_t(name[0]) > 32 && uint8_t(name[0]) < 127)
        return keyforchar(uint8_t(name[0]));
    return 0;
}

// Turns v, in thousandths of max, into a pixel within lo..hi. It rounds up, so that p * 1000 / max
// does not fall below v: v = 500 and max = 639 give (319500 + 999) / 1000 = 320, where 319 would
// turn back into 499.
int pointpixel(int v, int max, int lo, int hi)
{
    int p = 0;
    if (v > 0) p = int((int64_t(v) * max + 999) / 1000);   // smallest p with p*1000/max >= v
    if (p > hi) p = hi;
    if (p < lo) p = lo;
    return p;
}

// ---- parsing ----

static bool parseint(const std::string &w, int64_t &v)
{
    // On an empty string strtoll stops at the end with 0, which the test below would take for a
    // number.
    if (w.empty()) return false;
    char *end;
    // strtoll leaves errno alone on success, so an old error has to be cleared first; a number
    // beyond 64 bits is then refused instead of being clipped.
    errno = 0;
    v = strtoll(w.c_str(), &end, 10);
    return *end == 0 && errno == 0;
}

// Buttons are bits: 1 left, 2 right, 4 middle, so both is 1 + 2 = 3. An unknown word leaves
// buttons as it was.
static bool parsebutton(const std::string &w, int &buttons)
{
    if (sameword(w, "left")) buttons = 1;
    else if (sameword(w, "right")) buttons = 2;
    else if (sameword(w, "middle")) buttons = 4;
    else if (sameword(w, "both")) buttons = 3;
    else return false;
    return true;
}

// The text after the command word, exactly as written (type keeps blanks).
static std::string resttext(const std::string &line, const std::string &word)
{
    size_t at = line.find(word) + word.size();
    // Only the one blank that ends the command word is dropped; a second blank belongs to the text
    // and is typed.
    if (at < line.size() && line[at] == ' ') at++;
    return line.substr(at);
}

// UTF-8 text to CP437 bytes; false when a character has no CP437 form.
static bool tocp437(const std::string &utf8, std::string &out)
{
    // The first byte tells how many bytes the character has, and each further one adds six bits:
    // C3 A9 gives 3 << 6 | 0x29 = 0xE9.
    for (size_t i = 0; i < utf8.size();) {
        uint8_t c = uint8_t(utf8[i]);
        uint32_t cp;
        int n;
        if (c < 0x80) cp = c, n = 1;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, n = 2;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, n = 3;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, n = 4;
        else return false;
        // A character cut off at the end of the text is refused before its absent bytes are read.
        if (i + size_t(n) > utf8.size()) return false;
        for (int k = 1; k < n; k++) cp = cp << 6 | (uint8_t(utf8[i + size_t(k)]) & 0x3F);
        i += size_t(n);
        int b = cp < 0x80 ? int(cp) : cp437fromunicode(cp);
        if (b < 0) return false;
        out += char(b);
    }
    return true;
}

static bool parsepoint(const std::vector<std::string> &w, ScriptStep &st, std::string &why)
{
    int64_t x, y;
    if (w.size() < 3 || !parseint(w[1], x) || !parseint(w[2], y)) {
        why = "needs two numbers X Y";
        return false;
    }
    if (x < 0 || x > 1000 || y < 0 || y > 1000) {
        why = "X and Y must be 0..1000";
        return false;
    }
    st.X = int(x);
    st.Y = int(y);
    st.Buttons = 1;
    if (w.size() >= 4 && !parsebutton(w[3], st.Buttons)) {
        why = "unknown button '" + w[3] + "' (left, right, middle or both)";
        return false;
    }
    if (w.size() > 4) {
        why = "too many words";
        return false;
    }
    return true;
}

static bool parseclock(const std::vector<std::string> &w, ScriptStep &st, std::string &why)
{
    int64_t v;
    // The sign is what marks a relative step, so a bare number is refused; a minus gives a
    // negative Value.
    if (w.size() == 2 && (w[1][0] == '+' || w[1][0] == '-') && parseint(w[1], v)) {
        st.Kind = STEP_CLOCKREL;
        st.Value = v;
        return true;
    }
    int Y, M, D, h, m, s;
    // Catches a character left over after the last number: sscanf then returns 4 instead of 3, so
    // 12:30:00x is refused.
    char extra;
    if (w.size() == 3 &&
        sscanf(w[1].c_str(), "%d-%d-%d%c", &Y, &M, &D, &extra) == 3 &&
        sscanf(w[2].c_str(), "%d:%d:%d%c", &h, &m, &s, &extra) == 3 && Y >= 1980 && Y <= 2099 &&
        M >= 1 && M <= 12 && D >= 1 && D <= 31 && h >= 0 && h <= 23 && m >= 0 && m <= 59 &&
        s >= 0 && s <= 59) {
        st.Kind = STEP_CLOCKABS;
        st.Value = pcjointime({Y, M, D, 0}, {h, m, s, 0});
        return true;
    }
    why = "needs +SECONDS or YYYY-MM-DD HH:MM:SS";
    return false;
}

// Splits the line into words and fills st according to the first one. On false, why holds only the
// reason; parsescript puts the line number before it and the line after it.
static bool parseline(const std::string &line, ScriptStep &st, std::string &why)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) {
        why = "no command";
        return false;
    }
    const std::string &cmd = w[0];
    if (cmd == "click" || cmd == "press") {
        st.Kind = cmd == "click" ? STEP_CLICK : STEP_PRESS;
        return parsepoint(w, st, why);
    }
    if (cmd == "move") {
        st.Kind = STEP_MOVE;
        if (w.size() != 3) {
            why = "needs two numbers X Y";
            return false;
        }
        return parsepoint(w, st, why);
    }
    if (cmd == "wheel") {
        st.Kind = STEP_WHEEL;
        int64_t n;
        if (w.size() != 4 || !parseint(w[3], n) || n < -1000 || n > 1000 || n == 0) {
            why = "needs X Y and a number of notches N (positive: towards the end of a list)";
            return false;
        }
        // Only the command, X and Y are passed on, as parsepoint would read the notches as a
        // button name.
        std::vector<std::string> point(w.begin(), w.begin() + 3);
        if (!parsepoint(point, st, why)) return false;
        st.Value = n;
        return true;
    }
    if (cmd == "release") {
        st.Kind = STEP_RELEASE;
        st.Buttons = 7;
        if (w.size() == 2 && !parsebutton(w[1], st.Buttons)) {
            why = "unknown button '" + w[1] + "'";
            return false;
        }
        if (w.size() > 2) {
            why = "too many words";
            return false;
        }
        return true;
    }
    if (cmd == "key") {
        st.Kind = STEP_KEY;
        uint16_t k = w.size() == 2 ? keybyname(w[1]) : 0;
        if (!k) {
            why = w.size() == 2 ? "unknown key name '" + w[1] + "'" : "needs one key name";
            return false;
        }
        st.Keys.push_back(k);
        return true;
    }
    if (cmd == "type") {
        st.Kind = STEP_TYPE;
        std::string text;
        if (!tocp437(resttext(line, cmd), text)) {
            why = "text has a character the machine cannot type";
            return false;
        }
        // The text is CP437 by now, one byte a character, so each byte becomes one key. A type
        // without text passes with no keys.
        for (char c : text) st.Keys.push_back(keyforchar(uint8_t(c)));
        return true;
    }
    if (cmd == "clock") return parseclock(w, st, why);
    if (cmd == "snap") {
        st.Kind = STEP_SNAP;
        st.File = resttext(line, cmd);
        while (!st.File.empty() && st.File.back() == ' ') st.File.pop_back();
        if (st.File.empty()) {
            why = "needs a file name";
            return false;
        }
        return true;
    }
    if (cmd == "wait") {
        st.Kind = STEP_WAIT;
        if (w.size() != 2 || !parseint(w[1], st.Value) || st.Value < 0) {
            why = "needs a number of milliseconds";
            return false;
        }
        return true;
    }
    if (cmd == "insert" || cmd == "eject") {
        st.Kind = cmd == "insert" ? STEP_INSERT : STEP_EJECT;
        std::string d = w.size() >= 2 ? w[1] : "";
        // The drive may be written a, A or A:, and all of them become the single letter A.
        if (!d.empty() && d.back() == ':') d.pop_back();
        if (d.size() == 1) d[0] = char(std::toupper(uint8_t(d[0])));
        if (d != "A" && d != "B") {
            why = "needs the floppy drive A or B";
            return false;
        }
        st.Drive = d[0];
        if (cmd == "eject") {
            if (w.size() != 2) why = "takes only the drive";
            return w.size() == 2;
        }
        if (w.size() < 3) {
            why = "needs the drive and a disk image: insert A FILE.img[,ro]";
            return false;
        }
        std::string rest;
        // A file name may hold blanks, so the remaining words are joined again with one blank
        // between them; a ,ro at the end stays in File.
        for (size_t i = 2; i < w.size(); i++) rest += (i > 2 ? " " : "") + w[i];
        st.File = rest;
        return true;
    }
    if (cmd == "wait-exit") {
        st.Kind = STEP_WAITEXIT;
        if (w.size() != 1) {
            why = "takes no arguments";
            return false;
        }
        return true;
    }
    why = "unknown command '" + cmd + "'";
    return false;
}

// Adds one step for each command line and stops at the first bad one. Steps parsed before it stay
// in the vector, so after false the vector is incomplete.
bool parsescript(const std::string &text, std::vector<ScriptStep> &steps, std::string &error)
{
    std::istringstream in(text);
    std::string line;
    // n counts empty and comment lines too, so the number in an error matches the line in the
    // script.
    for (int n = 1; std::getline(in, line); n++) {
        // getline leaves the carriage return of a CR LF line end; a type step would otherwise
        // press Enter for it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // every blank the word splitting below knows, so a line of only
        // form feeds is as empty as one of spaces
        size_t first = line.find_first_not_of(" \t\f\v");
        if (first == std::string::npos || line[first] == '#') continue;
        line = line.substr(first);
        ScriptStep st{};
        st.Line = n;
        std::string why;
        if (!parseline(line, st, why)) {
            error = "line " + std::to_string(n) + ": " + why + ": " + line;
            return false;
        }
        steps.push_back(st);
    }
    return true;
}
