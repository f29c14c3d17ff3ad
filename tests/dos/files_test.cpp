// Files through the DOS layer: text lines, untyped blocks, append, seek,
// and names: aliases, case-insensitive lookup, what is created on the host.
#include "fixture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <ctime>

#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using FilesTest = DosTest;

TEST_F(FilesTest, TextLinesAreWrittenWithCrLfAndReadWithAnyLineEnd)
{
    DosFile f;
    ASSERT_EQ(doscreate(f, "C:\\VTX.INI"), 0);
    EXPECT_EQ(doswriteln(f, "first"), 0);
    EXPECT_EQ(doswriteln(f, ""), 0);
    EXPECT_EQ(doswritestr(f, "no end"), 0);
    EXPECT_EQ(dosclose(f), 0);
    EXPECT_EQ(readhost(C + "/vtx.ini"), "first\r\n\r\nno end");   // new names are lower case on the host

    writehost(C + "/mixed.txt", "unix\nDOS\r\nlone\rCR\nafter\x1Ahidden\n");
    ASSERT_EQ(dosopen(f, "c:\\MIXED.TXT", OPEN_READ), 0);
    std::string line;
    std::vector<std::string> got;
    while (dosreadln(f, line) == 0) got.push_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"unix", "DOS", "lone\rCR", "after"}));
    EXPECT_EQ(dosreadln(f, line), DOSE_READPASTEOF);
    EXPECT_TRUE(doseof(f));
    dosclose(f);
}

TEST_F(FilesTest, UntypedReadWriteSeekAndSize)
{
    DosFile f;
    ASSERT_EQ(doscreate(f, "C:\\DATA.BIN"), 0);
    const char rec[15] = "ABCDEFGHIJKLMN";
    for (int i = 0; i < 3; i++) EXPECT_EQ(doswrite(f, rec, 15), 0);
    uint32_t size = 0;
    EXPECT_EQ(dosfilesize(f, &size), 0);
    EXPECT_EQ(size, 45u);
    EXPECT_EQ(dosseek(f, 15), 0);
    char buf[20] = {};
    uint32_t got = 0;
    EXPECT_EQ(dosread(f, buf, 15, &got), 0);
    EXPECT_EQ(got, 15u);
    EXPECT_EQ(std::string(buf, 15), std::string(rec, 15));
    EXPECT_EQ(dosseek(f, 40), 0);
    EXPECT_EQ(dosread(f, buf, 15, &got), 0);   // fewer at the end, no error
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(dosseek(f, 40), 0);
    EXPECT_EQ(dosread(f, buf, 15, nullptr), DOSE_READPASTEOF);   // a whole record was wanted
    EXPECT_EQ(dosclose(f), 0);
    EXPECT_EQ(dosclose(f), DOSE_NOTOPEN);
}

TEST_F(FilesTest, AppendWritesAtTheEndAndNeedsTheFile)
{
    writehost(C + "/log.txt", "one\r\n");
    DosFile f;
    ASSERT_EQ(dosappend(f, "C:\\LOG.TXT"), 0);
    doswriteln(f, "two");
    dosclose(f);
    EXPECT_EQ(readhost(C + "/log.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(dosappend(f, "C:\\NOLOG.TXT"), DOSE_FILENOTFOUND);
}

TEST_F(FilesTest, ModesAreEnforced)
{
    writehost(C + "/a.txt", "abc");
    DosFile f;
    char c;
    ASSERT_EQ(dosopen(f, "C:\\A.TXT", OPEN_READ), 0);
    EXPECT_EQ(doswrite(f, "x", 1), DOSE_ACCESSDENIED);
    dosclose(f);
    ASSERT_EQ(dosopen(f, "C:\\A.TXT", OPEN_WRITE), 0);
    uint32_t got;
    EXPECT_EQ(dosread(f, &c, 1, &got), DOSE_ACCESSDENIED);
    EXPECT_EQ(doswrite(f, "X", 1), 0);
    dosclose(f);
    EXPECT_EQ(readhost(C + "/a.txt"), "Xbc");   // opening for writing does not truncate
}

TEST_F(FilesTest, LongHostNamesAreReachedByAliasAndByTheirOwnName)
{
    writehost(C + "/longfilename.text", "long");
    std::vector<std::string> names = list("C:\\*.*", 0);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].substr(0, 7), "LONGFI~");
    DosFile f;
    ASSERT_EQ(dosopen(f, ("C:\\" + names[0]).c_str(), OPEN_READ), 0);
    dosclose(f);
    ASSERT_EQ(dosopen(f, "c:\\LongFileName.Text", OPEN_READ), 0);
    std::string line;
    dosreadln(f, line);
    EXPECT_EQ(line, "long");
    dosclose(f);
    std::string host;
    EXPECT_EQ(doshostpath(("C:\\" + names[0]).c_str(), host), 0);
    EXPECT_EQ(host, C + "/longfilename.text");
}

TEST_F(FilesTest, LookupIgnoresCaseAndCreatingCutsNamesAsDosDoes)
{
    writehost(C + "/ReadMe.Txt", "x");
    int attr;
    EXPECT_EQ(dosgetattr("c:\\readme.txt", &attr), 0);
    EXPECT_EQ(dosgetattr("C:\\README.TXT", &attr), 0);
    DosFile f;
    ASSERT_EQ(doscreate(f, "C:\\VERYLONGNAME.TEXT"), 0);
    dosclose(f);
    EXPECT_TRUE(hostexists(C + "/verylong.tex"));
    EXPECT_EQ(list("C:\\VERY*.*", 0), std::vector<std::string>{"VERYLONG.TEX"});
    ASSERT_EQ(dosopen(f, "C:\\VERYLONGNAME.TEXT", OPEN_READ), 0);   // found again the same way
    dosclose(f);
    EXPECT_EQ(dosgetattr("C:\\VERYLONG.TEX.", &attr), DOSE_FILENOTFOUND);
    EXPECT_EQ(dosgetattr("C:\\README.TXT.", &attr), DOSE_FILENOTFOUND);
    writehost(C + "/noext", "n");
    EXPECT_EQ(dosgetattr("C:\\NOEXT.", &attr), 0);                   // a bare dot: no extension
}

TEST_F(FilesTest, ASearchSeesFilesAddedOnTheHostMeanwhile)
{
    writehost(C + "/one.txt", "1");
    EXPECT_EQ(list("C:\\*.TXT", 0).size(), 1u);
    writehost(C + "/two.txt", "2");
    writehost(C + "/a long name.txt", "3");
    auto names = list("C:\\*.TXT", 0);
    EXPECT_EQ(names.size(), 3u);
    std::string alias;
    for (auto &n : names) if (n[0] == 'A') alias = n;
    // and the alias stays what it was once more names arrive
    writehost(C + "/a longer name.txt", "4");
    writehost(C + "/zzz long name.txt", "5");
    auto again = list("C:\\*.TXT", 0);
    EXPECT_NE(std::find(again.begin(), again.end(), alias), again.end());
    EXPECT_EQ(again.size(), 5u);
}

TEST_F(FilesTest, RenameMovesFilesAcrossFoldersOfOneDrive)
{
    writehost(C + "/a.txt", "a");
    ASSERT_EQ(dosmkdir("C:\\SUB"), 0);
    EXPECT_EQ(dosrename("C:\\A.TXT", "C:\\SUB\\B.TXT"), 0);
    EXPECT_EQ(readhost(C + "/sub/b.txt"), "a");
    EXPECT_FALSE(hostexists(C + "/a.txt"));
    writehost(C + "/c.txt", "c");
    EXPECT_EQ(dosrename("C:\\C.TXT", "C:\\SUB\\B.TXT"), DOSE_ACCESSDENIED);   // never replaces
    EXPECT_EQ(readhost(C + "/sub/b.txt"), "a");
    EXPECT_EQ(dosrename("C:\\SUB", "C:\\NEWSUB"), 0);                           // a folder in place
    EXPECT_EQ(readhost(C + "/newsub/b.txt"), "a");
}

TEST_F(FilesTest, ReplaceRenamesOntoAFileKeepingItsHostNameAndMode)
{
    writehost(C + "/Notes.sh", "old");
    chmod((C + "/Notes.sh").c_str(), 0750);
    writehost(C + "/new.tmp", "new");
    EXPECT_EQ(dosreplace("C:\\NEW.TMP", "C:\\NOTES.SH"), 0);
    EXPECT_EQ(readhost(C + "/Notes.sh"), "new");
    EXPECT_FALSE(hostexists(C + "/new.tmp"));
    struct stat st;
    stat((C + "/Notes.sh").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    writehost(C + "/other.tmp", "x");
    EXPECT_EQ(dosreplace("C:\\OTHER.TMP", "C:\\FRESH.TXT"), 0);   // a missing target is made
    EXPECT_EQ(readhost(C + "/fresh.txt"), "x");

    writehost(C + "/ro.txt", "keep");
    chmod((C + "/ro.txt").c_str(), 0444);
    writehost(C + "/w.tmp", "w");
    EXPECT_EQ(dosreplace("C:\\W.TMP", "C:\\RO.TXT"), DOSE_ACCESSDENIED);
    EXPECT_EQ(readhost(C + "/ro.txt"), "keep");
    EXPECT_EQ(dosreplace("C:\\W.TMP", "D:\\X.TXT"), DOSE_NOTSAMEDEVICE);
    EXPECT_EQ(dosreplace("C:\\MISSING.TMP", "C:\\RO.TXT"), DOSE_FILENOTFOUND);

    writehost(C + "/target.txt", "t");
    ASSERT_EQ(symlink("target.txt", (C + "/link.txt").c_str()), 0);
    writehost(C + "/l.tmp", "through the link");
    EXPECT_EQ(dosreplace("C:\\L.TMP", "C:\\LINK.TXT"), 0);
    struct stat ls;
    EXPECT_EQ(lstat((C + "/link.txt").c_str(), &ls), 0);
    EXPECT_TRUE(S_ISLNK(ls.st_mode)) << "the link stays a link";
    EXPECT_EQ(readhost(C + "/target.txt"), "through the link");
}

TEST_F(FilesTest, SizesAndPositionsPastFourGigabytes)
{
    int fd = open((C + "/big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    const uint64_t size = (5ull << 30) + 3;   // sparse: nothing but its end is written
    ASSERT_EQ(pwrite(fd, "end", 3, off_t(size - 3)), 3);
    close(fd);
    DosFile f;
    ASSERT_EQ(dosopen(f, "C:\\BIG.BIN", OPEN_READ), 0);
    uint64_t got = 0;
    EXPECT_EQ(dosfilesize64(f, &got), 0);
    EXPECT_EQ(got, size);
    uint32_t small = 0;
    EXPECT_EQ(dosfilesize(f, &small), 0);
    EXPECT_EQ(small, uint32_t(INT32_MAX));   // DOS's own size stays clamped
    EXPECT_EQ(dosseek64(f, size - 3), 0);
    char buf[8] = {};
    uint32_t n = 0;
    EXPECT_EQ(dosread(f, buf, sizeof buf, &n), 0);
    EXPECT_EQ(std::string(buf, n), "end");
    EXPECT_EQ(doscommit(f), 0);
    dosclose(f);
}

TEST_F(FilesTest, AttributesFollowTheHost)
{
    writehost(C + "/ro.txt", "r");
    chmod((C + "/ro.txt").c_str(), 0444);
    writehost(C + "/.hidden", "h");
    mkdir((C + "/sub").c_str(), 0755);
    int attr;
    EXPECT_EQ(dosgetattr("C:\\RO.TXT", &attr), 0);
    EXPECT_EQ(attr, FA_READONLY | FA_ARCHIVE);
    EXPECT_EQ(dosgetattr("C:\\SUB", &attr), 0);
    EXPECT_EQ(attr, FA_DIRECTORY);
    EXPECT_EQ(dossetattr("C:\\RO.TXT", FA_ARCHIVE), 0);
    EXPECT_EQ(dosgetattr("C:\\RO.TXT", &attr), 0);
    EXPECT_EQ(attr, FA_ARCHIVE);
    EXPECT_EQ(dossetattr("C:\\RO.TXT", FA_READONLY), 0);
    struct stat st;
    stat((C + "/ro.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

// The DOS layer keeps each entry's answer from the host between searches
// (and between programs); every way the bits can change must show at once,
// whether ATTRIB did it or a host tool.
TEST_F(FilesTest, KeptAttributesFollowEveryChange)
{
    auto setx = [&](const std::string &name, const char *text) {
        return setxattr((C + "/" + name).c_str(), "user.DOSATTRIB", text, std::strlen(text), 0) == 0;
    };
    writehost(C + "/probe", "p");
    if (!setx("probe", "0x20")) GTEST_SKIP() << "no extended attributes here";
    struct Case {
        const char *Name;       // a file, or a directory when it ends in "/"
        const char *Text;       // its user.DOSATTRIB to begin with, nullptr: none
        int Before, After;
        void (*Change)(const std::string &host);
    } cases[] = {
        {"plain.txt", nullptr, FA_ARCHIVE, FA_ARCHIVE | FA_HIDDEN,
         [](const std::string &h) { setxattr(h.c_str(), "user.DOSATTRIB", "0x22", 4, 0); }},
        {"hid.txt", "0x22", FA_ARCHIVE | FA_HIDDEN, FA_ARCHIVE,
         [](const std::string &h) { removexattr(h.c_str(), "user.DOSATTRIB"); }},
        {"sys.txt", "0x24", FA_ARCHIVE | FA_SYSFILE, FA_ARCHIVE,
         [](const std::string &) { dossetattr("C:\\SYS.TXT", FA_ARCHIVE); }},   // as ATTRIB -S does
        {"clear.txt", "0x20", FA_ARCHIVE, 0,
         [](const std::string &) { dossetattr("C:\\CLEAR.TXT", 0); }},
        {"ro.txt", "0x21", FA_ARCHIVE, FA_ARCHIVE | FA_READONLY,
         [](const std::string &h) { chmod(h.c_str(), 0444); }},
        {"written.txt", "0x0", 0, FA_ARCHIVE,   // written by a host program since
         [](const std::string &h) { std::FILE *f = std::fopen(h.c_str(), "a"); std::fputs("more", f); std::fclose(f); }},
        {"swapped.txt", "0x6", FA_HIDDEN | FA_SYSFILE, FA_ARCHIVE,   // another file renamed over it
         [](const std::string &h) { writehost(h + ".new", "n"); std::rename((h + ".new").c_str(), h.c_str()); }},
        {"dir/", "0x12", FA_DIRECTORY | FA_HIDDEN, FA_DIRECTORY,
         [](const std::string &h) { setxattr(h.c_str(), "user.DOSATTRIB", "0x10", 4, 0); }},
    };
    for (const Case &c : cases) {
        std::string name = c.Name;
        if (name.back() == '/') {
            name.pop_back();
            mkdir((C + "/" + name).c_str(), 0755);
        } else {
            writehost(C + "/" + name, "x");
        }
        if (c.Text) ASSERT_TRUE(setx(name, c.Text)) << name;
    }
    // "written.txt" as the shell clears archive: the text and the stamp of its time
    ASSERT_EQ(dossetattr("C:\\WRITTEN.TXT", 0), 0);
    // an answer is kept only for an entry that has not changed for a while
    struct stat st;
    ASSERT_EQ(stat(C.c_str(), &st), 0);
    for (const Case &c : cases) {
        struct stat e;
        ASSERT_EQ(stat((C + "/" + c.Name).c_str(), &e), 0);
        st.st_ctim.tv_sec = std::max(st.st_ctim.tv_sec, e.st_ctim.tv_sec);
    }
    while (time(nullptr) < st.st_ctim.tv_sec + 3) usleep(100 * 1000);
    auto shown = [&](std::map<std::string, int> &seen) {
        seen.clear();
        SearchRec r;
        for (int k = dosfindfirst("C:\\*.*", FA_ANYFILE, r); k == 0; k = dosfindnext(r)) seen[r.Name] = r.Attr;
    };
    // Every case's attribute as a search and dosgetattr give it, asked
    // afresh of the DOS layer (what the kernel kept survives that).
    auto expectall = [&](int Case::*want) {
        std::map<std::string, int> seen;
        dosforgetall();
        shown(seen);
        for (const Case &c : cases) {
            std::string dos = c.Name;
            if (dos.back() == '/') dos.pop_back();
            for (char &ch : dos) ch = char(std::toupper(ch));
            SCOPED_TRACE(dos);
            EXPECT_EQ(seen[dos], c.*want);
            int attr = -1;
            EXPECT_EQ(dosgetattr(("C:\\" + dos).c_str(), &attr), 0);
            EXPECT_EQ(attr, c.*want);
        }
    };
    expectall(&Case::Before);
    expectall(&Case::Before);   // answered from what was kept
    for (const Case &c : cases) c.Change(C + "/" + c.Name);
    expectall(&Case::After);
}

TEST_F(FilesTest, CurrentDirectoriesAreKeptPerDrive)
{
    mkdir((C + "/dos").c_str(), 0755);
    mkdir((C + "/dos/temp").c_str(), 0755);
    mkdir((D + "/work").c_str(), 0755);
    EXPECT_EQ(doschdir("\\DOS\\TEMP"), 0);
    EXPECT_EQ(doschdir("D:\\WORK"), 0);   // changes D:'s directory, not the drive
    std::string dir;
    dosgetdir(0, dir);
    EXPECT_EQ(dir, "C:\\DOS\\TEMP");
    dosgetdir(4, dir);
    EXPECT_EQ(dir, "D:\\WORK");
    EXPECT_EQ(dosgetdrive(), 2);
    dossetdrive(3);
    EXPECT_EQ(dosgetdrive(), 3);
    dossetdrive(7);   // H: is not a drive: ignored
    EXPECT_EQ(dosgetdrive(), 3);
    EXPECT_EQ(dosgetdir(8, dir), DOSE_INVALIDDRIVE);
    dosgetdir(1, dir);
    EXPECT_EQ(dir, "A:\\");
    std::string full;
    dosfullpath("C:..\\X.TXT", full);
    EXPECT_EQ(full, "C:\\DOS\\X.TXT");
}

TEST_F(FilesTest, ABigFolderListsEveryEntryWithItsOwnRecord)
{
    // big enough to be looked at by several threads
    for (int i = 0; i < 700; i++) writehost(C + "/f" + std::to_string(i) + ".txt", std::string(i, 'x'));
    for (int i = 0; i < 30; i++) writehost(C + "/a long name " + std::to_string(i) + ".txt", "");
    mkdir((C + "/sub").c_str(), 0755);
    std::vector<bool> seen(700, false);
    int files = 0, dirs = 0;
    SearchRec s;
    for (int r = dosfindfirst("C:\\*.*", FA_ANYFILE, s); r == 0; r = dosfindnext(s)) {
        if (s.Attr & FA_DIRECTORY) {
            dirs++;
            continue;
        }
        files++;
        if (s.Name[0] == 'F') {
            int n = std::atoi(s.Name + 1);
            ASSERT_TRUE(n >= 0 && n < 700) << s.Name;
            EXPECT_EQ(s.Size, n) << s.Name;
            seen[static_cast<size_t>(n)] = true;
        }
    }
    EXPECT_EQ(files, 730);
    EXPECT_EQ(dirs, 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 700);
    EXPECT_EQ(list("C:\\F1*.TXT", 0).size(), 111u);   // F1, F10..F19, F100..F199
}

TEST_F(FilesTest, HostFilesNamedLikeDevicesAreReachedByTheirAliases)
{
    writehost(C + "/con", "console file");
    writehost(C + "/aux.c", "int main;");
    auto names = list("C:\\*.*", FA_ANYFILE);
    ASSERT_EQ(names.size(), 2u);
    for (const std::string &n : names) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(dosdevicename(n, nullptr));
        std::string path = "C:\\" + n;
        DosFile f;
        ASSERT_EQ(dosopen(f, path.c_str(), OPEN_READ), 0);
        EXPECT_EQ(f.Device, DEV_NONE);
        dosclose(f);
        EXPECT_EQ(doscopyfile(path.c_str(), ("C:\\" + n.substr(0, 3) + "X.BAK").c_str(), 0), 0);
    }
    EXPECT_EQ(readhost(C + "/conx.bak"), "console file");
    EXPECT_EQ(readhost(C + "/auxx.bak"), "int main;");
    std::string con = names[0].rfind("CON", 0) == 0 ? names[0] : names[1];
    EXPECT_EQ(dosrename(("C:\\" + con).c_str(), "C:\\KEYBOARD.TXT"), 0);
    EXPECT_EQ(readhost(C + "/keyboard.txt"), "console file");
    std::string aux = names[0].rfind("AUX", 0) == 0 ? names[0] : names[1];
    EXPECT_EQ(dosdelete(("C:\\" + aux).c_str()), 0);
    EXPECT_FALSE(hostexists(C + "/aux.c"));
    // a typed device name still means the device
    DosFile f;
    ASSERT_EQ(dosopen(f, "C:\\NUL.DAT", OPEN_READ), 0);
    EXPECT_EQ(f.Device, DEV_NUL);
    dosclose(f);
}

// An alias names the same file after a sibling is deleted, in this program,
// in another (the cache dropped) and after a restart (the memory dropped,
// read back from the machine folder), through either of two drives on the
// folder.
TEST_F(FilesTest, AliasesStayPutAcrossDeletesProgramsAndRestarts)
{
    std::string machine = Root + "/machine";
    mkdir(machine.c_str(), 0700);
    std::snprintf(doskernel()->MachineDir, sizeof doskernel()->MachineDir, "%s", machine.c_str());
    DriveInfo e{};
    e.Host = C;
    dosmapdrive('E', e);
    for (int i = 0; i < 30; i++) writehost(C + "/Screenshot 2024-05-0" + std::to_string(i % 10) + " " + std::to_string(i) + ".png", std::to_string(i));
    auto aliasesnow = [&](const char *drive) {
        std::map<std::string, std::string> byalias;   // alias -> contents
        for (const std::string &n : list((std::string(drive) + "\\*.*").c_str(), 0)) {
            DosFile f;
            std::string text;
            EXPECT_EQ(dosopen(f, (std::string(drive) + "\\" + n).c_str(), OPEN_READ), 0) << n;
            dosreadln(f, text);
            dosclose(f);
            byalias[n] = text;
        }
        return byalias;
    };
    auto before = aliasesnow("C:");
    ASSERT_EQ(before.size(), 30u);
    std::string victim = before.begin()->first;
    ASSERT_EQ(dosdelete(("C:\\" + victim).c_str()), 0);
    before.erase(victim);
    EXPECT_EQ(aliasesnow("C:"), before);
    dosforgetall();   // another program
    EXPECT_EQ(aliasesnow("E:"), before);
    dosforgetall();   // a restart of the machine
    dosforgetaliasmemory();
    EXPECT_EQ(aliasesnow("C:"), before);
    // again when the aliases folder has not changed for a while, so that
    // its listing is trusted instead of each folder's file looked for
    dosforgetall();
    dosforgetaliasmemory();
    struct timespec hourago[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (machine + "/aliases").c_str(), hourago, 0), 0);
    EXPECT_EQ(aliasesnow("C:"), before);
    // a new file never takes the deleted one's alias
    writehost(C + "/Screenshot 2024-05-00 new.png", "new");
    dosforgetall();
    auto after = aliasesnow("C:");
    EXPECT_EQ(after.count(victim), 0u);
    doskernel()->MachineDir[0] = 0;
}

// A program's own files: never written through a link planted at their
// name, never half there, owner-only when private whatever the umask.
TEST_F(FilesTest, OwnFilesAreWrittenWholeAndNeverThroughALink)
{
    writehost(Root + "/outside.txt", "not yours");
    symlink((Root + "/outside.txt").c_str(), (C + "/vtxtree.dat").c_str());
    symlink((Root + "/outside.txt").c_str(), (C + "/runlog.dat").c_str());
    mode_t old = umask(0);
    DosFile f;
    ASSERT_EQ(doscreatewhole(f, "C:\\VTXTREE.DAT", DOSNEW_PRIVATE), 0);
    EXPECT_EQ(doswritestr(f, "cache"), 0);
    EXPECT_EQ(readhost(C + "/vtxtree.dat"), "not yours");   // nothing shows before the close
    EXPECT_EQ(dosclose(f), 0);
    EXPECT_EQ(readhost(Root + "/outside.txt"), "not yours");
    EXPECT_EQ(readhost(C + "/vtxtree.dat"), "cache");
    struct stat st;
    ASSERT_EQ(lstat((C + "/vtxtree.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(dosappendown(f, "C:\\RUNLOG.DAT", DOSNEW_PRIVATE), DOSE_ACCESSDENIED);
    ASSERT_EQ(dosappendown(f, "C:\\NEWLOG.DAT", DOSNEW_PRIVATE), 0);
    doswriteln(f, "one");
    dosclose(f);
    ASSERT_EQ(dosappendown(f, "C:\\NEWLOG.DAT", DOSNEW_PRIVATE), 0);
    doswriteln(f, "two");
    dosclose(f);
    EXPECT_EQ(readhost(C + "/newlog.dat"), "one\r\ntwo\r\n");
    ASSERT_EQ(stat((C + "/newlog.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    umask(old);

    // abandoned: the old file stays and no hidden file is left behind
    ASSERT_EQ(doscreatewhole(f, "C:\\VTXTREE.DAT"), 0);
    doswritestr(f, "half");
    dosabandon(f);
    EXPECT_EQ(readhost(C + "/vtxtree.dat"), "cache");
    EXPECT_EQ(list("C:\\*.*", FA_HIDDEN).size(), 3u);   // vtxtree.dat, runlog.dat, newlog.dat
}

// The host entries of a folder, hidden ones included, in name order.
static std::vector<std::string> hostentries(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A whole file replaces whatever was at its name (a file, a link planted
// there, nothing) by the same rules whether it is flushed or a scratch
// file, which trades places with the old one: the new bytes under the
// name, the link's target untouched, and no hidden file left behind.
TEST_F(FilesTest, AWholeFileReplacesWhatWasAtItsNameAndLeavesNothingBehind)
{
    enum Before { NOTHING, PLAINFILE, EMPTYFILE, LINKTOFILE, DANGLINGLINK };
    const struct {
        Before Was;
        int Flags;
    } cases[] = {
        {NOTHING, 0},
        {NOTHING, DOSNEW_SCRATCH},
        {PLAINFILE, 0},
        {PLAINFILE, DOSNEW_SCRATCH},
        {EMPTYFILE, DOSNEW_SCRATCH},
        {LINKTOFILE, 0},
        {LINKTOFILE, DOSNEW_SCRATCH},
        {DANGLINGLINK, DOSNEW_SCRATCH | DOSNEW_PRIVATE},
    };
    std::string dir = C + "/WHOLE", name = dir + "/temp.bat", outside = Root + "/outside.txt";
    for (const auto &c : cases) {
        std::string what = "case " + std::to_string(c.Was) + " flags " + std::to_string(c.Flags);
        mkdir(dir.c_str(), 0755);
        writehost(outside, "not yours");
        if (c.Was == PLAINFILE) writehost(name, "old contents\r\n");
        if (c.Was == EMPTYFILE) writehost(name, "");
        if (c.Was == LINKTOFILE) {
            ASSERT_EQ(symlink(outside.c_str(), name.c_str()), 0);
        }
        if (c.Was == DANGLINGLINK) {
            ASSERT_EQ(symlink((Root + "/nowhere").c_str(), name.c_str()), 0);
        }
        dosforgetall();
        DosFile f;
        ASSERT_EQ(doscreatewhole(f, "C:\\WHOLE\\TEMP.BAT", c.Flags), 0) << what;
        EXPECT_EQ(doswritestr(f, "new\r\n"), 0);
        EXPECT_EQ(dosclose(f), 0) << what;
        struct stat st;
        ASSERT_EQ(lstat(name.c_str(), &st), 0) << what;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << what;
        EXPECT_EQ(readhost(name), "new\r\n") << what;
        EXPECT_EQ(readhost(outside), "not yours") << what;
        EXPECT_EQ(hostentries(dir), std::vector<std::string>{"temp.bat"}) << what;
        DosFile r;
        ASSERT_EQ(dosopen(r, "C:\\WHOLE\\TEMP.BAT", OPEN_READ), 0) << what;   // the DOS layer sees it at once
        std::string line;
        EXPECT_EQ(dosreadln(r, line), 0);
        EXPECT_EQ(line, "new");
        dosclose(r);
        unlink(name.c_str());
        rmdir(dir.c_str());
    }
}
