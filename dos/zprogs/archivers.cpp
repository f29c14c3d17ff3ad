// What the archiver programs share: running the host's archivers on the
// host files behind DOS paths, collecting the files an add names, and the
// loader at the front of a self-extracting archive.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "doscommon.h"
#include "hostrun.h"
#include "zprogs.h"

static std::string findtool(const char *tool)
{
    const char *env = getenv("PATH");
    std::string path = std::string(env ? env : "") + ":/usr/local/bin:/usr/bin:/bin";
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find(':', at);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(at, end - at);
        at = end + 1;
        if (dir.empty()) continue;
        std::string full = dir + "/" + tool;
        if (access(full.c_str(), X_OK) == 0) return full;
    }
    return "";
}

static std::string hostcwd()
{
    std::string host;
    return doshostpath(".", host) == DOSE_OK ? host : ".";
}

// host relative to base when it lies inside it
static std::string relative(const std::string &host, const std::string &base)
{
    std::string b = base.size() > 1 && base.back() == '/' ? base.substr(0, base.size() - 1) : base;
    if (host.size() > b.size() && host.compare(0, b.size(), b) == 0 && host[b.size()] == '/')
        return host.substr(b.size() + 1);
    return host;
}

// The archiver runs in the current directory's host folder: the host paths
// of files there are handed over relative to it, so what it says on the
// screen names them as the user gave them ("x.zip", "a/one.txt"), not by
// where the machine's drives lie on the host.  An option's value
// ("-w=PATH") too.
static std::vector<std::string> relativeargs(const std::vector<std::string> &args, const std::string &base)
{
    std::vector<std::string> out;
    for (const std::string &a : args) {
        size_t eq = a.size() > 1 && a[0] == '-' ? a.find('=') : std::string::npos;
        size_t at = eq == std::string::npos ? 0 : eq + 1;
        std::string value = a.substr(at);
        out.push_back(value.empty() || value[0] != '/' ? a : a.substr(0, at) + relative(value, base));
    }
    return out;
}

int runarchiver(const char *tool, const std::vector<std::string> &args)
{
    std::string path = findtool(tool);
    if (path.empty()) {
        sayline(std::string("The host program ") + tool + " is not installed (Debian package " +
                (std::strcmp(tool, "lhasa") == 0 ? "lhasa" : tool) + ").");
        return 1;
    }
    std::fflush(nullptr);
    std::string cwd = hostcwd();
    int code = runhostprogram(path, relativeargs(args, cwd), cwd);
    if (code < 0) {
        sayline(std::string("Cannot start ") + path);
        return 1;
    }
    return code;
}

bool archivehost(const std::string &dospath, std::string &host)
{
    int r = doshostpath(dospath.c_str(), host);
    if (r != DOSE_OK) {
        sayline(doserrortext(r, pathdrive(dospath)) + " - " + upcase(dospath));
        return false;
    }
    return true;
}

std::string withext(const std::string &dospath, const char *ext)
{
    std::string name = pathname(dospath);
    return name.find('.') == std::string::npos ? dospath + ext : dospath;
}

static void collect(const std::string &dir, const std::string &spec, bool recurse, const std::string &base,
                    std::vector<ArchiveFile> &files)
{
    // hidden and system files too: what is moved into an archive is then
    // deleted, so everything the directory holds must be in it
    SearchRec s;
    std::string pattern = joinpath(dir, spec);
    if (dosfindfirst(pattern.c_str(), FA_READONLY | FA_HIDDEN | FA_SYSFILE | FA_ARCHIVE, s) == DOSE_OK) {
        do {
            if (s.Attr & (FA_DIRECTORY | FA_VOLUMEID)) continue;
            std::string dos = pathdir(pattern) + s.Name, host;
            if (doshostpath(dos.c_str(), host) == DOSE_OK) files.push_back({dos, relative(host, base)});
        } while (dosfindnext(s) == DOSE_OK);
        dosfindclose(s);
    }
    if (!recurse) return;
    for (const Entry &e : listdir(dir.empty() ? "." : dir))
        if ((e.Attr & FA_DIRECTORY) && !e.IsLink) collect(joinpath(dir.empty() ? "." : dir, e.Name), spec, true, base, files);
}

bool archivefiles(const Words &specs, bool recurse, std::vector<ArchiveFile> &files)
{
    std::string base = hostcwd();
    for (const std::string &spec : specs) {
        size_t before = files.size();
        if (isdosdir(spec)) collect(spec, "*.*", recurse, base, files);
        else {
            std::string dir = pathdir(spec);
            if (dir.size() > 1 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
            collect(dir, pathname(spec), recurse, base, files);
        }
        if (files.size() == before) {
            sayline("File not found - " + upcase(spec));
            return false;
        }
    }
    return true;
}

// ---- the self-extracting loader ----

// A DOS program of one code paragraph: DS = CS, print the text with
// int 21h function 09h, end with code 1.  The header (four paragraphs)
// leaves room at 1Ch for the mark; no relocations.
const std::string &sfxstub()
{
    static std::string stub;
    if (!stub.empty()) return stub;
    const char text[] = "This self-extracting archive unpacks itself when it is run on Ventrix.\r\n$";
    const unsigned char code[] = {0x0E, 0x1F, 0xBA, 14, 0, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
    std::string image(reinterpret_cast<const char *>(code), sizeof code);
    image += text;
    std::string h(64, '\0');
    unsigned total = unsigned(h.size() + image.size());
    auto put16 = [&](int at, unsigned v) { h[at] = char(v & 0xFF); h[at + 1] = char(v >> 8); };
    h[0] = 'M', h[1] = 'Z';
    put16(2, total % 512);           // bytes in the last page
    put16(4, (total + 511) / 512);   // pages: the archive after them is not loaded
    put16(8, 4);                     // header paragraphs
    put16(10, 0x20);                 // 512 bytes beyond the image for the stack
    put16(12, 0xFFFF);
    put16(16, 0x200);                // SP, in the image's own segment
    put16(24, 0x40);                 // relocation table (empty) after the header
    std::memcpy(&h[DOS_SFXMARKAT], DOS_SFXMARK, sizeof DOS_SFXMARK - 1);
    stub = h + image;
    return stub;
}

uint64_t sfxstart(const std::string &head)
{
    const std::string &stub = sfxstub();
    if (head.size() < stub.size() || head.compare(DOS_SFXMARKAT, sizeof DOS_SFXMARK - 1, DOS_SFXMARK) != 0)
        return 0;
    unsigned last = uint8_t(head[2]) | uint8_t(head[3]) << 8, pages = uint8_t(head[4]) | uint8_t(head[5]) << 8;
    if (head[0] != 'M' || head[1] != 'Z' || pages == 0) return 0;
    return uint64_t(pages - 1) * 512 + (last ? last : 512);
}

bool writesfx(const std::string &fromhost, const std::string &dospath)
{
    FILE *in = fopen(fromhost.c_str(), "rb");
    if (!in) {
        sayline("Cannot read " + fromhost);
        return false;
    }
    DosFile f;
    int r = doscreatewhole(f, dospath.c_str());
    if (r != DOSE_OK) {
        fclose(in);
        sayline(doserroron(r, dospath));
        return false;
    }
    const std::string &stub = sfxstub();
    bool ok = doswritestr(f, stub) == DOSE_OK;
    char buf[65536];
    for (size_t n; ok && (n = fread(buf, 1, sizeof buf, in)) > 0;) ok = doswritestr(f, std::string(buf, n)) == DOSE_OK;
    ok = ok && !ferror(in);
    fclose(in);
    if (!ok) {
        dosabandon(f);
        sayline("Cannot write " + upcase(dospath) + " (disk full?)");
        return false;
    }
    r = dosclose(f);
    if (r != DOSE_OK) sayline(doserroron(r, dospath));
    return r == DOSE_OK;
}
