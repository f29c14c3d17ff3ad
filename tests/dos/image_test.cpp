// Image drives: FAT12/FAT16 disk images read and written through the DOS
// layer, checked against Debian's dosfstools and mtools, which know the
// format independently of us.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fat.h"
#include "fixture.h"

namespace {

// Output and status of a shell command line.
struct Shell {
    int Status;
    std::string Out;
};

// The redirect is appended to the command text, so in a chain of commands it covers the last one.
// Status stays -1 when the pipe can't be opened, so a failed start never looks like exit code 0.
Shell sh(const std::string &cmd)
{
    Shell r{-1, ""};
    FILE *p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.Out.append(buf, n);
    int st = pclose(p);
    // An exit code exists only if the shell ended normally; death by a signal becomes -1.
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

bool havetools() { return sh("command -v fsck.fat && command -v mdir").Status == 0; }

// SetUp only names the image; a test calls insert() to create and map it. put() and get() then go
// through the DOS layer while mtype() and fsck() run host tools on the same file, so each side
// checks the other.
class ImageTest : public DosTest {
protected:
    std::string Img;
    void SetUp() override
    {
        DosTest::SetUp();
        // The skip returns from SetUp, and gtest then leaves out the test body, so no test runs
        // without the tools.
        if (!havetools()) GTEST_SKIP() << "dosfstools and mtools are set up by tools/setup.sh";
        Img = Root + "/a.img";
    }
    // A: holds the image (made by mkfs.fat of kb kilobytes unless there).
    void insert(int kb = 1440, bool ro = false)
    {
        // An image that is already there is kept and kb is ignored, so a second insert() remaps
        // the same bytes. A failed ASSERT here returns from insert() alone; the calling test goes
        // on.
        if (!hostexists(Img)) ASSERT_EQ(sh("mkfs.fat -C " + Img + " " + std::to_string(kb)).Status, 0);
        DriveInfo a{};
        a.Host = Img;
        a.Floppy = true;
        a.Image = true;
        a.ReadOnly = ro;
        ASSERT_TRUE(dosmapdrive('A', a));
    }
    std::string fsck() { return sh("fsck.fat -n " + Img).Out; }
    // Exit status 0 is not taken as enough: the report is also searched for lost clusters. With -n
    // fsck.fat writes nothing, so checking leaves the image as it was.
    bool fsckclean()
    {
        Shell r = sh("fsck.fat -n " + Img);
        return r.Status == 0 && r.Out.find("lost") == std::string::npos &&
               r.Out.find("Reclaimed") == std::string::npos;
    }
    std::string mtype(const std::string &name) { return sh("mtype -i " + Img + " ::" + name).Out; }
    int put(const char *path, const std::string &text)
    {
        DosFile f;
        int r = doscreate(f, path);
        if (r) return r;
        r = doswritestr(f, text);
        int c = dosclose(f);
        // The file is closed even after a failed write, and the write's error wins over that of
        // the close.
        return r ? r : c;
    }
    std::string get(const char *path)
    {
        DosFile f;
        // The marker stands for any failed open and so differs from an empty file, which gives "".
        // A read error ends the loop below and returns what was read up to then.
        if (dosopen(f, path, OPEN_READ)) return "<none>";
        std::string s;
        char buf[4096];
        uint32_t got;
        while (dosread(f, buf, sizeof buf, &got) == DOSE_OK && got) s.append(buf, got);
        dosclose(f);
        return s;
    }
};

TEST_F(ImageTest, ReadsWhatMtoolsWrote)
{
    insert();
    std::string big(70000, 'x');
    // The pattern repeats every 26 bytes, which doesn't divide 512 (19 * 26 + 18), so neighbouring
    // sectors differ and a swapped pair would show.
    for (size_t i = 0; i < big.size(); i++) big[i] = char('a' + i % 26);
    writehost(Root + "/big.dat", big);
    writehost(Root + "/small.txt", "hello\r\n");
    ASSERT_EQ(sh("mcopy -i " + Img + " " + Root + "/big.dat ::BIG.DAT && mmd -i " + Img + " ::Sub && mcopy -i " +
                 Img + " " + Root + "/small.txt '::Sub/A Long Name.txt' && mattrib -i " + Img + " +r ::BIG.DAT")
                  .Status,
              0);
    EXPECT_EQ(list("A:\\*.*", FA_DIRECTORY), (std::vector<std::string>{"BIG.DAT", "SUB"}));
    // The DOS side sees the 8.3 alias of "A Long Name.txt": blanks dropped, upper case, six
    // letters and ~1.
    EXPECT_EQ(list("A:\\SUB\\*.*", FA_DIRECTORY), (std::vector<std::string>{".", "..", "ALONGN~1.TXT"}));
    EXPECT_EQ(get("A:\\BIG.DAT"), big);
    EXPECT_EQ(get("a:\\sub\\alongn~1.txt"), "hello\r\n");
    int attr;
    ASSERT_EQ(dosgetattr("A:\\BIG.DAT", &attr), DOSE_OK);
    EXPECT_TRUE(attr & FA_READONLY);
    DosFile f;
    // The refusal comes from the file's read-only attribute; the drive itself is mapped writable.
    EXPECT_EQ(dosopen(f, "A:\\BIG.DAT", OPEN_WRITE), DOSE_ACCESSDENIED);
    // Data area only: 2880 sectors less 1 boot, 2 * 9 FAT and 14 root directory sectors leave
    // 2847.
    EXPECT_EQ(dosdisksize(1), 2847 * 512);
    EXPECT_EQ(doschdir("A:\\SUB"), DOSE_OK);
    // No backslash after the colon, so the name is resolved against the directory set just above.
    EXPECT_EQ(get("A:ALONGN~1.TXT"), "hello\r\n");
    std::string dir;
    dosgetdir(1, dir);
    EXPECT_EQ(dir, "A:\\SUB");
}

TEST_F(ImageTest, WritesThatFsckAndMtoolsAccept)
{
    insert();
    EXPECT_EQ(put("A:\\ONE.TXT", "first"), DOSE_OK);
    EXPECT_EQ(dosmkdir("A:\\DIR"), DOSE_OK);
    // enough entries that the directory grows past its first cluster
    for (int i = 0; i < 40; i++)
        ASSERT_EQ(put(("A:\\DIR\\F" + std::to_string(i) + ".TXT").c_str(), std::string(600 + i, 'q')), DOSE_OK);
    // The text grows from 5 to 28 bytes over an existing name, so both the old content and the old
    // length must go.
    EXPECT_EQ(put("A:\\ONE.TXT", "replaced, longer than before"), DOSE_OK);
    // A rename into another directory moves the entry; the next one keeps it in the same
    // directory. The sizes 601 and 602 tell later which file ended up where.
    EXPECT_EQ(dosrename("A:\\DIR\\F1.TXT", "A:\\MOVED.TXT"), DOSE_OK);
    EXPECT_EQ(dosrename("A:\\DIR\\F2.TXT", "A:\\DIR\\RENAMED.TXT"), DOSE_OK);
    EXPECT_EQ(dosdelete("A:\\DIR\\F3.TXT"), DOSE_OK);
    EXPECT_EQ(dossetattr("A:\\DIR\\F4.TXT", FA_HIDDEN | FA_SYSFILE), DOSE_OK);
    EXPECT_EQ(dosmkdir("A:\\GONE"), DOSE_OK);
    EXPECT_EQ(dosrmdir("A:\\GONE"), DOSE_OK);
    EXPECT_EQ(dosrmdir("A:\\DIR"), DOSE_ACCESSDENIED);   // not empty
    EXPECT_EQ(dossetlabel('A', "my disk"), DOSE_OK);
    DosFile f;
    ASSERT_EQ(dosappend(f, "A:\\ONE.TXT"), DOSE_OK);
    doswritestr(f, "+more");
    dosclose(f);

    EXPECT_TRUE(fsckclean()) << fsck();
    EXPECT_EQ(mtype("ONE.TXT"), "replaced, longer than before+more");
    EXPECT_EQ(mtype("MOVED.TXT"), std::string(601, 'q'));
    EXPECT_EQ(mtype("DIR/RENAMED.TXT"), std::string(602, 'q'));
    EXPECT_EQ(mtype("DIR/F39.TXT"), std::string(639, 'q'));
    EXPECT_NE(sh("mtype -i " + Img + " ::DIR/F3.TXT").Status, 0);
    // mdir pads the name to eight columns plus a blank; -a makes it list the hidden file.
    EXPECT_NE(sh("mdir -i " + Img + " -a ::DIR").Out.find("F4       TXT"), std::string::npos);
    EXPECT_NE(sh("mlabel -i " + Img + " -s ::").Out.find("MY DISK"), std::string::npos);
    EXPECT_EQ(dosvolumelabel('A'), "MY DISK");
    EXPECT_EQ(list("A:\\*.*", FA_VOLUMEID), (std::vector<std::string>{"MY DISK"}));
    // mdir groups the digits with blanks, so these are stripped to leave the bare number and its
    // newline.
    Shell free = sh("mdir -i " + Img + " :: | grep 'bytes free' | tr -d ' ' | sed 's/bytesfree//'");
    EXPECT_EQ(std::to_string(dosdiskfree(1)) + "\n", free.Out);
}

TEST_F(ImageTest, AFullDiskKeepsTheFilesBeforeIt)
{
    insert(160);
    std::string chunk(30000, 'z');
    int made = 0, r = DOSE_OK;
    // 160 KB is 163840 bytes, so at most five files of 30000 fit and the disk fills long before
    // the cap of 20.
    while (r == DOSE_OK && made < 20) {
        writehost(C + "/SRC.DAT", chunk);
        r = doscopyfile("C:\\SRC.DAT", ("A:\\F" + std::to_string(made) + ".DAT").c_str(), 0);
        if (r == DOSE_OK) made++;
    }
    EXPECT_EQ(r, DOSE_DISKFULL);
    EXPECT_GT(made, 2);
    for (int i = 0; i < made; i++) EXPECT_EQ(get(("A:\\F" + std::to_string(i) + ".DAT").c_str()), chunk);
    // made counts the successes, so it is also the number of the copy that failed.
    EXPECT_EQ(get(("A:\\F" + std::to_string(made) + ".DAT").c_str()), "<none>");   // no partial file
    EXPECT_TRUE(fsckclean()) << fsck();
}

TEST_F(ImageTest, WriteProtection)
{
    struct Case {
        bool Ro;
        // Two ways to protect a disk, expected to act alike: the drive's flag over a writable
        // file, and a read-only host file with the flag off.
        mode_t Mode;
    } cases[] = {{true, 0644}, {false, 0444}};
    for (const Case &c : cases) {
        unlink(Img.c_str());
        insert();
        ASSERT_EQ(put("A:\\KEEP.TXT", "k"), DOSE_OK);
        chmod(Img.c_str(), c.Mode);
        // The image exists by now, so this only maps it again, after the mode has changed.
        insert(1440, c.Ro);
        EXPECT_EQ(put("A:\\NEW.TXT", "n"), DOSE_WRITEPROTECT);
        EXPECT_EQ(dosdelete("A:\\KEEP.TXT"), DOSE_WRITEPROTECT);
        EXPECT_EQ(dosmkdir("A:\\D"), DOSE_WRITEPROTECT);
        EXPECT_EQ(doscopyfile("A:\\KEEP.TXT", "A:\\COPY.TXT", 0), DOSE_WRITEPROTECT);
        EXPECT_EQ(get("A:\\KEEP.TXT"), "k");
        chmod(Img.c_str(), 0644);
    }
}

TEST_F(ImageTest, MissingAndUnformattedImages)
{
    // Mapped by hand because insert() would create the image.
    DriveInfo a{};
    a.Host = Img;
    a.Floppy = a.Image = true;
    dosmapdrive('A', a);
    EXPECT_EQ(biosdiskverify(0), 0x80);   // no disk
    EXPECT_EQ(dosdiskfree(1), -1);
    EXPECT_FALSE(dosdiskunformatted('A')) << "an empty drive is not an unformatted disk";
    DiskImageState none;
    EXPECT_EQ(dosimagestate(0, none), DOSE_NOTREADY);
    EXPECT_TRUE(none.Missing) << "its folder is there: FORMAT can make it";
    int fd = open(Img.c_str(), O_CREAT | O_WRONLY, 0644);
    // Extending the file fills it with zeros: 1474560 is 1440 * 1024, the size reported as Kb
    // below.
    ASSERT_EQ(ftruncate(fd, 1474560), 0);
    close(fd);
    EXPECT_EQ(biosdiskverify(0), 0x06);   // a disk came in
    EXPECT_EQ(biosdiskverify(0), 0x02);   // all zeros: unformatted
    SearchRec s;
    EXPECT_EQ(dosfindfirst("A:\\*.*", 0, s), DOSE_NOTREADY);
    EXPECT_TRUE(dosdiskunformatted('A'));
    DiskImageState st;
    ASSERT_EQ(dosimagestate(0, st), DOSE_OK);
    EXPECT_FALSE(st.Formatted);
    EXPECT_EQ(st.Kb, 1440);
}

// FORMAT of a drive whose image is not there makes it, whole, at the size
// asked; a name in a folder that does not exist stays an empty drive.
TEST_F(ImageTest, FormatMakesAMissingImage)
{
    struct Case {
        std::string Host;
        int Result;
    } cases[] = {{Img, DOSE_OK}, {Root + "/nofolder/b.img", DOSE_NOTREADY}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Host);
        DriveInfo a{};
        a.Host = c.Host;
        a.Floppy = a.Image = true;
        dosmapdrive('A', a);
        EXPECT_EQ(dosformatimage(0, 720, 0, "NEW", 0x1234ABCD), c.Result);
        if (c.Result != DOSE_OK) {
            EXPECT_FALSE(hostexists(c.Host));
            continue;
        }
        struct stat st;
        ASSERT_EQ(stat(c.Host.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 737280);
        EXPECT_TRUE(fsckclean()) << fsck();
        uint32_t serial = 0;
        EXPECT_TRUE(dosvolumeserial('A', serial));
        // The serial prints as its high and low 16 bits: 0x1234ABCD gives 1234-ABCD.
        EXPECT_EQ(dosserialtext(serial), "1234-ABCD");
    }
}

// The serial number is the boot sector's, as mtools and DOS read it; a
// folder drive has none.
TEST_F(ImageTest, TheSerialNumberIsTheBootSectors)
{
    // Made before insert(), which then finds the file and keeps this serial and the 360 KB size.
    ASSERT_EQ(sh("mkfs.fat -i 0BADF00D -C " + Img + " 360").Status, 0);
    insert();
    uint32_t serial = 0;
    ASSERT_TRUE(dosvolumeserial('A', serial));
    EXPECT_EQ(dosserialtext(serial), "0BAD-F00D");
    EXPECT_FALSE(dosvolumeserial('C', serial));
}

// A program on an image runs as one on a folder drive would: from a copy
// of its bytes, with its DOS path and parameters, the copy gone after.
TEST_F(ImageTest, AProgramOnTheImageRuns)
{
    insert();
    std::string out = Root + "/ran.txt", tmp = Root + "/tmp";
    mkdir(tmp.c_str(), 0755);
    ASSERT_EQ(put("A:\\RUN.EXE", "#!/bin/sh\necho \"ran $*\" > " + out + "\nexit 5\n"), DOSE_OK);
    // The temporary folder is private and empty, so anything found in it afterwards was left by
    // dosexec.
    setenv("TMPDIR", tmp.c_str(), 1);
    int r = dosexec("A:\\RUN.EXE", " one two");
    unsetenv("TMPDIR");
    // dosexec's result tells whether the program ran; the script's own 5 comes from dosexitcode().
    ASSERT_EQ(r, DOSE_OK);
    EXPECT_EQ(dosexitcode(), 5);
    EXPECT_EQ(readhost(out), "ran one two\n");
    EXPECT_EQ(sh("ls -A " + tmp).Out, "") << "the copy is removed";
    EXPECT_EQ(dosexec("A:\\NONE.EXE", ""), DOSE_FILENOTFOUND);
}

TEST_F(ImageTest, ADiskChangedAnswersOnce)
{
    insert();
    std::string other = Root + "/b.img";
    ASSERT_EQ(sh("mkfs.fat -C " + other + " 720").Status, 0);
    EXPECT_EQ(biosdiskverify(0), 0x06);
    EXPECT_EQ(biosdiskverify(0), 0);
    DriveInfo a{};
    a.Host = other;
    a.Floppy = a.Image = true;
    dosmapdrive('A', a);
    EXPECT_EQ(biosdiskverify(0), 0x06);
    EXPECT_EQ(biosdiskverify(0), 0);
    // 1440 sectors less 1 boot, 2 * 3 FAT and 7 root directory sectors leave 1426, or 713 clusters
    // of 1024 bytes.
    EXPECT_EQ(dosdisksize(1), 713 * 1024);
}

TEST_F(ImageTest, FormatsEverySizeForFsckAndMtools)
{
    for (int i = 0; i < FatGeometryCount; i++) {
        const FatGeometry &g = FatGeometries[i];
        SCOPED_TRACE(g.Name);
        unlink(Img.c_str());
        // With a file present insert() skips mkfs.fat, so the layout checked below is
        // dosformatimage's alone.
        close(open(Img.c_str(), O_CREAT | O_WRONLY, 0644));   // a new, empty file
        insert();
        ASSERT_EQ(dosformatimage(0, g.Kb, DOSFORMAT_UNCONDITIONAL, "SIZE" + std::to_string(g.Kb), 0x12345678), DOSE_OK);
        struct stat st;
        stat(Img.c_str(), &st);
        EXPECT_EQ(uint64_t(st.st_size), uint64_t(g.Sectors) * 512);
        EXPECT_TRUE(fsckclean()) << fsck();
        Shell m = sh("mdir -i " + Img + " ::");
        EXPECT_EQ(m.Status, 0) << m.Out;
        EXPECT_NE(m.Out.find("SIZE" + std::to_string(g.Kb)), std::string::npos) << m.Out;
        EXPECT_NE(m.Out.find("1234-5678"), std::string::npos) << m.Out;
        // Written without mapping the drive again, so the new format must be in use at once.
        EXPECT_EQ(put("A:\\T.TXT", "t"), DOSE_OK);
        EXPECT_EQ(mtype("T.TXT"), "t");
        EXPECT_TRUE(fsckclean()) << fsck();
    }
}

TEST_F(ImageTest, UnformatAfterAQuickFormatBringsTheFilesBack)
{
    insert();
    ASSERT_EQ(put("A:\\PRECIOUS.TXT", "mine"), DOSE_OK);
    ASSERT_EQ(dosmkdir("A:\\WORK"), DOSE_OK);
    // 5000 bytes take ten 512-byte clusters, so unformat has to restore the FAT chain as well as
    // the directory entries.
    ASSERT_EQ(put("A:\\WORK\\NOTES.TXT", std::string(5000, 'n')), DOSE_OK);
    bool mirrored = false;
    ASSERT_EQ(dosformatimage(0, 1440, 0, "", 1, &mirrored), DOSE_OK);
    EXPECT_TRUE(mirrored);
    EXPECT_EQ(get("A:\\PRECIOUS.TXT"), "<none>");
    EXPECT_TRUE(fsckclean()) << fsck();
    ASSERT_EQ(dosunformatimage(0), DOSE_OK);
    EXPECT_EQ(get("A:\\PRECIOUS.TXT"), "mine");
    EXPECT_EQ(get("A:\\WORK\\NOTES.TXT"), std::string(5000, 'n'));
    EXPECT_TRUE(fsckclean()) << fsck();
    // an unconditional format keeps nothing to go back to
    ASSERT_EQ(dosformatimage(0, 1440, DOSFORMAT_UNCONDITIONAL, "", 1), DOSE_OK);
    EXPECT_EQ(dosunformatimage(0), DOSE_FILENOTFOUND);
}

// A kill at every write of a run of changes leaves a volume whose only
// fault can be lost clusters.
TEST_F(ImageTest, AKillAtAnyWriteLeavesAtWorstLostClusters)
{
    insert(360);
    writehost(C + "/SRC.DAT", std::string(9000, 's'));
    ASSERT_EQ(put("A:\\OLD.TXT", "old"), DOSE_OK);
    std::string pristine = readhost(Img);
    for (int n = 1; n < 200; n++) {
        // Each round starts from the same bytes, so n counts events of the same run of changes.
        writehost(Img, pristine);
        insert(360);
        pid_t pid = fork();
        if (pid == 0) {
            // Set in the child only, so the parent's own file access isn't counted or killed.
            setenv("VENTRIX_KILLAT", std::to_string(n).c_str(), 1);
            doscopyfile("C:\\SRC.DAT", "A:\\NEW.DAT", 0);
            put("A:\\OLD.TXT", "rewritten");
            dosmkdir("A:\\DIR");
            doscopyfile("C:\\SRC.DAT", "A:\\DIR\\IN.DAT", 0);
            dosrename("A:\\NEW.DAT", "A:\\DIR\\MOVED.DAT");
            dosdelete("A:\\DIR\\IN.DAT");
            // _exit skips the exit handlers and buffered output inherited from the test process.
            _exit(0);
        }
        int status;
        waitpid(pid, &status, 0);
        Shell r = sh("fsck.fat -n " + Img);
        std::string faults;
        // every line of fsck's report but lost clusters and its summary
        size_t at = 0;
        while (at < r.Out.size()) {
            size_t end = r.Out.find('\n', at);
            // For a last line without a newline end is npos, and substr takes the rest.
            std::string line = r.Out.substr(at, end - at);
            at = end == std::string::npos ? r.Out.size() : end + 1;
            if (line.rfind("fsck.fat", 0) == 0 || line.find("files,") != std::string::npos ||
                line.find("lost") != std::string::npos || line.rfind("Reclaimed", 0) == 0 || line.find("Leaving filesystem") != std::string::npos ||
                line.rfind("  ", 0) == 0 || line.empty())
                continue;
            faults += line + "\n";
        }
        EXPECT_EQ(faults, "") << "killed at event " << n << ":\n" << r.Out;
        std::string old = get("A:\\OLD.TXT");
        EXPECT_TRUE(old == "old" || old == "rewritten") << n << ": " << old;
        // A child killed by the signal has not exited, so the loop goes on to the next event.
        if (WIFEXITED(status)) break;   // the work ran to its end
    }
}

}   // namespace
