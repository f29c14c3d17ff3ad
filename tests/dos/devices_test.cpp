// Devices as file names and the BIOS status services: NUL, CON, the ports
// mapped to spool files or host commands, and the floppy verify.
#include "fixture.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

class DevicesTest : public DosTest {
protected:
    void SetUp() override
    {
        DosTest::SetUp();
        DosKernelState *k = doskernel();
        for (auto &p : k->Ports) p = KernelPort{};
        setport(0, Root + "/lpt1.prn", false);
        setport(2, Root + "/nodir/lpt3.prn", false);          // its folder is missing
        setport(3, Root + "/com1.out", false);
        setport(5, "cat > " + Root + "/piped.out", true);     // COM3 to a host command
        setport(6, "no-such-program-here", true);            // COM4 to a missing one
    }
    void setport(int n, const std::string &target, bool command)
    {
        KernelPort &p = doskernel()->Ports[n];
        std::snprintf(p.Target, sizeof p.Target, "%s", target.c_str());
        p.IsCommand = command;
    }
};

TEST_F(DevicesTest, DeviceNamesWorkInAnyFolder)
{
    mkdir((C + "/sub").c_str(), 0755);
    DosFile f;
    ASSERT_EQ(doscreate(f, "C:\\SUB\\NUL"), 0);
    EXPECT_EQ(doswriteln(f, "gone"), 0);
    EXPECT_EQ(dosclose(f), 0);
    ASSERT_EQ(dosopen(f, "nul.txt", OPEN_READ), 0);
    std::string line;
    EXPECT_EQ(dosreadln(f, line), DOSE_READPASTEOF);
    dosclose(f);
    EXPECT_FALSE(hostexists(C + "/sub/nul"));
    EXPECT_EQ(dosdelete("C:\\NUL"), DOSE_ACCESSDENIED);
    int attr;
    EXPECT_EQ(dosgetattr("C:\\SUB\\NUL", &attr), 0);         // IF EXIST C:\SUB\NUL
    EXPECT_EQ(dosgetattr("C:\\NOSUB\\NUL", &attr), DOSE_PATHNOTFOUND);
}

TEST_F(DevicesTest, PrinterOutputIsSpooled)
{
    DosFile f;
    ASSERT_EQ(doscreate(f, "PRN"), 0);
    doswriteln(f, "page one");
    dosclose(f);
    ASSERT_EQ(dosappend(f, "C:\\LPT1"), 0);
    doswriteln(f, "page two");
    dosclose(f);
    EXPECT_EQ(readhost(Root + "/lpt1.prn"), "page one\r\npage two\r\n");
    EXPECT_EQ(doscreate(f, "LPT2"), DOSE_NOTREADY);           // nothing connected
    EXPECT_EQ(doscreate(f, "LPT3"), DOSE_NOTREADY);
}

TEST_F(DevicesTest, AHostCommandTakesThePortsOutput)
{
    DosFile f;
    ASSERT_EQ(doscreate(f, "COM3"), 0);
    doswriteln(f, "to the command");
    EXPECT_EQ(dosclose(f), 0);   // waits for the command
    EXPECT_EQ(readhost(Root + "/piped.out"), "to the command\r\n");
    EXPECT_EQ(doscreate(f, "COM4"), DOSE_NOTREADY);
}

TEST_F(DevicesTest, PrinterAndSerialStatusBits)
{
    const int lptbad = 0x01 | 0x08, comready = 0x60;
    EXPECT_EQ(biosprinterstatus(0) & (0x01 | 0x08 | 0x20), 0);   // LPT1 ready
    EXPECT_EQ(biosprinterstatus(0), 0x90);
    EXPECT_EQ(biosprinterstatus(1) & lptbad, lptbad);            // LPT2 unmapped
    EXPECT_EQ(biosprinterstatus(2) & lptbad, lptbad);            // LPT3 folder missing
    EXPECT_EQ(biosprinterstatus(7) & lptbad, lptbad);            // no such port
    EXPECT_EQ(biosserialstatus(0), comready);                    // COM1
    EXPECT_EQ(biosserialstatus(1) & 0x80, 0x80);                 // COM2 unmapped: time-out
    EXPECT_EQ(biosserialstatus(2), comready);                    // COM3: its command exists
    EXPECT_EQ(biosserialstatus(3) & 0x80, 0x80);                 // COM4: it does not
    const int serialbad = 0x02 | 0x04 | 0x08 | 0x80;
    EXPECT_EQ(biosserialstatus(0) & serialbad, 0);
}

TEST_F(DevicesTest, PrinterOnAFullDiskIsOutOfPaper)
{
    setport(1, "/dev/full", false);   // a device file: takes writes, never fills
    EXPECT_EQ(biosprinterstatus(1), 0x90);
    DosFile f;
    ASSERT_EQ(doscreate(f, "LPT2"), 0);
    EXPECT_EQ(doswriteln(f, "x"), DOSE_DISKFULL);
    dosclose(f);
}

TEST_F(DevicesTest, FloppyVerify)
{
    EXPECT_EQ(biosdiskverify(1), 128);   // B: empty
    EXPECT_EQ(biosdiskverify(1), 128);   // and again: no disk is no disk
    EXPECT_EQ(biosdiskverify(0), 6);     // A: was just mapped: disk changed
    EXPECT_EQ(biosdiskverify(0), 0);     // then ready
    DriveInfo a{};
    a.Host = A;
    a.Floppy = a.Unformatted = true;
    dosmapdrive('A', a);
    EXPECT_EQ(biosdiskverify(0), 6);
    int s = biosdiskverify(0);
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 127);
    SearchRec r;
    EXPECT_EQ(dosfindfirst("A:\\*.*", 63, r), DOSE_NOTREADY);
    a.Unformatted = false;
    dosmapdrive('A', a);
    EXPECT_EQ(biosdiskverify(0), 6);
    removetree(A);                       // its folder went away
    EXPECT_EQ(biosdiskverify(0), 128);
    EXPECT_EQ(biosdiskverify(2), 1);     // only A: and B: are floppies
}
