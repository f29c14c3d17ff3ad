/*
 * Gives each toolkit test a known machine state and the means to look at the outcome. SetUp puts
 * drive C: on a new temporary folder and resets the heap budget, screen, mouse, queues, macro
 * variables and Lines, which outlive a single test. TearDown compares the free heap with the
 * figure SetUp took and deletes the folder. Some helpers reach the folder from the host and others
 * through DOS calls, so a test can write on one side and check on the other.
 */
#include "guitest.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "dos.h"
#include "graphics.h"
#include "gui/draw.h"
#include "gui/popup.h"
#include "kernel.h"
#include "pc.h"
#include "stubs.h"

static void removetree(const std::string &dir)
{
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}

void GuiTest::SetUp()
{
    // mkdtemp() replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/guitest.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Dir = tmpl;
    DosKernelState *k = doskernel();
    // Drive 2 is C:, so the loop starts at 3.
    for (int d = 3; d < 26; d++) {   // no drives past C: from an earlier test
        k->Drives[d] = KernelDrive{};
        std::strcpy(k->Drives[d].CurDir, "\\");
    }
    std::string error;
    ASSERT_TRUE(dosparsedrives(k, ("C=" + Dir).c_str(), error)) << error;
    std::string spool = Dir + "/prn.txt";
    std::snprintf(k->Ports[0].Target, sizeof k->Ports[0].Target, "%s", spool.c_str());
    k->Ports[0].IsCommand = 0;
    dossetdrive(2);
    doschdir("C:\\");

    SharedState *s = pcshared();
    s->HeapBudget = 600 * 1024;
    HeapAtStart = maxavail();
    // Graphics stay active from one test to the next, so a later test skips initgraph() and relies
    // on the two resets below.
    if (!graphactive()) {
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
    }
    graphdefaults();
    cleardevice();
    s->MouseInstalled = 1;
    s->MouseButtons = 0;
    MouseRegs r = {0, 0, 0, 0};
    mouseint(r);
    while (keypressed()) biosreadkey();
    // The result is dropped; the call is made to empty the queue.
    tones();
    MacroRecording = MacroPlaying = MacroEditing = false;
    MacroName.clear();
    MacroStep = 0;
    SaveSettingsCalls = DrawMainbarCalls = 0;
    connectstubs();
    for (std::string &l : Lines) l.clear();
}

void GuiTest::TearDown()
{
    EXPECT_EQ(maxavail(), HeapAtStart) << "heap not given back";
    removetree(Dir);
}

std::string GuiTest::readhost(const std::string &name) const
{
    std::ifstream f(hostpath(name), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void GuiTest::writehost(const std::string &name, const std::string &text) const
{
    std::ofstream f(hostpath(name), std::ios::binary);
    f << text;
}

long GuiTest::dossize(const std::string &name) const
{
    // A file that cannot be opened gives -1, which keeps it apart from an empty one with size 0.
    DosFile f;
    if (dosopen(f, name.c_str(), OPEN_READ) != DOSE_OK) return -1;
    uint32_t size = 0;
    dosfilesize(f, &size);
    dosclose(f);
    return long(size);
}

std::vector<std::string> GuiTest::found(const std::string &pattern, int attr) const
{
    std::vector<std::string> names;
    SearchRec r;
    for (int rc = dosfindfirst(pattern.c_str(), attr, r); rc == DOSE_OK; rc = dosfindnext(r))
        names.push_back(r.Name);
    return names;
}

std::vector<uint8_t> screen()
{
    const uint8_t *v = pcshared()->Vram;
    return std::vector<uint8_t>(v, v + SCREEN_W * SCREEN_H);
}

int pixel(int px, int py) { return pcshared()->Vram[py * SCREEN_W + px]; }
int vpixel(int vx, int vy) { return pixel(scalex(vx), scaley(vy)); }

int countcolor(int color)
{
    int n = 0;
    for (uint8_t p : pcshared()->Vram) n += p == color;
    return n;
}

std::vector<std::pair<int, int>> tones()
{
    std::vector<std::pair<int, int>> t;
    ToneRecord r;
    while (pcnexttone(r)) t.push_back({int(r.Hz), int(r.Ms)});
    return t;
}

int popupwidth(int n)
{
    int w = 0;
    for (int i = 0; i <= n; i++)
        w = std::max(w, graftextwidth(Lines[i], TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, 1, 1, 1, 1, 1));
    return w + 20;
}

VPoint popupentry(int n, int i)
{
    // For n = 3 the four lines take 160 units, so y is 420 and entry 1 has its centre at 480.
    int y = 500 - (40 * n + 40) / 2;
    return {500, y + 40 * i + 20};
}
