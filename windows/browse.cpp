// The tree browser dialogs and the small trees they read.
#include "windows/browse.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/paths.h"
#include "dos.h"
#include "gui/draw.h"
#include "gui/mouse.h"
#include "gui/popup.h"
#include "gui/choosers.h"
#include "gui/screensave.h"
#include "pc.h"

enum {
    NODE_BLOCK = 500,     // BrowseNode slots of one heap block
    NODE_BYTES = 15,      // one BrowseNode: 1 + 13 name bytes, the depth
    NAME_BLOCK = 1000,    // file names of one heap block
    NAME_BYTES = 14,      // one name: 1 + 13 bytes
    LIST_ROWS = 30,       // rows each list shows
    LIST_STEP = 5,        // rows an UP or DN moves
    HOLD_DELAY = 400,     // a held UP or DN repeats after this (ms) ...
    HOLD_RATE = 80,       // ... and then at this rate
};

// One directory of a browse tree: its name ("\" for the root) and depth.
struct BrowseNode {
    uint8_t Name[14];   // Name[0] the length 0..13, then the characters
    uint8_t Depth;
};
static_assert(sizeof(BrowseNode) == NODE_BYTES, "BrowseNode is a 15-byte record");

// A list that takes its heap in blocks: Blocks of Per entries of Bytes each
// are counted against the heap budget, and Short is set when the heap would
// not give the next one.
struct HeapBlocks {
    int Per, Bytes, Blocks;
    bool Short;
};

static bool takeblock(HeapBlocks &h)
{
    if (!heapalloc((uint32_t)(h.Per * h.Bytes))) {
        h.Short = true;
        return false;
    }
    h.Blocks++;
    return true;
}

// Room for entry number count + 1.
static bool roomfor(HeapBlocks &h, int count)
{
    return count < h.Blocks * h.Per || takeblock(h);
}

static void giveback(HeapBlocks &h)
{
    heapfree((uint32_t)(h.Blocks * h.Per * h.Bytes));
    h.Blocks = 0;
}

struct BrowseTree {
    std::vector<BrowseNode> Node;   // entries 1..Count at Node[0..Count-1]
    HeapBlocks Heap;
};

static int nodecount(const BrowseTree &t) { return (int)t.Node.size(); }
static const BrowseNode &nodeat(const BrowseTree &t, int k) { return t.Node[k - 1]; }

static std::string nodename(const BrowseNode &n)
{
    return std::string((const char *)n.Name + 1, std::min<int>(n.Name[0], 13));
}

static bool addnode(BrowseTree &t, const std::string &name, int depth)
{
    if (!roomfor(t.Heap, nodecount(t)))
        return false;
    BrowseNode n = {};
    size_t len = std::min<size_t>(name.size(), 13);
    n.Name[0] = (uint8_t)len;
    std::memcpy(n.Name + 1, name.data(), len);
    n.Depth = (uint8_t)depth;
    t.Node.push_back(n);
    return true;
}

// The path of node k from the root, without the drive: "\" or "\DOS\TEMP".
static std::string nodepath(const BrowseTree &t, int k)
{
    std::string path;
    int want = nodeat(t, k).Depth;
    for (int i = k; i >= 1 && want > 0; i--)
        if (nodeat(t, i).Depth == want) {
            path = "\\" + nodename(nodeat(t, i)) + path;
            want--;
        }
    return path.empty() ? "\\" : path;
}

// No node after k has depth d before a shallower one or the end.
static bool lastatlevel(const BrowseTree &t, int k, int d)
{
    for (int i = k + 1; i <= nodecount(t); i++) {
        int depth = nodeat(t, i).Depth;
        if (depth < d)
            return true;
        if (depth == d)
            return false;
    }
    return true;
}

// ---- reading a browse tree ----

struct FolderId {
    uint64_t Dev, Ino;
};

// Scans path at depth, depth first in the order DOS returns the entries.
// A folder already on the path being scanned (a link back to an ancestor)
// is not entered again, or the scan would never end.  False once the list
// is full.
static bool scanbrowse(BrowseTree &t, const std::string &path, int depth, std::vector<FolderId> &on)
{
    std::string name = path.size() <= 3 ? "\\" : path.substr(path.find_last_of('\\') + 1);
    if (!addnode(t, name, depth))
        return false;
    if (depth >= 255)
        return true;
    std::string base = addbackslash(path);
    SearchRec s;
    bool room = true;
    int rc = dosfindfirst((base + "*.*").c_str(), FA_ANYFILE | FA_DIRSONLY, s);
    while (rc == DOSE_OK && room) {
        bool seen = false;
        for (const FolderId &f : on)
            seen = seen || (f.Dev == s.Dev && f.Ino == s.Ino);
        if ((s.Attr & FA_DIRECTORY) && strcmp(s.Name, ".") != 0 && strcmp(s.Name, "..") != 0 && !seen) {
            on.push_back({s.Dev, s.Ino});
            room = scanbrowse(t, base + s.Name, depth + 1, on);
            on.pop_back();
        }
        if (room)
            rc = dosfindnext(s);
    }
    dosfindclose(s);
    return room;
}

static void tellshort(const std::string &what, int count, const std::string &where)
{
    Lines[0] = "Not enough memory for every " + what + " of " + where;
    Lines[1] = "Only the first " + inttostr(count) + " are listed";
    message(1);
}

// Reads the tree of drive under the "Reading tree..." box.  The current
// directories are left alone: the scan goes by full paths.
static void readbrowsetree(BrowseTree &t, char drive, int textcolor, int buttoncolor)
{
    AreaSave save;
    areasave(save, 400, 450, 600, 550, "gtfrtr");
    button150(425, 475, textcolor, buttoncolor, "Reading tree...", false);
    t.Node.clear();
    t.Heap.Short = false;
    std::string root = std::string(1, drive) + ":\\";
    std::vector<FolderId> on;
    FolderId id = {0, 0};
    dosdirid(root.c_str(), &id.Dev, &id.Ino);
    on.push_back(id);
    scanbrowse(t, root, 0, on);
    arearestore(save);
    if (t.Heap.Short)
        tellshort("directory", nodecount(t), "drive " + root);
}

// ---- drawing ----

static void say(int x, int y, int color, const std::string &text)
{
    saygraf3d(x, y, color, TEXTFONT, TEXTSIZE, 0, 0, 1, 1, 1, 1, 1, text);
}

// The rows of a tree from entry top + 1, names at x0 + 40d, with the lines
// of the tree windows at a level step of 40.
static void drawtreelist(const BrowseTree &t, int top, int x0, int textcolor)
{
    int stemx = x0 - 37;   // the level-d stem stands at stemx + 40d
    for (int i = 0; i < LIST_ROWS; i++) {
        int e = top + 1 + i;
        if (e > nodecount(t))
            break;
        int d = nodeat(t, e).Depth, y = 215 + 20 * i;
        say(x0 + 40 * d, y, textcolor, nodename(nodeat(t, e)));
        if (d == 0)
            continue;
        linegraf(stemx + 40 * d, y, x0 - 5 + 40 * d, y, textcolor, 0, 1);
        linegraf(stemx + 40 * d, 208 + 20 * i, stemx + 40 * d, lastatlevel(t, e, d) ? y : 226 + 20 * i,
                 textcolor, 0, 1);
        for (int j = d - 1; j >= 1; j--)
            if (!lastatlevel(t, e, j))
                linegraf(stemx + 40 * j, 208 + 20 * i, stemx + 40 * j, 226 + 20 * i, textcolor, 0, 1);
    }
}

static void drawnames(const std::vector<std::string> &names, int top, int x, int textcolor)
{
    for (int i = 0; i < LIST_ROWS && top + i < (int)names.size(); i++)
        say(x, 215 + 20 * i, textcolor, names[top + i]);
}

static std::string drivelabel(char drive) { return std::string(1, drive) + ":"; }

// ---- the buttons ----

// The press look and tones of a list click, around the wait for release.
static void clicktones(bool playclicks)
{
    if (playclicks)
        clicksound();
    waitrelease();
    if (playclicks)
        releasesound();
}

// UP or DN at (x, y): pressed, one step, more steps while it is held (as a
// scroll control of the windows repeats), raised at the release.
static void holdstep(int x, int y, int textcolor, int buttoncolor, const char *label, bool playclicks,
                     int &top, int count, int dir, void (*redraw)(int top, void *ctx), void *ctx)
{
    button50(x, y, textcolor, buttoncolor, label, true);
    if (playclicks)
        clicksound();
    auto step = [&]() {
        int limit = std::max(count - LIST_ROWS, 0);
        int next = dir < 0 ? std::max(top - LIST_STEP, 0) : std::min(top + LIST_STEP, limit);
        if ((dir < 0 && top > 0) || (dir > 0 && top < count - LIST_ROWS)) {
            top = next;
            redraw(top, ctx);
        }
    };
    step();
    int64_t due = pcclockms() + HOLD_DELAY;
    for (;;) {
        MouseState m = readmouse();
        if (m.Buttons == 0)
            break;
        int64_t now = pcclockms();
        if (now < due - HOLD_DELAY)   // the clock was set back
            due = now;
        if (now < due)
            continue;
        if (hit50(m.X, m.Y, x, y))
            step();
        due = now + HOLD_RATE;
    }
    button50(x, y, textcolor, buttoncolor, label, false);
    if (playclicks)
        releasesound();
}

// The wheel over a list: each notch the step of its UP and DN buttons.
static void wheellist(int &top, int count, int notches, void (*redraw)(int top, void *ctx), void *ctx)
{
    int limit = std::max(count - LIST_ROWS, 0);
    int next = notches > 0 ? std::min(top + LIST_STEP * notches, limit) : std::max(top + LIST_STEP * notches, 0);
    if ((notches > 0 && next <= top) || (notches < 0 && next >= top)) return;
    top = next;
    redraw(top, ctx);
}

// A click, or the wheel turned: the wheel's notches then come in *notches,
// 0 for a click.  Esc is a click on the Cancel button at cancel.
static VPoint browsewait(int *notches, VPoint cancel)
{
    for (;;) {
        VPoint p;
        uint16_t key;
        int got = waitinput(&p, &key, notches);
        if (got == INPUT_WHEEL) return p;
        if (got == INPUT_KEY && (key & 0xFF) != 27) continue;
        *notches = 0;
        if (got == INPUT_CLICK) return p;
        mousestill(true);   // no button to wait for
        return {cancel.X + 75, cancel.Y + 25};
    }
}

// The drive button: the drive chooser, then Retry while the drive is not
// ready.  The new letter, or 0 when the user keeps the old drive.
static char choosedrive(int x, int y, char drive, int textcolor, int buttoncolor, bool playclicks)
{
    press50(x, y, textcolor, buttoncolor, drivelabel(drive), playclicks);
    char letter = pickdrive("Drive...", textcolor, buttoncolor, playclicks);
    if (letter == ' ')
        return 0;
    while (dosdiskfree(letter - 'A' + 1) == -1) {
        Lines[0] = "Drive " + std::string(1, letter) + ": not ready";
        Lines[1] = "Retry";
        Lines[2] = "Cancel";
        if (popup(-1, -1, 2, textcolor, buttoncolor, playclicks) == 2)
            return 0;
    }
    return letter;
}

static void drawdrivebutton(int x, int y, char drive, int textcolor, int buttoncolor, bool drivechange)
{
    button50(x, y, textcolor, buttoncolor, drivelabel(drive), !drivechange);
}

static bool firstblock(HeapBlocks &h, int per, int bytes)
{
    h = {per, bytes, 0, false};
    if (takeblock(h))
        return true;
    Lines[0] = "Not enough memory to browse";
    Lines[1] = "Close something and try again";
    message(1);
    return false;
}

// ---- gtfrtr ----

struct TreeDialog {
    BrowseTree Tree;
    int Top, TextColor, ButtonColor;
};

static void drawtreedialoglist(int top, void *ctx)
{
    TreeDialog &d = *(TreeDialog *)ctx;
    fillgraf(315, 205, 625, 815, d.ButtonColor, 1);
    drawtreelist(d.Tree, top, 320, d.TextColor);
}

std::string gtfrtr(const std::string &title, int textcolor, int buttoncolor, char drive,
                   bool drivechange, bool playclicks)
{
    TreeDialog d;
    d.TextColor = textcolor;
    d.ButtonColor = buttoncolor;
    if (!firstblock(d.Tree.Heap, NODE_BLOCK, NODE_BYTES))
        return "";
    drive = upcase(std::string(1, drive))[0];
    readbrowsetree(d.Tree, drive, textcolor, buttoncolor);

    AreaSave save;
    areasave(save, 290, 100, 710, 900, "gtfrtr");
    box3d(300, 150, 700, 890, 2, buttoncolor, false);
    box3d(310, 200, 630, 820, 2, buttoncolor, true);
    saygraf3d(500, 175, textcolor, TEXTFONT, TEXTSIZE, 0, 1, 1, 1, 1, 1, 1, title);
    drawdrivebutton(640, 200, drive, textcolor, buttoncolor, drivechange);
    button50(640, 250, textcolor, buttoncolor, "UP", false);
    button50(640, 300, textcolor, buttoncolor, "DN", false);
    button150(425, 830, 15, 4, "Cancel", false);
    d.Top = 0;
    drawtreedialoglist(d.Top, &d);

    std::string result;
    for (;;) {
        int notches;
        VPoint p = browsewait(&notches, {425, 830});
        if (notches != 0) {
            if (inbox(p.X, p.Y, 310, 200, 630, 820)) wheellist(d.Top, nodecount(d.Tree), notches, drawtreedialoglist, &d);
            continue;
        }
        if (hit50(p.X, p.Y, 640, 200)) {
            if (!drivechange)
                continue;
            char letter = choosedrive(640, 200, drive, textcolor, buttoncolor, playclicks);
            if (letter == 0)
                continue;
            drive = letter;
            readbrowsetree(d.Tree, drive, textcolor, buttoncolor);
            drawdrivebutton(640, 200, drive, textcolor, buttoncolor, drivechange);
            drawtreedialoglist(d.Top, &d);
        } else if (hit50(p.X, p.Y, 640, 250)) {
            holdstep(640, 250, textcolor, buttoncolor, "UP", playclicks, d.Top, nodecount(d.Tree), -1,
                     drawtreedialoglist, &d);
        } else if (hit50(p.X, p.Y, 640, 300)) {
            holdstep(640, 300, textcolor, buttoncolor, "DN", playclicks, d.Top, nodecount(d.Tree), 1,
                     drawtreedialoglist, &d);
        } else if (hit150(p.X, p.Y, 425, 830)) {
            press150(425, 830, 15, 4, "Cancel", playclicks);
            break;
        } else if (inbox(p.X, p.Y, 310, 210, 630, 800)) {
            int e = (p.Y - 190) / 20 + d.Top;
            if (e < 1 || e > nodecount(d.Tree))
                continue;
            clicktones(playclicks);
            result = drivelabel(drive) + nodepath(d.Tree, e);
            break;
        }
    }
    waitrelease();
    arearestore(save);
    giveback(d.Tree.Heap);
    return result;
}

// ---- gtfrt2 ----

struct FileDialog {
    BrowseTree Tree;                 // tree mode's left list
    std::vector<std::string> Dirs;   // browse mode's left list
    std::vector<std::string> Names;  // the right list
    HeapBlocks NameHeap;
    bool TreeMode, ProgramsOnly;
    char Drive;
    std::string Dir, Pattern;        // the current directory (a root keeps its backslash)
    int LeftTop, RightTop, TextColor, ButtonColor;
};

static int leftcount(const FileDialog &d) { return d.TreeMode ? nodecount(d.Tree) : (int)d.Dirs.size(); }

// Names of a list end as DOS's exchange sort leaves them: ascending bytes.
static void sortnames(std::vector<std::string> &names, size_t from)
{
    if (from < names.size())
        std::sort(names.begin() + from, names.end());
}

static bool isprogramtail(const std::string &name)
{
    if (name.size() < 3)
        return false;
    std::string tail = name.substr(name.size() - 3);
    return tail == "EXE" || tail == "COM" || tail == "BAT";
}

// The browse list: "\" first below a root, then every subdirectory with
// "..", sorted by name after the "\".
static void fillbrowse(FileDialog &d)
{
    d.Dirs.clear();
    if (d.Dir.size() > 3)
        d.Dirs.push_back("\\");
    SearchRec s;
    int rc = dosfindfirst((addbackslash(d.Dir) + "*.*").c_str(), FA_ANYFILE | FA_DIRSONLY, s);
    bool room = true;
    while (rc == DOSE_OK && room) {
        if ((s.Attr & FA_DIRECTORY) && strcmp(s.Name, ".") != 0) {
            room = roomfor(d.Tree.Heap, (int)d.Dirs.size());
            if (room)
                d.Dirs.push_back(s.Name);
        }
        if (room)
            rc = dosfindnext(s);
    }
    dosfindclose(s);
    sortnames(d.Dirs, d.Dir.size() > 3 ? 1 : 0);
    if (!room)
        tellshort("directory", (int)d.Dirs.size(), d.Dir);
}

static void fillleft(FileDialog &d)
{
    if (d.TreeMode)
        readbrowsetree(d.Tree, d.Drive, d.TextColor, d.ButtonColor);
    else
        fillbrowse(d);
}

static void fillright(FileDialog &d)
{
    d.Names.clear();
    std::string pattern = d.ProgramsOnly ? "*.*" : d.Pattern;
    SearchRec s;
    int rc = dosfindfirst((addbackslash(d.Dir) + pattern).c_str(), 0, s);
    bool room = true;
    while (rc == DOSE_OK && room) {
        if (!d.ProgramsOnly || isprogramtail(s.Name)) {
            room = roomfor(d.NameHeap, (int)d.Names.size());
            if (room)
                d.Names.push_back(s.Name);
        }
        if (room)
            rc = dosfindnext(s);
    }
    dosfindclose(s);
    sortnames(d.Names, 0);
    if (!room)
        tellshort("file", (int)d.Names.size(), d.Dir);
}

static void drawleft(int top, void *ctx)
{
    FileDialog &d = *(FileDialog *)ctx;
    fillgraf(215, 205, 525, 815, d.ButtonColor, 1);
    if (d.TreeMode)
        drawtreelist(d.Tree, top, 220, d.TextColor);
    else
        drawnames(d.Dirs, top, 220, d.TextColor);
}

static void drawright(int top, void *ctx)
{
    FileDialog &d = *(FileDialog *)ctx;
    fillgraf(605, 205, 735, 815, d.ButtonColor, 1);
    drawnames(d.Names, top, 610, d.TextColor);
}

static void drawpath(const FileDialog &d)
{
    box3d(210, 150, 790, 190, 2, d.ButtonColor, true);
    std::string text = d.ProgramsOnly ? d.Dir : addbackslash(d.Dir) + d.Pattern;
    saygraf3d(500, 170, d.TextColor, TEXTFONT, TEXTSIZE, 0, 1, 1, 1, 1, 1, 1, text);
}

static const char *modelabel(const FileDialog &d) { return d.TreeMode ? "Browse" : "Tree"; }

// A left list entry: the browse list moves one level (or to the root), the
// tree jumps to the node; the right list follows either way.
static void leftchoice(FileDialog &d, int e)
{
    if (d.TreeMode) {
        d.Dir = drivelabel(d.Drive) + nodepath(d.Tree, e);
    } else {
        const std::string &name = d.Dirs[e - 1];
        if (name == "\\") {
            d.Dir = d.Dir.substr(0, 3);
        } else if (name == "..") {
            std::string up = d.Dir;
            while (!up.empty() && up.back() != '\\')
                up.pop_back();
            if (up.size() > 3)
                up.pop_back();
            d.Dir = up;
        } else {
            d.Dir = addbackslash(d.Dir) + name;
        }
        fillbrowse(d);
        // A shorter list would leave only empty rows in view.
        d.LeftTop = std::min(d.LeftTop, std::max(leftcount(d) - LIST_ROWS, 0));
        drawleft(d.LeftTop, &d);
    }
    fillright(d);
    d.RightTop = 0;
    drawpath(d);
    drawright(d.RightTop, &d);
}

std::string gtfrt2(const std::string &title, const std::string &initialpath, int textcolor,
                   int buttoncolor, bool programsonly, bool drivechange, bool playclicks)
{
    FileDialog d;
    d.TextColor = textcolor;
    d.ButtonColor = buttoncolor;
    d.ProgramsOnly = programsonly;
    d.TreeMode = false;
    if (!firstblock(d.Tree.Heap, NODE_BLOCK, NODE_BYTES))
        return "";
    if (!firstblock(d.NameHeap, NAME_BLOCK, NAME_BYTES)) {
        giveback(d.Tree.Heap);
        return "";
    }
    std::string path = upcase(initialpath);
    if (path.size() < 3 || path[1] != ':')
        path = "C:\\*.*";
    d.Drive = path[0];
    size_t cut = path.find_last_of('\\');
    if (cut == std::string::npos)
        cut = 1;   // "C:NAME": the root of the drive
    d.Dir = dropbackslash(path.substr(0, cut + 1));
    if (d.Dir.size() < 3)
        d.Dir = drivelabel(d.Drive) + "\\";
    d.Pattern = path.substr(cut + 1);
    if (d.Pattern.empty())
        d.Pattern = "*.*";
    fillleft(d);
    fillright(d);

    AreaSave save;
    areasave(save, 190, 90, 810, 900, "gtfrt2");
    box3d(200, 100, 800, 890, 2, buttoncolor, false);
    box3d(210, 200, 530, 820, 2, buttoncolor, true);
    box3d(600, 200, 740, 820, 2, buttoncolor, true);
    saygraf3d(500, 125, textcolor, TEXTFONT, TEXTSIZE, 0, 1, 1, 1, 1, 1, 1, title);
    drawpath(d);
    drawdrivebutton(540, 200, d.Drive, textcolor, buttoncolor, drivechange);
    button50(540, 250, textcolor, buttoncolor, "UP", false);
    button50(540, 300, textcolor, buttoncolor, "DN", false);
    button50(750, 250, textcolor, buttoncolor, "UP", false);
    button50(750, 300, textcolor, buttoncolor, "DN", false);
    button150(300, 830, textcolor, buttoncolor, modelabel(d), false);
    button150(550, 830, 15, 4, "Cancel", false);
    d.LeftTop = d.RightTop = 0;
    drawleft(d.LeftTop, &d);
    drawright(d.RightTop, &d);

    std::string result;
    for (;;) {
        int notches;
        VPoint p = browsewait(&notches, {550, 830});
        if (notches != 0) {
            if (inbox(p.X, p.Y, 210, 200, 530, 820))
                wheellist(d.LeftTop, leftcount(d), notches, drawleft, &d);
            else if (inbox(p.X, p.Y, 600, 200, 740, 820))
                wheellist(d.RightTop, (int)d.Names.size(), notches, drawright, &d);
            continue;
        }
        if (hit50(p.X, p.Y, 540, 200)) {
            if (!drivechange)
                continue;
            char letter = choosedrive(540, 200, d.Drive, textcolor, buttoncolor, playclicks);
            if (letter == 0)
                continue;
            d.Drive = letter;
            d.Dir = drivelabel(letter) + "\\";
            fillleft(d);
            fillright(d);
            d.LeftTop = d.RightTop = 0;
            drawdrivebutton(540, 200, d.Drive, textcolor, buttoncolor, drivechange);
            drawpath(d);
            drawleft(d.LeftTop, &d);
            drawright(d.RightTop, &d);
        } else if (hit50(p.X, p.Y, 540, 250) || hit50(p.X, p.Y, 540, 300)) {
            bool up = hit50(p.X, p.Y, 540, 250);
            holdstep(540, up ? 250 : 300, textcolor, buttoncolor, up ? "UP" : "DN", playclicks, d.LeftTop,
                     leftcount(d), up ? -1 : 1, drawleft, &d);
        } else if (hit50(p.X, p.Y, 750, 250) || hit50(p.X, p.Y, 750, 300)) {
            bool up = hit50(p.X, p.Y, 750, 250);
            holdstep(750, up ? 250 : 300, textcolor, buttoncolor, up ? "UP" : "DN", playclicks, d.RightTop,
                     (int)d.Names.size(), up ? -1 : 1, drawright, &d);
        } else if (hit150(p.X, p.Y, 550, 830)) {
            press150(550, 830, 15, 4, "Cancel", playclicks);
            break;
        } else if (hit150(p.X, p.Y, 300, 830)) {
            press150(300, 830, textcolor, buttoncolor, modelabel(d), playclicks);
            d.TreeMode = !d.TreeMode;
            button150(300, 830, textcolor, buttoncolor, modelabel(d), false);
            fillleft(d);
            drawleft(d.LeftTop, &d);
        } else if (inbox(p.X, p.Y, 210, 210, 530, 800)) {
            int e = (p.Y - 190) / 20 + d.LeftTop;
            if (e < 1 || e > leftcount(d))
                continue;
            clicktones(playclicks);
            leftchoice(d, e);
        } else if (inbox(p.X, p.Y, 600, 205, 740, 800)) {
            int e = (p.Y - 185) / 20 + d.RightTop;
            if (e < 1 || e > (int)d.Names.size())
                continue;
            clicktones(playclicks);
            result = addbackslash(d.Dir) + d.Names[e - 1];
            break;
        }
    }
    waitrelease();
    arearestore(save);
    giveback(d.Tree.Heap);
    giveback(d.NameHeap);
    return result;
}
