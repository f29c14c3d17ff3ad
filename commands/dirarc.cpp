// The directory archives are the archive commands' (commands/archive.h).
#include "commands/dirarc.h"

#include "commands/archive.h"

void dirarj(int, const std::vector<std::string> &dirs) { archivedirs(ARC_ARJ, dirs); }
void dirlha(int, const std::vector<std::string> &dirs) { archivedirs(ARC_LHA, dirs); }
void dirzip(int, const std::vector<std::string> &dirs) { archivedirs(ARC_ZIP, dirs); }
