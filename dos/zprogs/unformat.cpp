// UNFORMAT drive: [/J] [/TEST] [/L] [/P] [/U]
// Rebuilds a disk image from the copy of its system area FORMAT kept in
// MIRROR.FIL (a quick or safe format keeps one whenever the old disk had
// room): the boot sector, the tables and the root directory come back, and
// with them every file not written over since.  A folder drive's FORMAT
// removes its files for good, so there is nothing to rebuild there.
#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

const char UnformatHelp[] =
    "Restores a disk erased by the FORMAT command.\n\n"
    "UNFORMAT drive: [/J] [/TEST] [/L] [/P]\n\n"
    "  drive:  The drive that contains the disk to rebuild.\n"
    "  /J      Checks that the copy of the system area is there and fits the disk,\n"
    "          without rebuilding it.\n"
    "  /TEST   The same as /J.\n"
    "  /L      Lists the check on the screen.\n"
    "  /P      Sends the messages to the printer as well (ignored).\n";

int progunformat(const Words &w)
{
    if (!checkswitches(w, {"/J", "/TEST", "/L", "/P", "/U", "/PARTN"})) return 1;
    Words args = plainwords(w);
    if (args.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    std::string d = upcase(args[0]);
    DriveInfo info;
    if (d.size() != 2 || d[1] != ':' || d[0] < 'A' || d[0] > 'Y' || !dosdriveinfo(d[0], info)) {
        sayline("Invalid drive specification");
        return 1;
    }
    char letter = d[0];
    if (!info.Image) {
        sayline("Drive " + d + " is a folder: FORMAT removed its files for good and kept no system area to");
        sayline("rebuild it from.");
        return 1;
    }
    sayline("Insert disk to rebuild in drive " + d);
    say("and press ENTER when ready.");
    std::string answer;
    if (!readanswerline(answer)) return 1;
    if (!isconsole(0)) say("\n");
    sayline("");
    DiskImageState st;
    if (dosimagestate(letter - 'A', st) != DOSE_OK || !st.Formatted) {
        sayline(doserrortext(DOSE_NOTREADY, letter));
        return 1;
    }
    if (!st.Mirror) {
        sayline("The MIRROR.FIL copy of the system area was not found on drive " + d);
        sayline("(an unconditional format, /U, keeps none).  Nothing was changed.");
        return 1;
    }
    sayline("The copy of the system area made by FORMAT was found.");
    if (hasswitch(w, "/J") || hasswitch(w, "/TEST")) {
        sayline("The system area of drive " + std::string(1, letter) + " can be rebuilt from it.");
        return 0;
    }
    if (!st.Writable) {
        sayline(doserrortext(DOSE_WRITEPROTECT, letter));
        return 1;
    }
    sayline("");
    sayline("Warning!  The copy replaces the boot sector, the tables and the root directory");
    sayline("of drive " + d + " files written since the format are lost.");
    if (askline("\nAre you sure you want to update the system area of your drive " + std::string(1, letter) +
                    " (Y/N)?", "YN") != 'Y')
        return 1;
    int rc = dosunformatimage(letter - 'A');
    if (rc) {
        sayline(rc == DOSE_BADFORMAT ? "The copy of the system area does not fit this disk: nothing was changed."
                                     : doserrortext(rc, letter));
        return 1;
    }
    sayline("");
    sayline("The system area of drive " + std::string(1, letter) + " has been rebuilt.");
    return 0;
}
