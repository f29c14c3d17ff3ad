/*
 * Runs the shell on a headless machine kept in a temporary folder and lets tests change its
 * settings between boots. The constructor fixes the paths and the arguments that every run passes
 * on. A test calls firstboot before setwindows, which rewrites the vtx.ini of that first run and
 * refuses any other length. The free functions look at host files and at the colours of a screen
 * image.
 */
#include "e2ewin.h"

#include <dirent.h>
#include <map>
#include <strings.h>
#include <sys/stat.h>

WinMachine::WinMachine(const std::vector<std::string> &drives)
{
    Dir = e2emakedir();
    Path = Dir + "/m";
    C = Path + "/c";
    Home = C + "/ventrix";
    Args = {"--headless", "--mute", "--machine", Path};
    for (const std::string &d : drives) {
        Args.push_back("--drive");
        Args.push_back(d);
    }
}

WinMachine::~WinMachine() { e2eremovedir(Dir); }

E2eRun WinMachine::run(const std::string &script) { return e2eventrix(Args, script, 120000); }

E2eRun WinMachine::firstboot()
{
    // nothing is asked: the DOS programs and the archivers are all on Z:
    return run("click 500 500\n");
}

std::vector<std::string> WinMachine::settings()
{
    std::string ini = e2ereadfile(findhost(Home, "vtx.ini"));
    // Text after the last CR LF is dropped; setsettings ends every line with CR LF, so the lines
    // survive the round trip.
    std::vector<std::string> lines;
    for (size_t start = 0, i; (i = ini.find("\r\n", start)) != std::string::npos; start = i + 2)
        lines.push_back(ini.substr(start, i - start));
    return lines;
}

bool WinMachine::setsettings(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &l : lines)
        out += l + "\r\n";
    return e2ewritefile(findhost(Home, "vtx.ini"), out);
}

bool WinMachine::setwindows(int mode, const std::string &dir1, const std::string &dir2,
                            const std::vector<IniSetting> &more)
{
    std::vector<std::string> ini = settings();
    // Keeps the fixed line numbers below in range. The lines of more are set last, so they win
    // over these.
    if (ini.size() != 66) return false;
    ini[INI_VIEWLAYOUT] = "1";
    ini[INI_KIND1] = ini[INI_KIND2] = "1";
    ini[INI_MODE] = std::to_string(mode);
    ini[INI_DIR1] = dir1;
    ini[INI_DIR2] = dir2;
    for (const IniSetting &s : more) ini[s.Line] = s.Value;
    return setsettings(ini);
}

std::string findhost(const std::string &dir, const std::string &name)
{
    DIR *d = opendir(dir.c_str());
    // Stays the answer when the folder cannot be opened or no name matches, so a file can be
    // created under it.
    std::string found = dir + "/" + name;
    if (!d)
        return found;
    while (dirent *e = readdir(d))
        if (strcasecmp(e->d_name, name.c_str()) == 0)
            found = dir + "/" + e->d_name;
    closedir(d);
    return found;
}

off_t hostsize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

int dominant(const E2eImage &img, int x1, int y1, int x2, int y2)
{
    std::map<int, int> count;
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; y++)
        for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; x++)
            count[e2epixel(img, x, y)]++;
    // Colours come in ascending order and only a greater count wins: a tie goes to the lower
    // number, an empty rectangle gives -1.
    int best = -1, most = 0;
    for (const auto &[c, n] : count)
        if (n > most)
            best = c, most = n;
    return best;
}
