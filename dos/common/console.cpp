// Standard output and input as DOS programs see them.  When a descriptor is
// the machine's console, output goes through the text console into the
// screen and input comes from the BIOS keyboard; otherwise (a file, NUL, a
// pipe in a test) the bytes go through the descriptor unchanged.
#include <cctype>
#include <cerrno>
#include <unistd.h>

#include "doscommon.h"
#include "pc.h"

bool isconsole(int fd) { return conisconsole(fd); }

// False when the output took less than all (a full disk, a closed pipe).
static bool writeall(int fd, const char *p, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

static bool rawto(int fd, const char *bytes, size_t n)
{
    if (isconsole(fd)) {
        for (size_t i = 0; i < n; i++) conputc(uint8_t(bytes[i]));
        return true;
    }
    return writeall(fd, bytes, n);
}

bool sayraw(const char *bytes, size_t n) { return rawto(1, bytes, n); }

void saytoerror(const std::string &text)
{
    std::string line = text + "\r\n";
    rawto(2, line.data(), line.size());
}

void say(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    sayraw(out.data(), out.size());
}

void sayline(const std::string &text) { say(text + "\n"); }

// One byte from a redirected standard input; -1 at its end.  Read singly so
// that nothing beyond the answer is taken from a shared input.
static int readbyte()
{
    for (;;) {
        unsigned char c;
        ssize_t r = read(0, &c, 1);
        if (r == 1) return c;
        if (r < 0 && errno == EINTR) continue;
        return -1;
    }
}

bool readanswerline(std::string &line, bool keepctrlz)
{
    line.clear();
    if (isconsole(0)) {
        char buf[256];
        conreadline(buf, sizeof buf);
        line = buf;
        return true;
    }
    int c = readbyte();
    if (c < 0) return false;
    while (c >= 0 && c != '\n') {
        if (c == 0x1A && !keepctrlz) break;   // Ctrl-Z ends a text
        if (c != '\r') line += char(c);
        c = readbyte();
    }
    return true;
}

int readanswerkey()
{
    if (isconsole(0)) {
        int c = readkey();
        if (c == 0) {
            readkey();   // an extended key answers nothing
            return 0;
        }
        return c;
    }
    return readbyte();
}

char askchoice(const std::string &choices)
{
    for (;;) {
        if (isconsole(0)) {
            int c = readanswerkey();
            if (c < 0) return 0;
            char up = char(std::toupper(c));
            if (c > 0 && choices.find(up) != std::string::npos) {
                say(std::string(1, char(c)) + "\n");
                return up;
            }
            continue;
        }
        std::string line;
        if (!readanswerline(line)) {
            say("\n");
            return 0;
        }
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos) continue;
        char up = char(std::toupper(uint8_t(line[p])));
        if (choices.find(up) != std::string::npos) {
            say(std::string(1, line[p]) + "\n");
            return up;
        }
    }
}

char askline(const std::string &question, const std::string &choices)
{
    say(question);
    if (!isconsole(0)) return askchoice(choices);   // a redirected input is read by lines already
    for (;;) {
        std::string line;
        readanswerline(line);   // echoes the answer and ends its line
        size_t p = line.find_first_not_of(" \t");
        if (p != std::string::npos) {
            char up = char(std::toupper(uint8_t(line[p])));
            if (choices.find(up) != std::string::npos) return up;
        }
        say(question);
    }
}
