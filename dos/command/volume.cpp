// VOL (a drive's label and serial number) and CTTY (which device is the
// console).
#include "command.h"
#include "dos.h"
#include "doscommon.h"

// The words of a tail, or false after saying what is wrong with a switch.
static bool plainwords(const std::string &tail, std::vector<std::string> &words)
{
    words.clear();
    for (const std::string &w : splitargs(tail)) {
        if (!w.empty() && w[0] == '/') {
            sayerror("Invalid switch - " + w);
            return false;
        }
        words.push_back(w);
    }
    return true;
}

// ---- VOL [drive:] ----

void cmdvol(const std::string &tail)
{
    std::vector<std::string> words;
    if (!plainwords(tail, words)) return;
    if (words.size() > 1) {
        sayerror("Too many parameters - " + words[1]);
        return;
    }
    char letter = 0;
    std::string current;
    if (words.empty()) {
        if (dosgetdir(0, current) == DOSE_OK && !current.empty()) letter = current[0];
    } else {
        std::string w = upcase(words[0]);
        if (w.size() == 2 && w[1] == ':' && w[0] >= 'A' && w[0] <= 'Z') letter = w[0];
    }
    if (!readydrive(letter)) return;
    sayline("");
    for (const std::string &line : volumeheader(letter)) sayline(line);
}

// ---- CTTY device ----

// The console is the machine's screen and keyboard.  Its serial ports carry
// output only (a file or a host command behind each), so no other device
// can take the console's place: CTTY says so rather than leaving the
// machine deaf to the keyboard.
void cmdctty(const std::string &tail)
{
    std::vector<std::string> words;
    if (!plainwords(tail, words)) return;
    if (words.empty()) {
        sayerror("Required parameter missing");
        return;
    }
    if (words.size() > 1) {
        sayerror("Too many parameters - " + words[1]);
        return;
    }
    std::string name = upcase(words[0]);
    if (!name.empty() && name.back() == ':') name.pop_back();
    std::string device = dosdeviceof(name.c_str());
    if (device.empty() || device != name) {
        sayerror("Invalid device");
    } else if (device != "CON") {
        sayerror(device + " cannot be the console here: only CON can (the ports carry output only)");
    }
}
