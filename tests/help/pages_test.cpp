// The help pages against the table they are built to: every screen's
// title, number of lines and first line, the width of every line, the
// screens a page shows in its order, and docs/MANUAL.md against the pages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gui/popup.h"
#include "help/helpmenu.h"
#include "help/pages.h"
#include "machine.h"

namespace {

// A page with several screens has a row for each of them, as HP_UTILS has four. Page is an index
// into HelpPages; First is compared with Text[0], the line below the title.
struct Expected {
    int Page;
    const char *Title;
    int Count;
    const char *First;
};

// Row i describes HelpScreens[i], so a screen added, removed or moved there needs the same change
// here. Count leaves out the title but includes empty lines, such as the "" that opens the first
// screen.
const Expected Screens[] = {
    {HP_DESCRIPTION, "Ventrix Version 1.0", 6, ""},
    {HP_MAINSCREEN, "Main screen:", 18, "The main screen consists of the main menubar along the top, mode"},
    {HP_MODES, "Mode buttons:", 5, "The mode buttons are located along the bottom of the screen. The"},
    {HP_MODES, "Mode:        Click on:         Action:", 20, "Run          program file      makes run menu appear"},
    {HP_MODES, "Right and middle mouse buttons:", 7, "In all modes the right mouse button toggles the tag of the selected"},
    {HP_MAINMENU, "Main menu:", 7, "The main menu button bar is located at the top of the main screen."},
    {HP_APPS, "Applications menu:", 9, "The applications menu allows you to run programs with the click of"},
    {HP_APPS, "Editing an Apps menu entry:", 19, "A menu shows the current values for the entry. Select an entry to"},
    {HP_UTILS, "Utilities menu:", 17, "Autoexec.bat - allows you to edit your autoexec.bat file."},
    {HP_UTILS, "Utilities menu (continued):", 14, "Job scheduler - lets you run programs at a preset time. You can turn"},
    {HP_UTILS, "Second Utilities menu:", 19, "Mode - lets you set LPT and COM ports, show status of ports,"},
    {HP_UTILS, "Second Utilities menu (continued):", 8, "Time - lets you set the time of MS DOS`s clock."},
    {HP_MACROS, "Macros menu:", 8, "Record - lets you record a macro. Enter a name for the macro."},
    {HP_SETUP, "Setup menu:", 18, "The setup menu lets you configure Ventrix for your computer."},
    {HP_DIRS, "Directories setup menu:", 6, "The directories setup menu lets you set the directories for DOS,"},
    {HP_COLORS, "Color setup menu:", 7, "The color setup menu lists colors you can set in Ventrix,"},
    {HP_LOADGO, "Load and Go list menu:", 7, "The load and go list lets you associate filename extensions with a"},
    {HP_BLANK, "Blankscreen setup menu:", 5, "Autoblank - toggles on/off. When on, the screen will blank when"},
    {HP_TRASH, "Trash directory setup menu:", 11, "Trash dir - toggles on/off. When on, all files you delete will be"},
    {HP_QUIT, "Quit menu:", 10, "The quit menu lets you exit Ventrix."},
    {HP_WINMENUS, "Window menus:", 8, "Each display window has a menubar of small buttons located below the"},
    {HP_DISK, "Disk menu:", 11, "The disk menu lets you perform various disk related commands."},
    {HP_DISK, "Disk menu (continued):", 11, "MS Backup - runs MS Backup."},
    {HP_FORMAT, "Format menu:", 8, "The format menu allows you to format disks."},
    {HP_DIR, "Dir menu:", 16, "The dir menu allows you to perform various directory related DOS"},
    {HP_DIR, "Dir menu (continued):", 16, "Move - moves all tagged directories (including subdirectories) to"},
    {HP_DIR, "Dir menu (continued):", 6, "To floppy - copies all files in each tagged directory to multiple"},
    {HP_FILE, "File menu:", 17, "The file menu allows you to perform various file related DOS"},
    {HP_FILE, "File menu (continued):", 17, "Edit - lets you edit all tagged files in the window using the"},
    {HP_FILE, "File menu (continued):", 9, "LHA - moves all tagged files into a LHA self extracting archive."},
    {HP_FILE, "Second file menu:", 16, "Qbasic - runs qbasic, loading the 1st tagged file in the window."},
    {HP_FILE, "Second file menu (continued):", 8, "View ARJ - views all tagged files as ARJ archives."},
    {HP_TAG, "Tag menu:", 10, "The tag menu lets you tag and untag files in various ways."},
    {HP_VIEW, "View menu:", 9, "The view menu lets you change the display."},
};

// Screens that are given whole, line by line.
const std::vector<std::string> MacrosPage = {
    "Record - lets you record a macro. Enter a name for the macro.",
    "         All clicks will be written to the macro file. Select",
    "         the Stop button at the top of the screen to end recording.",
    "Playback - plays back a previously recorded macro that you select.",
    "Edit - lets you edit a macro that you select. The macro editor lets",
    "       you go forward and back one click at a time, and change clicks.",
    "       Quitting the macro editor saves any changes to the macro.",
    "Cancel - makes the menu disappear.",
};
const std::vector<std::string> BlankPage = {
    "Autoblank - toggles on/off. When on, the screen will blank when",
    "            the blank delay has passed with no user input.",
    "Blank delay - lets you set how long before screen blanks when there`s",
    "              no user input.",
    "Done - returns you to the setup menu.",
};

struct Shown {
    std::vector<std::string> Lines;   // title first
    bool ToPrinter;
    std::string Device;
};
// Grows by one entry per hook call and is emptied by the test before each helppage call, so its
// size is the number of screens that were sent.
std::vector<Shown> Captured;

// Takes the place of the function behind HelpMessageTo, so it must keep that signature. It records
// its arguments and the text that the global Lines holds at that moment.
void capture(int n, bool toprinter, const std::string &device)
{
    Shown s{{}, toprinter, device};
    // The bound is inclusive because Lines[0] is the title and n counts the text lines after it: a
    // screen with 9 lines gives 10 entries, Lines[0] to Lines[9]. s.Lines is the copy, plain Lines
    // the global.
    for (int i = 0; i <= n; i++) s.Lines.push_back(Lines[i]);
    Captured.push_back(s);
}

// Gives the text of one screen without its title. The index is into HelpScreens, so callers turn a
// page number into HelpPages[page].First beforehand.
std::vector<std::string> screenlines(int screen)
{
    std::vector<std::string> v;
    for (int l = 0; l < HelpScreens[screen].Count; l++) v.push_back(HelpScreens[screen].Text[l]);
    return v;
}

}  // namespace

TEST(HelpPages, EveryScreenHasItsTitleLineCountAndFirstLine)
{
    const int n = int(sizeof Screens / sizeof Screens[0]);
    // Has to stop the test on a mismatch, since the loop uses the same i for both tables and would
    // read past the end of HelpScreens if that had fewer screens.
    ASSERT_EQ(HelpScreenCount, n);
    for (int i = 0; i < n; i++) {
        const HelpScreen &s = HelpScreens[i];
        SCOPED_TRACE(Screens[i].Title);
        EXPECT_STREQ(s.Title, Screens[i].Title);
        EXPECT_EQ(s.Count, Screens[i].Count);
        EXPECT_STREQ(s.Text[0], Screens[i].First);
        const HelpPage &p = HelpPages[Screens[i].Page];
        // A page owns the half-open range from First to First + Screens. The HP_MODES rows are 2,
        // 3 and 4, so with First 2 and Screens 3 the test is 2 <= i < 5.
        EXPECT_TRUE(i >= p.First && i < p.First + p.Screens) << "screen " << i << " in page " << p.Name;
        EXPECT_LE(std::string(s.Title).size(), size_t(HELP_WIDTH));
        for (int l = 0; l < s.Count; l++) {
            // Stops here on a null line, because building a std::string from a null pointer on the
            // next line is undefined.
            ASSERT_NE(s.Text[l], nullptr);
            EXPECT_LE(std::string(s.Text[l]).size(), size_t(HELP_WIDTH)) << s.Text[l];
        }
    }
    // the pages cover the screens in order, each once
    int next = 0;
    for (int p = 0; p < HP_COUNT; p++) {
        // next is the sum of the screens of the pages so far. After two pages of one screen each,
        // the third must start at 2; a gap or an overlap shows as a First that differs from the
        // sum.
        EXPECT_EQ(HelpPages[p].First, next) << HelpPages[p].Name;
        next += HelpPages[p].Screens;
    }
    // Catches screens left over after the last page, which the checks in the loop would not
    // notice.
    EXPECT_EQ(next, HelpScreenCount);
}

TEST(HelpPages, TheDescriptionAndTheGivenPagesAreWhole)
{
    EXPECT_STREQ(HelpScreens[0].Text[1], "Program description:");
    // rfind with position 0 can match at the start only, so this is a test for a prefix and the
    // rest of the line is free.
    EXPECT_EQ(std::string(HelpScreens[0].Text[2]).rfind("Ventrix is a graphical mouse driven shell for DOS 6. It is designed", 0), 0u);
    EXPECT_EQ(screenlines(HelpPages[HP_MACROS].First), MacrosPage);
    EXPECT_EQ(screenlines(HelpPages[HP_BLANK].First), BlankPage);
    // the main menu's page speaks of the Help button as the product's instructions
    std::vector<std::string> main = screenlines(HelpPages[HP_MAINMENU].First);
    EXPECT_NE(std::find(main.begin(), main.end(), "Help - accesses the on-line instructions for Ventrix."), main.end());
}

TEST(HelpPages, APageGoesScreenByScreenToItsDestination)
{
    // HelpMessageTo is a global function pointer through which helppage sends each screen, so the
    // test sees the output without a window or a printer.
    HelpMessageTo = capture;
    for (int page : {int(HP_MODES), int(HP_DIR), int(HP_VIEW)}) {
        for (const char *dest : {"", "Lpt1"}) {
            Captured.clear();
            helppage(page, dest);
            const HelpPage &p = HelpPages[page];
            ASSERT_EQ(int(Captured.size()), p.Screens);
            for (int i = 0; i < p.Screens; i++) {
                std::vector<std::string> want = screenlines(p.First + i);
                want.insert(want.begin(), HelpScreens[p.First + i].Title);
                EXPECT_EQ(Captured[size_t(i)].Lines, want);
                EXPECT_EQ(Captured[size_t(i)].ToPrinter, *dest != 0);
                EXPECT_EQ(Captured[size_t(i)].Device, dest);
            }
        }
    }
    // The pointer outlives this test, and Captured would go on growing with help pages shown by
    // later tests in the same program.
    HelpMessageTo = pagemessageto;
}

static std::string readall(const std::string &path)
{
    // Binary mode keeps the bytes as they are, so the comparison is exact. A file that cannot be
    // opened gives an empty string and no error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The manual in docs/ is what the pages say: a change to a page that is
// not carried into it (ninja manual) fails here.
TEST(HelpPages, DocsManualAndManPageAreWrittenFromTheSources)
{
    std::string out = testing::TempDir() + "/MANUAL.md", man = testing::TempDir() + "/ventrix.1";
    std::string cmd = std::string(MANUAL_BIN) + " " + out + " " + man;
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::string made = readall(out), kept = readall(std::string(SOURCE_DIR) + "/docs/MANUAL.md");
    // Needed because readall gives an empty string for a missing file too: two missing files would
    // otherwise compare as equal.
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(kept, made) << "docs/MANUAL.md differs from the help pages: run `ninja -C build manual`";
    EXPECT_EQ(readall(std::string(SOURCE_DIR) + "/docs/ventrix.1"), readall(man))
        << "docs/ventrix.1 differs from ventrix --help: run `ninja -C build manual`";
    // The added newline makes each help line end where a manual line ends, so text that was
    // wrapped or continued does not match.
    for (int i = 0; i < HelpScreenCount; i++)
        for (int l = 0; l < HelpScreens[i].Count; l++)
            EXPECT_NE(made.find(std::string(HelpScreens[i].Text[l]) + "\n"), std::string::npos);
    // the keys follow the pages, in a section the printed manual does not have
    size_t keys = made.find("\n## Keyboard and mouse wheel\n");
    ASSERT_NE(keys, std::string::npos);
    // A missing View menu heading fails as well: find then gives npos, the largest size_t, and
    // keys cannot be greater.
    EXPECT_GT(keys, made.find("\n## View menu\n"));
    EXPECT_NE(made.find(ShellKeysHelp, keys), std::string::npos);
}
