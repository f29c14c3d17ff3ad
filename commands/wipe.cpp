// Wiping out files.  The bytes are overwritten in the file's own place
// (opened for writing, never truncated or created anew, which would give
// it fresh blocks) with random bytes, committed to the disk, and only then
// is the name removed.  What a file system keeps elsewhere (copies of
// blocks on a copy-on-write or journaling file system, snapshots, a disk
// that remaps its sectors) no overwrite can reach: the user is told so.
#include "commands/wipe.h"

#include <sodium.h>
#include <vector>

#include "base/paths.h"
#include "commands/filetags.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/popup.h"

enum { WIPEBLOCK = 65536 };

int wipefile(const std::string &path)
{
    bool link = false;
    int r = dosislink(path.c_str(), &link);
    if (r != DOSE_OK)
        return r;
    if (link)
        return DOSE_ACCESSDENIED;
    int attr = 0;
    if ((r = dosgetattr(path.c_str(), &attr)) != DOSE_OK)
        return r;
    if (attr & (FA_DIRECTORY | FA_VOLUMEID | FA_READONLY))
        return DOSE_ACCESSDENIED;
    DosFile f;
    if ((r = dosopen(f, path.c_str(), OPEN_WRITE)) != DOSE_OK)
        return r;
    uint64_t size = 0;
    if ((r = dosfilesize64(f, &size)) != DOSE_OK) {
        dosclose(f);
        return r;
    }
    if (sodium_init() < 0) {
        dosclose(f);
        return DOSE_ACCESSDENIED;
    }
    std::vector<uint8_t> noise(WIPEBLOCK);
    for (uint64_t done = 0; done < size && r == DOSE_OK;) {
        uint32_t n = (uint32_t)std::min<uint64_t>(WIPEBLOCK, size - done);
        randombytes_buf(noise.data(), n);
        r = doswrite(f, noise.data(), n);
        done += n;
    }
    if (r == DOSE_OK)
        r = doscommit(f);
    int c = dosclose(f);
    if (r == DOSE_OK)
        r = c;
    if (r != DOSE_OK)
        return r;
    return dosdelete(path.c_str());
}

static void wipefailed(const std::string &path, int r)
{
    bool link = false;
    dosislink(path.c_str(), &link);
    if (link)
        tell("Can`t wipe " + path + ": it is a link", "Overwriting it would wipe the file it points to; Del removes the link");
    else if (r == DOSE_ACCESSDENIED)
        tell("Can`t wipe " + path, "It is read-only: clear its attribute first");
    else
        tell("Error: " + path + " was not wiped out", "DOS error " + inttostr(r));
}

static void wipedtold(int count)
{
    tell(inttostr(count) + (count == 1 ? " file" : " files") + " overwritten and deleted",
         "A copy-on-write or journaling file system may still keep older copies");
}

// Yes, No (and for several files Cancel): 1, 0, -1.
static int askwipe(const std::string &what, bool several)
{
    Lines[0] = "Wipe out " + what + " for good ?";
    Lines[1] = "Yes";
    Lines[2] = "No";
    if (!several)
        return menu(2) == 1 ? 1 : 0;
    Lines[3] = "Cancel";
    int c = menu(3);
    return c == 1 ? 1 : c == 2 ? 0 : -1;
}

void wipemode(int slot, int k, const std::string &path)
{
    if (protectedtold(slotdrive(slot)) || askwipe(path, false) != 1)
        return;
    int r = wipefile(path);
    redrawafter(slot);
    if (r != DOSE_OK)
        wipefailed(path, r);
    else
        wipedtold(1);
}

void wipetagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    int wiped = 0;
    for (const std::string &n : names) {
        int a = askwipe(n, true);
        if (a < 0)
            break;
        if (a == 0)
            continue;
        int r = wipefile(slotpath(slot, n));
        if (r == DOSE_OK)
            wiped++;
        else
            wipefailed(slotpath(slot, n), r);
    }
    redrawafter(slot);
    if (wiped)
        wipedtold(wiped);
}
