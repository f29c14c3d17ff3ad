// The list of what programs of this machine wrote, which SMARTDRV /C writes
// back instead of the whole host's cache.
#include "fixture.h"

#include <algorithm>
#include <set>

using WrittenTest = DosTest;

static std::set<std::string> writtennames()
{
    const WrittenList &w = doskernel()->Written;
    std::set<std::string> names;
    for (int i = 0; i < doswrittencount(); i++)
        if (w.Ready[i]) names.insert(w.Paths[i]);
    return names;
}

TEST_F(WrittenTest, ChangesAreNotedOnceAndAFlushEmptiesTheList)
{
    ASSERT_EQ(dosflushwritten(), DOSE_OK);
    writehost(C + "/old.txt", "x");
    DosFile f;
    ASSERT_EQ(dosopen(f, "C:\\OLD.TXT", OPEN_READ), 0);
    dosclose(f);
    EXPECT_TRUE(writtennames().empty()) << "reading writes nothing";

    ASSERT_EQ(dosmkdir("C:\\SUB"), 0);
    ASSERT_EQ(doscreate(f, "C:\\SUB\\VTX.NEW"), 0);
    doswriteln(f, "settings");
    dosclose(f);
    ASSERT_EQ(dosrename("C:\\SUB\\VTX.NEW", "C:\\SUB\\VTX.INI"), 0);
    ASSERT_EQ(dosopen(f, "C:\\OLD.TXT", OPEN_READWRITE), 0);
    dosclose(f);
    ASSERT_EQ(dosopen(f, "C:\\OLD.TXT", OPEN_WRITE), 0);   // a second time: still one name
    dosclose(f);
    ASSERT_EQ(dossetattr("C:\\OLD.TXT", FA_READONLY), 0);
    EXPECT_EQ(writtennames(), (std::set<std::string>{C, C + "/sub", C + "/sub/vtx.new", C + "/sub/vtx.ini",
                                                     C + "/old.txt"}));
    EXPECT_EQ(doswrittencount(), 5);

    // vtx.new is gone by now: nothing is left of it to write back
    EXPECT_EQ(dosflushwritten(), DOSE_OK);
    EXPECT_EQ(doswrittencount(), 0);
    EXPECT_TRUE(writtennames().empty());
    dossetattr("C:\\OLD.TXT", 0);
}

// More names than the list holds, or a name longer than a slot: the flush
// writes back the drives' file systems instead, and the list starts afresh.
TEST_F(WrittenTest, AnOverflowedListStillFlushesAndStartsAfresh)
{
    ASSERT_EQ(dosflushwritten(), DOSE_OK);
    for (int i = 0; i < WRITTEN_MAX + 10; i++) dosnotewritten(C + "/f" + std::to_string(i));
    EXPECT_EQ(doswrittencount(), WRITTEN_MAX);
    EXPECT_EQ(dosflushwritten(), DOSE_OK);
    EXPECT_EQ(doswrittencount(), 0);
    EXPECT_EQ(doskernel()->Written.Overflow, 0u);

    dosnotewritten(C + "/" + std::string(WRITTEN_PATHMAX, 'x'));
    EXPECT_EQ(doswrittencount(), 0);
    EXPECT_EQ(doskernel()->Written.Overflow, 1u);
    EXPECT_EQ(dosflushwritten(), DOSE_OK);
    EXPECT_EQ(doskernel()->Written.Overflow, 0u);
}

// A whole file flushed at its close is on the disk before its rename: the
// list keeps only its folder, whose new entry is what is left to write.  A
// scratch file is not wanted on the disk: nothing of it is listed.
TEST_F(WrittenTest, AFlushedWholeFileLeavesOnlyItsFolder)
{
    struct Case {
        int Flags;
        std::set<std::string> Want;
    } cases[] = {
        {0, {C}},
        {DOSNEW_PRIVATE, {C}},
        {DOSNEW_SCRATCH, {}},
        {DOSNEW_SCRATCH | DOSNEW_PRIVATE, {}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(dosflushwritten(), DOSE_OK);
        DosFile f;
        ASSERT_EQ(doscreatewhole(f, "C:\\WHOLE.TXT", c.Flags), 0);
        doswriteln(f, "text");
        ASSERT_EQ(dosclose(f), 0);
        EXPECT_EQ(writtennames(), c.Want) << "flags " << c.Flags;
    }
}
