// Popup menus, menu with macro choices, message boxes and printing.
#include "base/settings.h"
#include "dos.h"
#include "graphics.h"
#include "gui/draw.h"
#include "gui/popup.h"
#include "guitest.h"
#include "kernel.h"
#include "pc.h"
#include "stubs.h"

namespace {

using Popup = GuiTest;

static void fillmenu(int n)
{
    Lines[0] = "Choose one";
    for (int i = 1; i <= n; i++) Lines[i] = "Entry number " + std::to_string(i);
}

// The first and last rows of column px that differ from colour back.
static std::pair<int, int> drawnrows(int px, int back)
{
    int first = -1, last = -1;
    for (int y = 0; y < SCREEN_H; y++)
        if (pixel(px, y) != back) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

// Seven entries: y = 340, the frame 330..670 and its bevel two units more,
// centred on 500; the screen comes back as it was.
TEST_F(Popup, CentredGeometryAndRestore)
{
    fillscreen(5, 1);
    std::vector<uint8_t> before = screen();
    fillmenu(7);
    std::pair<int, int> rows;
    FakeUser user;
    user.check([&] { rows = drawnrows(scalex(500), 5); });
    VPoint e = popupentry(7, 4);
    user.click(e.X, e.Y);
    user.start();
    EXPECT_EQ(menu(7), 4);
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(rows.first, scaley(328));
    EXPECT_EQ(rows.second, scaley(672));
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(tones(), (std::vector<std::pair<int, int>>{{7000, 2}, {8000, 2}}));
}

// A virtual point that some pixel lands on exactly (not every one has one).
static bool reachablex(int vx) { return unscalex(fakepixelx(vx)) == vx; }
static bool reachabley(int vy) { return unscaley(fakepixely(vy)) == vy; }

// An entry's rectangle ends on the next one's top edge, and the earlier
// entry is tested first; a click on the title or outside does nothing.
TEST_F(Popup, ChoiceOnSharedEdgesAndIgnoredClicks)
{
    fillmenu(3);
    int w = popupwidth(3);
    int x = 100;
    while (!reachablex(x) || !reachablex(x + w)) x++;
    // Points relative to the popup's corner; the popup is placed so that
    // the point clicked last lands exactly.
    struct Case {
        std::vector<VPoint> Ignored;
        VPoint Hit;
        int Expected;
    };
    const Case cases[] = {
        {{}, {w, 80}, 1},
        {{}, {0, 40}, 1},
        {{}, {w, 100}, 2},
        {{{10, 20}, {800, 800}, {-2, 100}, {w + 2, 100}}, {w / 2, 150}, 3},
        {{{10, 162}}, {1, 160}, 3},
    };
    for (const Case &c : cases) {
        int y = 100;
        while (!reachabley(y + c.Hit.Y)) y++;
        FakeUser user;
        for (VPoint p : c.Ignored) user.click(x + p.X, y + p.Y);
        user.click(x + c.Hit.X, y + c.Hit.Y);
        user.start();
        EXPECT_EQ(popup(x, y, 3, 0, 7, false), c.Expected) << "at +" << c.Hit.X << ",+" << c.Hit.Y;
        EXPECT_EQ(user.finish(), 0u) << "every click was taken";
    }
    EXPECT_TRUE(tones().empty()) << "no sound asked for";
}

TEST_F(Popup, PlacedPopupAndSaveToFilesOnASmallHeap)
{
    fillmenu(2);
    starfield();
    std::vector<uint8_t> before = screen();
    pcshared()->HeapBudget = 3000;
    size_t during = 0;
    FakeUser user;
    user.check([&] { during = found("POPUP*.TMP").size(); });
    user.click(105, 100 + 40 * 2 + 20);
    user.start();
    EXPECT_EQ(popup(100, 100, 2, 0, 7, true), 2);
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(during, 12u);
    EXPECT_TRUE(found("POPUP*.TMP").empty());
    EXPECT_EQ(screen(), before);
    pcshared()->HeapBudget = 600 * 1024;
}

// Enter takes the entry a popup names as its default, framed from the
// start; a popup that names none waits for an arrow first, so a stray
// Enter never confirms what the caller did not offer as the default.
TEST_F(Popup, EnterChoosesThePresetEntryOnly)
{
    const uint16_t ENTER = 0x1C0D, ESC = 0x011B;
    struct Case {
        int Preset;
        std::vector<uint16_t> Keys;
        bool Click;   // the keys chose nothing: a click on entry 3 ends it
        int Expected;
    } cases[] = {
        {0, {ENTER}, true, 3},                           // nothing framed: Enter is ignored
        {2, {ENTER}, false, 2},                          // the default
        {2, {uint16_t(SC_DOWN << 8), ENTER}, false, 3},  // the arrows move on from it
        {2, {ESC}, false, 3},                            // Esc still means Cancel
        {9, {ENTER}, true, 3},                           // a preset that is no entry is none
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Preset);
        fillmenu(3);
        Lines[3] = "Cancel";
        bool framed = false;
        FakeUser user;
        // the frame sits where the press animation draws its box
        int top = 500 - (40 * 3 + 40) / 2 + 40 * 2 + 5;
        user.check([&] { framed = pixel(scalex(500), scaley(top)) == Colors[CS_MENUTEXT]; });
        for (uint16_t k : c.Keys) user.key(k);
        VPoint e = popupentry(3, 3);
        if (c.Click) user.click(e.X, e.Y);
        user.start();
        EXPECT_EQ(menu(3, c.Preset), c.Expected);
        EXPECT_EQ(user.finish(), 0u);
        EXPECT_EQ(framed, c.Preset == 2) << "the default is framed before any key";
    }
}

// Esc takes the entry that closes the popup, whatever word it uses: a
// list of found files ends with "Close", not "Cancel".  A question with no
// such entry (Yes/No) waits for a real answer.
TEST_F(Popup, EscChoosesTheEntryThatCloses)
{
    const uint16_t ESC = 0x011B;
    struct Case {
        const char *Last;
        int Expected;   // 3 is the closing entry; 2 the click after an ignored Esc
    } cases[] = {
        {"Cancel", 3},
        {"Done", 3},
        {"Close", 3},
        {" close ", 3},
        {"No", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Last);
        fillmenu(3);
        Lines[3] = c.Last;
        FakeUser user;
        user.key(ESC);
        VPoint e = popupentry(3, 2);
        if (c.Expected == 2) user.click(e.X, e.Y);
        user.start();
        EXPECT_EQ(menu(3), c.Expected);
        EXPECT_EQ(user.finish(), 0u);
    }
}

// ---- menu and macros ----

TEST_F(Popup, MenuRecordsChoices)
{
    MacroRecording = true;
    MacroName = "C:\\REC.MAC";
    writehost("REC.MAC", "100\r\n20\r\n1\r\n");
    fillmenu(3);
    for (int choice : {2, 3}) {
        FakeUser user;
        VPoint e = popupentry(3, choice);
        user.click(e.X, e.Y);
        user.start();
        EXPECT_EQ(menu(3), choice);
        user.finish();
    }
    DosFile f;
    ASSERT_EQ(dosopen(f, "C:\\REC.MAC", OPEN_READ), DOSE_OK);
    std::string text(64, '\0');
    uint32_t got = 0;
    dosread(f, text.data(), 64, &got);
    dosclose(f);
    EXPECT_EQ(text.substr(0, got), "100\r\n20\r\n1\r\n2\r\n3\r\n");
}

TEST_F(Popup, MenuRecordingCreatesTheFile)
{
    MacroRecording = true;
    MacroName = "C:\\NEW.MAC";
    fillmenu(2);
    FakeUser user;
    VPoint e = popupentry(2, 1);
    user.click(e.X, e.Y);
    user.start();
    EXPECT_EQ(menu(2), 1);
    user.finish();
    EXPECT_EQ(dossize("C:\\NEW.MAC"), 3);
}

// Playing (or editing) a macro: the recorded number comes back without a
// popup, whatever n is; MacroStep moves past it.
TEST_F(Popup, MenuPlaysRecordedChoicesWithoutDrawing)
{
    writehost("PLAY.MAC", "300\r\n20\r\n1\r\n3\r\n 2 \r\n+1\r\n");
    for (bool editing : {false, true}) {
        MacroPlaying = !editing;
        MacroEditing = editing;
        MacroName = "C:\\PLAY.MAC";
        MacroStep = 3;
        starfield();
        std::vector<uint8_t> before = screen();
        fillmenu(3);
        EXPECT_EQ(menu(3), 3);
        EXPECT_EQ(MacroStep, 4);
        EXPECT_EQ(menu(3), 2);
        EXPECT_EQ(menu(3), 1);
        EXPECT_EQ(MacroStep, 6);
        EXPECT_EQ(screen(), before);
        EXPECT_TRUE(tones().empty());
        EXPECT_EQ(SaveSettingsCalls, 0);
    }
}

// A macro with no choice where one is needed ends its playback and the
// user answers the menu.  The file's end (or a line cut off by a crash) is
// a quiet end; a line that is no choice of this menu, or a missing file,
// is told in one line first.
TEST_F(Popup, MenuEndsPlaybackWhenTheMacroHasNoChoice)
{
    struct Case {
        const char *File;
        int Step;
        bool Told;
    };
    const Case cases[] = {
        {"1\r\n", 1, false}, {"", 0, false},       {"2", 0, false},   {"word\r\n", 0, true},
        {"12abc\r\n", 0, true}, {"3\r\n", 0, true}, {"0\r\n", 0, true}, {nullptr, 0, true},
    };
    for (const Case &c : cases) {
        if (c.File) writehost("END.MAC", c.File);
        else dosdelete("C:\\END.MAC");
        MacroPlaying = true;
        MacroName = "C:\\END.MAC";
        MacroStep = c.Step;
        SaveSettingsCalls = DrawMainbarCalls = 0;
        fillmenu(2);
        FakeUser user;
        if (c.Told) user.click(500, 500);   // the message goes with any click
        VPoint e = popupentry(2, 2);
        user.click(e.X, e.Y);
        user.start();
        EXPECT_EQ(menu(2), 2) << (c.File ? c.File : "missing");
        EXPECT_EQ(user.finish(), 0u) << (c.File ? c.File : "missing");
        EXPECT_FALSE(MacroPlaying);
        EXPECT_EQ(SaveSettingsCalls, 1);
        EXPECT_EQ(DrawMainbarCalls, 1);
        EXPECT_EQ(Lines[2], "Entry number 2") << "the caller's lines are kept";
    }
}

// ---- message boxes ----

TEST_F(Popup, MessagePrintsWithPAndWaitsForAClick)
{
    starfield();
    std::vector<uint8_t> before = screen();
    Lines[0] = "Title";
    Lines[1] = "Some text";
    FakeUser user;
    user.key('P');
    user.key('x');
    user.key('p');
    user.click(10, 10);
    user.start();
    message(1);
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(printed(), "Title\r\nSome text\r\n\r\nTitle\r\nSome text\r\n\r\n");
    EXPECT_EQ(Lines[2], "Press P to print or press a mouse button to continue...");
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(tones(), (std::vector<std::pair<int, int>>{{7000, 2}, {8000, 2}}));
}

TEST_F(Popup, MessageWithTitleOnlyPrintsTheTitle)
{
    Lines[0] = "Just this";
    FakeUser user;
    user.key('p');
    user.click(500, 500);
    user.start();
    message(0);
    user.finish();
    EXPECT_EQ(printed(), "Just this\r\n\r\n");
}

// Without a printer nothing is written and the box says so and keeps
// waiting.
TEST_F(Popup, MessageWithThePrinterNotReady)
{
    doskernel()->Ports[0].Target[0] = 0;
    Lines[0] = "Title";
    std::vector<uint8_t> boxbefore, boxafter;
    FakeUser user;
    user.check([&] { boxbefore = screen(); });
    user.key('P');
    user.check([&] { boxafter = screen(); });
    user.click(500, 500);
    user.start();
    message(0);
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(readhost("prn.txt"), "");
    EXPECT_NE(boxbefore, boxafter);
}

TEST_F(Popup, MessageOnASmallHeapSavesToItsStripFiles)
{
    starfield();
    std::vector<uint8_t> before = screen();
    pcshared()->HeapBudget = 3000;
    Lines[0] = "Title";
    size_t during = 0;
    FakeUser user;
    user.check([&] { during = found("GRFMSG*.TMP").size(); });
    user.click(500, 500);
    user.start();
    message(0);
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(during, 12u);
    EXPECT_TRUE(found("GRFMSG*.TMP").empty());
    EXPECT_EQ(screen(), before);
    pcshared()->HeapBudget = 600 * 1024;
}

TEST_F(Popup, ShowboxStaysAndSavesNothing)
{
    Lines[0] = "Printing...";
    showbox(0);
    EXPECT_GT(countcolor(Colors[CS_MENUS]), 1000);
    EXPECT_EQ(maxavail(), HeapAtStart);
    EXPECT_TRUE(found("GRFMSG*.TMP").empty());
    EXPECT_EQ(Lines[1], "") << "no prompt line";
}

TEST_F(Popup, GrfmsgToPrinterDrawsNothing)
{
    Lines[0] = "A";
    Lines[1] = "B";
    grfmsg(-1, -1, 1, 15, 4, true, true, true);
    EXPECT_EQ(printed(), "A\r\nB\r\n\r\n");
    EXPECT_EQ(countcolor(0), SCREEN_W * SCREEN_H);
}

TEST_F(Popup, PrintlinesToDevicesAndFiles)
{
    Lines[0] = "Page";
    Lines[1] = "one";
    printlines(1, "Prn");
    EXPECT_EQ(printed(), "\r\nPage\r\none\r\n\r\n");
    printlines(1, "MANUAL.TXT");
    printlines(0, "MANUAL.TXT");
    DosFile f;
    ASSERT_EQ(dosopen(f, "MANUAL.TXT", OPEN_READ), DOSE_OK);
    std::string text(100, '\0');
    uint32_t got = 0;
    dosread(f, text.data(), 100, &got);
    dosclose(f);
    EXPECT_EQ(text.substr(0, got), "\r\nPage\r\none\r\n\r\n\r\nPage\r\n\r\n") << "a file is appended to";
}

TEST_F(Popup, MessagetoChoosesPrinterOrScreen)
{
    Lines[0] = "To the file";
    messageto(0, true, "OUT.TXT");
    EXPECT_EQ(dossize("OUT.TXT"), 17);
    EXPECT_EQ(countcolor(0), SCREEN_W * SCREEN_H);
    FakeUser user;
    user.click(500, 500);
    user.start();
    messageto(0, false, "OUT.TXT");
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(dossize("OUT.TXT"), 17);
}

TEST(Devices, Names)
{
    for (const char *yes : {"PRN", "prn", "Lpt1", "LPT2", "lpt3", "COM1", "com2", "COM3", "CoM4"})
        EXPECT_TRUE(isdevice(yes)) << yes;
    for (const char *no : {"LPT4", "COM5", "NUL", "CON", "AUX", "PRN.TXT", "", "LPT", " PRN"})
        EXPECT_FALSE(isdevice(no)) << no;
}

TEST_F(Popup, WorkingBoxComesAndGoes)
{
    starfield();
    std::vector<uint8_t> before = screen();
    showworking();
    EXPECT_NE(screen(), before);
    EXPECT_EQ(vpixel(440, 500), Colors[CS_MENUS]);
    hideworking();
    EXPECT_EQ(screen(), before);
}

}  // namespace
