// Archives: moving directories and tagged files into ZIP archives and
// self-extracting ARJ and LHA archives, viewing archives, unzipping.
//
// The archivers are DOS programs (PKZIP.EXE, PKUNZIP.EXE, ARJ.EXE, LHA.EXE)
// in the tool directories ZipDir, LhaDir and ArjDir, else this machine's
// own on drive Z:.  Making an archive goes through the command chain: the
// shell writes ARCHIVE.BAT, which adds, then tests the archive, and only
// when both gave ERRORLEVEL 0 deletes the originals; any failure deletes
// nothing and says so.  A listing is made while the shell stays in memory
// and is shown in the viewer.
#pragma once

#include <string>
#include <vector>

enum ArchiveKind { ARC_ZIP, ARC_LHA, ARC_ARJ };

// The program of a kind's tool ("PKZIP", "PKUNZIP", "LHA", "ARJ") as the
// batch runs it: in the tool directory when it is there, else on Z:.
std::string archivetool(ArchiveKind kind, const std::string &program);
// The archive's file name for a typed name: its first part (up to a dot),
// with ".ZIP" for ZIP and ".EXE" (self-extracting) for ARJ and LHA; empty
// when that part is no DOS name.
std::string archivename(ArchiveKind kind, const std::string &typed);

// One move into an archive: the files (names relative to Dir, where the
// batch runs), or a directory of Dir with everything in it.
struct ArchiveJob {
    ArchiveKind Kind;
    std::string Dir;                  // "C:\WORK": the archive is written here
    std::string Name;                 // "DOCS.EXE", from archivename
    std::string Subdir;               // "DOCS": moved whole; empty for files
    std::vector<std::string> Files;   // the files moved, when no Subdir
};
// The batch lines of the jobs, each archiving, testing and only then
// deleting; n numbers its labels.
std::vector<std::string> archivelines(const ArchiveJob &job, int n);

// Every directory of dirs (full DOS paths, all of one parent) moved whole
// into an archive of its own in that parent, asking each one's name: the
// Dir menu's ARJ, LHA and Zip and the tree rows' modes (commands/dirarc.h).
void archivedirs(ArchiveKind kind, const std::vector<std::string> &dirs);
// The File menu's ARJ, LHA and Zip: the tagged files of slot's list moved
// into one archive, asking its name.
void archivetaggedfiles(int slot, ArchiveKind kind);
// The File menu's View ARJ, View LHA and View Zip: each tagged file listed
// as an archive of kind in the viewer.
void viewtaggedarchives(int slot, ArchiveKind kind);
// The listing of one archive in the viewer (the file rows' modes).
void viewarchive(ArchiveKind kind, const std::string &path);
// The File menu's Unzip: every tagged file extracted into slot's directory,
// its stored directories made.
void unziptagged(int slot);
