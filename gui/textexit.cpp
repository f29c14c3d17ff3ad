#include "gui/textexit.h"

#include <unistd.h>

#include "pc.h"

void textline(const std::string &line)
{
    std::string text = line + "\r\n";
    if (conisconsole(1)) {
        conputs(text.c_str());
        return;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(1, text.data() + done, text.size() - done);
        if (n <= 0) return;   // nowhere left to say it; the exit goes on
        done += size_t(n);
    }
}
