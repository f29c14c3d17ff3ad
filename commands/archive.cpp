// Moving into archives, viewing and unzipping them.  The archivers are run
// the way the shell runs every DOS program: making and unzipping through the
// command chain (ARCHIVE.BAT, with a pause so their messages are read), a
// listing in place with its output in a file the viewer shows.
#include "commands/archive.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/chain.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "commands/arcsign.h"
#include "commands/dirops.h"
#include "commands/dosprog.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "viewer/shofil.h"
#include "windows/filelist.h"

static const char *const KindNames[] = {"ZIP", "LHA", "ARJ"};
static const char *const KindArticles[] = {"a", "an", "an"};

static bool isfile(const std::string &path)
{
    int attr;
    return dosgetattr(path.c_str(), &attr) == DOSE_OK && !(attr & FA_DIRECTORY);
}

static bool existsentry(const std::string &path)
{
    int attr;
    return dosgetattr(path.c_str(), &attr) == DOSE_OK;
}

std::string archivetool(ArchiveKind kind, const std::string &program)
{
    const std::string &dir = kind == ARC_ZIP ? ZipDir : kind == ARC_LHA ? LhaDir : ArjDir;
    std::string exe = upcase(program) + ".EXE";
    if (!dir.empty() && isfile(addbackslash(dir) + exe)) return addbackslash(dir) + exe;
    return "Z:\\" + exe;
}

std::string archivename(ArchiveKind kind, const std::string &typed)
{
    std::string base = upcase(trim(typed));
    base = base.substr(0, base.find('.'));
    if (base.empty() || base.size() > 8) return "";
    for (char c : base)
        if (uint8_t(c) <= ' ' || std::string("\\/:*?\"<>|+=;,[].").find(c) != std::string::npos) return "";
    return base + (kind == ARC_ZIP ? ".ZIP" : ".EXE");
}

// The batch line of a program and its words, each path as the batch must
// hold it.
static std::string line(const std::string &program, const std::string &words)
{
    return batchtext(program + " " + words);
}

std::vector<std::string> archivelines(const ArchiveJob &job, int n)
{
    std::string fail = "failed" + inttostr(n), next = "next" + inttostr(n);
    std::string check = "if errorlevel 1 goto " + fail;
    std::string base = job.Name.substr(0, job.Name.find('.'));
    std::vector<std::string> out;
    // what goes in: the directory's files and everything below, or the
    // files, a few to a line so no line gets long
    std::vector<std::string> groups;
    if (!job.Subdir.empty()) {
        groups.push_back(job.Subdir + "\\*.*");
    } else {
        std::string g;
        for (const std::string &f : job.Files) {
            if (!g.empty() && g.size() + f.size() > 90) groups.push_back(g), g.clear();
            g += (g.empty() ? "" : " ") + f;
        }
        if (!g.empty()) groups.push_back(g);
    }
    bool tree = !job.Subdir.empty();
    if (job.Kind == ARC_ZIP) {
        for (const std::string &g : groups) {
            out.push_back(line(archivetool(ARC_ZIP, "PKZIP"), (tree ? "-r -p " : "") + job.Name + " " + g));
            out.push_back(check);
        }
        out.push_back(line(archivetool(ARC_ZIP, "PKUNZIP"), "-t " + job.Name));
        out.push_back(check);
    } else if (job.Kind == ARC_ARJ) {
        for (const std::string &g : groups) {
            out.push_back(line(archivetool(ARC_ARJ, "ARJ"), std::string("a ") + (tree ? "-r " : "") + "-je " + base + " " + g));
            out.push_back(check);
        }
        out.push_back(line(archivetool(ARC_ARJ, "ARJ"), "t " + job.Name));
        out.push_back(check);
    } else {
        for (const std::string &g : groups) {
            out.push_back(line(archivetool(ARC_LHA, "LHA"), std::string("a ") + (tree ? "/r " : "") + base + ".LZH " + g));
            out.push_back(check);
        }
        out.push_back(line(archivetool(ARC_LHA, "LHA"), "s " + base + ".LZH"));
        out.push_back(check);
        out.push_back(line(archivetool(ARC_LHA, "LHA"), "t " + job.Name));
        out.push_back(check);
        out.push_back(batchtext("del " + base + ".LZH"));
    }
    // only now, with the archive written and tested, the originals go
    std::string what = tree ? job.Subdir : job.Files.size() == 1 ? job.Files[0] : "The files";
    if (tree) {
        std::string deltree = finddosprogram("deltree");
        out.push_back(line(deltree.empty() ? "Z:\\DELTREE.EXE" : deltree, "/Y " + job.Subdir + " > nul"));
    } else {
        for (const std::string &f : job.Files) out.push_back(batchtext("del " + f));
    }
    out.push_back(batchtext("echo " + what + " moved into " + job.Name + "."));
    out.push_back("goto " + next);
    out.push_back(":" + fail);
    out.push_back(batchtext("echo " + job.Name + " was not written and tested whole: nothing was deleted."));
    out.push_back(":" + next);
    return out;
}

// Runs the lines from dir through the command chain; does not return.
static void runbatch(const std::string &dir, std::vector<std::string> lines)
{
    lines.insert(lines.begin(), "@echo off");
    lines.push_back(batchselfdelete(HomeDir + "archive.bat"));
    writebatch("archive.bat", lines);
    runcommand(true, dir, "call " + HomeDir + "archive.bat");
}

static bool writable(const std::string &dir)
{
    return !protectedtold(dir[0]);
}

// Asks the archive's name for what (a directory or "the tagged files");
// empty when cancelled or refused (told).
static std::string askname(ArchiveKind kind, const std::string &dir, const std::string &what)
{
    std::string typed = askline(std::string(KindNames[kind]) + " archive name for " + what + "...");
    if (trim(typed).empty()) return "";
    std::string name = archivename(kind, typed);
    if (name.empty()) {
        tell("Not a DOS file name: " + trim(typed), "Give up to eight letters or digits");
        return "";
    }
    std::string base = name.substr(0, name.find('.'));
    for (const std::string &taken : {name, kind == ARC_LHA ? base + ".LZH" : name}) {
        if (existsentry(addbackslash(dir) + taken)) {
            tell(addbackslash(dir) + taken + " already exists", "Choose another name");
            return "";
        }
    }
    return name;
}

// The archivers are the host's own programs: they read and write host
// folders, and a drive on a disk image has none.  True when path's drive
// is a folder drive; otherwise the user is told what serves instead.
static bool archiverdrive(const std::string &path)
{
    DriveInfo info;
    if (path.size() < 2 || path[1] != ':' || !dosdriveinfo(path[0], info) || !info.Image) return true;
    tell(std::string("Drive ") + path[0] + ": is a disk image: the archivers", "work on folder drives only. Copy to C: first");
    return false;
}

// True (after telling why not) when a directory can be moved into an archive.
static bool dirarchivable(const std::string &dir)
{
    if (!archiverdrive(dir)) return false;
    if (dir.size() <= 3) {
        tell("The root directory cannot be moved into an archive");
        return false;
    }
    // the originals go once the archive is tested: not the shell's own files
    if (insidedir(dir, dropbackslash(HomeDir))) {
        tell(dir + " holds Ventrix itself (" + dropbackslash(HomeDir) + ")",
             "It cannot be moved into an archive");
        return false;
    }
    if (!writable(dir)) return false;
    SearchRec s{};
    s.Handle = -1;
    bool any = false;
    for (int r = dosfindfirst((addbackslash(dir) + "*.*").c_str(), FA_ANYFILE & ~FA_VOLUMEID, s);
         r == DOSE_OK && !any; r = dosfindnext(s)) {
        std::string n = s.Name;
        any = n != "." && n != "..";
    }
    dosfindclose(s);
    if (!any) tell(dir + " is empty", "There is nothing to move into an archive");
    return any;
}

static std::string parentof(const std::string &dir)
{
    size_t cut = dir.find_last_of('\\');
    return cut <= 2 ? dir.substr(0, 3) : dir.substr(0, cut);
}

void archivedirs(ArchiveKind kind, const std::vector<std::string> &dirs)
{
    std::vector<std::string> lines;
    std::string from;
    int n = 0;
    for (const std::string &dir : dirs) {
        if (!dirarchivable(dir)) continue;
        std::string parent = parentof(dir), sub = dir.substr(dir.find_last_of('\\') + 1);
        std::string name = askname(kind, parent, dir);
        if (name.empty()) continue;
        if (from.empty()) from = parent;
        // each archive is made in its directory's parent (one drive: one tree)
        lines.push_back(batchtext("cd " + parent));
        ArchiveJob job{kind, parent, name, sub, {}};
        std::vector<std::string> l = archivelines(job, ++n);
        lines.insert(lines.end(), l.begin(), l.end());
    }
    if (!lines.empty()) runbatch(from, lines);
}

static std::vector<std::string> taggedfiles(int slot)
{
    std::vector<std::string> out;
    const WindowState &w = Windows[filerec(slot)];
    FileArray *a = slotfiles(slot);
    for (int k = 1; k <= w.Count; k++) {
        const FileEntry &e = fileatk(a, k);
        if (e.Tagged && !(e.Attr & (FA_DIRECTORY | FA_VOLUMEID)))
            out.push_back(std::string(reinterpret_cast<const char *>(e.Name) + 1, e.Name[0]));
    }
    return out;
}

void archivetaggedfiles(int slot, ArchiveKind kind)
{
    std::vector<std::string> files = taggedfiles(slot);
    std::string dir = slotdir(slot);
    if (files.empty()) {
        tell("No files are tagged", "Tag them with the right button first");
        return;
    }
    if (!archiverdrive(dir) || !writable(dir)) return;
    std::string name = askname(kind, dir, files.size() == 1 ? files[0] : "the tagged files");
    if (name.empty()) return;
    ArchiveJob job{kind, dir, name, "", files};
    runbatch(dir, archivelines(job, 1));
}

// "NAME.EXT is not an LHA archive": told before the archiver would show
// an empty table of it.
static bool archivetold(ArchiveKind kind, const std::string &path)
{
    std::string name = path.substr(path.rfind('\\') + 1);
    switch (archivesign(kind, path)) {
    case SIGN_FOUND: return false;
    case SIGN_UNREADABLE: tell("Error: cannot read " + path, "Nothing was listed"); return true;
    case SIGN_NONE: break;
    }
    tell(name + " is not " + KindArticles[kind] + " " + KindNames[kind] + " archive", "Nothing was listed");
    return true;
}

void viewarchive(ArchiveKind kind, const std::string &path)
{
    if (!archiverdrive(path) || archivetold(kind, path)) return;
    // the listing is the shell's work file, shown and then deleted
    std::string list = HomeDir + "ARCHIVE.LST";
    std::string tool = kind == ARC_ZIP ? archivetool(kind, "PKUNZIP") + " -v" : archivetool(kind, kind == ARC_LHA ? "LHA" : "ARJ") + " v";
    // standard error goes to the listing as well, so what the archiver says
    // about a damaged archive is read there and nothing reaches the screen
    std::string host;
    int saved = -1, fd = -1;
    if (doshostpath(list.c_str(), host) == DOSE_OK) fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        saved = dup(2);
        dup2(fd, 2);
        close(fd);
    }
    // The archiver runs in the archive's own directory and is given its bare
    // name, so the listing names it as the user knows it, not by where the
    // drive lies on the host; its input is NUL, so with no console at all it
    // leaves the graphics screen alone and cannot wait for an answer.
    size_t cut = path.rfind('\\');
    std::string dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    int drive = dosgetdrive();
    std::string here;
    bool moved = !dir.empty() && dosgetdir(0, here) == DOSE_OK && gotodir(dir) == DOSE_OK;
    showworking();
    doscommand("/c " + tool + " " + (moved ? name : path) + " < nul >> " + list);
    hideworking();
    if (moved) {
        dossetdrive(drive);
        doschdir(here.c_str());
    }
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    if (!isfile(list)) {
        tell("The listing of " + path + " could not be made");
        return;
    }
    viewfile(list, false);
    dosdelete(list.c_str());
}

void viewtaggedarchives(int slot, ArchiveKind kind)
{
    std::vector<std::string> files = taggedfiles(slot);
    if (files.empty()) {
        tell("No files are tagged", "Tag the archives to view first");
        return;
    }
    if (!archiverdrive(slotdir(slot))) return;
    for (const std::string &f : files) viewarchive(kind, addbackslash(slotdir(slot)) + f);
}

void unziptagged(int slot)
{
    std::vector<std::string> files = taggedfiles(slot);
    std::string dir = slotdir(slot);
    if (files.empty()) {
        tell("No files are tagged", "Tag the ZIP archives to unzip first");
        return;
    }
    if (!archiverdrive(dir) || !writable(dir)) return;
    std::vector<std::string> lines;
    for (const std::string &f : files) lines.push_back(line(archivetool(ARC_ZIP, "PKUNZIP"), "-d " + f));
    runbatch(dir, lines);
}
