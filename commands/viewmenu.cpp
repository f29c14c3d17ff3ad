// The view menu in its five forms: which lines it has depends on the
// layout and on what the slot shows.
#include "commands/viewmenu.h"

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/refresh.h"
#include "commands/screen.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "windows/layout.h"
#include "windows/notice.h"

enum ViewChoice { V_ONE, V_TWO, V_FOUR, V_TREE, V_ALLINFO, V_NAMES, V_CONTENTS, V_FILESPEC, V_CANCEL };

static void setlayout(int layout)
{
    ViewLayout = (int16_t)layout;
    // File contents are offered with two windows only, so slot 1 gives them up before the screen
    // is drawn; viewmenu counts on this. Four windows need no such step, since the menu there
    // treats each slot as files whatever its kind.
    if (layout == LAYOUT_ONE && DisplayKind[1] == SHOW_CONTENTS)
        DisplayKind[1] = SHOW_FILES;
    drawscreen();
    savesettings();
}

static void showfiles(int slot, int display)
{
    // Choosing either file format also leaves the tree or the contents, so the kind must be set
    // before the window is drawn.
    DisplayKind[slot] = SHOW_FILES;
    Windows[filerec(slot)].FileDisplay = (uint16_t)display;
    beginredraw();
    if (ViewLayout != LAYOUT_FOUR)
        drawwinbar(slot);
    drawfilewin(slot);
    endredraw();
    savesettings();
}

// Looks for the three separators and nothing else: "*.TXT" passes, "C:*.TXT" and "..\*.TXT" do
// not. An empty text passes too, so askfilespec tests for that itself.
bool filespecok(const std::string &spec) { return spec.find_first_of("\\/:") == std::string::npos; }

static void askfilespec(int slot)
{
    // An empty answer keeps the old filespec, and so does a refused one.
    std::string spec = askline("Search filespec...");
    if (!spec.empty() && !filespecok(spec)) {
        // The list would show files of another directory under this one's
        // name, and a click would act on the wrong file.
        tell("A filespec names files of the window's directory:", "no drive or directory in it");
    } else if (!spec.empty()) {
        Windows[filerec(slot)].Filespec = spec;
        drawfilewin(slot);
    }
    savesettings();
}

static void act(int slot, ViewChoice c)
{
    switch (c) {
    case V_ONE: setlayout(LAYOUT_ONE); break;
    case V_TWO: setlayout(LAYOUT_TWO); break;
    case V_FOUR: setlayout(LAYOUT_FOUR); break;
    case V_TREE:
        DisplayKind[slot] = SHOW_TREE;
        beginredraw();
        drawwinbar(slot);
        drawtreewin(slot);
        endredraw();
        savesettings();
        break;
    case V_ALLINFO: showfiles(slot, 1); break;
    case V_NAMES: showfiles(slot, 2); break;
    case V_CONTENTS:
        DisplayKind[slot] = SHOW_CONTENTS;
        // Forgets the file shown earlier, so the contents window does not open on a stale name.
        Windows[filerec(slot)].ContentsFile.clear();
        beginredraw();
        drawwinbar(slot);
        drawcontentswin(slot);
        endredraw();
        savesettings();
        break;
    case V_FILESPEC: askfilespec(slot); break;
    case V_CANCEL: break;
    }
}

// "* x" for the current choice of a group, "  x" for the others.
static std::string mark(bool on, const char *text) { return std::string(on ? "* " : "  ") + text; }

void viewmenu(int slot)
{
    int kind = DisplayKind[slot];
    if (ViewLayout == LAYOUT_ONE && kind == SHOW_CONTENTS)
        return;   // cannot arise: one window turns contents into files
    int display = Windows[filerec(slot)].FileDisplay;
    // Room for each ViewChoice once, which is the most that can be added.
    ViewChoice order[9];
    int n = 0;
    auto add = [&](ViewChoice c, const std::string &text) {
        // Lines[0] is the title, so n goes up between the two stores: the first choice lands in
        // order[0] and Lines[1].
        order[n++] = c;
        Lines[n] = text;
    };
    Lines[0] = "View...";
    add(V_ONE, mark(ViewLayout == LAYOUT_ONE, "1 window"));
    add(V_TWO, mark(ViewLayout == LAYOUT_TWO, "2 windows"));
    add(V_FOUR, mark(ViewLayout == LAYOUT_FOUR, "4 windows"));
    // With four windows the slot counts as files even if its kind still says tree or contents from
    // another layout.
    bool files = ViewLayout == LAYOUT_FOUR || kind == SHOW_FILES;
    if (ViewLayout != LAYOUT_FOUR)
        add(V_TREE, mark(kind == SHOW_TREE, "Tree"));
    add(V_ALLINFO, mark(files && display == 1, "All file information"));
    add(V_NAMES, mark(files && display == 2, "Filenames only"));
    if (ViewLayout == LAYOUT_TWO)
        add(V_CONTENTS, mark(kind == SHOW_CONTENTS, "File contents"));
    if (files)
        add(V_FILESPEC, "Filespec: " + Windows[filerec(slot)].Filespec);
    add(V_CANCEL, "Cancel");
    // menu counts lines from 1 and order from 0, hence the step back by one.
    act(slot, order[menu(n) - 1]);
}
