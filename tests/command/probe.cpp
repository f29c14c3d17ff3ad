// A small program of ours for the interpreter's tests.  It appends one line
// (its parameters, switches left out) to C:\RUNS.TXT and prints it, then:
//   /E:n     ends with exit code n (ERRORLEVEL)
//   /INT     interrupts its parent as Ctrl+C would
//   /KEY:w   types the word w and Enter into the BIOS keyboard buffer through
//            the data selector, as the shell's stuffkeys does
//   /NEXT:n  writes NEXT.BAT in the current directory: "loop *" at its end
//            while fewer than n lines are in RUNS.TXT, without it afterwards
//   /CWD     adds " in " and the current directory to its line
//   /CHAIN:n the same for the shell's pair chaining.bat / temp.bat: writes
//            TEMP.BAT that runs "chaining *" while fewer than n runs carried
//            the marker byte, and stuffs "exit" once the chain is over
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dos.h"
#include "pc.h"

static void stuffkey(uint8_t c)
{
    uint16_t sel = allocselector();
    setselectorbase(sel, 0);
    setselectorlimit(sel, 0xFFFF);
    uint16_t tail = selpeekw(sel, 0x41C);
    selpokeb(sel, 0x400u + tail, c);
    selpokeb(sel, 0x400u + tail + 1, 47);
    tail = uint16_t(tail + 2);
    if (tail > 0x3D) tail = 0x1E;
    selpokew(sel, 0x41C, tail);
    freeselector(sel);
}

static void stuffword(const std::string &w)
{
    for (char c : w) stuffkey(uint8_t(c));
    stuffkey(13);
}

static int countlines(const char *path, bool markedonly)
{
    DosFile f;
    if (dosopen(f, path, OPEN_READ) != DOSE_OK) return 0;
    int n = 0;
    std::string line;
    while (dosreadln(f, line) == DOSE_OK)
        if (!markedonly || line.find('\xDB') != std::string::npos) n++;
    dosclose(f);
    return n;
}

static void writebatch(const char *path, const std::string &text)
{
    DosFile f;
    if (doscreate(f, path) != DOSE_OK) return;
    doswritestr(f, text);
    dosclose(f);
}

int main()
{
    pcattach();
    std::string marker;
    int code = 0, next = 0, chain = 0;
    bool interrupt = false, cwd = false;
    std::string key;
    for (int i = 1; i <= dosparamcount(); i++) {
        std::string p = dosparamstr(i);
        std::string u = p;
        for (char &c : u) c = char(std::toupper(uint8_t(c)));
        if (u.rfind("/E:", 0) == 0) code = std::atoi(p.c_str() + 3);
        else if (u == "/INT") interrupt = true;
        else if (u == "/CWD") cwd = true;
        else if (u.rfind("/KEY:", 0) == 0) key = p.substr(5);
        else if (u.rfind("/NEXT:", 0) == 0) next = std::atoi(p.c_str() + 6);
        else if (u.rfind("/CHAIN:", 0) == 0) chain = std::atoi(p.c_str() + 7);
        else marker += (marker.empty() ? "" : " ") + p;
    }
    if (cwd) {
        std::string dir;
        dosgetdir(0, dir);
        marker += " in " + dir;
    }
    DosFile f;
    if (dosappend(f, "C:\\RUNS.TXT") != DOSE_OK) doscreate(f, "C:\\RUNS.TXT");
    doswriteln(f, marker);
    dosclose(f);
    dosprint("probe " + marker + "\r\n");
    if (next > 0) {
        int runs = countlines("C:\\RUNS.TXT", false);
        std::string text = "@echo off\r\necho pass " + std::to_string(runs) + "\r\n";
        if (runs < next) text += "loop *\r\n";
        writebatch("NEXT.BAT", text);
    }
    if (chain > 0) {
        int runs = countlines("C:\\RUNS.TXT", true);
        std::string text = "@echo off\r\ncls\r\nC:\r\ncd \\WORK\r\nC:\\probe run" + std::to_string(runs) + " /CWD\r\nC:\r\ncd \\\r\n";
        if (runs < chain) text += "chaining *\r\n";
        writebatch("C:\\TEMP.BAT", text);
        if (runs >= chain) key = "exit";
    }
    if (!key.empty()) stuffword(key);
    if (interrupt) kill(getppid(), SIGINT);
    pcexit(code);
}
