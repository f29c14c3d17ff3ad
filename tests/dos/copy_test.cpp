// The one copy routine: a file reached by another path is never copied onto
// itself, a failed copy leaves the old target whole and no partial file
// under its name, joins read the target's old bytes at most once.
#include "fixture.h"

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class CopyTest : public DosTest {
protected:
    void SetUp() override
    {
        DosTest::SetUp();
        // E: and F: are one host folder, G: a subfolder of it
        mkdir((C + "/sub").c_str(), 0755);
        DriveInfo e{}, f{}, g{};
        e.Host = f.Host = C;
        g.Host = C + "/sub";
        dosmapdrive('E', e);
        dosmapdrive('F', f);
        dosmapdrive('G', g);
    }
    // Host names in folder dir (hidden ones too), to see that no temporary
    // file stayed.
    std::vector<std::string> names(const std::string &dir)
    {
        std::vector<std::string> out;
        if (DIR *d = opendir(dir.c_str())) {
            while (dirent *e = readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") out.push_back(n);
            }
            closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(CopyTest, AFileReachedByAnotherPathIsNeverCopiedOntoItself)
{
    writehost(C + "/a.txt", "precious");
    writehost(C + "/sub/s.txt", "sub file");
    symlink("a.txt", (C + "/b.txt").c_str());
    struct Case {
        const char *From, *To;
    } cases[] = {
        {"E:\\A.TXT", "F:\\"},            // two drives on one folder, into its root
        {"E:\\A.TXT", "F:\\A.TXT"},
        {"C:\\SUB\\S.TXT", "G:\\S.TXT"},  // a drive on a subfolder
        {"C:\\B.TXT", "C:\\A.TXT"},       // a link onto its target
        {"C:\\A.TXT", "C:\\B.TXT"},       // and the other way
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
        std::string to = c.To;
        if (to.back() == '\\') to += "A.TXT";
        bool same = false;
        EXPECT_EQ(dossamefile(c.From, to.c_str(), &same), 0);
        EXPECT_TRUE(same);
        EXPECT_EQ(doscopyfile(c.From, to.c_str(), 0), DOSE_SELFCOPY);
        EXPECT_EQ(doscopyfile(c.From, to.c_str(), DOSCOPY_VERIFY), DOSE_SELFCOPY);
    }
    EXPECT_EQ(readhost(C + "/a.txt"), "precious");
    EXPECT_EQ(readhost(C + "/sub/s.txt"), "sub file");
    EXPECT_EQ(names(C), (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
}

TEST_F(CopyTest, ACopyReplacesItsTargetWholeAndKeepsTheSourcesTime)
{
    writehost(C + "/a.txt", "new contents");
    writehost(C + "/sub/t.txt", "old");
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, (C + "/a.txt").c_str(), times, 0);
    EXPECT_EQ(doscopyfile("C:\\A.TXT", "C:\\SUB\\T.TXT", DOSCOPY_VERIFY), 0);
    EXPECT_EQ(doscopyfile("C:\\A.TXT", "C:\\SUB\\NEW.TXT", 0), 0);
    EXPECT_EQ(readhost(C + "/sub/t.txt"), "new contents");
    EXPECT_EQ(readhost(C + "/sub/new.txt"), "new contents");
    struct stat st;
    ASSERT_EQ(stat((C + "/sub/new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(names(C + "/sub"), (std::vector<std::string>{"new.txt", "t.txt"}));
}

TEST_F(CopyTest, AFailedCopyLeavesTheOldTargetAndNoPartialFile)
{
    writehost(C + "/a.txt", "source");
    writehost(C + "/old.txt", "old target");
    chmod((C + "/old.txt").c_str(), 0444);
    int failed = 9;
    EXPECT_EQ(doscopyfile("C:\\A.TXT", "C:\\OLD.TXT", 0, &failed), DOSE_ACCESSDENIED);   // read-only
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(doscopyfile("C:\\MISSING.TXT", "C:\\X.TXT", 0, &failed), DOSE_FILENOTFOUND);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(doscopyfile("C:\\A.TXT", "C:\\SUB", 0, &failed), DOSE_ACCESSDENIED);   // a directory
    writehost(D + "/d.txt", "d");
    EXPECT_EQ(doscopyfile("C:\\A.TXT", "D:\\D.TXT", 0, &failed), DOSE_WRITEPROTECT);
    EXPECT_EQ(readhost(C + "/old.txt"), "old target");
    EXPECT_EQ(readhost(D + "/d.txt"), "d");
    EXPECT_EQ(names(C), (std::vector<std::string>{"a.txt", "old.txt", "sub"}));
}

TEST_F(CopyTest, AFullDiskIsReportedAndNothingStaysUnderTheTargetsName)
{
    writehost(C + "/a.txt", std::string(100000, 'x'));
    DosFile f;
    ASSERT_EQ(doscreate(f, "C:\\DST.TXT"), 0);
    doswritestr(f, "kept");
    dosclose(f);
    // a disk that takes only the first 1000 bytes: a file size limit makes
    // the writes stop short as a full disk does
    pid_t pid = fork();
    if (pid == 0) {
        struct rlimit lim = {1000, 1000};
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &lim);
        int failed = 0;
        int rc = doscopyfile("C:\\A.TXT", "C:\\DST.TXT", 0, &failed);
        _exit(rc == DOSE_DISKFULL && failed == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readhost(C + "/dst.txt"), "kept");
    EXPECT_EQ(names(C), (std::vector<std::string>{"a.txt", "dst.txt", "sub"}));
}

TEST_F(CopyTest, JoiningReadsTheTargetsOldBytesOnlyWhenItComesFirst)
{
    writehost(C + "/a.txt", "A");
    writehost(C + "/b.txt", "B");
    std::vector<size_t> lost;
    // COPY a+b a: b is appended to a
    EXPECT_EQ(dosjoinfiles({"C:\\A.TXT", "C:\\B.TXT"}, "C:\\A.TXT", 0, nullptr, &lost), 0);
    EXPECT_EQ(readhost(C + "/a.txt"), "AB");
    EXPECT_TRUE(lost.empty());
    // COPY b+a a: a's bytes are lost before the copy, as DOS says; never a
    // file that grows until the disk is full
    EXPECT_EQ(dosjoinfiles({"C:\\B.TXT", "E:\\A.TXT"}, "C:\\A.TXT", 0, nullptr, &lost), 0);
    EXPECT_EQ(readhost(C + "/a.txt"), "B");
    EXPECT_EQ(lost, (std::vector<size_t>{1}));
}

TEST_F(CopyTest, DeviceSourcesAndTargetsAreStreamed)
{
    writehost(C + "/a.txt", "to nowhere");
    EXPECT_EQ(doscopyfile("C:\\A.TXT", "NUL", 0), 0);
    EXPECT_EQ(doscopyfile("NUL", "C:\\EMPTY.TXT", 0), 0);
    EXPECT_EQ(readhost(C + "/empty.txt"), "");
}

// A copy killed mid-way leaves its hidden temporary file beside the target.
// RD takes such leftovers for nothing, once their writer is gone; a copy
// still running (its process alive) or any other file keeps the folder.
TEST_F(CopyTest, RemovingAFolderDropsWhatKilledCopiesLeftOnly)
{
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    std::string dead = ".vtxcopy-" + std::to_string(child) + "-7.tmp";
    std::string live = ".vtxcopy-" + std::to_string(getpid()) + "-7.tmp";
    struct Case {
        const char *What;
        std::vector<std::string> Files;
        int Result;
        std::vector<std::string> Left;
    } cases[] = {
        {"only a dead writer's copy", {dead}, DOSE_OK, {}},
        {"a copy still being written", {live}, DOSE_ACCESSDENIED, {live}},
        {"a dead copy and a real file", {dead, "KEEP.TXT"}, DOSE_ACCESSDENIED, {"KEEP.TXT"}},
        {"a hidden file that is no copy", {".vtxnotes"}, DOSE_ACCESSDENIED, {".vtxnotes"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_EQ(mkdir((C + "/LEFT").c_str(), 0777), 0);
        for (const std::string &f : c.Files) writehost(C + "/LEFT/" + f, "partial");
        EXPECT_EQ(dosrmdir("C:\\LEFT"), c.Result);
        for (const std::string &f : c.Left) EXPECT_TRUE(hostexists(C + "/LEFT/" + f)) << f;
        if (c.Result == DOSE_OK) EXPECT_FALSE(hostexists(C + "/LEFT"));
        if (c.Result == DOSE_OK) continue;
        for (const std::string &f : c.Left) unlink((C + "/LEFT/" + f).c_str());
        ASSERT_EQ(rmdir((C + "/LEFT").c_str()), 0);
    }
}
