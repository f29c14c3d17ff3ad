// Sending a job to a printer port through the DOS layer's device.
#include "commands/print.h"

#include "base/paths.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/checks.h"
#include "gui/popup.h"

// Opens a printer port as a DOS file, copies text lines or a file's raw bytes to it and ends the
// job with a form feed. Both print routines go through openport and then closeport and carry one
// result code along, so a job reports at most one failure. Looking up where a port leads is
// separate and sends nothing.
static const char FORMFEED[] = "\f";

static std::string printreason(int r)
{
    switch (r) {
    case DOSE_FILENOTFOUND: return "The file is not there any more";
    case DOSE_ACCESSDENIED: return "The file cannot be read";
    case DOSE_DISKFULL: return "The printer took only part of it";
    default: return "DOS error " + inttostr(r);
    }
}

// The device opened for a job; told and false when it cannot be.
static bool openport(DosFile &f, const std::string &device)
{
    if (!devicecheck(device)) return false;
    int r = doscreate(f, device.c_str());
    if (r != DOSE_OK) {
        tell("Cannot print to " + upcase(device), printreason(r));
        return false;
    }
    return true;
}

// Closes the port whatever r says, but adds the form feed only when the job went well so far. The
// first error wins: after a failed write the result of the close is dropped, so the message names
// the original cause.
static bool closeport(DosFile &f, const std::string &device, int r, const std::string &what)
{
    if (r == DOSE_OK) r = doswritestr(f, FORMFEED);
    int closed = dosclose(f);
    if (r == DOSE_OK) r = closed;
    if (r != DOSE_OK) tell("Cannot print " + what + " to " + upcase(device), printreason(r));
    return r == DOSE_OK;
}

bool printtext(const std::vector<std::string> &lines, const std::string &device)
{
    DosFile f;
    if (!openport(f, device)) return false;
    int r = DOSE_OK;
    for (const std::string &line : lines)
        if ((r = doswriteln(f, line)) != DOSE_OK) break;
    return closeport(f, device, r, "the listing");
}

bool printfile(const std::string &path, const std::string &device)
{
    DosFile in;
    // The source is opened before the port, so a missing file never starts a job.
    int r = dosopen(in, path.c_str(), OPEN_READ);
    if (r != DOSE_OK) {
        tell("Cannot print " + path, printreason(r));
        return false;
    }
    DosFile f;
    if (!openport(f, device)) {
        dosclose(in);
        return false;
    }
    showworking();
    static char buf[32768];
    uint32_t got = 0;
    while ((r = dosread(in, buf, sizeof buf, &got)) == DOSE_OK && got > 0)
        if ((r = doswrite(f, buf, got)) != DOSE_OK) break;
    dosclose(in);
    hideworking();
    return closeport(f, device, r, path);
}

std::string printwhere(const std::string &device)
{
    std::string d = upcase(device);
    int port = -1;
    if (d == "PRN") d = "LPT1";
    if (d.size() == 4 && d.compare(0, 3, "LPT") == 0 && d[3] >= '1' && d[3] <= '3') {
        // Ports count 0..2 for LPT1..3 and 3..6 for COM1..4. LPT2 gives 1; redirected to COM index
        // 1 it becomes 3 + 1 = 4, the same as COM2.
        port = d[3] - '1';
        int com = doslptredirect(port);   // MODE LPTn=COMm
        if (com >= 0) port = 3 + com;
    } else if (d.size() == 4 && d.compare(0, 3, "COM") == 0 && d[3] >= '1' && d[3] <= '4') {
        port = 3 + d[3] - '1';
    }
    return port < 0 ? "" : dosporttarget(port);
}

void printedtold(const std::string &what, const std::string &device)
{
    std::string where = printwhere(device);
    tell(what + " was sent to " + upcase(device), where.empty() ? "" : "It went to " + where);
}
