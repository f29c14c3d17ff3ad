/*
 * Gives the window tests a known starting state and ways to act on it. A WinSetup must be alive
 * before lists are filled or read, since it allocates the tree and file lists of both slots and
 * hangs them in the global window records. Other helpers make host folders and map them as drives,
 * or read pixels from the shared video memory. Mouse input is played by a second thread, which
 * startinput launches and stopinput ends, keeping step with the program through counters in the
 * shared state.
 */
#include "fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <atomic>
#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "dos.h"
#include "graphics.h"
#include "gui/draw.h"
#include "pc.h"
#include "windows/notice.h"

// Slots count from 1, so the first value only fills index 0.
static const int16_t FirstRunColors[COLOR_SLOTS + 1] = {
    0, 15, 9, 15, 3, 15, 3, 15, 3, 15, 7, 15, 3, 14, 7, 11, 7, 15, 1, 15, 3, 15, 4, 15, 4, 15, 4, 15, 3,
};

// Graphics are opened by the first setup that finds them closed, and stay open for later ones. The
// lists are held in globals, so only one WinSetup may be alive at a time.
WinSetup::WinSetup()
{
    if (!graphactive()) {
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
    }
    clearwindows();
    dropnotices();
    for (int s = 1; s <= 2; s++) {
        Trees[s] = (TreeArray *)calloc(1, TREE_BLOCK);
        Files[s] = (FileArray *)calloc(1, FILE_BLOCK);
        Windows[treerec(s)].List = Trees[s];
        Windows[filerec(s)].List = Files[s];
        TreeIncomplete[s] = false;
        FilesIncomplete[s] = false;
    }
    for (int i = 1; i <= COLOR_SLOTS; i++)
        Colors[i] = FirstRunColors[i];
    SortType = 2;
    ViewLayout = LAYOUT_FOUR;
    DisplayKind[1] = SHOW_TREE;
    DisplayKind[2] = SHOW_FILES;
    ClickMode = 1;
    MacroRecording = MacroPlaying = MacroEditing = false;
    HomeDir = "C:\\VENTRIX\\";
}

WinSetup::~WinSetup()
{
    // The window records let go of the lists before these are freed, so no record points at freed
    // memory.
    for (int s = 1; s <= 2; s++) {
        Windows[treerec(s)].List = nullptr;
        Windows[filerec(s)].List = nullptr;
        free(Trees[s]);
        free(Files[s]);
    }
}

// Each row is a depth, a space and a name: "2 MY DIR" gives depth 2 and the name MY DIR, as only
// the first space splits. Rows must fit the block, since nothing here checks their number.
// treerows writes the same form back.
void settree(int slot, const std::vector<std::string> &rows)
{
    TreeArray *t = slottree(slot);
    int k = 0;
    for (const std::string &r : rows) {
        k++;
        size_t sp = r.find(' ');
        TreeEntry &e = treeat(t, k);
        e.Depth = (uint8_t)atoi(r.substr(0, sp).c_str());
        setname(e.Name, r.substr(sp + 1));
        e.Tagged = 0;
    }
    Windows[treerec(slot)].Count = (int16_t)k;
}

std::vector<std::string> treerows(int slot)
{
    std::vector<std::string> out;
    TreeArray *t = slottree(slot);
    for (int k = 1; k <= Windows[treerec(slot)].Count; k++)
        out.push_back(std::to_string(treeat(t, k).Depth) + " " + namestr(treeat(t, k).Name));
    return out;
}

void setfiles(int slot, const std::vector<FileSpec> &files)
{
    FileArray *a = slotfiles(slot);
    int k = 0;
    for (const FileSpec &f : files) {
        FileEntry &e = fileatk(a, ++k);
        // Clears the tag and any leftovers of an earlier list. Only Count is updated in the window
        // record; tag totals stay old until counttags runs.
        memset(&e, 0, sizeof e);
        setname(e.Name, f.Name);
        e.Attr = f.Attr;
        e.Size = f.Size;
        e.Time = f.Time;
    }
    Windows[filerec(slot)].Count = (int16_t)k;
}

std::vector<std::string> filenames(int slot)
{
    std::vector<std::string> out;
    for (int k = 1; k <= Windows[filerec(slot)].Count; k++)
        out.push_back(namestr(fileatk(slotfiles(slot), k).Name));
    return out;
}

// Paths are made in the given order and mkdir makes one level, so a folder, marked by its final
// slash, must come before what it holds. Files get a single byte. The result is empty when no
// temporary folder could be made.
std::string makefolder(const std::vector<std::string> &paths)
{
    const char *tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vtxwinXXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()))
        return "";
    std::string dir = buf.data();
    for (const std::string &p : paths) {
        std::string host = dir + "/" + p;
        if (!p.empty() && p.back() == '/')
            mkdir(host.c_str(), 0755);
        else
            std::ofstream(host) << "x";
    }
    return dir;
}

void removefolder(const std::string &dir)
{
    // Stops the empty name of a failed makefolder, and a bare /tmp, from reaching rm.
    if (dir.size() < 5)
        return;
    std::string cmd = "chmod -R u+w '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0)
        return;
}

void mapdrive(char letter, const std::string &host, const std::string &options)
{
    DriveInfo info;
    info.Mapped = true;
    info.ReadOnly = false;
    // A and B are floppies by default. Options are separated by commas, as in "ro,label=WORK";
    // unknown words are ignored, and a label cannot hold a comma.
    info.Floppy = letter < 'C';
    info.Unformatted = false;
    info.Host = host;
    std::stringstream words(options);
    std::string w;
    while (std::getline(words, w, ',')) {
        if (w == "ro")
            info.ReadOnly = true;
        else if (w == "floppy")
            info.Floppy = true;
        else if (w.rfind("label=", 0) == 0)
            info.Label = w.substr(6);
    }
    dosmapdrive(letter, info);
}

void unmapdrive(char letter)
{
    DriveInfo info;
    info.Mapped = false;
    info.ReadOnly = false;
    info.Floppy = letter < 'C';
    info.Unformatted = false;
    dosmapdrive(letter, info);
}

int vpixel(int vx, int vy)
{
    int px = scalex(vx), py = scaley(vy);
    if (px < 0 || px >= SCREEN_W || py < 0 || py >= SCREEN_H)
        return -1;
    return pcshared()->Vram[py * SCREEN_W + px];
}

int vcount(int x1, int y1, int x2, int y2, int c)
{
    int n = 0;
    // Both edges are counted, and points beyond the screen are skipped rather than read from
    // outside the video memory.
    for (int py = scaley(y1); py <= scaley(y2); py++)
        for (int px = scalex(x1); px <= scalex(x2); px++)
            if (px >= 0 && px < SCREEN_W && py >= 0 && py < SCREEN_H && pcshared()->Vram[py * SCREEN_W + px] == c)
                n++;
    return n;
}

// The pixel a script puts a virtual point on: the smallest whose virtual
// value reaches the point.
static int placex(int vx)
{
    // For 500 this gives 320: 319 * 1000 / 639 is 499, still short, and 320 gives 500. Points past
    // the end stop at the last column.
    int p = 0;
    while (p < SCREEN_W - 1 && p * 1000 / 639 < vx)
        p++;
    return p;
}

static int placey(int vy)
{
    int p = 0;
    while (p < SCREEN_H - 1 && p * 1000 / 479 < vy)
        p++;
    return p;
}

void setmouse(int x, int y, int buttons)
{
    SharedState *s = pcshared();
    // The position is held within the mouse limits the program has set. The event is raised last,
    // so that whoever it wakes finds position and buttons already stored.
    std::atomic_ref<int32_t>(s->MouseX).store(std::min(std::max(placex(x), s->MouseMinX), s->MouseMaxX));
    std::atomic_ref<int32_t>(s->MouseY).store(std::min(std::max(placey(y), s->MouseMinY), s->MouseMaxY));
    std::atomic_ref<int32_t>(s->MouseButtons).store(buttons);
    pcinputevent();
}

struct InputPlayer {
    std::thread Thread;
    std::atomic<bool> Stop{false};
    std::atomic<size_t> Played{0};
    std::vector<InputStep> Steps;
};

static bool programwaiting()
{
    SharedState *s = pcshared();
    // The waiting flag alone is not enough: the sequence numbers must also agree, which shows that
    // the program went idle with the latest input counted.
    return std::atomic_ref<uint32_t>(s->IdleWaiting).load() == 1 &&
           std::atomic_ref<uint32_t>(s->IdleSeq).load() == std::atomic_ref<uint32_t>(s->InputSeq).load();
}

InputPlayer *startinput(const std::vector<InputStep> &steps) { return startinput(steps, nullptr); }

InputPlayer *startinput(const std::vector<InputStep> &steps, void (*look)(size_t step))
{
    // The steps are copied, so the caller may pass a temporary. look runs on the player's thread
    // just before its step is played, while the program waits, and gets the step's index from 0.
    InputPlayer *p = new InputPlayer;
    p->Steps = steps;
    p->Thread = std::thread([p, look] {
        // A step counts as seen once the mouse was read after it (a key poll
        // alone would not see a button), and the program waits again.
        uint32_t seen = 0;
        SharedState *s = pcshared();
        for (const InputStep &st : p->Steps) {
            // The signed difference stays right when the counter wraps: a read at 1 is 2 after a
            // seen of 0xFFFFFFFF. Stop is tested here too, so a program that never waits cannot
            // hold up stopinput.
            while (!p->Stop && !(programwaiting() && (int32_t)(std::atomic_ref<uint32_t>(s->MouseReadSeq).load() - seen) >= 0))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (p->Stop)
                return;
            if (look)
                look(p->Played);
            setmouse(st.X, st.Y, st.Buttons);
            // Taken after setmouse, so that it includes this step's own event and the next step
            // waits for a later mouse read.
            seen = std::atomic_ref<uint32_t>(s->InputSeq).load();
            p->Played++;
        }
    });
    return p;
}

size_t stopinput(InputPlayer *p, int waitms)
{
    // Gives the remaining steps about waitms milliseconds. A test that expects no message sees 0
    // steps played after that time.
    for (int i = 0; i < waitms && p->Played < p->Steps.size(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    p->Stop = true;
    p->Thread.join();
    // Read after the join, because a last step may still be played while Stop is being set. The
    // player is deleted here, so its pointer must not be used again.
    size_t played = p->Played;
    delete p;
    return played;
}
