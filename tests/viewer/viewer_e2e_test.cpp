// The viewer, the editor and the hex viewer through the shell's own main
// loop on the headless machine: a data file clicked in Run mode, the
// controls at the places of their layout, and what an edit leaves on disk.
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "e2ewin.h"

namespace {

enum { TEXT = 15, BACK = 3, LIGHT = 11, DARK = 8 };   // the menu colours of a first start

// A machine whose shell shows one window of files in C:\V, in the mode
// given; every script begins by clicking the title screen away.
struct ViewMachine : WinMachine {
    std::string V;
    bool Ready = false;
    // Boots once before it reads the settings, then changes them by index. gtest's fatal checks
    // cannot be used in a constructor, so a failure here leaves Ready false and a test must assert
    // Ready before it plays a script.
    explicit ViewMachine(int mode = 1)
    {
        E2eRun first = firstboot();
        EXPECT_EQ(first.Status, 0) << first.Output;
        V = C + "/V";
        mkdir(V.c_str(), 0755);
        std::vector<std::string> ini = settings();
        if (ini.size() != 66u) return;
        ini[40] = "2";   // one window
        ini[41] = "1";   // of files
        ini[43] = std::to_string(mode);
        ini[49] = "C:\\V";
        Ready = setsettings(ini);
    }
    E2eRun play(const std::string &steps) { return run("click 500 500\n" + steps); }
    // The same with files limited to `blocks` of 512 bytes, as on a disk
    // that fills up.
    E2eRun playlimited(const std::string &steps, int blocks)
    {
        std::string script = Dir + "/limited.txt";
        e2ewritefile(script, "click 500 500\n" + steps);
        // sh -c takes the first argument after the command as $0, here the program, and the rest
        // as $@. The ignored XFSZ signal stays ignored across exec, so a write past the limit
        // fails with an error instead of killing the program.
        std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec \"$0\" \"$@\"",
                                         e2ebin("ventrix")};
        argv.insert(argv.end(), Args.begin(), Args.end());
        argv.push_back("--script");
        argv.push_back(script);
        return e2erunprogram(argv, 120000);
    }
    std::string snapstep(const std::string &name) { return "snap " + snap(name) + "\n"; }
};

// Entry r of the one-window list: 0 is "\", 1 "..", then the files by name.
std::string clickrow(int r) { return "click 300 " + std::to_string(110 + 20 * r + 10) + "\n"; }

// Scripts and checks use a grid of 1000 x 1000, the snapshots 640 x 480 pixels. The division
// rounds down: vx(100) = 63900 / 1000 = 63 and vy(900) = 431100 / 1000 = 431.
int vx(int v) { return v * 639 / 1000; }
int vy(int v) { return v * 479 / 1000; }

// Both corners are included after the conversion to pixels, so even a box one or two units wide
// covers at least one pixel column.
int count(const E2eImage &img, int x1, int y1, int x2, int y2, int color)
{
    int n = 0;
    for (int y = vy(y1); y <= vy(y2); y++)
        for (int x = vx(x1); x <= vx(x2); x++) n += e2epixel(img, x, y) == color;
    return n;
}

bool same(const E2eImage &a, const E2eImage &b, int x1, int y1, int x2, int y2)
{
    for (int y = vy(y1); y <= vy(y2); y++)
        for (int x = vx(x1); x <= vx(x2); x++)
            if (e2epixel(a, x, y) != e2epixel(b, x, y)) return false;
    return true;
}

// 450 lines; line 5 is 300 characters long.
std::string longtext()
{
    std::string t;
    for (int i = 1; i <= 450; i++) t += (i == 5 ? std::string(300, 'W') : "Line " + std::to_string(i)) + "\r\n";
    return t;
}

std::vector<std::string> workfiles(const std::string &dir)
{
    std::vector<std::string> found;
    for (const char *n : {"ed1.tmp", "ed2.tmp", "ed3.tmp", "shofil0.tmp"})
        if (access(findhost(dir, n).c_str(), F_OK) == 0) found.push_back(n);
    return found;
}

// The window (100,100)-(900,900): x1 = y1 = 100, x2 = y2 = 900.
struct Button {
    const char *Name;
    int X, Y;   // the face's top-left corner
} const Buttons[] = {
    {"Close", 105, 105}, {"Up", 865, 105}, {"Down", 865, 825},
    {"Left", 105, 865},  {"Right", 825, 865}, {"PAN", 865, 865},
};

}   // namespace

// One script drives a single run and the checks read its snapshots afterwards, so each step starts
// from the state the one before left. With 450 lines and 14 rows, T runs from 0 to 436.
TEST(ViewerE2e, LayoutThumbsAtBothEndsAndPan)
{
    ViewMachine m;
    ASSERT_TRUE(m.Ready);
    ASSERT_TRUE(e2ewritefile(m.V + "/T.TXT", longtext()));
    std::string s = m.snapstep("before") + clickrow(2) + m.snapstep("open");
    s += "key Down\nkey Up\n" + m.snapstep("top");              // T 1 and back to 0
    // The track starts at y 145, so 147 is 2 units in: 2 * 436 / 640 = 1.36, which gives T = 1.
    s += "press 880 147\nrelease\n" + m.snapstep("one");          // the thumb's track: T = 1
    s += "click 880 120\n" + m.snapstep("upone");                 // Up at T = 1: T = 0, not -1
    // The pointer goes far past the track's end at 785, so this also checks that T stops at its
    // maximum.
    s += "press 880 160\nmove 880 990\nrelease\n" + m.snapstep("bottom");
    s += "click 880 840\n" + m.snapstep("bottom2");               // Down at TMAX: nothing
    // The first snapshot is taken while the button is still held, since the pressed look is gone
    // after the release.
    s += "press 880 880\n" + m.snapstep("panning") + "move 999 999\nrelease\n" + m.snapstep("corner");
    s += "press 800 880\nmove 100 880\nrelease\n" + m.snapstep("left");
    s += "click 120 120\n" + m.snapstep("closed");
    E2eRun run = m.play(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::map<std::string, E2eImage> img;
    for (const char *n : {"before", "open", "top", "one", "upone", "bottom", "bottom2", "panning", "corner", "left", "closed"}) {
        img[n] = e2ereadpng(m.snap(n));
        ASSERT_TRUE(img[n].Ok) << n << img[n].Error;
    }
    const E2eImage &open = img["open"];
    EXPECT_EQ(dominant(open, 98, 300, 99, 600), LIGHT) << "the window's raised edge";
    EXPECT_EQ(dominant(open, 200, 150, 800, 850), BACK) << "the text area";
    // The face spans 30 units from its corner, with the light edge just left of it and the dark
    // one just right. The label is only checked for some pixels in the text colour, not for its
    // shape.
    for (const Button &b : Buttons) {
        EXPECT_EQ(dominant(open, b.X + 1, b.Y + 1, b.X + 6, b.Y + 6), BACK) << b.Name << " face";
        EXPECT_EQ(dominant(open, b.X - 2, b.Y + 10, b.X - 1, b.Y + 20), LIGHT) << b.Name << " left edge";
        EXPECT_EQ(dominant(open, b.X + 31, b.Y + 10, b.X + 32, b.Y + 20), DARK) << b.Name << " right edge";
        EXPECT_GT(count(open, b.X + 5, b.Y + 5, b.X + 25, b.Y + 25, TEXT), 0) << b.Name << " label";
    }
    // The tracks: interleaved lines in the background colour, the thumbs
    // (20 x 20) at their starts.
    EXPECT_GT(count(open, 868, 400, 892, 600, BACK), 100);
    // This stretch is clear of the thumb at the top, so both counts come from the lines of the
    // track alone.
    EXPECT_GT(count(open, 868, 400, 892, 600, 0), 100);
    EXPECT_EQ(dominant(open, 873, 153, 887, 167), BACK) << "vertical thumb at the top";
    EXPECT_EQ(dominant(open, 153, 873, 167, 887), BACK) << "horizontal thumb at the left";
    // The 14 rows share y 150 to 850, 50 units each, so row 1 ends at 200 and row 14 starts at 150
    // + 13 * 50 = 800.
    EXPECT_GT(count(open, 105, 150, 500, 195, TEXT), 0) << "row 1 shows line 1";

    EXPECT_TRUE(same(open, img["top"], 100, 100, 900, 900));
    EXPECT_FALSE(same(open, img["one"], 105, 150, 800, 195)) << "T = 1 shows line 2 first";
    EXPECT_TRUE(same(open, img["upone"], 100, 100, 900, 900));

    const E2eImage &bottom = img["bottom"];
    EXPECT_EQ(dominant(bottom, 873, 793, 887, 807), BACK) << "vertical thumb at the end: tv = HV = 640";
    EXPECT_NE(dominant(bottom, 873, 153, 887, 167), BACK);
    EXPECT_GT(count(bottom, 105, 800, 500, 845, TEXT), 0) << "row 14 shows the last line";
    EXPECT_TRUE(same(bottom, img["bottom2"], 100, 100, 900, 900));

    const E2eImage &panning = img["panning"], &corner = img["corner"];
    EXPECT_EQ(dominant(panning, 868, 868, 897, 897), TEXT) << "PAN pressed: its face in the text colour";
    EXPECT_EQ(dominant(panning, 873, 793, 887, 807), TEXT) << "both thumbs pressed";
    EXPECT_EQ(dominant(corner, 873, 793, 887, 807), BACK);
    EXPECT_EQ(dominant(corner, 793, 873, 807, 887), BACK) << "horizontal thumb at the end: th = HH = 640";
    EXPECT_EQ(dominant(corner, 868, 868, 897, 897), BACK) << "PAN released";
    EXPECT_EQ(dominant(img["left"], 153, 873, 167, 887), BACK) << "dragged back to the left";

    EXPECT_TRUE(same(img["before"], img["closed"], 0, 110, 1000, 940)) << "the screen under the window is back";
    EXPECT_TRUE(workfiles(m.V).empty());
}

TEST(ViewerE2e, AnEditIsSavedWithItsExactBytes)
{
    ViewMachine m;
    ASSERT_TRUE(m.Ready);
    // CR LF lines, a blank line at the end of the first page (line 200) and
    // in the second (line 300), a line that ends in LF alone.
    std::string text, want;
    for (int i = 1; i <= 450; i++) {
        std::string l = i == 200 || i == 300 ? "" : "Line " + std::to_string(i);
        std::string end = i == 100 ? "\n" : "\r\n";
        text += l + end;
        want += (i == 3 ? "X" + l : i == 253 ? "Y" + l : l) + end;
    }
    ASSERT_TRUE(e2ewritefile(m.V + "/T.TXT", text));
    std::string s = clickrow(2) + "click 300 300\nkey Down\nkey Down\ntype X\nkey Home\n";
    for (int i = 0; i < 250; i++) s += "key Down\n";   // row 253: the second page
    s += "type Y\n" + m.snapstep("editing") + "key Esc\n" + m.snapstep("question");
    // Yes lies at y 235 in the question and No at 275; the last click closes the viewer, which is
    // still open after the editor ends.
    s += "click 200 235\n" + m.snapstep("saved") + "click 120 120\n";
    E2eRun run = m.play(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    // A plain comparison keeps a failure from printing both long texts.
    EXPECT_TRUE(e2ereadfile(m.V + "/T.TXT") == want);
    EXPECT_TRUE(workfiles(m.V).empty());
    E2eImage editing = e2ereadpng(m.snap("editing")), question = e2ereadpng(m.snap("question"));
    ASSERT_TRUE(editing.Ok && question.Ok);
    EXPECT_GT(count(editing, 750, 110, 850, 150, TEXT), 0) << "the status 253:2";
    EXPECT_GT(count(question, 180, 180, 260, 290, TEXT), 0) << "Save ? with Yes and No";
}

TEST(ViewerE2e, EscAndNoLeaveTheFileUntouched)
{
    ViewMachine m;
    ASSERT_TRUE(m.Ready);
    // The text mixes LF, CR LF, trailing blanks, a blank line and a last line without an ending,
    // so a rewrite that made them uniform would show.
    std::string text = "one\ntwo  \r\n\r\nlast";
    ASSERT_TRUE(e2ewritefile(m.V + "/T.TXT", text));
    std::string s = clickrow(2) + "click 300 300\ntype changed\nkey Enter\nkey Alt-D\n";
    // Enter leaves the cursor on row 2, so 251 Downs take it past the 250 rows of the buffer and
    // force the page change.
    for (int i = 0; i < 251; i++) s += "key Down\n";   // a page written back into the work file
    s += "key Esc\nclick 200 275\nclick 120 120\n";
    E2eRun run = m.play(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(m.V + "/T.TXT"), text);
    EXPECT_TRUE(workfiles(m.V).empty());
}

TEST(ViewerE2e, AReadOnlyFileIsReportedAndLeft)
{
    ViewMachine m;
    ASSERT_TRUE(m.Ready);
    std::string text = "keep me\r\n";
    ASSERT_TRUE(e2ewritefile(m.V + "/T.TXT", text));
    chmod((m.V + "/T.TXT").c_str(), 0444);
    std::string s = clickrow(2) + "click 300 300\ntype X\nkey Esc\nclick 200 235\n" + m.snapstep("message");
    // The click takes the message away and the editor is back with the edit still open, so leaving
    // needs a second Esc, answered with No this time.
    s += "click 500 500\n" + m.snapstep("still") + "key Esc\nclick 200 275\nclick 120 120\n";
    E2eRun run = m.play(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(e2ereadfile(m.V + "/T.TXT"), text);
    EXPECT_TRUE(workfiles(m.V).empty());
    E2eImage message = e2ereadpng(m.snap("message")), still = e2ereadpng(m.snap("still"));
    ASSERT_TRUE(message.Ok && still.Ok);
    EXPECT_GT(count(message, 300, 440, 700, 520, TEXT), 0) << "the one-line message";
    EXPECT_GT(count(still, 750, 110, 850, 150, TEXT), 0) << "the editor goes on: its status 1:2";
}

TEST(ViewerE2e, ADiskThatFillsUpDuringTheSaveLeavesTheOldFile)
{
    ViewMachine m;
    ASSERT_TRUE(m.Ready);
    std::string text;
    // Each line has 30 bytes besides its number, so the text comes to 1,388,894 bytes, above the
    // 2048 * 512 = 1,048,576 allowed to the program. The test itself writes the file without that
    // limit.
    for (int i = 1; i <= 40000; i++) text += "This is line " + std::to_string(i) + " of a long text\r\n";
    ASSERT_GT(text.size(), 1200000u);
    ASSERT_TRUE(e2ewritefile(m.V + "/T.TXT", text));
    // Files may grow to 1 MB: the new text stops in the middle.
    std::string s = clickrow(2) + "click 300 300\ntype X\nkey Esc\nclick 200 235\n" + m.snapstep("full");
    s += "click 500 500\nkey Esc\nclick 200 275\nclick 120 120\n";
    E2eRun run = m.playlimited(s, 2048);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_TRUE(e2ereadfile(m.V + "/T.TXT") == text);
    EXPECT_TRUE(workfiles(m.V).empty());
    E2eImage full = e2ereadpng(m.snap("full"));
    ASSERT_TRUE(full.Ok);
    EXPECT_GT(count(full, 300, 440, 700, 560, TEXT), 0) << "the disk-full message";
}

TEST(ViewerE2e, ViewAndEditModes)
{
    struct Case {
        int Mode;
        bool Editor;   // the editor runs at once
    } cases[] = {{5, false}, {14, true}};
    for (const Case &c : cases) {
        ViewMachine m(c.Mode);
        ASSERT_TRUE(m.Ready);
        ASSERT_TRUE(e2ewritefile(m.V + "/T.TXT", "a text\r\n"));
        std::string s = m.snapstep("before") + clickrow(2) + m.snapstep("shown");
        // With the editor running, Esc brings up the question and No answers it; the plain viewer
        // closes on Esc at once.
        s += c.Editor ? "key Esc\nclick 200 275\n" : "key Esc\n";
        s += m.snapstep("after");
        E2eRun run = m.play(s);
        ASSERT_EQ(run.Status, 0) << run.Output;
        E2eImage before = e2ereadpng(m.snap("before")), shown = e2ereadpng(m.snap("shown")),
                 after = e2ereadpng(m.snap("after"));
        ASSERT_TRUE(before.Ok && shown.Ok && after.Ok);
        EXPECT_EQ(dominant(shown, 200, 150, 800, 850), BACK) << c.Mode;
        // The status belongs to the editor, so text in this corner must appear exactly when the
        // editor runs.
        EXPECT_EQ(count(shown, 750, 110, 850, 150, TEXT) > 0, c.Editor) << c.Mode;
        EXPECT_TRUE(same(before, after, 0, 110, 1000, 940)) << c.Mode;
        EXPECT_EQ(e2ereadfile(m.V + "/T.TXT"), "a text\r\n");
    }
}

TEST(ViewerE2e, HexViewerPagesAndRestoresTheScreen)
{
    ViewMachine m;
    ASSERT_TRUE(m.Ready);
    // 100 = 6 * 16 + 4 bytes fit on one page of 512; 513 bytes are one too many, which leaves a
    // single step of 513 - 512 = 1. The two bytes set below lie above 127, outside ASCII.
    std::string small(100, 'A'), paged(513, 'B');
    small[0] = char(200);
    paged[512] = char(255);
    ASSERT_TRUE(e2ewritefile(m.V + "/A.BIN", small));
    ASSERT_TRUE(e2ewritefile(m.V + "/B.BIN", paged));
    // Dn is at y 200, Up at 150 and Exit at 250. Exit must close A.BIN before row 3, B.BIN, can be
    // clicked.
    std::string s = m.snapstep("before") + clickrow(2) + m.snapstep("small") + "click 925 200\n" + m.snapstep("small2");
    s += "click 925 250\n" + clickrow(3) + m.snapstep("paged") + "click 925 200\n" + m.snapstep("paged2");
    s += "click 925 200\n" + m.snapstep("paged3") + "click 925 150\n" + m.snapstep("paged4");
    s += "key Esc\n" + m.snapstep("after");
    E2eRun run = m.play(s);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::map<std::string, E2eImage> img;
    for (const char *n : {"before", "small", "small2", "paged", "paged2", "paged3", "paged4", "after"}) {
        img[n] = e2ereadpng(m.snap(n));
        ASSERT_TRUE(img[n].Ok) << n << img[n].Error;
    }
    // Rows are 20 units apart from y 200, so row 7 is at 200 + 6 * 20 = 320. Byte columns are 25
    // apart: byte 4 at x 250, byte 5 at 275.
    const E2eImage &small1 = img["small"];
    // 100 bytes: seven rows, the last with 4 bytes.
    EXPECT_GT(count(small1, 75, 320, 150, 335, TEXT), 0) << "row 7's offset";
    EXPECT_EQ(count(small1, 75, 340, 150, 355, TEXT), 0) << "no row 8";
    EXPECT_GT(count(small1, 250, 320, 268, 335, TEXT), 0) << "byte 4 of row 7";
    EXPECT_EQ(count(small1, 275, 320, 293, 335, TEXT), 0) << "no byte 5";
    EXPECT_GT(count(small1, 600, 200, 840, 215, TEXT), 0) << "the characters";
    EXPECT_GT(count(small1, 75, 150, 150, 165, TEXT), 0) << "Offset:";
    EXPECT_EQ(dominant(small1, 60, 55, 940, 60), BACK) << "the title box";
    for (int y : {125, 175, 225}) {   // Up, Dn, Exit: faces 905..945 x y+5..y+45
        EXPECT_EQ(dominant(small1, 906, y + 6, 912, y + 12), BACK) << y;
        EXPECT_GT(count(small1, 910, y + 15, 940, y + 35, TEXT), 0) << y;
    }
    EXPECT_EQ(dominant(small1, 26, 500, 48, 600), BACK) << "the frame (25,25)-(975,975)";
    EXPECT_TRUE(same(small1, img["small2"], 0, 0, 1000, 1000)) << "100 bytes cannot be paged";
    // 513 bytes: one step, to offset 1, and no further; Up goes back.
    EXPECT_FALSE(same(img["paged"], img["paged2"], 50, 190, 875, 950));
    EXPECT_TRUE(same(img["paged2"], img["paged3"], 0, 0, 1000, 1000));
    EXPECT_TRUE(same(img["paged"], img["paged4"], 0, 0, 1000, 1000));
    EXPECT_TRUE(same(img["before"], img["after"], 0, 110, 1000, 940));
}
