// Looking up a file's extension in loadgo.dat.
#include "base/loadgo.h"

#include "base/fatal.h"
#include "base/paths.h"
#include "base/settings.h"
#include "dos.h"

enum { IOFILE = FILE_LOADGO };

std::string loadgofile() { return HomeDir + "loadgo.dat"; }

std::string fileextension(const std::string &name)
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : upcase(name.substr(dot + 1));
}

std::string loadgokey(const std::string &line)
{
    size_t blank = line.find(' ');
    return blank == std::string::npos ? "" : upcase(line.substr(0, blank));
}

std::string loadgovalue(const std::string &line)
{
    size_t blank = line.find(' ');
    return upcase(blank == std::string::npos ? line : line.substr(blank + 1));
}

// Reads the lines in order until one's key is ext; false when none is or
// the file does not exist.  The file is closed before anything else runs.
static bool loadgolookup(const std::string &ext, std::string &program)
{
    DosFile f;
    int rc = dosopen(f, loadgofile().c_str(), OPEN_READ);
    if (rc == DOSE_FILENOTFOUND || rc == DOSE_PATHNOTFOUND)
        return false;
    IOCHECK(rc);
    bool found = false;
    std::string line;
    for (;;) {
        rc = dosreadln(f, line);
        if (rc == DOSE_READPASTEOF)
            break;
        IOCHECK(rc);
        if (loadgokey(line) == ext) {
            program = loadgovalue(line);
            found = true;
            break;
        }
    }
    IOCHECK(dosclose(f));
    return found;
}

bool loadgohas(const std::string &name)
{
    std::string program;
    return loadgolookup(fileextension(name), program);
}

std::string loadgoprogram(const std::string &name)
{
    std::string program;
    return loadgolookup(fileextension(name), program) ? program : "";
}
