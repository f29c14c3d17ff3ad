// Names and directories: delete, rename, make, remove and change
// directory, attributes, free and total space.  Nothing here follows a
// symbolic link when it deletes or moves: unlink and rename act on the link.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "kernel.h"

static bool isdevice(const DosPath &p)
{
    return !p.Parts.empty() && dosdevicename(p.Parts.back(), nullptr);
}

static int attrof(const HostEntry &e)
{
    EntryInfo info;
    if (e.Name.empty()) return FA_DIRECTORY;
    if (!dosstatentry(-1, e.Dir.c_str(), e.Name.c_str(), info)) return -1;
    return info.Attr;
}

static std::string dospathof(const DosPath &p)
{
    std::string s;
    for (auto &part : p.Parts) s += "\\" + part;
    return s.empty() ? "\\" : s;
}

int dosdelete(const char *path)
{
    DosPath p;
    if (imagepath(path, p)) return imgdelete(p);
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (isdevice(p) || p.Parts.empty()) return DOSE_ACCESSDENIED;
    if (!e.Exists) return DOSE_FILENOTFOUND;
    if ((r = doswritable(p.Drive))) return r;
    int attr = attrof(e);
    if (e.IsDir || attr < 0 || (attr & FA_READONLY)) return DOSE_ACCESSDENIED;
    dosfileevent();
    if (unlink(hostjoin(e.Dir, e.Name).c_str()) != 0) return doserrno(errno);
    dosforgetfolder(e.Dir);
    dosnotewritten(e.Dir);
    return DOSE_OK;
}

// What a rename and a replace both check first: the source exists, the
// target is a name on the same writable drive, neither is a device or a
// root.  Fills both host entries.
static int locatepair(const char *from, const char *to, HostEntry &ef, HostEntry &et)
{
    DosPath pf, pt;
    int r = doslocate(from, pf, ef);
    if (r) return r;
    if ((r = dosparsepath(to, pt))) return r;
    if (pt.Drive != pf.Drive) return DOSE_NOTSAMEDEVICE;
    if (isdevice(pf) || isdevice(pt) || pf.Parts.empty() || pt.Parts.empty()) return DOSE_ACCESSDENIED;
    if (!ef.Exists) return DOSE_FILENOTFOUND;
    if ((r = dosresolve(pt, et))) return r;
    return doswritable(pf.Drive);
}

// The host rename of a located entry to a free name beside or elsewhere,
// never over an entry that appeared meanwhile; both folders' listings are
// read again and what was written under the old name moves with it.
static int renamehost(const HostEntry &ef, const HostEntry &et)
{
    std::string src = hostjoin(ef.Dir, ef.Name), dst = hostjoin(et.Dir, et.Name);
    dosfileevent();
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return doserrno(errno);
        // a file system without RENAME_NOREPLACE: look, then rename
        if (access(dst.c_str(), F_OK) == 0) return DOSE_ACCESSDENIED;
        if (rename(src.c_str(), dst.c_str()) != 0) return doserrno(errno);
    }
    dosforgetfolder(ef.Dir);
    dosforgetfolder(et.Dir);
    dosforgetfolder(src);
    dosnotewritten(ef.Dir);
    dosnotewritten(et.Dir);
    dosnotewritten(dst);
    return DOSE_OK;
}

int dosrename(const char *from, const char *to)
{
    DosPath pf, pt;
    if (imagepath(from, pf)) {
        int r = dosparsepath(to, pt);
        return r ? r : imgrename(pf, pt, false);
    }
    HostEntry ef, et;
    int r = locatepair(from, to, ef, et);
    if (r) return r;
    if (et.Exists || et.Short.empty()) return DOSE_ACCESSDENIED;
    // DOS renames a directory only in place; moving one is MOVE's business
    if (ef.IsDir && !ef.IsLink && et.Dir != ef.Dir) return DOSE_ACCESSDENIED;
    return renamehost(ef, et);
}

int dosmovedir(const char *from, const char *to)
{
    HostEntry ef, et;
    int r = locatepair(from, to, ef, et);
    if (r) return r;
    if (!ef.IsDir) return DOSE_ACCESSDENIED;
    if (et.Exists || et.Short.empty()) return DOSE_ACCESSDENIED;
    std::string src = hostjoin(ef.Dir, ef.Name), dst = hostjoin(et.Dir, et.Name);
    // Into itself: the host would refuse it too, but say so before asking.
    if (!ef.IsLink && dst.size() > src.size() && dst.compare(0, src.size(), src) == 0 && dst[src.size()] == '/')
        return DOSE_ACCESSDENIED;
    return renamehost(ef, et);
}

int dosreplace(const char *from, const char *to)
{
    DosPath pf, pt;
    if (imagepath(from, pf)) {
        int r = dosparsepath(to, pt);
        return r ? r : imgrename(pf, pt, true);
    }
    HostEntry ef, et;
    int r = locatepair(from, to, ef, et);
    if (r) return r;
    if (ef.IsDir) return DOSE_ACCESSDENIED;
    std::string src = hostjoin(ef.Dir, ef.Name), dst = hostjoin(et.Dir, et.Name);
    if (et.Exists) {
        int attr = attrof(et);
        if (et.IsDir || attr < 0 || (attr & FA_READONLY)) return DOSE_ACCESSDENIED;
        // A link keeps pointing at the file: its target is what is replaced.
        if (et.IsLink) {
            char *real = realpath(dst.c_str(), nullptr);
            if (!real) return doserrno(errno);
            dst = real;
            free(real);
        }
        struct stat st;
        if (stat(dst.c_str(), &st) == 0 && S_ISREG(st.st_mode)) chmod(src.c_str(), st.st_mode & 07777);
        doscopyattrib(dst, src);
    } else if (et.Short.empty()) {
        return DOSE_ACCESSDENIED;
    }
    if (rename(src.c_str(), dst.c_str()) != 0) return doserrno(errno);
    dosforgetfolder(ef.Dir);
    dosforgetfolder(et.Dir);
    dosnotewritten(ef.Dir);
    dosnotewritten(et.Dir);
    dosnotewritten(dst);
    return DOSE_OK;
}

int dosmkdir(const char *path)
{
    DosPath p;
    if (imagepath(path, p)) return imgmkdir(p);
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (isdevice(p) || p.Parts.empty()) return DOSE_ACCESSDENIED;
    if ((r = doswritable(p.Drive))) return r;
    if (e.Exists) return DOSE_ACCESSDENIED;
    if (e.Short.empty()) return DOSE_PATHNOTFOUND;
    if (mkdir(hostjoin(e.Dir, e.Name).c_str(), 0777) != 0) return doserrno(errno);
    dosforgetfolder(e.Dir);
    dosnotewritten(e.Dir);
    return DOSE_OK;
}

// A folder that holds nothing but what killed copies left behind is empty:
// those files go, and true says there is nothing else.
static bool dropstalecopies(const std::string &host)
{
    DIR *d = opendir(host.c_str());
    if (!d) return false;
    bool onlystale = true;
    while (struct dirent *de = readdir(d)) {
        std::string name = de->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        std::string path = hostjoin(host, name);
        if (doscopytempstale(name) && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            unlink(path.c_str()) == 0)
            continue;
        onlystale = false;
    }
    closedir(d);
    return onlystale;
}

int dosrmdir(const char *path)
{
    DosPath p;
    if (imagepath(path, p)) return imgrmdir(p);
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (p.Parts.empty()) return DOSE_CURRENTDIR;
    if (!e.Exists || !e.IsDir) return DOSE_PATHNOTFOUND;
    if ((r = doswritable(p.Drive))) return r;
    std::string dos = dospathof(p);
    std::string cur = doskernel()->Drives[p.Drive].CurDir;
    if (cur == dos || (cur.size() > dos.size() && cur.compare(0, dos.size(), dos) == 0 &&
                       cur[dos.size()] == '\\'))
        return DOSE_CURRENTDIR;
    std::string host = hostjoin(e.Dir, e.Name);
    if (e.IsLink) {
        // the link goes; the folder it points to is not ours to empty
        if (unlink(host.c_str()) != 0) return doserrno(errno);
    } else if (rmdir(host.c_str()) != 0) {
        if (errno == ENOENT) return DOSE_PATHNOTFOUND;
        if (!dropstalecopies(host) || rmdir(host.c_str()) != 0) return DOSE_ACCESSDENIED;
    }
    dosforgetfolder(e.Dir);
    dosforgetfolder(host);
    dosnotewritten(e.Dir);
    return DOSE_OK;
}

int doschdir(const char *path)
{
    DosPath p;
    if (imagepath(path, p)) return imgchdir(p);
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (!e.Exists || !e.IsDir) return DOSE_PATHNOTFOUND;
    std::string dir = e.DosDir;
    if (!p.Parts.empty()) dir += (dir.size() > 1 ? "\\" : "") + e.Short;
    if (dir.size() >= DOSK_DIRMAX) return DOSE_PATHNOTFOUND;
    std::strcpy(doskernel()->Drives[p.Drive].CurDir, dir.c_str());
    return DOSE_OK;
}

int dosgetattr(const char *path, int *attr)
{
    *attr = 0;
    DosPath p;
    if (imagepath(path, p)) return imggetattr(p, attr);
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (isdevice(p)) return DOSE_OK;
    if (!e.Exists) return DOSE_FILENOTFOUND;
    int a = attrof(e);
    if (a < 0) return DOSE_FILENOTFOUND;
    *attr = a;
    return DOSE_OK;
}

// Read-only is the owner's write bit; the other bits go to user.DOSATTRIB
// (attribs.cpp), which is written first so a refusal there changes nothing.
int dossetattr(const char *path, int attr)
{
    DosPath p;
    if (imagepath(path, p)) return imgsetattr(p, attr);
    HostEntry e;
    int r = doslocate(path, p, e);
    if (r) return r;
    if (isdevice(p)) return DOSE_OK;
    if (!e.Exists) return DOSE_FILENOTFOUND;
    if (attr & (FA_DIRECTORY | FA_VOLUMEID)) return DOSE_ACCESSDENIED;
    if ((r = doswritable(p.Drive))) return r;
    if (e.Name.empty()) return DOSE_ACCESSDENIED;
    std::string host = hostjoin(e.Dir, e.Name);
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return doserrno(errno);
    if ((r = doswriteattrib(host, attr, S_ISDIR(st.st_mode), e.Name[0] == '.'))) return r;
    mode_t mode = st.st_mode & 07777;
    mode_t want = attr & FA_READONLY ? mode & ~static_cast<mode_t>(0222) : mode | S_IWUSR;
    if (want == mode) return DOSE_OK;
    if (chmod(host.c_str(), want) != 0) return doserrno(errno);
    dosnotewritten(host);
    return DOSE_OK;
}

static int drivenumber(int drive)
{
    return drive == 0 ? dosgetdrive() : drive - 1;
}

int64_t dosdiskfree(int drive)
{
    int n = drivenumber(drive);
    if (dosdriveready(n)) return -1;
    if (dosisimage(n)) return imgdiskfree(n);
    struct statvfs vfs;
    if (statvfs(doskernel()->Drives[n].Host, &vfs) != 0) return -1;
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

int64_t dosdisksize(int drive)
{
    int n = drivenumber(drive);
    if (dosdriveready(n)) return -1;
    if (dosisimage(n)) return imgdisksize(n);
    struct statvfs vfs;
    if (statvfs(doskernel()->Drives[n].Host, &vfs) != 0) return -1;
    return static_cast<int64_t>(vfs.f_blocks) * static_cast<int64_t>(vfs.f_frsize);
}
