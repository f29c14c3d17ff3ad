// The tree browser dialogs on the headless machine, each in browseprobe:
// gtfrtr's tree, its drive button (a drive that is not ready keeps the old
// one), gtfrt2's browse list, tree mode, pattern and programs-only lists,
// clicks below the last entry, Cancel, and lists beyond the first blocks
// (600 directories) paged through to their last entry.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include "e2ewin.h"

namespace {

const int MANY = 600;

std::string name3(int i)
{
    char b[8];
    std::snprintf(b, sizeof b, "D%03d", i);
    return b;
}

// The last directory of a host folder in the order it lists them (the
// order the DOS layer searches them in).
std::string lastlisted(const std::string &dir)
{
    std::string last;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.') last = e->d_name;
        closedir(d);
    }
    return last;
}

std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
// Row i (0-based) of a list: the left lists (and gtfrtr's) at x, gtfrt2's right list at 650.
std::string row(int x, int i) { return click(x, 215 + 20 * i); }
std::string repeat(const std::string &step, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += step;
    return s;
}
// The drive chooser with C:, D:, E: and Z: ready: Cancel, A:, B:, C:, D:, E:, Z:.
std::string drive(int i) { return click(500, 360 + 40 * i); }
const int DRIVE_A = 2, DRIVE_C = 4, DRIVE_D = 5;

// gtfrtr's controls; gtfrt2's.
const std::string TreeDrive = click(665, 225), TreeDown = click(665, 325), TreeCancel = click(500, 855);
const std::string FileDrive = click(565, 225), LeftDown = click(565, 325), FileMode = click(375, 855),
                  FileCancel = click(625, 855);
std::string tree(int i) { return row(470, i); }
std::string left(int i) { return row(370, i); }
std::string right(int i) { return row(650, i); }

struct Fixture {
    std::string Dir, D, E;
    Fixture()
    {
        Dir = e2emakedir();
        D = Dir + "/d";
        E = Dir + "/e";
        for (const std::string &p : {D, D + "/A", D + "/A/SUB", E}) mkdir(p.c_str(), 0755);
        for (const char *f : {"/ROOT.TXT", "/A/PROG.EXE", "/A/RUNBAT", "/A/X.TXT", "/A/SUB/S.TXT"})
            e2ewritefile(D + f, "x");
        for (int i = 0; i < MANY; i++) mkdir((E + "/" + name3(i)).c_str(), 0755);
        e2ewritefile(E + "/" + name3(MANY - 1) + "/F.EXE", "x");
    }
    ~Fixture() { e2eremovedir(Dir); }
};

}  // namespace

TEST(BrowseE2e, BothDialogsReturnWhatWasClicked)
{
    Fixture fx;
    struct Case {
        std::vector<std::string> Args;   // after the result file
        std::string Steps;
        std::string Result;
    } cases[] = {
        // gtfrtr: the root, a node two levels down, a drive letter in lower case.
        {{"tree", "D"}, tree(0), "D:\\"},
        {{"tree", "d"}, tree(2), "D:\\A\\SUB"},
        // A drive that is not ready: Cancel keeps the old drive and tree.
        {{"tree", "C"}, TreeDrive + drive(DRIVE_A) + click(500, 540) + tree(0), "C:\\"},
        {{"tree", "C"}, TreeDrive + drive(DRIVE_D) + tree(1), "D:\\A"},
        // Without drivechange the button does nothing.
        {{"tree", "D", "fixed"}, TreeDrive + tree(1), "D:\\A"},
        // Below the last entry nothing happens; Cancel gives nothing.
        {{"tree", "D"}, tree(10) + TreeCancel, ""},
        // 601 nodes: the list is paged through to its last one.
        {{"tree", "E"}, repeat(TreeDown, (MANY + 1 - 30 + 4) / 5) + tree(29), "E:\\" + lastlisted(fx.E)},
        // gtfrt2, programs only: names ending in BAT count, X.TXT does not.
        {{"file", "d:\\a\\*.*", "programs"}, right(1), "D:\\A\\RUNBAT"},
        // The browse list: the root has neither "\" nor ".."; below it "\"
        // comes first and ".." next; the pattern holds for the right list.
        {{"file", "d:\\*.txt"}, left(0) + left(1) + left(0) + left(2) + right(0), "D:\\A\\SUB\\S.TXT"},
        {{"file", "d:\\*.txt"}, left(0) + left(0) + right(0), "D:\\ROOT.TXT"},
        {{"file", "d:\\*.txt"}, right(0), "D:\\ROOT.TXT"},
        // Tree mode: a node makes its directory current.
        {{"file", "d:\\*.*", "programs"}, FileMode + left(1) + right(0), "D:\\A\\PROG.EXE"},
        {{"file", "c:\\*.*", "programs"}, FileDrive + drive(DRIVE_D) + left(0) + right(0), "D:\\A\\PROG.EXE"},
        {{"file", "c:\\*.*", "programs"}, FileDrive + drive(DRIVE_C) + FileCancel, ""},
        {{"file", "d:\\a\\*.*", "programs"}, right(5) + left(9) + FileCancel, ""},
        // The wheel over a list steps it as DN and UP do; over the other
        // list or outside the lists it moves nothing.  Esc is Cancel.
        {{"tree", "E"}, "wheel 470 500 " + std::to_string((MANY + 1 - 30 + 4) / 5) + "\n" + tree(29),
         "E:\\" + lastlisted(fx.E)},
        {{"tree", "E"}, "wheel 470 500 3\nwheel 470 500 -3\nwheel 800 500 4\n" + tree(0), "E:\\"},
        {{"tree", "D"}, "key Esc\n", ""},
        {{"file", "e:\\*.*", "programs"}, "wheel 370 500 " + std::to_string((MANY - 30) / 5) + "\nwheel 650 500 2\n" +
                                             left(29) + right(0), "E:\\D599\\F.EXE"},
        {{"file", "d:\\a\\*.*", "programs"}, "key Esc\n", ""},
        // 600 subdirectories of E:\, sorted: the last one is D599.
        {{"file", "e:\\*.*", "programs"}, repeat(LeftDown, (MANY - 30) / 5) + left(29) + right(0),
         "E:\\D599\\F.EXE"},
    };
    for (const Case &c : cases) {
        WinMachine m({"D=" + fx.D, "E=" + fx.E});
        std::string out = m.Dir + "/result.txt";
        std::vector<std::string> args = m.Args;
        args.push_back("--exec");
        args.push_back(e2ebin("browseprobe"));
        args.push_back(out);
        for (const std::string &a : c.Args) args.push_back(a);
        E2eRun run = e2eventrix(args, c.Steps, 120000);
        ASSERT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(e2ereadfile(out), c.Result + "\n") << c.Args[0] << " " << c.Args[1] << ": " << c.Steps;
    }
}

TEST(BrowseE2e, TheDialogsAreDrawnAndTheScreenComesBack)
{
    Fixture fx;
    WinMachine m({"D=" + fx.D, "E=" + fx.E});
    std::string out = m.Dir + "/result.txt";
    std::vector<std::string> args = m.Args;
    for (const char *a : {"--exec"}) args.push_back(a);
    args.push_back(e2ebin("browseprobe"));
    args.push_back(out);
    args.push_back("file");
    args.push_back("d:\\a\\*.*");
    args.push_back("programs");
    std::string steps = "snap " + m.snap("browse") + "\n" + FileMode + "snap " + m.snap("tree") + "\n" +
                        FileCancel;
    E2eRun run = e2eventrix(args, steps, 120000);
    ASSERT_EQ(run.Status, 0) << run.Output;
    E2eImage browse = e2ereadpng(m.snap("browse")), treeview = e2ereadpng(m.snap("tree"));
    ASSERT_TRUE(browse.Ok && treeview.Ok) << browse.Error << treeview.Error;
    EXPECT_EQ(dominant(browse, 560, 840, 690, 870), 4) << "Cancel in red";
    EXPECT_EQ(dominant(browse, 260, 600, 500, 800), 1) << "the empty rows of the left list";
    EXPECT_EQ(dominant(browse, 100, 100, 150, 800), 0) << "outside the dialog";
    // Browse mode lists "\", ".." and SUB; the tree lists "\", A and SUB,
    // with SUB one level in: its row has ink further right.
    auto inkfrom = [](const E2eImage &img, int y) {
        for (int x = 530 * 639 / 1000; x > 215 * 639 / 1000; x--)
            for (int dy = -3; dy <= 3; dy++)
                if (e2epixel(img, x, y * 479 / 1000 + dy) == 15) return x;
        return 0;
    };
    EXPECT_GT(inkfrom(treeview, 255), inkfrom(browse, 255));
}
