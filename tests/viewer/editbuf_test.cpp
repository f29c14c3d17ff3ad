// The editor's pages and keys without a screen: what reaches the disk after
// "Yes" or "No", byte for byte.
#include "fixture.h"

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

#include "dos.h"
#include "pc.h"
#include "viewer/editbuf.h"

namespace {

const uint16_t UP = SC_UP << 8, DOWN = SC_DOWN << 8, PGDN = SC_PGDN << 8, END = SC_END << 8,
               DEL = SC_DEL << 8, HOME = SC_HOME << 8, INS = SC_INS << 8, ALTD = 0x2000, ENTER = 0x1C0D, BKSP = 0x0E08;

struct Editor {
    std::unique_ptr<EditBuffer> Buf{new EditBuffer[1]};
    EditState E;
    int start(const std::string &path) { return editstart(E, reinterpret_cast<EditBuffer *>(Buf.get()), path, 14, 100); }
    void keys(std::initializer_list<uint16_t> ks)
    {
        for (uint16_t k : ks) editkey(E, k);
    }
    void type(const std::string &s)
    {
        for (char c : s) editkey(E, uint8_t(c));
    }
    void down(int n)
    {
        for (int i = 0; i < n; i++) editkey(E, DOWN);
    }
    int64_t line() const { return EDIT_PAGE * E.Page + E.Row; }
};

}   // namespace

using EditBufTest = ViewerFiles;

TEST_F(EditBufTest, OneCharacterChangesOnlyItsLine)
{
    // Trailing blanks and blank lines of lines not touched stay, however the
    // lines end.
    std::string text = "one\r\ntwo  \r\nthree\r\n\r\nfive\r\n\r\n\r\n";
    put("T.TXT", text);
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.down(2);
    ed.type("X");
    EXPECT_EQ(editline(ed.E, 3), "Xthree");
    ASSERT_EQ(editsave(ed.E), 0);
    EXPECT_EQ(get("T.TXT"), "one\r\ntwo  \r\nXthree\r\n\r\nfive\r\n\r\n\r\n");
    EXPECT_FALSE(exists("ed3.tmp"));
    EXPECT_FALSE(exists("ed2.tmp"));
}

TEST_F(EditBufTest, NoLeavesTheFileAndNoWorkFile)
{
    put("T.TXT", numbered(450));
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.type("changed");
    ed.down(260);   // the page is written back into the work file
    EXPECT_TRUE(exists("ed3.tmp"));
    editdiscard(ed.E);
    EXPECT_EQ(get("T.TXT"), numbered(450));
    EXPECT_FALSE(exists("ed3.tmp"));
    EXPECT_FALSE(exists("ed2.tmp"));
}

TEST_F(EditBufTest, LineEndingsOfUntouchedLinesAreKept)
{
    struct Case {
        std::string Before, After;
    } cases[] = {
        {"a\nb\nc\n", "a\nXb\nc\n"},              // a Linux file stays one
        {"a\r\nb\nc", "a\r\nXb\nc"},              // mixed, no final ending
        {"a\nb", "a\nXb"},
    };
    for (const Case &c : cases) {
        put("T.TXT", c.Before);
        Editor ed;
        ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
        ed.down(1);
        ed.type("X");
        ASSERT_EQ(editsave(ed.E), 0);
        EXPECT_EQ(get("T.TXT"), c.After) << testing::PrintToString(c.Before);
    }
}

TEST_F(EditBufTest, TypingBelowTheTextAddsLines)
{
    put("T.TXT", numbered(5));
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.down(19);
    ed.type("x");
    ASSERT_EQ(editsave(ed.E), 0);
    std::string want = numbered(5);
    for (int i = 0; i < 14; i++) want += "\r\n";
    EXPECT_EQ(get("T.TXT"), want + "x\r\n");

    // A last line without an ending gets one before the lines after it.
    put("U.TXT", "a\r\nb");
    Editor u;
    ASSERT_EQ(u.start("C:\\U.TXT"), 0);
    u.down(2);
    u.type("c");
    ASSERT_EQ(editsave(u.E), 0);
    EXPECT_EQ(get("U.TXT"), "a\r\nb\r\nc\r\n");
}

TEST_F(EditBufTest, BlankLinesSurvivePageChanges)
{
    // 450 lines with blank ones at the end of page 0 (line 200), in the
    // middle of page 1 and at the end of the text.
    std::string text;
    for (int i = 1; i <= 450; i++) text += (i == 200 || i == 199 || i == 300 || i >= 449 ? "" : "line " + std::to_string(i)) + "\r\n";
    put("T.TXT", text);
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.type("A");        // line 1
    ed.down(260);        // page 1, row 61: line 261
    EXPECT_EQ(ed.E.Page, 1);
    EXPECT_EQ(ed.line(), 261);
    ed.keys({HOME});
    ed.type("B");
    ed.down(190);        // page 2 (lines 401..450), row 51: past the text
    ed.keys({UP, HOME});
    EXPECT_EQ(ed.line(), 450);
    ed.type("C");
    ASSERT_EQ(editsave(ed.E), 0);
    std::string want;
    for (int i = 1; i <= 450; i++) {
        std::string l = i == 200 || i == 199 || i == 300 || i >= 449 ? "" : "line " + std::to_string(i);
        if (i == 1) l = "A" + l;
        if (i == 261) l = "B" + l;
        if (i == ed.line()) l = "C" + l;
        want += l + "\r\n";
    }
    EXPECT_EQ(get("T.TXT"), want);
}

TEST_F(EditBufTest, TheNextPageKeepsTheCursorOnItsLine)
{
    put("T.TXT", numbered(600));
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.down(250);   // row 251 is past the buffer
    EXPECT_EQ(ed.E.Page, 1);
    EXPECT_EQ(ed.E.Row, 51);
    EXPECT_EQ(ed.E.Top, 50);
    EXPECT_EQ(editline(ed.E, 51), "line 251");
    ed.keys({UP});
    for (int i = 0; i < 49; i++) ed.keys({UP});
    EXPECT_EQ(ed.line(), 201);    // the status shows 201:1
    ed.keys({UP});                // row 1: back to page 0, at its last line
    EXPECT_EQ(ed.E.Page, 0);
    EXPECT_EQ(ed.E.Row, 200);
    EXPECT_EQ(ed.E.Top, 200 - 14);
    editdiscard(ed.E);
}

TEST_F(EditBufTest, KeysAtTheEdgesOfTheBuffer)
{
    put("T.TXT", "abc\r\ndef\r\n");
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.keys({BKSP});   // row 1, column 1 of page 0: nothing
    EXPECT_EQ(editline(ed.E, 1), "abc");
    EXPECT_EQ(ed.E.Page, 0);
    ed.down(5);        // an empty row below the text
    ed.keys({BKSP});
    EXPECT_EQ(ed.E.Row, 5);
    ed.keys({UP, UP, UP, UP, END, DEL});   // row 1: "abc" + "def"
    EXPECT_EQ(editline(ed.E, 1), "abcdef");
    ed.keys({END, ENTER});                 // split after the end: an empty line
    EXPECT_EQ(ed.E.Row, 2);
    EXPECT_EQ(editline(ed.E, 2), "");
    ed.keys({ALTD});
    ASSERT_EQ(editsave(ed.E), 0);
    EXPECT_EQ(get("T.TXT"), "abcdef\r\n");

    // Enter with all 250 lines in use goes to the next page, unsplit.
    put("F.TXT", numbered(200));
    Editor f;
    ASSERT_EQ(f.start("C:\\F.TXT"), 0);
    for (int i = 0; i < 50; i++) f.keys({ENTER});
    EXPECT_EQ(f.E.N, 250);
    f.keys({UP, END, ENTER});
    EXPECT_EQ(f.E.Page, 1);
    editdiscard(f.E);
}

TEST_F(EditBufTest, TextIsNeverPushedPastColumn255)
{
    put("T.TXT", std::string(250, 'a') + "\r\n" + std::string(10, 'b') + "\r\n");
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.keys({END, DEL});        // joining the b's would cut them
    EXPECT_TRUE(ed.E.Refused);
    EXPECT_EQ(editline(ed.E, 2), std::string(10, 'b'));
    ed.keys({HOME});
    ed.type("12345");
    EXPECT_FALSE(ed.E.Refused);
    ed.type("6");               // a 256th character would push an "a" out
    EXPECT_TRUE(ed.E.Refused);
    EXPECT_EQ(editline(ed.E, 1), "12345" + std::string(250, 'a'));
}

TEST_F(EditBufTest, LongLinesGoBackWhole)
{
    std::string longline(70000, 'L');
    put("T.TXT", "short\r\n" + longline + "\n" + "end\r\n");
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    EXPECT_EQ(editline(ed.E, 2).size(), 255u);
    ed.down(1);
    ed.type("x");                  // refused: the line is not all in the buffer
    EXPECT_TRUE(ed.E.Refused);
    ed.keys({DEL, BKSP});
    ed.keys({UP});
    ed.type("S");
    ed.down(2);
    ed.keys({HOME});
    ed.type("E");
    ASSERT_EQ(editsave(ed.E), 0);
    EXPECT_EQ(get("T.TXT"), "Sshort\r\n" + longline + "\n" + "Eend\r\n");
}

TEST_F(EditBufTest, AFileOfMoreThan32767LinesIsEditedWhole)
{
    std::string text = numbered(40000, "\n");
    put("T.TXT", text);
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    while (ed.E.Page < 190) ed.keys({PGDN});
    while (ed.E.Row > 100) ed.keys({UP});
    while (ed.E.Row < 100) ed.keys({DOWN});
    int64_t at = ed.line();
    EXPECT_EQ(at, 38100);
    EXPECT_EQ(editline(ed.E, ed.E.Row), "line " + std::to_string(at));
    ed.type("Z");
    ASSERT_EQ(editsave(ed.E), 0);
    std::string want = text;
    size_t pos = want.find("\nline " + std::to_string(at) + "\n") + 1;
    want.insert(pos, "Z");
    EXPECT_TRUE(get("T.TXT") == want);   // (a diff of 400 KB would take long)
}

TEST_F(EditBufTest, AStaleWorkFileIsNeverTakenForTheText)
{
    put("ED3.TMP", "someone else's text\r\n");
    put("T.TXT", numbered(3));
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    EXPECT_EQ(editline(ed.E, 1), "line 1");
    ed.type("N");
    ASSERT_EQ(editsave(ed.E), 0);
    EXPECT_EQ(get("T.TXT"), "Nline 1\r\nline 2\r\nline 3\r\n");
    EXPECT_EQ(get("ED3.TMP"), "someone else's text\r\n");   // neither read nor touched
    editdiscard(ed.E);
    EXPECT_EQ(get("ED3.TMP"), "someone else's text\r\n");

    // A file that bears the work file's own name is edited through another.
    put("ED3.TMP", "mine\r\n");
    Editor own;
    ASSERT_EQ(own.start("C:\\ED3.TMP"), 0);
    EXPECT_NE(own.E.Work, "C:\\ED3.TMP");
    own.type("M");
    ASSERT_EQ(editsave(own.E), 0);
    EXPECT_EQ(get("ED3.TMP"), "Mmine\r\n");
}

TEST_F(EditBufTest, AReadOnlyFileIsLeftAndTheEditGoesOn)
{
    put("T.TXT", "keep\r\n");
    chmod(host("T.TXT").c_str(), 0444);
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.type("X");
    EXPECT_EQ(editsave(ed.E), DOSE_ACCESSDENIED);
    EXPECT_EQ(get("T.TXT"), "keep\r\n");
    EXPECT_EQ(editline(ed.E, 1), "Xkeep");
    editdiscard(ed.E);
    EXPECT_FALSE(exists("ed3.tmp"));
}

TEST_F(EditBufTest, ADiskThatFillsUpLeavesTheOldFileWhole)
{
    std::string text = numbered(20000);   // about 250 KB
    put("T.TXT", text);
    Editor ed;
    ASSERT_EQ(ed.start("C:\\T.TXT"), 0);
    ed.type("X");
    // Files may grow to 100 KB only: the new text stops in the middle.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = {100000, old.rlim_max};
    auto oldsig = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    int rc = editsave(ed.E);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldsig);
    EXPECT_EQ(rc, DOSE_DISKFULL);
    EXPECT_EQ(get("T.TXT"), text);
    EXPECT_FALSE(exists("ed2.tmp"));
    EXPECT_EQ(editline(ed.E, 1), "Xline 1");
    // With room again the same edit is saved.
    ASSERT_EQ(editsave(ed.E), 0);
    EXPECT_EQ(get("T.TXT"), "X" + text);
}
