// LABEL [drive:][label]
// Shows, sets or removes a disk's volume label: on a disk image the root's
// label entry and the boot sector's copy (what other systems read), on a
// folder drive the label the drive table keeps.
#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

// Takes the raw command tail apart into a drive and a label, asks for a label when none was given,
// checks the text and hands it to dossetlabel. Every check stands before that single write, so a
// refused label or a declined question leaves the disk as it was. An empty label that gets as far
// as the write means removal, and it gets there only after a Y.
const char LabelHelp[] =
    "Creates, changes, or deletes the volume label of a disk.\n\n"
    "LABEL [drive:][label]\n";

// The cast matters where char is signed: bytes from 80h up would otherwise compare below 20h and
// be refused. An empty label passes, which removal relies on.
static bool validlabel(const std::string &label)
{
    static const std::string bad = "*?/\\|.,;:+=[]<>\"";
    for (char c : label)
        if (static_cast<unsigned char>(c) < 0x20 || bad.find(c) != std::string::npos) return false;
    return true;
}

int proglabel(const std::string &tail)
{
    std::string rest = trim(tail);
    if (!rest.empty() && rest[0] == '/') {
        sayline("Invalid switch - " + upcase(rest.substr(0, rest.find(' '))));
        return 1;
    }
    char letter = static_cast<char>('A' + dosgetdrive());
    // "b:games" gives letter B and rest "games"; a bare "b:" leaves rest empty and so leads to the
    // prompt below.
    if (rest.size() >= 2 && rest[1] == ':') {
        letter = static_cast<char>(upcase(rest.substr(0, 1))[0]);
        rest = trim(rest.substr(2));
    }
    DriveInfo info;
    if (letter < 'A' || letter > 'Z' || !dosdriveinfo(letter, info)) {
        sayline("Invalid drive specification");
        return 1;
    }
    int drive = letter - 'A' + 1;
    if (dosdiskfree(drive) < 0) {
        sayline(doserrortext(DOSE_NOTREADY, letter));
        return 1;
    }
    std::string label = upcase(rest);
    if (label.empty()) {
        std::string old = dosvolumelabel(letter);
        for (const std::string &line : volumeheader(letter)) sayline(line);
        sayline("");
        say("Volume label (11 characters, ENTER for none)? ");
        if (!readanswerline(label)) label.clear();
        if (!isconsole(0)) say("\n");
        label = upcase(trim(label));
        // Without an old label there is nothing to remove; otherwise Y goes on with label still
        // empty.
        if (label.empty()) {
            if (old.empty()) return 0;
            if (askline("\nDelete current volume label (Y/N)?", "YN") != 'Y') return 0;
        }
    }
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (labeltoolong(label)) {
        sayline(LabelTooLong);
        return 1;
    }
    if (!validlabel(label)) {
        sayline("Invalid characters in volume label");
        return 1;
    }
    int rc = dossetlabel(letter, label);
    if (rc) {
        sayline(doserrortext(rc, letter));
        return 1;
    }
    return 0;
}
