// The line buffer, popup menus, message boxes and printing them.
#include "gui/popup.h"

#include <algorithm>
#include <cctype>

#include "base/fatal.h"
#include "base/settings.h"
#include "dos.h"
#include "graphics.h"
#include "gui/draw.h"
#include "gui/hooks.h"
#include "gui/mouse.h"
#include "gui/pagetext.h"
#include "gui/screensave.h"
#include "pc.h"

LineBuffer Lines;

static int menutext() { return Colors[CS_MENUTEXT]; }
static int menuface() { return Colors[CS_MENUS]; }

static void linetext(int x, int y, int color, const std::string &text)
{
    saygraf3d(x, y, color, TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, CENTER_TEXT, 1, 1, 1, 1, text);
}

static int widestline(int last)
{
    int w = 0;
    for (int i = 0; i <= last; i++)
        w = std::max(w, graftextwidth(Lines[i], TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT,
                                      CENTER_TEXT, 1, 1, 1, 1));
    return w;
}

// ---- popup ----

// The entry under a point, 0 when none; an entry's rectangle includes its
// bottom edge, which it shares with the next one, and the earlier one wins.
static int popupentry(VPoint p, int x, int y, int w, int n)
{
    for (int i = 1; i <= n; i++)
        if (inbox(p.X, p.Y, x, y + 40 * i, x + w, y + 40 * i + 40)) return i;
    return 0;
}

// The entry Esc chooses: the one named "Cancel", "Done" or "Close" (blanks
// and case aside); 0 when the popup has none, and Esc then does nothing.
static int escapeentry(int n)
{
    for (int i = 1; i <= n; i++) {
        std::string t = upcase(trim(Lines[i]));
        if (t == "CANCEL" || t == "DONE" || t == "CLOSE") return i;
    }
    return 0;
}

// The keyboard's highlight on an entry: a frame where the press animation
// draws its box, taken away in the face colour.
static void entrymark(int x, int y, int w, int i, int color)
{
    int top = y + 40 * i;
    linegraf(x + 5, top + 5, x + w - 5, top + 5, color, 0, 1);
    linegraf(x + 5, top + 35, x + w - 5, top + 35, color, 0, 1);
    linegraf(x + 5, top + 5, x + 5, top + 35, color, 0, 1);
    linegraf(x + w - 5, top + 5, x + w - 5, top + 35, color, 0, 1);
}

// A key in a popup: the arrows, PgUp/PgDn and Home/End move the highlight
// (the first one shows it), Enter chooses the highlighted entry, Esc the
// Cancel or Done entry.  Returns the entry chosen, 0 while none is.
static int popupkey(uint16_t key, int x, int y, int w, int n, int textcolor, int face, int &marked)
{
    uint8_t c = uint8_t(key & 0xFF);
    int scan = key >> 8;
    if (c == 13) return marked;
    if (c == 27) return escapeentry(n);
    if (c != 0 && c != 0xE0) return 0;
    int next = marked;
    switch (scan) {
    case SC_UP: next = marked == 0 ? n : marked == 1 ? n : marked - 1; break;
    case SC_DOWN: next = marked == 0 ? 1 : marked == n ? 1 : marked + 1; break;
    case SC_HOME: case SC_PGUP: next = 1; break;
    case SC_END: case SC_PGDN: next = n; break;
    default: return 0;
    }
    if (next != marked) {
        if (marked != 0) entrymark(x, y, w, marked, face);
        marked = next;
        entrymark(x, y, w, marked, textcolor);
    }
    return 0;
}

// Notches of a turn still to page on: a turn of three moves three pages,
// though each page is a popup of its own.
static int WheelPages = 0;

int popup(int x, int y, int n, int textcolor, int face, bool sound)
{
    return pagedpopup(x, y, n, textcolor, face, sound, 0);
}

int pagedpopup(int x, int y, int n, int textcolor, int face, bool sound, int more, int preset)
{
    n = std::clamp(n, 1, LINES - 1);
    if (more < 0 || more > n) more = 0;
    int w = widestline(n) + 20;
    if (x == -1) x = 500 - w / 2;
    if (y == -1) y = 500 - (40 * n + 40) / 2;

    AreaSave save;
    areasave(save, x - 15, y - 15, x + w + 15, y + 40 * n + 55, "popup");
    box3d(x - 10, y - 10, x + w + 10, y + 40 * n + 50, 2, face, false);
    box3d(x, y + 40, x + w, y + 40 * n + 40, 2, face, true);
    linetext(x + 10, y + 14, textcolor, Lines[0]);
    for (int i = 1; i <= n; i++) linetext(x + 10, y + 40 * i + 15, textcolor, Lines[i]);

    int chosen = 0, marked = 0;
    if (preset >= 1 && preset <= n) {
        marked = preset;
        entrymark(x, y, w, marked, textcolor);
    }
    if (more == 0) WheelPages = 0;
    if (WheelPages > 0) {
        WheelPages--;
        chosen = more;
        mousestill(true);
    }
    while (chosen == 0) {
        VPoint p;
        uint16_t key;
        int notches = 0;
        int got = waitinput(&p, &key, &notches);
        if (got == INPUT_CLICK) {
            chosen = popupentry(p, x, y, w, n);
        } else if (got == INPUT_KEY) {
            if ((chosen = popupkey(key, x, y, w, n, textcolor, face, marked)) != 0)
                mousestill(true);   // chosen by a key: no button to wait for
        } else if (more != 0 && notches > 0) {
            chosen = more;   // the wheel's click: no button either
            WheelPages = notches - 1;
            mousestill(true);
        }
    }
    if (chosen != more) WheelPages = 0;
    if (marked != 0 && marked != chosen) entrymark(x, y, w, marked, face);

    int top = y + 40 * chosen;
    box3d(x + 5, top + 5, x + w - 5, top + 35, 2, face, true);
    linetext(x + 10, top + 14, textcolor, Lines[chosen]);
    if (sound) clicksound();
    waitrelease();
    fillgraf(x + 2, top, x + w - 2, top + 40, face, SOLID_FILL);
    linetext(x + 10, top + 14, textcolor, Lines[chosen]);
    if (sound) releasesound();

    arearestore(save);
    return chosen;
}

// ---- menu, with the macro's choices ----

static void redrawmainbar()
{
    if (GuiHooks.DrawMainbar) GuiHooks.DrawMainbar();
}

// Every choice of a macro goes through here, whichever dialog asks: while
// a macro plays (or is edited) the file answers, while one is recorded the
// user's answer is appended to it.
int menu(int n, int preset)
{
    if (MacroPlaying || MacroEditing) {
        int choice;
        if (GuiHooks.ReadChoice && GuiHooks.ReadChoice(n, choice)) {
            // a macro played while another is recorded goes into it whole
            if (MacroRecording && GuiHooks.WriteChoice) GuiHooks.WriteChoice(choice);
            return choice;
        }
        // No choice left where one is needed: playback stops (the hook has
        // stopped it already after a bad line) and the user answers this
        // menu instead.
        if (MacroPlaying || MacroEditing) {
            MacroPlaying = false;
            MacroEditing = false;
            savesettings();
            redrawmainbar();
        }
    }
    int choice = pagedpopup(-1, -1, n, menutext(), menuface(), true, 0, preset);
    if (MacroRecording && GuiHooks.WriteChoice) GuiHooks.WriteChoice(choice);
    return choice;
}

int menu(int n) { return menu(n, 0); }

// ---- printing ----

// The printer answers when its status shows no time-out, I/O error or
// paper out, as the device check of the shell tests it.
static bool printerready() { return (biosprinterstatus(0) & (0x01 | 0x08 | 0x20)) == 0; }

static int writelines(DosFile &f, int first, int last)
{
    int rc = DOSE_OK;
    for (int i = first; i <= last && rc == DOSE_OK; i++) rc = doswriteln(f, Lines[i]);
    return rc;
}

// Lines 0..n and an empty line on "prn"; false when the printer is not
// ready or the writing failed.
static bool printprn(int n)
{
    if (!printerready()) return false;
    DosFile f;
    if (doscreate(f, "prn") != DOSE_OK) return false;
    int rc = writelines(f, 0, n);
    if (rc == DOSE_OK) rc = doswriteln(f, "");
    int closed = dosclose(f);
    return rc == DOSE_OK && closed == DOSE_OK;
}

bool isdevice(const std::string &name)
{
    static const char *const Devices[] = {"PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
    std::string upper = upcase(name);
    for (const char *d : Devices)
        if (upper == d) return true;
    return false;
}

void printlines(int n, const std::string &device)
{
    n = std::clamp(n, 0, LINES - 1);
    DosFile f;
    int rc;
    if (isdevice(device)) {
        rc = doscreate(f, device.c_str());
    } else {
        rc = dosappend(f, device.c_str());
        if (rc == DOSE_FILENOTFOUND) rc = doscreate(f, device.c_str());
    }
    if (rc != DOSE_OK) runerror(rc, FILE_POPUP, 1);
    rc = doswriteln(f, "");
    if (rc == DOSE_OK) rc = writelines(f, 0, n);
    if (rc == DOSE_OK) rc = doswriteln(f, "");
    int closed = dosclose(f);
    if (rc != DOSE_OK) runerror(rc, FILE_POPUP, 2);
    if (closed != DOSE_OK) runerror(closed, FILE_POPUP, 3);
}

// ---- message boxes ----

static const char *const PrintPrompt = "Press P to print or press a mouse button to continue...";
static const char *const NotReadyPrompt = "Printer not ready - press P to try again...";

// Replaces the text of the box's last line (the prompt).
static void promptline(int x, int y, int w, int m, int textcolor, int face, const char *text)
{
    fillgraf(x, y + 40 * m, x + w, y + 40 * m + 40, face, SOLID_FILL);
    linetext(x + 5, y + 40 * m + 20, textcolor, text);
}

// Until a button goes down (or Enter or Esc, the keyboard's way to go on),
// P prints the message (not the prompt).
// The stale keys go before the wait for the release, so a key typed while
// the box is up is never taken for one of them.
static void waitmessage(int x, int y, int w, int n, int textcolor, int face)
{
    flushkeys();
    waitrelease();
    bool notready = false;
    showpointer();
    while (mousebuttons() == 0) {
        if (!keypressed()) continue;
        uint16_t key = biosreadkey();
        char c = char(key & 0xFF);
        if (c == 13 || c == 27) {   // the keyboard's click: no button to wait for
            mousestill(true);
            break;
        }
        if (c != 'P' && c != 'p') continue;
        bool wasnotready = notready;
        notready = !printprn(n);
        if (notready == wasnotready) continue;
        hidepointer();
        promptline(x, y, w, n + 1, textcolor, face, notready ? NotReadyPrompt : PrintPrompt);
        showpointer();
    }
    hidepointer();
}

// The box of lines 0..n (and the prompt when it waits); page lays the
// lines out as a page typed for a fixed-width printer (gui/pagetext.h).
static void msgbox(int x, int y, int n, int textcolor, int face, bool sound, bool wait, bool toprinter,
                   bool page)
{
    if (toprinter) {
        printprn(std::clamp(n, 0, LINES - 1));
        return;
    }
    // The prompt needs a line of its own after the message.
    n = std::clamp(n, 0, wait ? LINES - 2 : LINES - 1);
    int m = n;
    if (wait) {
        Lines[n + 1] = PrintPrompt;
        m = n + 1;
    }
    std::vector<PageLine> laid;
    if (page) laid = pagelayout(0, n, TEXTFONT, TEXTSIZE);
    int w = widestline(m) + 10;
    if (page) {
        // the prompt is the one line not laid out
        int prompt = m > n ? graftextwidth(Lines[m], TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, CENTER_TEXT, 1, 1, 1, 1)
                           : 0;
        w = std::max(pagewidth(laid, TEXTFONT, TEXTSIZE), prompt) + 10;
    }
    if (x == -1) x = 500 - w / 2;
    if (y == -1) y = 500 - (40 * m + 40) / 2;

    AreaSave save;
    if (wait) areasave(save, x - 15, y - 15, x + w + 15, y + 40 * m + 55, "grfmsg");
    box3d(x - 10, y - 10, x + w + 10, y + 40 * m + 50, 2, face, false);
    box3d(x, y, x + w, y + 40 * m + 40, 2, face, true);
    for (int i = 0; i <= m; i++) {
        if (!page || i > n) {
            linetext(x + 5, y + 40 * i + 20, textcolor, Lines[i]);
            continue;
        }
        for (const PagePiece &p : laid[size_t(i)]) linetext(x + 5 + p.X, y + 40 * i + 20, textcolor, p.Text);
    }
    if (!wait) return;

    waitmessage(x, y, w, n, textcolor, face);
    if (sound) clicksound();
    waitrelease();
    if (sound) releasesound();
    arearestore(save);
}

void grfmsg(int x, int y, int n, int textcolor, int face, bool sound, bool wait, bool toprinter)
{
    msgbox(x, y, n, textcolor, face, sound, wait, toprinter, false);
}

void showbox(int n) { grfmsg(-1, -1, n, menutext(), menuface(), false, false, false); }
void message(int n) { grfmsg(-1, -1, n, menutext(), menuface(), true, true, false); }

void messageto(int n, bool toprinter, const std::string &device)
{
    if (toprinter)
        printlines(n, device);
    else
        message(n);
}

void pagemessageto(int n, bool toprinter, const std::string &device)
{
    if (toprinter)
        printlines(n, device);
    else
        msgbox(-1, -1, n, menutext(), menuface(), true, true, false, true);
}

// ---- "Working..." ----

static GrafImage WorkingImage;

void showworking()
{
    graffree(WorkingImage);
    WorkingImage = grafget(400, 400, 600, 600);
    button150(425, 475, menutext(), menuface(), "Working...", false);
}

void hideworking()
{
    grafput(400, 400, WorkingImage);
    graffree(WorkingImage);
}
