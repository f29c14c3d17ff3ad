// Booting a machine folder: the configuration file with its defaults, the
// --drive options, drives C: and Z: refreshed, and bad configuration lines.
#include "fixture.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "boot.h"

// Boots a machine folder inside a temporary directory and checks what dosboot leaves behind. A
// test gives its input through config() or Options.Drives, calls dosboot, and then compares host
// files with the answers of the DOS and BIOS calls. Later starts are played by calling dosboot
// again on the same folder in the same process. The booted machine is process-wide state, so
// TearDown calls dosforgetall before it removes the tree.
class BootTest : public ::testing::Test {
protected:
    std::string Root, Machine, Bin;
    BootOptions Options;
    MachineConfig Config;
    std::string Error;
    void SetUp() override
    {
        Root = maketempdir();
        // Only a path so far: unlike Bin, the folder is not made here, so a test that skips
        // config() also checks that dosboot creates it.
        Machine = Root + "/machine";
        Bin = Root + "/bin";
        mkdir(Bin.c_str(), 0755);
        writehost(Bin + "/command", "#!/bin/sh\n");
        writehost(Bin + "/dosprogs", "#!/bin/sh\n");
        // The text is read back through C:\VENTRIX\VTX.EXE and so tells which build the drive
        // shows.
        writehost(Bin + "/vtx", "the shell, build 1");
        Options.MachineDir = Machine;
        Options.BinDir = Bin;
    }
    void TearDown() override
    {
        dosforgetall();
        removetree(Root);
    }
    void config(const std::string &text)
    {
        // The result is ignored because the folder already exists when a loop calls this again;
        // writehost then replaces the whole text.
        mkdir(Machine.c_str(), 0755);
        writehost(Machine + "/ventrix.cfg", text);
    }
};

// "--machine m" from the folder holding m: the folder is taken where the
// user stands, and the drives, the shell and COMMAND.COM all resolve.
TEST_F(BootTest, ARelativeMachineFolderIsTakenFromTheCurrentFolder)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(Root.c_str()), 0);
    // The trailing slash is deliberate input: the paths expected below are absolute, with a single
    // slash between their parts.
    Options.MachineDir = "machine/";
    // The result is kept and asserted only after the chdir back, so a failed boot does not leave
    // the process standing in a folder that TearDown removes.
    bool booted = dosboot(Options, Config, Error);
    ASSERT_EQ(chdir(here), 0);   // from here on the relative name means nothing
    ASSERT_TRUE(booted) << Error;
    EXPECT_EQ(dosbootshell(), Machine + "/z/COMMAND.COM");
    std::string host;
    ASSERT_EQ(doshostpath("C:\\VENTRIX\\VTX.EXE", host), 0);
    EXPECT_EQ(host.substr(0, Machine.size() + 1), Machine + "/");
    EXPECT_EQ(readhost(host), "the shell, build 1");
}

TEST_F(BootTest, FirstBootWritesDefaultsAndLaysOutTheDrives)
{
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    std::string cfg = readhost(Machine + "/ventrix.cfg");
    EXPECT_NE(cfg.find("drive C = c"), std::string::npos);
    EXPECT_NE(cfg.find("mouse = on"), std::string::npos);
    EXPECT_TRUE(Config.Mouse);
    EXPECT_EQ(Config.HeapBudget, 614400u);
    // Drives count from A: = 0, so 2 is C:.
    EXPECT_EQ(dosgetdrive(), 2);
    EXPECT_EQ(readhost(Machine + "/c/autoexec.bat"),
              "@echo off\r\npath Z:\\\r\nc:\r\ncd \\ventrix\r\nvtx\r\n");
    EXPECT_EQ(readhost(Machine + "/c/ventrix/vtx.exe"), "the shell, build 1");
    DriveInfo z;
    ASSERT_TRUE(dosdriveinfo('Z', z));
    EXPECT_TRUE(z.ReadOnly);
    EXPECT_EQ(dosbootshell(), Machine + "/z/COMMAND.COM");
    // readlink does not terminate what it stores; the zeroed buffer and the length one short of
    // its size do.
    char target[4096] = {};
    ASSERT_GT(readlink((Machine + "/z/COMMAND.COM").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), Bin + "/command");
    for (const char *name : {"MOVE.EXE", "XCOPY.EXE", "DELTREE.EXE", "CHKDSK.EXE", "FORMAT.COM",
                             "SMARTDRV.EXE", "LOADFIX.COM", "MEM.EXE", "REBOOT.COM"}) {
        SearchRec s;
        EXPECT_EQ(dosfindfirst((std::string("Z:\\") + name).c_str(), 0, s), 0) << name;
    }
    DosFile f;
    // The read-only flag must also be enforced when a file is created, not just reported by
    // dosdriveinfo.
    EXPECT_EQ(doscreate(f, "Z:\\X.TXT"), DOSE_WRITEPROTECT);
    DriveInfo a;
    ASSERT_TRUE(dosdriveinfo('A', a));
    EXPECT_TRUE(a.Floppy);
    // Drive A: exists but holds no disk: 128 is the BIOS status 80h, drive not ready.
    EXPECT_EQ(biosdiskverify(0), 128);
    EXPECT_EQ(biosprinterstatus(0), 0x90);   // LPT1 spools into the machine folder
    ASSERT_EQ(doscreate(f, "PRN"), 0);
    doswriteln(f, "printed");
    dosclose(f);
    EXPECT_EQ(readhost(Machine + "/lpt1.prn"), "printed\r\n");
    std::string dos;
    EXPECT_EQ(dosfromhost(dosbootshell().c_str(), dos), 0);   // the interpreter's own path
    EXPECT_EQ(dos, "Z:\\COMMAND.COM");
    EXPECT_EQ(dosfromhost((Machine + "/c/ventrix").c_str(), dos), 0);
    EXPECT_EQ(dos, "C:\\VENTRIX");
    EXPECT_EQ(dosfromhost((Machine + "/c").c_str(), dos), 0);
    EXPECT_EQ(dos, "C:\\");
    // A host folder outside the mapped drives has no DOS name.
    EXPECT_EQ(dosfromhost(Bin.c_str(), dos), DOSE_PATHNOTFOUND);
}

// The configuration may name printer commands and paths: it is the user's
// alone whatever the umask.
TEST_F(BootTest, TheConfigurationIsOwnerOnly)
{
    // A umask of 0 takes no permission bits away, so 0600 can only come from the boot itself. The
    // old mask returns before the assertion, since it holds for the whole process.
    mode_t old = umask(0);
    bool booted = dosboot(Options, Config, Error);
    umask(old);
    ASSERT_TRUE(booted) << Error;
    struct stat st;
    ASSERT_EQ(stat((Machine + "/ventrix.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(BootTest, LaterBootsKeepTheUsersFilesAndRefreshTheShell)
{
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    writehost(Machine + "/c/autoexec.bat", "@echo mine\r\n");
    writehost(Bin + "/vtx", "the shell, build 2");
    // The defaults already contain "mouse = on", so this also checks that a later line for the
    // same key wins.
    std::string cfg = readhost(Machine + "/ventrix.cfg") + "mouse = off\nheap = 1000\n";
    writehost(Machine + "/ventrix.cfg", cfg);
    // Leaves the root directory, so that the check at the end can tell a reset from a directory
    // that never changed.
    doschdir("C:\\VENTRIX");
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    EXPECT_EQ(readhost(Machine + "/c/autoexec.bat"), "@echo mine\r\n");
    EXPECT_EQ(readhost(Machine + "/c/ventrix/vtx.exe"), "the shell, build 2");
    EXPECT_FALSE(Config.Mouse);
    EXPECT_EQ(Config.HeapBudget, 1000u);
    std::string dir;
    dosgetdir(0, dir);
    EXPECT_EQ(dir, "C:\\");   // a boot starts afresh
}

// Drive Z: after a later boot: every program is a link to this build's
// binary again whatever was made of it, and nothing else is left there.
TEST_F(BootTest, LaterBootsMendDriveZ)
{
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    std::string z = Machine + "/z/";
    struct Damage {
        const char *Name;
        const char *What;
    } damages[] = {
        {"XCOPY.EXE", "link elsewhere"},
        {"MEM.EXE", "plain file"},
        {"FORMAT.COM", "missing"},
        {"COMMAND.COM", "link elsewhere"},
        {"EXTRA.EXE", "not a program of Z:"},
    };
    for (const Damage &d : damages) {
        std::string p = z + d.Name;
        // Must come first: symlink fails on an existing name, and writehost would follow the old
        // link and write the junk into the binary in Bin. For EXTRA.EXE there is nothing to remove
        // yet, and the failure is ignored.
        unlink(p.c_str());
        std::string what = d.What;
        if (what == "link elsewhere") {
            ASSERT_EQ(symlink("/bin/true", p.c_str()), 0);
        } else if (what != "missing") {
            writehost(p, "junk");
        }
    }
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    for (const Damage &d : damages) {
        std::string p = z + d.Name;
        char target[4096] = {};
        // Gives -1 for a plain file or a missing name, so a positive length proves that a link is
        // back.
        ssize_t n = readlink(p.c_str(), target, sizeof target - 1);
        if (std::string(d.Name) == "EXTRA.EXE") {
            EXPECT_NE(access(p.c_str(), F_OK), 0) << "left on Z:";
            continue;
        }
        ASSERT_GT(n, 0) << d.Name << " (" << d.What << ") is not a link";
        EXPECT_EQ(std::string(target), Bin + (std::string(d.Name) == "COMMAND.COM" ? "/command" : "/dosprogs"))
            << d.Name << " (" << d.What << ")";
    }
}

TEST_F(BootTest, DriveOptionsAddAndOverrideForOneRun)
{
    std::string work = Root + "/work", floppy = Root + "/floppy";
    mkdir(work.c_str(), 0755);
    mkdir(floppy.c_str(), 0755);
    // The options follow the path after commas; the lower case letter and label come back as D and
    // WORK.
    Options.Drives = {"d=" + work + ",ro,label=Work", "A=" + floppy};
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    DriveInfo d;
    ASSERT_TRUE(dosdriveinfo('D', d));
    EXPECT_EQ(d.Host, work);
    EXPECT_TRUE(d.ReadOnly);
    EXPECT_EQ(d.Label, "WORK");
    EXPECT_EQ(dosvolumelabel('D'), "WORK");
    // Status 6 means the disk was changed. It is reported once after the mapping, and the next
    // verify succeeds.
    EXPECT_EQ(biosdiskverify(0), 6);
    EXPECT_EQ(biosdiskverify(0), 0);
    Options.Drives.clear();
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    EXPECT_FALSE(dosdriveinfo('D', d));   // only for that run
}

TEST_F(BootTest, FloppiesFromTheConfiguration)
{
    mkdir(Machine.c_str(), 0755);
    mkdir((Machine + "/disk").c_str(), 0755);
    // The relative folder is looked up in the machine folder, where "disk" was just made.
    config("drive A = disk, unformatted\ndrive C = c\n");
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    EXPECT_EQ(biosdiskverify(0), 6);
    // The first verify used up the disk change, so this one shows the disk's own state: neither 0
    // for success nor 128 for an empty drive, but an error between them.
    int s = biosdiskverify(0);
    EXPECT_TRUE(s >= 1 && s <= 127) << s;
    EXPECT_EQ(biosdiskverify(1), 128);
}

TEST_F(BootTest, BadInputIsRefusedWithOneClearLine)
{
    const struct { std::vector<std::string> Drives; const char *Config; const char *Says; } cases[] = {
        {{}, "drive C = c\nbogus = 1\n", "line 2: unknown setting \"bogus\""},
        {{}, "drive C = c\nmouse = maybe\n", "line 2: mouse must be on or off"},
        {{}, "heap = lots\n", "line 1: heap must be a number"},
        {{}, "just words\n", "line 1: \"key = value\" expected"},
        {{}, "drive C = c, sideways\n", "unknown option \"sideways\""},
        {{}, "drive Z = z\n", "drive Z: is the machine's own drive"},
        {{}, "drive D = /no/such/folder\n", "does not exist"},
        {{"Z=/tmp"}, "", "drive Z: is the machine's own drive"},
        {{"D=/no/such/folder"}, "", "--drive D=/no/such/folder: drive D: folder"},
        {{"D"}, "", "want X=PATH"},
        {{"1=/tmp"}, "", "bad drive letter"},
    };
    for (auto &c : cases) {
        config(c.Config);
        Options.Drives = c.Drives;
        // Without this, the message of the row before could satisfy the search below.
        Error.clear();
        EXPECT_FALSE(dosboot(Options, Config, Error)) << c.Config;
        EXPECT_NE(Error.find(c.Says), std::string::npos) << Error;
        EXPECT_EQ(Error.find('\n'), std::string::npos) << Error;
    }
    // The last row wrote an empty file, and it must stay empty: defaults are written only where no
    // configuration exists.
    EXPECT_EQ(readhost(Machine + "/ventrix.cfg"), "");   // the user's file is left as it was
}

// A floppy image that is not there starts as an empty drive with one line
// for the user: FORMAT can make it only where its folder exists.
TEST_F(BootTest, AMissingFloppyImageIsNoticed)
{
    // Both boots succeed; the rows differ in the image's folder, since Root exists and Root/gone
    // does not, and the notice must say so.
    const struct { std::string Drive, Says; } cases[] = {
        {"A=" + Root + "/new.img", "disk image " + Root + "/new.img does not exist: the drive is empty until FORMAT A: makes it"},
        {"B=" + Root + "/gone/new.img", "disk image " + Root + "/gone/new.img does not exist, nor its folder " + Root + "/gone/: the drive is empty"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.Drive);
        config("drive C = c\n");
        Options.Drives = {c.Drive};
        ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
        // Config is reused by both rows, so a count of one also shows that a boot drops the
        // notices of the boot before.
        ASSERT_EQ(Config.Notices.size(), 1u);
        EXPECT_NE(Config.Notices[0].find(c.Says), std::string::npos) << Config.Notices[0];
    }
}

TEST_F(BootTest, PortsMapToFilesOrCommands)
{
    // A leading bar sends the port to a command, an empty value leaves it unconnected, and
    // anything else here is a file.
    config("drive C = c\nlpt1 = | cat > /dev/null\nlpt2 =\ncom1 = " + Root + "/serial.out\n");
    ASSERT_TRUE(dosboot(Options, Config, Error)) << Error;
    EXPECT_EQ(biosprinterstatus(0), 0x90);
    // Bits 08h and 01h are the BIOS printer's I/O error and time-out; other bits are left open.
    EXPECT_EQ(biosprinterstatus(1) & 0x09, 0x09);
    // 60h is the line status with both transmitter bits set: ready to send.
    EXPECT_EQ(biosserialstatus(0), 0x60);
    DosFile f;
    ASSERT_EQ(doscreate(f, "COM1"), 0);
    doswritestr(f, "AT\r");
    dosclose(f);
    EXPECT_EQ(readhost(Root + "/serial.out"), "AT\r");
}
