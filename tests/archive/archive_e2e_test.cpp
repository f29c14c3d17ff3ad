// The shell's archive commands on the headless machine: a directory clicked
// in Zip, ARJ or LHA mode is moved into an archive that the host's own
// archivers list with the right names and contents, and is gone only once
// the archive was written and tested; a failed test keeps everything; a
// file clicked in Zip mode is listed in the viewer; a self-extracting
// archive extracts itself when it is run on the machine.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "e2ewin.h"

static const char TITLE[] = "click 500 500\n";
// Four windows: row r of slot 1's tree or files has its middle at 120 + 20r.
static std::string treerow(int r) { return "click 100 " + std::to_string(120 + 20 * r) + "\n"; }
static std::string filerow(int r) { return "click 600 " + std::to_string(120 + 20 * r) + "\n"; }

enum { VIEWLAYOUT = 40, DISPLAY1 = 41, DISPLAY2 = 42, CLICKMODE = 43, DIR1 = 49, DIR2 = 50,
       ZIPDIR = 1, LHADIR = 2, ARJDIR = 65 };
enum { MODE_LHA = 9, MODE_ZIP = 10, MODE_ARJ = 15 };

static std::string anycase(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash);
    if (hostsize(dir) < 0 && dir.size() > 1) dir = anycase(dir);
    return findhost(dir, path.substr(slash + 1));
}

static E2eRun host(const std::string &line) { return e2erunprogram({"/bin/sh", "-c", line}); }

struct Archives : ::testing::Test {
    WinMachine M;
    void SetUp() override
    {
        E2eRun first = M.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
        // C:\ holds DOCS (row 1, with SUB at row 2) before VENTRIX
        mkdir((M.C + "/DOCS").c_str(), 0755);
        mkdir((M.C + "/DOCS/SUB").c_str(), 0755);
        e2ewritefile(M.C + "/DOCS/README.TXT", "read me\r\n");
        e2ewritefile(M.C + "/DOCS/Notes for later.txt", std::string(5000, 'n'));
        e2ewritefile(M.C + "/DOCS/SUB/DATA.BIN", std::string("\0\1\2\xfe\xff", 5));
        e2ewritefile(M.C + "/DOCS/.profile", "hidden");   // a dot name is hidden: it goes too
        unlink(findhost(M.C, "vtxtree.dat").c_str());
    }
    void set(int mode, const std::vector<std::pair<int, std::string>> &more = {})
    {
        std::vector<std::string> ini = M.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[VIEWLAYOUT] = "1";
        ini[DISPLAY1] = ini[DISPLAY2] = "1";
        ini[CLICKMODE] = std::to_string(mode);
        ini[DIR1] = "C:\\";
        ini[DIR2] = "C:\\VENTRIX";
        for (const auto &[line, value] : more) ini[line] = value;
        ASSERT_TRUE(M.setsettings(ini));
    }
    // The DOCS row clicked, the archive's name typed, and the pause after
    // the batch answered.
    E2eRun movedocs(int mode, const std::string &name)
    {
        set(mode);
        E2eRun r = M.run(std::string(TITLE) + treerow(1) + "type " + name + "\nkey Enter\nkey Enter\n");
        EXPECT_EQ(r.Status, 0) << r.Output;
        return r;
    }
    bool docsgone() { return hostsize(anycase(M.C + "/DOCS")) < 0; }
};

TEST_F(Archives, ADirectoryMovedIntoAZipArchive)
{
    movedocs(MODE_ZIP, "docs");
    std::string zip = anycase(M.C + "/DOCS.ZIP");
    E2eRun l = host("unzip -Z1 '" + zip + "' | sort");
    EXPECT_EQ(l.Output, "DOCS/.profile\nDOCS/Notes for later.txt\nDOCS/README.TXT\nDOCS/SUB/DATA.BIN\n");
    EXPECT_EQ(host("unzip -p '" + zip + "' DOCS/SUB/DATA.BIN").Output, std::string("\0\1\2\xfe\xff", 5));
    EXPECT_TRUE(docsgone());
}

// The shell's own directory (or one holding it) is never moved into an
// archive: its originals would be deleted once the archive tested good.
TEST_F(Archives, TheShellsOwnDirectoryIsRefused)
{
    set(MODE_ZIP);
    // rows: "\", DOCS, SUB, VENTRIX
    E2eRun r = M.run(std::string(TITLE) + treerow(3) + "click 500 500\ntype shell\nkey Enter\nkey Enter\n");
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_GE(hostsize(findhost(M.Home, "vtx.ini")), 0);
    EXPECT_LT(hostsize(anycase(M.C + "/VENTRIX.ZIP")), 0);
    EXPECT_FALSE(docsgone());
}

TEST_F(Archives, ADirectoryMovedIntoSelfExtractingArjAndLhaArchives)
{
    const struct { int Mode; const char *Name, *List; } cases[] = {
        {MODE_ARJ, "ARJDOCS", "arj v '%s' | sed -n 's/^[0-9]*) //p' | sort"},
        {MODE_LHA, "LHADOCS", "lhasa l '%s' | grep -o -i 'docs/.*' | sort"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        movedocs(c.Mode, c.Name);
        std::string exe = anycase(M.C + "/" + c.Name + ".EXE");
        ASSERT_GE(hostsize(exe), 0);
        EXPECT_EQ(e2ereadfile(exe).substr(0, 2), "MZ");
        char cmd[512];
        snprintf(cmd, sizeof cmd, c.List, exe.c_str());
        std::string list = host(cmd).Output;
        std::transform(list.begin(), list.end(), list.begin(), ::tolower);
        EXPECT_EQ(list, "docs/.profile\ndocs/notes for later.txt\ndocs/readme.txt\ndocs/sub/data.bin\n");
        EXPECT_TRUE(docsgone());
        EXPECT_LT(hostsize(anycase(M.C + "/" + c.Name + ".LZH")), 0) << "the plain LHA archive is removed";

        // run on the machine, the archive extracts itself where it is run
        mkdir((M.C + "/UNPACK").c_str(), 0755);
        E2eRun x = e2eventrix({"--headless", "--mute", "--machine", M.Path, "-c", "cd \\unpack", "-c",
                               std::string("\\") + c.Name, "-c", "exit"}, "", 60000);
        EXPECT_EQ(x.Status, 0) << x.Output;
        EXPECT_EQ(e2ereadfile(anycase(M.C + "/UNPACK/DOCS/SUB/DATA.BIN")), std::string("\0\1\2\xfe\xff", 5));
        EXPECT_EQ(e2ereadfile(anycase(M.C + "/UNPACK/DOCS/README.TXT")), "read me\r\n");
        host("rm -rf '" + M.C + "/UNPACK'");
    }
}

TEST_F(Archives, AnArchiveThatFailsItsTestDeletesNothing)
{
    // a PKUNZIP of the tool directory that finds every archive damaged
    mkdir((M.C + "/TOOLS").c_str(), 0755);
    e2ewritefile(M.C + "/TOOLS/PKUNZIP.EXE", "#!/bin/sh\necho damaged\nexit 3\n");
    chmod((M.C + "/TOOLS/PKUNZIP.EXE").c_str(), 0755);
    set(MODE_ZIP, {{ZIPDIR, "C:\\TOOLS"}});
    E2eRun r = M.run(std::string(TITLE) + treerow(1) + "type docs\nkey Enter\n" + "snap " + M.snap("pause") +
                     "\nkey Enter\n");
    EXPECT_EQ(r.Status, 0) << r.Output;
    EXPECT_GE(hostsize(anycase(M.C + "/DOCS.ZIP")), 0) << "the archive was written";
    EXPECT_EQ(e2ereadfile(anycase(M.C + "/DOCS/SUB/DATA.BIN")), std::string("\0\1\2\xfe\xff", 5));
    EXPECT_EQ(e2ereadfile(anycase(M.C + "/DOCS/README.TXT")), "read me\r\n");
}

// The listing is the shell's work file only while the viewer shows it.  A
// script that ends with the viewer open turns the machine off there, so
// the file is read as the viewer had it; closed as usual, it is gone.
TEST_F(Archives, AFileClickedInAnArchiveModeIsListedInTheViewer)
{
    // the host's zip and arj, and this machine's own LHA (self-extracting)
    const struct { int Mode; const char *Name, *Make, *Member, *Count; } cases[] = {
        {MODE_ZIP, "SHOW.ZIP", "cd '%s' && zip -q -r SHOW.ZIP DOCS", "DOCS/SUB/DATA.BIN", "6 files"},
        {MODE_ARJ, "SHOW.ARJ", "cd '%s' && arj a -r -y SHOW.ARJ DOCS >/dev/null", "DOCS/SUB/DATA.BIN", "4 files"},
        {MODE_LHA, "SHOW.EXE", "", "DATA.BIN", "Total"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        if (*c.Make) {
            char cmd[512];
            snprintf(cmd, sizeof cmd, c.Make, M.C.c_str());
            ASSERT_EQ(host(cmd).Status, 0);
        } else {
            E2eRun x = e2eventrix({"--headless", "--mute", "--machine", M.Path, "-c", "cd \\", "-c",
                                   "lha a /r show.lzh docs\\*.*", "-c", "lha s show.lzh", "-c", "del show.lzh", "-c",
                                   "exit"},
                                  "", 60000);
            ASSERT_EQ(x.Status, 0) << x.Output;
            ASSERT_GE(hostsize(anycase(M.C + "/SHOW.EXE")), 0) << x.Output;
        }
        set(c.Mode);
        // files of C:\: the directories DOCS and VENTRIX, then the archive
        E2eRun r = M.run(std::string(TITLE) + filerow(3) + "snap " + M.snap("viewer") + "\n");
        EXPECT_EQ(r.Status, 0) << r.Output;
        std::string list = e2ereadfile(findhost(M.Home, "archive.lst"));
        EXPECT_NE(list.find(c.Member), std::string::npos) << list;
        EXPECT_NE(list.find(c.Count), std::string::npos) << list;
        EXPECT_EQ(list.find(M.C), std::string::npos) << "the listing names where drive C: lies on the host:\n" << list;
        EXPECT_TRUE(hostsize(anycase(M.C + "/DOCS/README.TXT")) > 0) << "viewing changes nothing";
        // the listing is shown in the viewer on the graphics screen, not left
        // behind a text screen the archiver was given
        E2eImage shot = e2ereadpng(M.snap("viewer"));
        ASSERT_TRUE(shot.Ok) << shot.Error;
        EXPECT_EQ(shot.Height, 480) << "the archiver's text screen stayed";

        r = M.run(std::string(TITLE) + filerow(3) + "key Escape\n");
        EXPECT_EQ(r.Status, 0) << r.Output;
        EXPECT_LT(hostsize(findhost(M.Home, "archive.lst")), 0) << "the listing is left in the shell's directory";
        unlink(anycase(M.C + "/" + c.Name).c_str());
    }
}

// A file that is no archive of the mode's kind is told by its name in a
// message, with no archiver run and no viewer opened.  The script ends
// with the message shown: a listing made would still be there.
TEST_F(Archives, AFileThatIsNoArchiveIsToldSo)
{
    e2ewritefile(M.C + "/SHOW.TXT", "only some text\r\n");
    for (int mode : {MODE_ZIP, MODE_LHA, MODE_ARJ}) {
        SCOPED_TRACE(mode);
        set(mode);
        E2eRun r = M.run(std::string(TITLE) + "snap " + M.snap("main") + "\n" + filerow(3) + "snap " + M.snap("told") + "\n");
        EXPECT_EQ(r.Status, 0) << r.Output;
        EXPECT_LT(hostsize(findhost(M.Home, "archive.lst")), 0) << "an archiver listed it";
        E2eImage main = e2ereadpng(M.snap("main")), told = e2ereadpng(M.snap("told"));
        ASSERT_TRUE(main.Ok && told.Ok);
        // the middle of the screen holds the message; the corner where the
        // viewer's frame and close button would be is as it was
        int middle = 0, corner = 0;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                middle += e2epixel(main, 310 + x, 230 + y) != e2epixel(told, 310 + x, 230 + y);
                corner += e2epixel(main, 66 + x, 50 + y) != e2epixel(told, 66 + x, 50 + y);
            }
        EXPECT_GT(middle, 0) << "no message";
        EXPECT_EQ(corner, 0) << "the viewer opened";
    }
}
