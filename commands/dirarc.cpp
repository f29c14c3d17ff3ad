// Until the archivers are wired in, the entries say so in a message.
#include "commands/dirarc.h"

#include "commands/refresh.h"

static void notyet(const char *kind, const std::vector<std::string> &dirs)
{
    tell(std::string(kind) + " archives of directories are not built yet",
         dirs.empty() ? "" : dirs.front() + " is left as it is");
}

void dirarj(int, const std::vector<std::string> &dirs) { notyet("ARJ", dirs); }
void dirlha(int, const std::vector<std::string> &dirs) { notyet("LHA", dirs); }
void dirzip(int, const std::vector<std::string> &dirs) { notyet("ZIP", dirs); }
