// The command lines the shell gives COMMAND.COM and the programs of drive Z:
// have exactly the effects the shell relies on: files copied, moved into
// the trash, the trash emptied with the answer file, trees deleted and
// copied, and the cache flushed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "base/chain.h"
#include "base/settings.h"
#include "dos.h"
#include "e2e.h"
#include "kernel.h"
#include "pc.h"
#include "shelltest.h"

class OutsideTest : public ::testing::Test {
  protected:
    HomeFixture H;
    std::string Z;
    void SetUp() override
    {
        H = makehome({"SRC/", "SRC/A.TXT", "SRC/B.TXT", "DST/", "VENTRIX/TRASH/", "OLD/", "OLD/SUB/",
                      "OLD/SUB/F.TXT", "TREE/", "TREE/EMPTY/", "TREE/X/", "TREE/X/Y.TXT"});
        writehost(H.Root + "/SRC/A.TXT", "alpha\r\n");
        Z = H.Root + "/zdrive";
        mkdir(Z.c_str(), 0755);
        ASSERT_EQ(symlink(e2ebin("command").c_str(), (Z + "/COMMAND.COM").c_str()), 0);
        for (const char *p : {"MOVE.EXE", "XCOPY.EXE", "DELTREE.EXE", "SMARTDRV.EXE", "REBOOT.COM"})
            ASSERT_EQ(symlink(e2ebin("dosprogs").c_str(), (Z + "/" + p).c_str()), 0);
        mapdrive('Z', Z, "ro");
        ComSpec = "Z:\\COMMAND.COM";
        DosDir = "Z:\\";
        dossetenv("PATH", "Z:\\");
        dossetenv("COMSPEC", "Z:\\COMMAND.COM");
    }
    void TearDown() override
    {
        mapdrive('Z', "");
        removehome(H);
    }
    bool exists(const std::string &rel) { return hostexists(H.Root + "/" + rel); }
};

TEST_F(OutsideTest, HousekeepingCommandsRunInPlace)
{
    doscommand("/c copy C:\\SRC\\A.TXT C:\\DST /v>nul");
    EXPECT_EQ(readhost(findhost(H.Root + "/DST", "A.TXT")), "alpha\r\n");

    doscommand("/c move C:\\SRC\\B.TXT " + HomeDir + "trash >nul");
    EXPECT_FALSE(exists("SRC/B.TXT"));
    EXPECT_TRUE(hostexists(findhost(H.Home + "/TRASH", "B.TXT")));

    writehost(H.Home + "/tmp.dat", "y\r\n");
    doscommand("/c del " + HomeDir + "trash\\*.* < " + HomeDir + "tmp.dat > nul");
    EXPECT_FALSE(hostexists(findhost(H.Home + "/TRASH", "B.TXT")));
    EXPECT_TRUE(exists("VENTRIX/TRASH"));

    doscommand("/c deltree /Y C:\\OLD > nul");
    EXPECT_FALSE(exists("OLD"));

    doscommand("/c xcopy C:\\TREE C:\\COPY /s /e /v>nul");
    EXPECT_TRUE(hostexists(findhost(findhost(findhost(H.Root, "COPY"), "X"), "Y.TXT")));
    EXPECT_TRUE(hostexists(findhost(findhost(H.Root, "COPY"), "EMPTY")));
}

// The reboots need the machine: the chain test boots it warm and cold.
// The cache flush: SMARTDRV /C of drive Z: writes back what this program
// wrote, done by the shell itself (a program started apart would write back
// its own list, not this one's, with no machine) with ERRORLEVEL 0 as the
// program leaves it; a smartdrv.exe of another DOS directory is started as
// it is; a missing one is not noticed.
TEST_F(OutsideTest, CacheFlush)
{
    EXPECT_EQ(dosexec((DosDir + "smartdrv.exe").c_str(), "/c"), 0);
    EXPECT_EQ(dosexitcode(), 0);

    mkdir((H.Root + "/MYDOS").c_str(), 0755);
    std::string own = H.Root + "/MYDOS/smartdrv.exe";
    writehost(own, "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/ran.txt\"\nexit 5\n");
    chmod(own.c_str(), 0755);
    DosDir = "C:\\MYDOS\\";
    flushcache();
    EXPECT_EQ(dosexitcode(), 5);
    EXPECT_EQ(readhost(H.Root + "/MYDOS/ran.txt"), "/c\n");

    DosFile f;
    ASSERT_EQ(doscreate(f, "C:\\SRC\\NEW.TXT"), 0);
    doswriteln(f, "new");
    dosclose(f);
    ASSERT_GT(doswrittencount(), 0);
    DosDir = "Z:\\";
    flushcache();
    EXPECT_EQ(doswrittencount(), 0);
    EXPECT_EQ(dosexitcode(), 0);

    DosDir = "C:\\NODOS\\";
    flushcache();
    EXPECT_EQ(dosexitcode(), 0);
}

// A DOS name may hold '%': the shell's batch lines keep it, so a command
// runs in the directory the user chose and nowhere else (an unescaped one
// once ran "del *.*" in the parent).  The host name has '%', '&', '^' and
// blanks; the command a '%' of its own.
TEST_F(OutsideTest, ACommandRunsInADirectoryNamedWithPercent)
{
    std::string dir = H.Root + "/TREE/100% & ^ x";
    mkdir(dir.c_str(), 0755);
    writehost(dir + "/victim.txt", "v");
    writehost(H.Root + "/TREE/keep.txt", "k");
    std::string dosdir;
    ASSERT_EQ(dosfromhost(dir.c_str(), dosdir), 0);
    ASSERT_NE(dosdir.find('%'), std::string::npos) << dosdir;
    for (const std::string &command : {std::string("del *.txt"), std::string("echo 100% sure>C:\\SAID.TXT")}) {
        std::vector<std::string> lines = commandlines(false, dosdir, command, HomeDir);
        lines.pop_back();   // "chaining *": the chain is not running here
        writebatch("t.bat", lines);
        doscommand("/c " + HomeDir + "t.bat");
    }
    EXPECT_FALSE(hostexists(dir + "/victim.txt"));
    EXPECT_TRUE(hostexists(H.Root + "/TREE/keep.txt"));
    EXPECT_EQ(readhost(findhost(H.Root, "SAID.TXT")), "100% sure\r\n");
}
