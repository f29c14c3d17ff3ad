// The command chain: the batch files, the keys typed for DOS, and the end
// of the shell whenever it runs a command.
#include "base/chain.h"

#include "base/dosenv.h"
#include "base/fatal.h"
#include "base/paths.h"
#include "base/runlog.h"
#include "base/settings.h"
#include "base/textout.h"
#include "dos.h"
#include "graphics.h"
#include "pc.h"

enum { IOFILE = FILE_CHAIN };

// ---- the batch files ----

std::string batchtext(const std::string &text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// H: and cd P, which every chain line uses to come back home.
static void homelines(std::vector<std::string> &lines, const std::string &homedir)
{
    lines.push_back(homedir.substr(0, 1) + ":");
    lines.push_back("cd " + batchtext(dropbackslash(homedir)));
}

std::vector<std::string> chaininglines(const std::string &homedir)
{
    std::vector<std::string> lines = {"@echo off", "cls"};
    homelines(lines, homedir);
    lines.push_back(std::string("vtx ") + CHAIN_MARKER + " %1");
    homelines(lines, homedir);
    lines.push_back("temp");
    return lines;
}

std::vector<std::string> quitlines(const std::string &dir)
{
    return {dir.substr(0, 1) + ":", "cd " + batchtext(dropbackslash(dir))};
}

std::vector<std::string> commandlines(bool pause, const std::string &directory,
                                      const std::string &command, const std::string &homedir)
{
    std::vector<std::string> lines = {"@echo off", "cls"};
    for (const std::string &l : dosvarlines()) lines.push_back(l);   // the shell's SETs first
    for (const std::string &l : quitlines(directory)) lines.push_back(l);
    lines.push_back(batchtext(command));
    if (pause) lines.push_back("pause");
    homelines(lines, homedir);
    lines.push_back("chaining *");
    return lines;
}

void writebatch(const std::string &name, const std::vector<std::string> &lines)
{
    // Written whole beside its place and renamed in: a crash never leaves a
    // chaining.bat without its vtx or temp line, nor a half temp.bat.  Not
    // flushed to the disk (a scratch file): a batch file of the shell is read
    // back in the same boot (the shell empties temp.bat and writes it again
    // before the chain runs it, after any start, and every start checks
    // chaining.bat and writes it again when it is not whole), so what a power
    // failure may take from one is never run.
    DosFile f;
    IOCHECK(doscreatewhole(f, (HomeDir + name).c_str(), DOSNEW_SCRATCH));
    std::string text;
    for (const std::string &l : lines) text += l + "\r\n";
    IOCHECK(doswritestr(f, text));
    IOCHECK(dosclose(f));
}

// ---- keys ----

static void discardkeys()
{
    while (biospeekkey() != 0) biosreadkey();
}

// Each key goes straight into the BIOS data area through a data selector
// over the first 64 KB, as DOS's own keyboard handler would leave it; the
// callers have emptied the buffer, so the ten keys always fit.
static void stuffkey(uint8_t c)
{
    uint16_t sel = allocselector();
    setselectorbase(sel, 0);
    setselectorlimit(sel, 0xFFFF);
    uint16_t tail = selpeekw(sel, BDA_KBD_TAIL);
    selpokeb(sel, BDA_BASE + tail, c);
    selpokeb(sel, BDA_BASE + tail + 1, 47);
    tail += 2;
    if (tail > 0x3D) tail = BDA_KBD_START;
    selpokew(sel, BDA_KBD_TAIL, tail);
    freeselector(sel);
}

void stuffkeys(const std::string &text)
{
    for (char c : text) stuffkey(uint8_t(c));
    stuffkey(13);
}

// ---- leaving the shell ----

void startchain()
{
    discardkeys();
    stuffkeys("chaining");
    haltshell(0);
}

void writechaining()
{
    writebatch("chaining.bat", chaininglines(HomeDir));
    startchain();
}

bool chainingwhole()
{
    DosFile f;
    if (dosopen(f, (HomeDir + "chaining.bat").c_str(), OPEN_READ) != DOSE_OK) return false;
    std::vector<std::string> want = chaininglines(HomeDir), got;
    std::string line;
    while (got.size() <= want.size() && dosreadln(f, line) == DOSE_OK) got.push_back(line);
    dosclose(f);
    return got == want;
}

// The shell takes over no interrupt vectors on this machine, so there is
// nothing to hand back around the call; the exit code is not looked at.
void doscommand(const std::string &arguments) { dosexec(ComSpec.c_str(), arguments.c_str()); }

// SMARTDRV /C of drive Z: is the DOS layer's write-back and nothing more,
// so when the DOS directory's smartdrv.exe is that program the shell does
// the write-back itself, as the program would (silent, or its one line and
// ERRORLEVEL 1 on a write fault): starting the program took a fifth of a
// command's way back to the main screen.  Any other smartdrv.exe is
// started; a DOS directory without one simply has no cache to flush.
static int ownflush(const std::string &tail)
{
    if (upcase(trim(tail)) != "/C") return -1;
    if (dosflushwritten() == DOSE_OK) return 0;
    shellout(DosFlushFault);
    return 1;
}

void flushcache() { dosexecown((DosDir + "smartdrv.exe").c_str(), "/c", "SMARTDRV.EXE", ownflush); }

void runcommand(bool pause, const std::string &directory, const std::string &command)
{
    IOCHECK(gotodir(HomeDir));
    writebatch("temp.bat", commandlines(pause, directory, command, HomeDir));
    if (graphactive()) closegraph();
    savesettings();
    logevent("Running " + command + " from " + directory);
    flushcache();
    discardkeys();
    haltshell(0);
}
