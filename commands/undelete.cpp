// Undelete from the trash directory.  Within one drive the file is renamed
// out of the trash; to another drive it goes through the copy routine and
// leaves the trash only once it is whole in the window's directory.
#include "commands/undelete.h"

#include <algorithm>
#include <vector>

#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "commands/copy.h"
#include "commands/delete.h"
#include "commands/dosprog.h"
#include "commands/filemove.h"
#include "commands/filetags.h"
#include "commands/hitlist.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/popup.h"

static std::vector<std::string> trashnames()
{
    std::vector<std::string> out;
    SearchRec s;
    for (int r = dosfindfirst((addbackslash(trashdir()) + "*.*").c_str(), FA_ANYFILE & ~FA_VOLUMEID, s);
         r == DOSE_OK; r = dosfindnext(s))
        if (!(s.Attr & FA_DIRECTORY))
            out.push_back(s.Name);
    dosfindclose(s);
    std::sort(out.begin(), out.end());
    return out;
}

int undeleteone(const std::string &name, const std::string &dir)
{
    std::string s = addbackslash(trashdir()) + name, t = addbackslash(dir) + name;
    if (pathexists(t)) {
        int a = confirmoverwrite(t);
        if (a != 1)
            return a;
    }
    bool kept = false;   // a copy left in the trash harms nothing
    int r = movefileto(s, t, &kept);
    if (r != DOSE_OK) {
        tell("Error: " + name + " was not undeleted", r == DOSE_ACCESSDENIED ? "The name there is read-only" : "DOS error " + inttostr(r));
        return 0;
    }
    return 1;
}

void undeletehere(int slot)
{
    std::string dir = slotdir(slot);
    if (protectedtold(slotdrive(slot)))
        return;
    bool any = false;
    int back = 0;
    for (;;) {
        std::vector<std::string> names = trashnames();
        if (names.empty()) {
            // Nothing in the trash: a real DOS's UNDELETE in the DOS
            // directory may still know files deleted outside it.
            std::string real = finddosprogram("undelete");
            if (!any && !real.empty() && real.rfind("Z:\\", 0) != 0)
                runcommand(true, dir, real + " " + addbackslash(dir) + "*.*");
            if (!any)
                tell("The trash directory is empty", TrashOn ? "Deleted files go there while the trash is on"
                                                               : "The trash is off (Setup): deleted files are gone");
            break;
        }
        int c = picklist("Undelete into " + dir, names);
        if (c < 0)
            break;
        int r = undeleteone(names[c], dir);
        if (r < 0)
            break;
        back += r;
        any = true;
    }
    if (any)
        redrawafter(slot);
    if (back > 0)
        tell(counted(back, "file", "files") + " undeleted into " + dir);
}
