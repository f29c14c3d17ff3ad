// Run, View and Edit on a file entry.
#include "commands/datafile.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "base/loadgo.h"
#include "commands/hexview.h"
#include "dos.h"
#include "viewer/shofil.h"

enum { SCANBLOCK = 50000 };

bool hashighbyte(const std::string &path)
{
    DosFile f;
    if (dosopen(f, path.c_str(), OPEN_READ) != DOSE_OK) return false;
    std::vector<uint8_t> buf(SCANBLOCK);
    bool high = false;
    uint32_t got = 0;
    while (!high && dosread(f, buf.data(), SCANBLOCK, &got) == DOSE_OK && got > 0) {
        uint32_t i = 0;
        // Eight bytes at a time: any top bit set among them.
        for (; i + 8 <= got && !high; i += 8) {
            uint64_t w;
            std::memcpy(&w, buf.data() + i, 8);
            high = (w & 0x8080808080808080ull) != 0;
        }
        for (; i < got && !high; i++) high = buf[i] >= 128;
    }
    dosclose(f);
    return high;
}

bool isprogramname(const std::string &path)
{
    std::string name = path.substr(path.find_last_of('\\') + 1);
    name = upcase(name);
    size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    return ext == "COM" || ext == "EXE" || ext == "BAT" || (name.size() >= 3 && name.substr(name.size() - 3) == "BAT");
}

static void showfile(const std::string &path)
{
    if (hashighbyte(path))
        hexvu(path);
    else
        viewfile(path, true);
}

// Programs and the files the load-and-go list has a program for are the
// run dialog's.
void runfile(int slot, int k, const std::string &path)
{
    if (!isprogramname(path) && !loadgohas(path)) showfile(path);
}

void viewmode(int slot, int k, const std::string &path) { showfile(path); }

void editmode(int slot, int k, const std::string &path) { editfile(path); }
