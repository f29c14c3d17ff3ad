// The File menus' archive entries and the file rows' archive modes are the
// archive commands' (commands/archive.h).
#include "commands/filearc.h"

#include "commands/archive.h"

void filearj(int slot) { archivetaggedfiles(slot, ARC_ARJ); }
void filelha(int slot) { archivetaggedfiles(slot, ARC_LHA); }
void filezip(int slot) { archivetaggedfiles(slot, ARC_ZIP); }
void fileunzip(int slot) { unziptagged(slot); }
void fileviewarj(int slot) { viewtaggedarchives(slot, ARC_ARJ); }
void fileviewlha(int slot) { viewtaggedarchives(slot, ARC_LHA); }
void fileviewzip(int slot) { viewtaggedarchives(slot, ARC_ZIP); }
void lhamode(int, int, const std::string &path) { viewarchive(ARC_LHA, path); }
void zipmode(int, int, const std::string &path) { viewarchive(ARC_ZIP, path); }
void arjmode(int, int, const std::string &path) { viewarchive(ARC_ARJ, path); }
