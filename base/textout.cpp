// Text-mode lines before graphics start and after they end.
#include "base/textout.h"

#include <unistd.h>

#include "pc.h"

// Each call asks whether its own descriptor, 1 for output or 0 for input, is the console, so
// either one can be redirected without the other.
static void rawwrite(const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(1, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

void shellprompt(const std::string &text)
{
    if (conisconsole(1)) conputs(text.c_str());
    else rawwrite(text);
}

void shellout(const std::string &line) { shellprompt(line + "\r\n"); }

std::string shellreadline()
{
    if (conisconsole(0)) {
        char buf[256];
        conreadline(buf, sizeof buf);
        return buf;
    }
    std::string line;
    char c;
    // End of input or a read error also ends the line, so an empty result need not mean an empty
    // line.
    while (read(0, &c, 1) == 1 && c != '\n') {
        if (c != '\r') line += c;
    }
    return line;
}
