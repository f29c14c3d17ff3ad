// The file, directory and drive choosers, and the keyboard command line.
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "base/winstate.h"
#include "dos.h"
#include "gui/choosers.h"
#include "gui/popup.h"
#include "guitest.h"
#include "kernel.h"
#include "pc.h"
#include "shell/typecommand.h"
#include "stubs.h"

namespace {

// Most tests here queue the user's clicks first and call the chooser afterwards, so every entry
// count and entry number has to be worked out before a popup exists. A wrong count puts the click
// somewhere else and the rest of the queue goes astray.
class Choosers : public GuiTest {
  protected:
    void mkdirs(std::initializer_list<const char *> dirs)
    {
        // ASSERT_EQ in a helper only leaves the helper, so the test itself carries on after a
        // failure. List parents before their children, since each call makes a single directory.
        for (const char *d : dirs) ASSERT_EQ(dosmkdir(d), DOSE_OK) << d;
    }
    std::vector<std::string> page(int first, int last)
    {
        return std::vector<std::string>(Lines + first, Lines + last + 1);
    }
};

// Clicks entry i of the centred popup of n entries, after looking at its
// lines.
static void choose(FakeUser &user, int n, int i, std::vector<std::string> *lines = nullptr)
{
    // The check is only queued here and runs when the fake user reaches it, just before the click.
    // It writes through the pointer, so the caller's vector must outlive the chooser call.
    if (lines) user.check([lines] { *lines = std::vector<std::string>(Lines, Lines + LINES); });
    // The place is worked out from n when the click is queued, so n must be the number of entries
    // the popup will really have, commands such as Cancel included.
    VPoint e = popupentry(n, i);
    user.click(e.X, e.Y);
}

static std::vector<std::string> slice(const std::vector<std::string> &v, size_t first, size_t count)
{
    return std::vector<std::string>(v.begin() + long(first), v.begin() + long(first + count));
}

// 40 files: 1..18, 19..36, 37..40, then from the first again.
TEST_F(Choosers, PickfilePagesWrapAround)
{
    for (int i = 1; i <= 40; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "FILE%02d.TXT", i);
        writehost(name, "x");
    }
    writehost("OTHER.DAT", "x");
    // This directory matches *.TXT but is no file. With OTHER.DAT it must stay out of the list,
    // which is why exactly 40 names are expected.
    mkdirs({"C:\\SUBDIR.TXT"});
    // The pages are compared with this list rather than with the order of creation, so the test
    // does not depend on how the host orders its directory.
    std::vector<std::string> names = found("*.TXT");
    ASSERT_EQ(names.size(), 40u);
    std::vector<std::string> p1, p2, p3, p4;
    FakeUser user;
    // A full page has 20 entries: More..., Cancel and 18 files. The third page has only files 37
    // to 40, so its count is 2 + 4 = 6.
    choose(user, 20, 1, &p1);
    choose(user, 20, 1, &p2);
    choose(user, 6, 1, &p3);
    choose(user, 20, 5, &p4);
    user.start();
    EXPECT_EQ(askfile("Pick a file", "*.TXT"), names[2]);
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(p1[0], "Pick a file");
    EXPECT_EQ(slice(p1, 1, 2), (std::vector<std::string>{"More...", "Cancel"}));
    EXPECT_EQ(slice(p1, 3, 18), slice(names, 0, 18));
    EXPECT_EQ(slice(p2, 3, 18), slice(names, 18, 18));
    EXPECT_EQ(slice(p3, 3, 4), slice(names, 36, 4));
    EXPECT_EQ(p3[7], "");
    EXPECT_EQ(slice(p4, 3, 18), slice(names, 0, 18));
}

TEST_F(Choosers, PickfileCancelAndNothingFound)
{
    FakeUser user;
    std::vector<std::string> lines;
    // With no match only the two commands remain, so the popup has 2 entries both times.
    choose(user, 2, 1, &lines);   // More... restarts the empty search
    choose(user, 2, 2);
    user.start();
    EXPECT_EQ(askfile("Play macro...", "C:\\*.MAC"), "");
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(lines[3], "");
}

TEST_F(Choosers, PickdirParentAtTheRootAndBelow)
{
    mkdirs({"C:\\DOS", "C:\\DOS\\UTIL", "C:\\DOS\\BIN", "C:\\WORK"});
    writehost("DOS/FILE.TXT", "x");
    std::vector<std::string> root, parent, dos, bin;
    {
        FakeUser user;
        choose(user, 6, 2, &root);   // Parent at C:\ stays
        choose(user, 6, 1, &parent);
        user.start();
        EXPECT_EQ(askdir("Where?", "C:\\"), "C:\\");
        EXPECT_EQ(user.finish(), 0u);
    }
    EXPECT_EQ(root[0], "Where? C:\\");
    EXPECT_EQ(slice(root, 1, 4), (std::vector<std::string>{"OK", "Parent", "More..", "Cancel"}));
    EXPECT_EQ(parent[0], "Where? C:\\");
    {
        FakeUser user;
        choose(user, 4, 2);          // C:\DOS\UTIL has no subdirectories
        // C:\DOS has BIN and UTIL, so 4 + 2 = 6 entries. FILE.TXT would make it 7 if files were
        // listed.
        choose(user, 6, 1, &dos);    // look at C:\DOS, then pick by name below
        user.start();
        EXPECT_EQ(askdir("Where?", "C:\\DOS\\UTIL"), "C:\\DOS");
        EXPECT_EQ(user.finish(), 0u);
    }
    EXPECT_EQ(dos[0], "Where? C:\\DOS");
    std::vector<std::string> subdirs = slice(dos, 5, 2);
    // The order within the directory is the host's, so the names are sorted before they are
    // compared.
    std::sort(subdirs.begin(), subdirs.end());
    EXPECT_EQ(subdirs, (std::vector<std::string>{"BIN", "UTIL"})) << "directories only, no . or ..";
    // The click needs an entry number when it is queued, so BIN's line is taken from the page seen
    // in the run above: 5 if it came first, otherwise 6.
    int binline = dos[5] == "BIN" ? 5 : 6;
    {
        FakeUser user;
        choose(user, 4, 2);
        choose(user, 6, binline);
        choose(user, 4, 1, &bin);
        user.start();
        EXPECT_EQ(askdir("Where?", "C:\\DOS\\UTIL"), "C:\\DOS\\BIN");
        EXPECT_EQ(user.finish(), 0u);
    }
    EXPECT_EQ(bin[0], "Where? C:\\DOS\\BIN");
    {
        FakeUser user;
        choose(user, 6, 4);
        user.start();
        EXPECT_EQ(askdir("Where?", "C:\\"), "") << "Cancel";
        EXPECT_EQ(user.finish(), 0u);
    }
}

TEST_F(Choosers, PickdirParentOfAPathWithABackslash)
{
    mkdirs({"C:\\VENTRIX"});
    FakeUser user;
    choose(user, 4, 2);
    choose(user, 5, 1);
    user.start();
    EXPECT_EQ(askdir("Where?", "C:\\VENTRIX\\"), "C:\\");
    EXPECT_EQ(user.finish(), 0u);
}

TEST_F(Choosers, PickdirMorePages)
{
    for (int i = 1; i <= 20; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "C:\\D%02d", i);
        mkdirs({name});
    }
    std::vector<std::string> p1, p2, p3;
    FakeUser user;
    // A page holds 16 directories after the 4 commands, 20 entries in all. The second has the
    // remaining 4, so 8 entries, and More.. on it leads back to the first.
    choose(user, 20, 3, &p1);
    choose(user, 8, 3, &p2);
    choose(user, 20, 1, &p3);
    user.start();
    EXPECT_EQ(askdir("Where?", "C:\\"), "C:\\");
    EXPECT_EQ(user.finish(), 0u);
    std::vector<std::string> all = slice(p1, 5, 16), rest = slice(p2, 5, 4);
    all.insert(all.end(), rest.begin(), rest.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.front(), "D01");
    EXPECT_EQ(all.back(), "D20");
    // Once sorted, equal names are neighbours, and unique returns the end only if there are none.
    // So no directory appears on both pages.
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
    EXPECT_EQ(p2[9], "");
    EXPECT_EQ(slice(p3, 5, 16), slice(p1, 5, 16));
}

// A: and B: always; from C on only the drives that answer.
TEST_F(Choosers, PickdriveListsReadyDrives)
{
    ASSERT_EQ(mkdir(hostpath("e").c_str(), 0755), 0);
    std::string error;
    DosKernelState *k = doskernel();
    // A drive mapped to a folder that does not exist is accepted here but does not answer later.
    // D: must therefore be missing from the list, and E: moves up to entry 5.
    ASSERT_TRUE(dosparsedrive(k->Drives[3], 'D', Dir + "/missing", error)) << error;
    ASSERT_TRUE(dosparsedrive(k->Drives[4], 'E', Dir + "/e", error)) << error;
    std::vector<std::string> lines;
    FakeUser user;
    choose(user, 5, 5, &lines);
    user.start();
    EXPECT_EQ(askdrive("Drive?"), 'E');
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(slice(lines, 0, 7), (std::vector<std::string>{"Drive?", "Cancel", "A:", "B:", "C:", "E:", ""}));
    FakeUser cancel;
    choose(cancel, 5, 1);
    cancel.start();
    // A blank, not a zero character, stands for Cancel, and callers have to test for it.
    EXPECT_EQ(askdrive("Drive?"), ' ');
    cancel.finish();
}

// 24 ready drives do not fit: pages of 19 with "More...".
TEST_F(Choosers, PickdriveWithMoreDrivesThanLines)
{
    DosKernelState *k = doskernel();
    std::string error;
    for (char d = 'D'; d <= 'Z'; d++)
        ASSERT_TRUE(dosparsedrive(k->Drives[d - 'A'], d, Dir, error)) << error;
    std::vector<std::string> p1, p2, p3;
    FakeUser user;
    // Cancel, A: and B: head every page. The first adds the 19 drives C: to U: and More..., which
    // is 23 entries; the second adds V: to Z: and More..., which is 9.
    choose(user, 23, 23, &p1);
    choose(user, 9, 9, &p2);
    choose(user, 23, 23, &p3);
    // Z: is the eighth entry of the second page: three fixed ones, then V: to Z: as 4 to 8.
    choose(user, 9, 8);
    user.start();
    EXPECT_EQ(askdrive("Drive?"), 'Z');
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(p1[4], "C:");
    EXPECT_EQ(p1[22], "U:");
    EXPECT_EQ(p1[23], "More...");
    EXPECT_EQ(slice(p2, 1, 9),
              (std::vector<std::string>{"Cancel", "A:", "B:", "V:", "W:", "X:", "Y:", "Z:", "More..."}));
    EXPECT_EQ(p3[4], "C:");
}

// However many drives answer, the chooser's popup stays on the screen: its
// frame never reaches the top or bottom pixel row, and the prompt's line is
// whole.  20 drives are the most one page shows.
TEST_F(Choosers, PickdriveFitsTheScreen)
{
    struct Case {
        char Last;   // drives C: .. Last: answer
        // V: is the limit: C: to V: are 20 drives, 3 + 20 = 23 lines without More.... From W: on,
        // 19 drives and More... again give 23. Up to P: there are 14 drives, so 17 lines.
        int N;       // the first page's last line
    } cases[] = {{'V', 23}, {'W', 23}, {'X', 23}, {'Z', 23}, {'P', 17}};
    DosKernelState *k = doskernel();
    std::string error;
    for (const Case &c : cases) {
        // The drive table carries over from one case to the next, so every letter from D: to Z: is
        // mapped anew, those past Last to a folder that does not exist.
        for (char d = 'D'; d <= 'Z'; d++)
            ASSERT_TRUE(d > c.Last ? dosparsedrive(k->Drives[d - 'A'], d, Dir + "/missing", error)
                                   : dosparsedrive(k->Drives[d - 'A'], d, Dir, error))
                << error;
        int top = -1, bottom = -1;
        std::vector<std::string> lines;
        FakeUser user;
        // Both values start at -1, so a check that was never played fails the test instead of
        // passing as black.
        user.check([&] {
            top = vpixel(500, 0);
            bottom = pixel(320, 479);
        });
        choose(user, c.N, 1, &lines);
        user.start();
        EXPECT_EQ(askdrive("Drive?"), ' ') << c.Last;
        EXPECT_EQ(user.finish(), 0u) << c.Last;
        EXPECT_EQ(top, 0) << c.Last;
        EXPECT_EQ(bottom, 0) << c.Last;
        EXPECT_EQ(lines[c.N + 1], "") << c.Last;
        EXPECT_EQ(lines[c.N], c.Last == 'V' ? "V:" : c.N == 23 ? "More..." : "P:") << c.Last;
    }
}

TEST_F(Choosers, AskdrivedirCancelledAtTheDrive)
{
    FakeUser user;
    // With only C: mapped the drive list has 4 entries: Cancel, A:, B: and C:. Cancelling there
    // returns the empty string and no directory popup follows.
    choose(user, 4, 1);
    user.start();
    EXPECT_EQ(askdrivedir("Copy to..."), "");
    EXPECT_EQ(user.finish(), 0u);
}

TEST_F(Choosers, AskdrivedirWalksTheChosenDrive)
{
    mkdirs({"C:\\WORK"});
    std::vector<std::string> lines;
    FakeUser user;
    choose(user, 4, 4);       // C:
    // The prompt is carried over to the directory chooser with the path added. WORK is its only
    // subdirectory, hence entry 5 of 5, and after that an empty directory with 4 entries.
    choose(user, 5, 5, &lines);
    choose(user, 4, 1);
    user.start();
    EXPECT_EQ(askdrivedir("Copy to..."), "C:\\WORK");
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(lines[0], "Copy to... C:\\");
}

// ---- the keyboard command line ----

TEST_F(Choosers, TypecommandRunsTheLineWithAPause)
{
    // In this style the child process starts the test program again and runs this test from its
    // beginning, so the fixture and the directory set below exist there too.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    Windows[filerec(1)].Dir = "C:\\WORK";
    // The first keys wait in the buffer before the editor opens. Left among them must have no
    // effect: d, i and the typed "r /w" make "dir /w", whereas a cursor moved back would put the i
    // at the d instead of after it.
    EXPECT_EXIT(
        {
            biosputkey('d');
            biosputkey(uint16_t(SC_LEFT << 8));
            biosputkey('i');
            FakeUser user;
            user.type("r /w");
            user.key(0x1C0D);
            user.start();
            typecommand();
        },
        testing::ExitedWithCode(0), "runcommand pause=1 directory=C:\\\\WORK command=dir /w");
}

TEST_F(Choosers, TypecommandEscGoesBack)
{
    Windows[filerec(1)].Dir = "C:\\";
    // A screen full of random dots shows up any part that is not put back exactly.
    starfield();
    std::vector<uint8_t> before = screen();
    biosputkey('x');
    FakeUser user;
    user.key(0x011B);
    user.start();
    typecommand();
    EXPECT_EQ(user.finish(), 0u);
    EXPECT_EQ(screen(), before);
    // Neither the x nor the Esc may stay in the buffer, where the next reader of keys would take
    // it.
    EXPECT_FALSE(keypressed());
}

}  // namespace
