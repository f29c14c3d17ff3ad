// Saving screen areas in twelve strips, on the heap or in strip files.
#include <unistd.h>

#include "../dos/killpoints.h"
#include "dos.h"
#include "graphics.h"
#include "gui/draw.h"
#include "gui/screensave.h"
#include "guitest.h"
#include "kernel.h"
#include "pc.h"

namespace {

using ScreenSave = GuiTest;

// Each of the twelve strips is the height divided by 12 and rounded down, and the last one runs on
// to the bottom edge. For 0..1000 a strip is 83 units, so strip 10 is 830..913 and strip 11 takes
// the 87 that are left. Heights under 12 round to 0: for 100..105 the strips before the last are
// empty and strip 11 holds the whole area.
TEST(Strips, Geometry)
{
    struct Case {
        int Y1, Y2, I, Top, Bottom;
    };
    const Case cases[] = {
        {0, 1000, 0, 0, 83},      {0, 1000, 1, 83, 166},    {0, 1000, 10, 830, 913},
        {0, 1000, 11, 913, 1000}, {100, 105, 0, 100, 100},  {100, 105, 10, 100, 100},
        {100, 105, 11, 100, 105}, {100, 124, 5, 110, 112},  {100, 124, 11, 122, 124},
        {-15, 1015, 11, -15 + 11 * 85, 1015},
    };
    for (const Case &c : cases) {
        int top, bottom;
        stripbounds(c.Y1, c.Y2, c.I, top, bottom);
        EXPECT_EQ(top, c.Top) << c.Y1 << ".." << c.Y2 << " strip " << c.I;
        EXPECT_EQ(bottom, c.Bottom) << c.Y1 << ".." << c.Y2 << " strip " << c.I;
    }
    // The strip number goes straight after the prefix without padding, and the prefix may carry a
    // directory.
    EXPECT_EQ(stripfilename("popup", 0), "popup0.tmp");
    EXPECT_EQ(stripfilename("C:\\VENTRIX\\blank", 11), "C:\\VENTRIX\\blank11.tmp");
}

static uint32_t areatotal(int x1, int y1, int x2, int y2)
{
    // Neighbouring strips share an edge, so the pixel row there counts in both and the total is
    // not the size of one image of the area.
    uint32_t total = 0;
    for (int i = 0; i < STRIPS; i++) {
        int top, bottom;
        stripbounds(y1, y2, i, top, bottom);
        total += imagesize(scalex(x1), scaley(top), scalex(x2), scaley(bottom));
    }
    return total;
}

TEST_F(ScreenSave, MemorySaveGivesThePixelsBack)
{
    starfield();
    fillgraf(200, 200, 800, 800, 3, 1);
    std::vector<uint8_t> before = screen();
    StripTable t = {};
    stripsave(100, 100, 900, 900, t);
    EXPECT_EQ(maxavail(), HeapAtStart - areatotal(100, 100, 900, 900));
    // Wipes the screen, so matching pixels can only come from the saved strips.
    fillscreen(2, 1);
    striprestore(100, 100, 900, 900, t);
    for (int i = 0; i < STRIPS; i++) EXPECT_EQ(t.Strips[i].Data, nullptr);
    fillgraf(0, 0, 1000, 90, 0, 1);   // outside the area: not saved
    std::vector<uint8_t> after = screen();
    // Only the saved rectangle is compared, both edges included; the rest of the screen still
    // holds the fills made after the save.
    for (int y = scaley(100); y <= scaley(900); y++)
        for (int x = scalex(100); x <= scalex(900); x++)
            ASSERT_EQ(after[y * SCREEN_W + x], before[y * SCREEN_W + x]) << x << "," << y;
}

// The fit test adds up the twelve strips: a budget that holds any one strip
// but not all of them sends the area to files.
TEST_F(ScreenSave, FitTestComparesTheTotal)
{
    uint32_t total = areatotal(0, 0, 1000, 1000);
    // The comparison is strict: a budget equal to the total does not fit, one byte more does.
    pcshared()->HeapBudget = total;
    EXPECT_FALSE(areafits(0, 0, 1000, 1000));
    pcshared()->HeapBudget = total + 1;
    EXPECT_TRUE(areafits(0, 0, 1000, 1000));
    pcshared()->HeapBudget = 20000;
    EXPECT_FALSE(areafits(0, 0, 1000, 1000));
    EXPECT_TRUE(areafits(0, 0, 1000, 50));
    pcshared()->HeapBudget = 600 * 1024;
}

TEST_F(ScreenSave, SmallHeapSendsTheAreaToFilesAndRestoreRemovesThem)
{
    starfield();
    std::vector<uint8_t> before = screen();
    pcshared()->HeapBudget = 20000;
    AreaSave save;
    areasave(save, 0, 0, 1000, 1000, "grfmsg");
    EXPECT_TRUE(save.InFiles);
    EXPECT_EQ(found("GRFMSG*.TMP").size(), 12u);
    EXPECT_EQ(maxavail(), 20000u) << "at most one strip on the heap, and only for a moment";
    // Strip 0 covers units 0..83 over the full 640 pixels, and its file holds the image's bytes
    // with nothing added.
    EXPECT_EQ(dossize("grfmsg0.tmp"), long(imagesize(0, 0, 639, scaley(83))));
    fillscreen(1, 1);
    arearestore(save);
    EXPECT_EQ(screen(), before);
    EXPECT_TRUE(found("GRFMSG*.TMP").empty());
    pcshared()->HeapBudget = 600 * 1024;
}

TEST_F(ScreenSave, EnoughHeapKeepsTheAreaInMemory)
{
    AreaSave save;
    areasave(save, 100, 100, 400, 400, "popup");
    EXPECT_FALSE(save.InFiles);
    EXPECT_TRUE(found("POPUP*.TMP").empty());
    EXPECT_LT(maxavail(), HeapAtStart);
    arearestore(save);
}

TEST_F(ScreenSave, ReadOnlyStripFileStaysMissingStripLeavesTheScreen)
{
    fillscreen(3, 1);
    stripsavefiles(0, 0, 1000, 1000, "popup");
    ASSERT_EQ(found("POPUP*.TMP").size(), 12u);
    // A read-only file can be read but not deleted, so this strip is restored and its file
    // outlives the restore.
    ASSERT_EQ(dossetattr("popup4.tmp", FA_READONLY | FA_ARCHIVE), DOSE_OK);
    ASSERT_EQ(dosdelete("popup7.tmp"), DOSE_OK);
    fillscreen(9, 1);
    striprestorefiles(0, 0, 1000, 1000, "popup");
    EXPECT_EQ(found("POPUP*.TMP"), std::vector<std::string>{"POPUP4.TMP"});
    int top, bottom;
    stripbounds(0, 1000, 7, top, bottom);
    EXPECT_EQ(vpixel(500, (top + bottom) / 2), 9) << "the missing strip is left as it was";
    stripbounds(0, 1000, 4, top, bottom);
    EXPECT_EQ(vpixel(500, (top + bottom) / 2), 3) << "the read-only strip is still restored";
    // The last strip lies after the missing one, so this shows that the restore goes on past a
    // gap.
    EXPECT_EQ(vpixel(500, 999), 3);
    dossetattr("popup4.tmp", FA_ARCHIVE);
}

// A file's bytes through the DOS layer ("" when it cannot be opened).
static std::string dosbytes(const std::string &name)
{
    DosFile f;
    // A missing file and an empty one both give "", so a caller that must tell them apart checks
    // dossize first.
    if (dosopen(f, name.c_str(), OPEN_READ) != DOSE_OK) return "";
    uint32_t size = 0;
    dosfilesize(f, &size);
    std::string bytes(size, '\0');
    uint32_t got = 0;
    dosread(f, bytes.data(), size, &got);
    dosclose(f);
    // Cuts the buffer to what was really read, so a short read is not padded with zeros.
    bytes.resize(got);
    return bytes;
}

// Killed at any file event of a save to files, every strip file there is
// is a whole strip: the restore after it puts back what it finds and never
// reads half an image.
TEST_F(ScreenSave, KilledAtAnyFileEventEveryStripFileIsWhole)
{
    starfield();
    // An uninterrupted save of the same screen under another prefix gives the bytes each strip
    // file must have.
    stripsavefiles(0, 0, 1000, 1000, "ref");
    std::vector<std::string> ref(STRIPS);
    for (int i = 0; i < STRIPS; i++) ref[i] = dosbytes(stripfilename("ref", i));
    int kills = killateach(
        [&] {
            // Clears strips left from the round before, which could pass for files of this save.
            for (int i = 0; i < STRIPS; i++) dosdelete(stripfilename("popup", i).c_str());
        },
        [] { stripsavefiles(0, 0, 1000, 1000, "popup"); },
        [&](int n, bool) {
            for (int i = 0; i < STRIPS; i++) {
                std::string name = stripfilename("popup", i);
                if (dossize(name) < 0) continue;
                EXPECT_EQ(dosbytes(name), ref[i]) << "strip " << i << ", kill at event " << n;
            }
            // Puts back the same picture from whatever strips exist, so the screen still matches
            // the reference in the next round.
            striprestorefiles(0, 0, 1000, 1000, "popup");
        });
    // Without enough kills the checks above would pass having tested nothing; at least one a strip
    // is expected.
    EXPECT_GE(kills, STRIPS);
    striprestorefiles(0, 0, 1000, 1000, "ref");
}

TEST_F(ScreenSave, ImagesThroughFiles)
{
    GrafImage none = {nullptr, 0};
    graffree(none);
    EXPECT_EQ(maxavail(), HeapAtStart);
    EXPECT_EQ(grafload("nothere.tmp").Data, nullptr);

    fillgraf(100, 100, 300, 300, 12, 1);
    GrafImage g = grafget(100, 100, 300, 300);
    ASSERT_NE(g.Data, nullptr);
    EXPECT_EQ(g.Size, imagesize(scalex(100), scaley(100), scalex(300), scaley(300)));
    grafwrite("one.tmp", g);
    GrafImage back = grafload("one.tmp");
    ASSERT_EQ(back.Size, g.Size);
    EXPECT_EQ(std::vector<uint8_t>(back.Data, back.Data + back.Size),
              std::vector<uint8_t>(g.Data, g.Data + g.Size));
    cleardevice();
    // The image is 200 units square with its top left corner at 500,500, so 600,600 falls inside
    // it and 490,600 just left of it.
    grafput(500, 500, back);
    EXPECT_EQ(vpixel(600, 600), 12);
    EXPECT_EQ(vpixel(490, 600), 0);
    graffree(back);
    graffree(g);
    EXPECT_EQ(g.Data, nullptr);
    EXPECT_EQ(g.Size, 0u);
}

// The three fatal messages: text mode, one line, exit code 0.
TEST_F(ScreenSave, FatalMessages)
{
    // In this style gtest starts a new process for each death test, which runs the test body again
    // up to that statement.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // EXPECT_EXIT matches only standard error, so dup2 sends standard output there for the message
    // to be seen.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            grafget(0, 0, 1000, 1000);
        },
        testing::ExitedWithCode(0), "ERROR: attempt to grafget image > 64K");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            pcshared()->HeapBudget = 100;
            grafget(0, 0, 500, 500);
        },
        testing::ExitedWithCode(0), "ERROR: insufficient heap space to grafget image");
    // The file must exist before the budget is cut: for a missing file grafload returns an image
    // without data instead of ending the program.
    GrafImage g = grafget(0, 0, 100, 100);
    grafwrite("popup0.tmp", g);
    graffree(g);
    EXPECT_EXIT(
        {
            dup2(2, 1);
            pcshared()->HeapBudget = 100;
            grafload("popup0.tmp");
        },
        testing::ExitedWithCode(0), "Error: out of heap memory in grafload popup0.tmp");
}

// Strip files that cannot be written are a run-time I/O error with the
// place of the toolkit's screen save.
TEST_F(ScreenSave, StripFileErrorsAreRunTimeErrors)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    std::string error;
    // Maps drive C to the same directory read-only, so the save fails on its strip files.
    ASSERT_TRUE(dosparsedrive(doskernel()->Drives[2], 'C', Dir + ",ro", error)) << error;
    // The runerror stub writes this line to standard error itself, so no dup2 is needed, and exits
    // with the low byte of the code, which leaves 150 unchanged.
    EXPECT_EXIT(stripsavefiles(0, 0, 1000, 1000, "popup"), testing::ExitedWithCode(150),
                "Runtime error 150 at 0020:0001");
    EXPECT_TRUE(found("POPUP*.TMP").empty());
}

}  // namespace
