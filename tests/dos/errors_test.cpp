// Every I/O result code from a situation that really gives it, and bad
// input that must change nothing: write-protected drives, read-only files,
// missing paths, drives that are not there, links that must not be followed.
#include "fixture.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// Runs DOS file calls against a small set of host files and checks both the code each call returns
// and what is left on the host afterwards. The fixture lays out C: and D: through host paths
// before every test, so a test begins with known contents and compares against them at the end.
// The table test shares one file variable and one search record among its cases and goes back to
// the root after each. The other tests cover running out of file handles, refused names, links,
// the read-only attribute and drive space.
class ErrorsTest : public DosTest {
protected:
    void SetUp() override
    {
        DosTest::SetUp();
        writehost(C + "/file.txt", "f");
        writehost(C + "/ro.txt", "r");
        // Mode 0444 is what the DOS calls report as read-only. The delete, write and create cases
        // for RO.TXT depend on it.
        chmod((C + "/ro.txt").c_str(), 0444);
        mkdir((C + "/sub").c_str(), 0755);
        writehost(C + "/sub/inner.txt", "i");
        // Put there by host path, because the DOS calls refuse changes on D: with
        // DOSE_WRITEPROTECT.
        writehost(D + "/old.txt", "o");
        mkdir((D + "/dir").c_str(), 0755);
        // On Linux /dev/full opens normally and fails writes with ENOSPC, so the full-disk error
        // appears at the write and not at the open. The link also counts as an entry of the C:
        // root.
        symlink("/dev/full", (C + "/full.dat").c_str());
    }
};

TEST_F(ErrorsTest, EachCodeFromARealSituation)
{
    DosFile f;
    SearchRec s;
    std::string text;
    // Each call sits in a lambda so that it runs in the loop below, in table order, and not while
    // the table is built. The lambdas hold references to f, s and text, which must outlive the
    // loop.
    const struct { const char *What; int Want; std::function<int()> Run; } cases[] = {
        {"open a missing file", DOSE_FILENOTFOUND, [&] { return dosopen(f, "C:\\NONE.TXT", OPEN_READ); }},
        {"delete a missing file", DOSE_FILENOTFOUND, [&] { return dosdelete("C:\\NONE.TXT"); }},
        {"rename a missing file", DOSE_FILENOTFOUND, [&] { return dosrename("C:\\NONE.TXT", "C:\\X.TXT"); }},
        {"open in a missing folder", DOSE_PATHNOTFOUND, [&] { return dosopen(f, "C:\\NODIR\\A.TXT", OPEN_READ); }},
        {"create in a missing folder", DOSE_PATHNOTFOUND, [&] { return doscreate(f, "C:\\NODIR\\A.TXT"); }},
        {"change to a missing folder", DOSE_PATHNOTFOUND, [&] { return doschdir("C:\\NODIR"); }},
        {"change to a file", DOSE_PATHNOTFOUND, [&] { return doschdir("C:\\FILE.TXT"); }},
        {"search a missing folder", DOSE_PATHNOTFOUND, [&] { return dosfindfirst("C:\\NODIR\\*.*", 63, s); }},
        {"remove a missing folder", DOSE_PATHNOTFOUND, [&] { return dosrmdir("C:\\NODIR"); }},
        {"delete a read-only file", DOSE_ACCESSDENIED, [&] { return dosdelete("C:\\RO.TXT"); }},
        {"write a read-only file", DOSE_ACCESSDENIED, [&] { return dosopen(f, "C:\\RO.TXT", OPEN_WRITE); }},
        {"create over a read-only file", DOSE_ACCESSDENIED, [&] { return doscreate(f, "C:\\RO.TXT"); }},
        {"open a folder", DOSE_ACCESSDENIED, [&] { return dosopen(f, "C:\\SUB", OPEN_READ); }},
        {"delete a folder", DOSE_ACCESSDENIED, [&] { return dosdelete("C:\\SUB"); }},
        {"make a folder that exists", DOSE_ACCESSDENIED, [&] { return dosmkdir("C:\\SUB"); }},
        {"remove a folder with files", DOSE_ACCESSDENIED, [&] { return dosrmdir("C:\\SUB"); }},
        {"rename onto an existing name", DOSE_ACCESSDENIED, [&] { return dosrename("C:\\FILE.TXT", "C:\\RO.TXT"); }},
        {"search drive Q:", DOSE_INVALIDDRIVE, [&] { return dosfindfirst("Q:\\*.*", 63, s); }},
        {"open on drive Q:", DOSE_INVALIDDRIVE, [&] { return dosopen(f, "Q:\\A.TXT", OPEN_READ); }},
        {"change to drive Q:", DOSE_INVALIDDRIVE, [&] { return doschdir("Q:\\"); }},
        {"remove the current folder", DOSE_CURRENTDIR, [&] { doschdir("C:\\SUB"); return dosrmdir("C:\\SUB"); }},
        {"rename across drives", DOSE_NOTSAMEDEVICE, [&] { return dosrename("C:\\FILE.TXT", "D:\\FILE.TXT"); }},
        {"search with no match", DOSE_NOMOREFILES, [&] { return dosfindfirst("C:\\*.XYZ", 63, s); }},
        {"read past the end", DOSE_READPASTEOF, [&] {
             // FILE.TXT holds the single byte "f" and no line end: the first read takes it, and
             // the second finds nothing left.
             dosopen(f, "C:\\FILE.TXT", OPEN_READ);
             dosreadln(f, text);
             int r = dosreadln(f, text);
             dosclose(f);
             return r; }},
        {"write to a full disk", DOSE_DISKFULL, [&] {
             dosopen(f, "C:\\FULL.DAT", OPEN_WRITE);
             // The code is kept before closing, so the result of dosclose cannot replace it.
             int r = doswritestr(f, "data");
             dosclose(f);
             return r; }},
        {"close a closed file", DOSE_NOTOPEN, [&] { DosFile g; dosopen(g, "C:\\FILE.TXT", OPEN_READ); dosclose(g); return dosclose(g); }},
        {"create on a write-protected drive", DOSE_WRITEPROTECT, [&] { return doscreate(f, "D:\\NEW.TXT"); }},
        {"write-open on a write-protected drive", DOSE_WRITEPROTECT, [&] { return dosopen(f, "D:\\OLD.TXT", OPEN_WRITE); }},
        {"delete on a write-protected drive", DOSE_WRITEPROTECT, [&] { return dosdelete("D:\\OLD.TXT"); }},
        {"rename on a write-protected drive", DOSE_WRITEPROTECT, [&] { return dosrename("D:\\OLD.TXT", "D:\\NEW.TXT"); }},
        {"make a folder on a write-protected drive", DOSE_WRITEPROTECT, [&] { return dosmkdir("D:\\NEW"); }},
        {"remove a folder on a write-protected drive", DOSE_WRITEPROTECT, [&] { return dosrmdir("D:\\DIR"); }},
        {"set attributes on a write-protected drive", DOSE_WRITEPROTECT, [&] { return dossetattr("D:\\OLD.TXT", FA_READONLY); }},
        {"search the empty floppy", DOSE_NOTREADY, [&] { return dosfindfirst("B:\\*.*", 63, s); }},
        {"open on the empty floppy", DOSE_NOTREADY, [&] { return dosopen(f, "B:\\A.TXT", OPEN_READ); }},
        {"change to the empty floppy", DOSE_NOTREADY, [&] { return doschdir("B:\\"); }},
    };
    for (auto &c : cases) {
        EXPECT_EQ(c.Run(), c.Want) << c.What;
        // The case that removes the current folder leaves C:\SUB current. Going back to the root
        // keeps one case from setting the starting folder of the next.
        doschdir("C:\\");
    }
    // none of it changed the disks
    EXPECT_EQ(readhost(C + "/file.txt"), "f");
    EXPECT_EQ(readhost(C + "/ro.txt"), "r");
    EXPECT_EQ(readhost(C + "/sub/inner.txt"), "i");
    EXPECT_EQ(readhost(D + "/old.txt"), "o");
    // Host names are checked in lower case, the form in which a new file named in capitals is
    // stored.
    EXPECT_FALSE(hostexists(D + "/new.txt"));
    EXPECT_FALSE(hostexists(D + "/new"));
    EXPECT_TRUE(hostexists(D + "/dir"));
    // X.TXT was the new name in the rename of a missing file.
    EXPECT_FALSE(hostexists(C + "/x.txt"));
}

TEST_F(ErrorsTest, TooManyOpenFiles)
{
    // The limit must lie below 300. Otherwise the loop ends with r still 0 and the next check
    // fails.
    std::vector<DosFile> files(300);
    int r = 0;
    size_t opened = 0;
    // The break skips the increment, so opened counts successes only. If the 21st open fails,
    // opened is 20 and the closing loop covers files 0 to 19, leaving out the one that never
    // opened.
    for (; opened < files.size(); opened++)
        if ((r = dosopen(files[opened], "C:\\FILE.TXT", OPEN_READ)) != 0) break;
    EXPECT_EQ(r, DOSE_TOOMANYOPEN);
    EXPECT_GE(opened, 20u);
    for (size_t i = 0; i < opened; i++) dosclose(files[i]);
    EXPECT_EQ(dosopen(files[0], "C:\\FILE.TXT", OPEN_READ), 0);   // and it recovers
    dosclose(files[0]);
}

TEST_F(ErrorsTest, NamesDosRefusesAreNotCreated)
{
    DosFile f;
    const char *bad[] = {"C:\\A+B.TXT", "C:\\A?B.TXT", "C:\\A*.TXT", "C:\\A B.TXT", "C:\\A.B.C"};
    for (const char *name : bad) {
        // Any error code will do here; what matters is that neither a file nor a folder appears.
        EXPECT_NE(doscreate(f, name), 0) << name;
        EXPECT_NE(dosmkdir(name), 0) << name;
    }
    // A name that slipped through would make the count 5 or more. INNER.TXT lies in SUB and is not
    // counted.
    EXPECT_EQ(list("C:\\*.*", FA_ANYFILE).size(), 4u);   // FILE.TXT RO.TXT SUB FULL.DAT
}

TEST_F(ErrorsTest, DeletingAndRemovingNeverFollowALink)
{
    std::string outside = Root + "/outside";
    mkdir(outside.c_str(), 0755);
    writehost(outside + "/keep.txt", "k");
    writehost(Root + "/target.txt", "t");
    symlink(outside.c_str(), (C + "/outl").c_str());
    symlink((Root + "/target.txt").c_str(), (C + "/tlink.txt").c_str());
    EXPECT_EQ(dosdelete("C:\\OUTL"), DOSE_ACCESSDENIED);     // a folder to DOS
    EXPECT_EQ(dosdelete("C:\\OUTL\\KEEP.TXT"), 0);            // through it, on purpose: fine
    // The delete above removed this file. It is needed again so that the linked folder is not
    // empty when RD runs, and to show afterwards that its contents survived.
    writehost(outside + "/keep.txt", "k");
    EXPECT_EQ(dosrmdir("C:\\OUTL"), 0);                       // the link goes
    EXPECT_FALSE(hostexists(C + "/outl"));
    EXPECT_EQ(readhost(outside + "/keep.txt"), "k");          // the folder stays whole
    EXPECT_EQ(dosrename("C:\\TLINK.TXT", "C:\\SUB\\MOVED.TXT"), 0);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the plain file behind it,
    // hiding a rename that had copied the target.
    ASSERT_EQ(lstat((C + "/sub/moved.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dosdelete("C:\\SUB\\MOVED.TXT"), 0);
    EXPECT_FALSE(hostexists(C + "/sub/moved.txt"));
    EXPECT_EQ(readhost(Root + "/target.txt"), "t");
}

TEST_F(ErrorsTest, AReadOnlyFileCanBeDeletedOnceItsAttributeIsCleared)
{
    EXPECT_EQ(dosdelete("C:\\RO.TXT"), DOSE_ACCESSDENIED);
    EXPECT_TRUE(hostexists(C + "/ro.txt"));
    // Attribute 0 drops FA_READONLY, which is all that stood in the way of the delete.
    EXPECT_EQ(dossetattr("C:\\RO.TXT", 0), 0);
    EXPECT_EQ(dosdelete("C:\\RO.TXT"), 0);
    EXPECT_FALSE(hostexists(C + "/ro.txt"));
}

TEST_F(ErrorsTest, DriveSpaceAndReadiness)
{
    // Drive numbers count from 1 for A:, with 0 for the current drive, so C: is 3 and Q:, the 17th
    // letter, is 17.
    EXPECT_GT(dosdiskfree(3), 0);   // C:
    EXPECT_GT(dosdisksize(0), 0);   // the current drive
    // Zero passes here, since a full disk is still ready; -1 is the answer for a drive that is
    // not.
    EXPECT_GE(dosdiskfree(4), 0);   // D: is write-protected, but has its free space
    EXPECT_EQ(dosdiskfree(2), -1);  // B: empty
    EXPECT_EQ(dosdiskfree(17), -1); // Q: no drive
    EXPECT_GT(dosdiskfree(1), 0);   // A: has a folder
    // A: stays mapped while its host folder disappears, so the answer has to come from the
    // folder's present state and not from the mapping.
    removetree(A);
    EXPECT_EQ(dosdiskfree(1), -1);  // its folder went away: not ready
}
