// What kind of archive a file holds, judged by its own bytes before an
// archiver is run on it, so a file that is none is told as such instead of
// the archiver's empty table.
#pragma once

#include <string>

#include "commands/archive.h"

enum ArchiveSign { SIGN_NONE, SIGN_FOUND, SIGN_UNREADABLE };

// SIGN_FOUND when the file at the DOS path holds an archive of kind: a
// plain one or one behind a self-extracting loader.  A ZIP archive ends in
// its central directory; LHA and ARJ archives have their first header in
// the first 64 KB (after the loader of a self-extracting one).
ArchiveSign archivesign(ArchiveKind kind, const std::string &path);
