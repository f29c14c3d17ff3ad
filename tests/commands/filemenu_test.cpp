// The File menus and the routines behind their entries, in the test's own
// process: both menus of both pairs as the user sees them, encryption and
// its refusals, split and splice, sorting, comparing, finding, wiping,
// the date of a file and the parsing of typed dates.
#include <gtest/gtest.h>

#include <dirent.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <functional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/archive.h"
#include "commands/arcsign.h"
#include "commands/crypt.h"
#include "commands/fileattr.h"
#include "commands/filedos.h"
#include "commands/filemenu.h"
#include "commands/filemove.h"
#include "commands/findfile.h"
#include "commands/split.h"
#include "commands/tagging.h"
#include "commands/textops.h"
#include "commands/undelete.h"
#include "commands/wipe.h"
#include "dos.h"
#include "fixture.h"
#include "hostfiles.h"
#include "gui/draw.h"
#include "gui/popup.h"
#include "pc.h"
#include "viewer/shofil.h"
#include "windows/layout.h"

// Bytes of every value, so a piece boundary or a byte lost shows.
static std::string pattern(size_t n)
{
    std::string s(n, 0);
    // The multiplier 7 is odd, so 256 bytes in a row run through many different values, and i /
    // 251 shifts the sequence a little further along. Byte 0 is 0 while byte 256 is (1792 + 1) &
    // 0xFF = 1, so text displaced by 256 does not match itself.
    for (size_t i = 0; i < n; i++)
        s[i] = char((i * 7 + i / 251) & 0xFF);
    return s;
}

// The tests here share two temporary host folders mapped as C: and D:, with slot 1 showing C:\WORK
// and slot 2 showing D:\OTHER. The program's state is held in globals of this process, so SetUp
// sets the directories, layout and overwrite question anew. A test that changes another global has
// to put it back itself.
struct FileMenuTest : ::testing::Test {
    WinSetup Setup;
    std::string C, D;
    void SetUp() override
    {
        // VENTRIX serves as the home directory and VENTRIX/TRASH as its trash. Tests list both
        // VENTRIX and WORK exactly, so a name added here changes what they expect.
        C = makefolder({"VENTRIX/", "VENTRIX/TRASH/", "WORK/", "WORK/SUB/"});
        D = makefolder({"OTHER/"});
        mapdrive('C', C);
        mapdrive('D', D);
        HomeDir = "C:\\VENTRIX\\";
        ViewLayout = LAYOUT_FOUR;
        // Tests that click No on an overwrite box depend on this being on.
        ConfirmOverwrites = true;
        show(1, "C:\\WORK");
        show(2, "D:\\OTHER");
    }
    void TearDown() override
    {
        unmapdrive('D');
        removefolder(C);
        removefolder(D);
    }
    // Points both the tree record and the file record of the slot at one directory, then reads and
    // sorts its file list. The list is a snapshot: a test that writes files afterwards calls show
    // again before it tags them.
    void show(int s, const std::string &dir)
    {
        Windows[treerec(s)].Dir = dir;
        Windows[filerec(s)].Dir = dir;
        readfiles(s);
        sortfiles(s);
    }
};

// ---- answering what the entries ask ----

// Tags a file of slot's list by name.
static void tagname(int slot, const std::string &name)
{
    // Goes through the list by its 1-based positions. A name is stored with its length in byte 0
    // and its characters from byte 1, so it has to be built from both before comparing. The match
    // is exact in case, and a name that is not in the list tags nothing without a word.
    FileArray *a = slotfiles(slot);
    for (int k = 1; k <= Windows[filerec(slot)].Count; k++) {
        FileEntry &e = fileatk(a, k);
        if (std::string((const char *)e.Name + 1, e.Name[0]) == name)
            e.Tagged = 1;
    }
    // The flags were set directly in the entries, so the slot's totals have to be counted again
    // before a command reads them.
    counttags(slot);
}

// The user of a command: each step is typed (Keys; '\r' is Enter) or
// clicked (At) once the command waits with everything before it seen, and
// the first lines of the box or menu it waits in are kept just before a
// click answers it.
struct Act {
    // An empty string here marks the step as a click, because answer() looks at nothing else to
    // tell the two kinds apart.
    std::string Keys;
    VPoint At;
};
static Act keys(const std::string &k) { return {k, {0, 0}}; }
static Act click(VPoint p) { return {"", p}; }
// Filled by answer(), one element of four lines for each click that was reached. Typed steps add
// nothing, so the size tells how many boxes or menus were clicked, not how many questions were
// asked.
static std::vector<std::vector<std::string>> said;

// True once three things hold together: the program is idle, it went idle knowing the newest
// input, and its mouse reading has caught up with mouseseen. The last is a signed difference so
// that it survives the counter wrapping: a reading of 1 against a mark of 0xFFFFFFFF gives 2,
// which counts as later.
static bool waiting(uint32_t mouseseen)
{
    SharedState *s = pcshared();
    return std::atomic_ref<uint32_t>(s->IdleWaiting).load() == 1 &&
           std::atomic_ref<uint32_t>(s->IdleSeq).load() == std::atomic_ref<uint32_t>(s->InputSeq).load() &&
           (int32_t)(std::atomic_ref<uint32_t>(s->MouseReadSeq).load() - mouseseen) >= 0;
}

// Runs the command on the calling thread while a second thread plays the user. The command has to
// run here because it blocks in its own input loop until somebody answers. The acts must cover
// every question it asks, since no input follows the last one.
static void answer(const std::function<void()> &command, const std::vector<Act> &acts)
{
    said.clear();
    // Boxes leave their text in this shared array, so lines of an earlier command would otherwise
    // be recorded as if this one had said them.
    for (int i = 0; i < LINES; i++)
        Lines[i].clear();
    // Both are shared by the two threads: stop releases the user thread from its waiting, and
    // played counts the steps completed, which the calling thread reads while the other still
    // runs.
    std::atomic<bool> stop{false};
    std::atomic<size_t> played{0};
    std::thread user([&] {
        uint32_t seen = 0;
        // Polls until the command is ready for more input, and returns false once stop is set.
        // Each caller then returns from the thread, so an act that is never asked for cannot keep
        // the thread alive.
        auto await = [&] {
            while (!stop && !waiting(seen))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            return !stop;
        };
        for (const Act &a : acts) {
            if (!a.Keys.empty()) {
                if (!await())
                    return;
                // A BIOS key word has the scan code in its high byte and the character in its low
                // byte. Enter is sent with both, 0x1C and 0x0D; other characters go with scan code
                // 0. The cast through uint8_t keeps a character above 127 from spreading its sign
                // into the high byte.
                for (char c : a.Keys)
                    biosputkey(c == '\r' ? 0x1C0D : uint16_t((uint8_t)c));
            } else {
                if (!await())
                    return;
                // Copied after the wait and before the press, while the box being answered is
                // still the last one drawn. After the press the command may already be filling in
                // the lines of the next one.
                said.push_back({Lines[0], Lines[1], Lines[2], Lines[3]});
                setmouse(a.At.X, a.At.Y, 1);
                // The press must be read before the release is sent. Without this mark and the
                // wait after it, both could arrive between two readings of the mouse and the click
                // would go unseen.
                seen = std::atomic_ref<uint32_t>(pcshared()->InputSeq).load();
                if (!await())
                    return;
                setmouse(a.At.X, a.At.Y, 0);
            }
            // Taken after the whole step, so the next wait does not accept an idle state from
            // before this input.
            seen = std::atomic_ref<uint32_t>(pcshared()->InputSeq).load();
            played++;
        }
    });
    command();
    // The command can return a moment before the user thread has counted its last step. It gets
    // about a second to do so; if a step is still waiting for a question that was not asked, the
    // loop gives up and the count below fails the test.
    for (int i = 0; i < 1000 && played < acts.size(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Setting stop has to come before join, or a thread still waiting for the command would never
    // end.
    stop = true;
    user.join();
    // A shortfall means the command asked fewer questions than the test had answers for, which a
    // check of the texts alone might miss.
    EXPECT_EQ(played.load(), acts.size()) << "every step was taken";
}
// The middle of the screen, used where a message box needs just one click to go away.
static const VPoint BOXAWAY = {500, 500};
// Entry i of a centred menu of n entries.
static VPoint entryat(int i, int n) { return {500, 500 - 20 * n + 40 * i}; }

// ---- the menus ----

static std::vector<std::string> shown;
// Called at each step of the input player, but it copies lines only while shown is empty, so the
// first menu caught stays. Clearing shown is what asks for a new capture. The copy ends at the
// first empty line or after Cancel.
static void keeplines(size_t)
{
    if (shown.empty())
        for (int i = 0; i < LINES && !Lines[i].empty(); i++) {
            shown.push_back(Lines[i]);
            if (Lines[i] == "Cancel")
                break;   // the lines after it are an earlier menu's
        }
}

// The lines of the menu filemenu opens, caught while it waits; the click
// is its last entry (Cancel), or More... first for the second menu.
static std::vector<std::string> openmenu(int slot, int n1, int n2)
{
    // With n2 zero the first menu is cancelled and its lines come back; otherwise More... is
    // clicked and the second menu's lines come back. n1 and n2 count the entries without the title
    // line.
    shown.clear();
    for (int i = 0; i < LINES; i++)
        Lines[i].clear();
    std::vector<InputStep> steps;
    auto choose = [&](int i, int n) {
        // The same place as entryat gives. In the full first menu of 21 entries More... is the
        // 20th, at 500 - 420 + 800 = 880, and Cancel the 21st, at 920.
        int y = 500 - 20 * n + 40 * i;
        steps.push_back({500, y, 1});
        steps.push_back({500, y, 0});
    };
    // More... is the entry just before Cancel, hence n1 - 1. Cancel is the last entry of the
    // second menu too, which makes the position n2 of n2.
    if (n2) {
        choose(n1 - 1, n1);
        choose(n2, n2);
    } else {
        choose(n1, n1);
    }
    static std::vector<std::string> first;
    // Steps 0 and 1 are the press and release on the first menu, so step 2 is the press that waits
    // for the second one. With n2 zero there are just two steps and the first menu's lines are
    // kept.
    InputPlayer *in = startinput(steps, [](size_t step) {
        if (step == 2) {   // the second menu waits: keep only its lines
            shown.clear();
        }
        keeplines(step);
    });
    // Blocks until the played clicks have closed the menus, so shown is complete when the player
    // is stopped.
    filemenu(slot);
    stopinput(in);
    return shown;
}

// The four tables hold the lines as drawn: the title first, Cancel last. The number of entries is
// therefore the size less one, 21 here. The entries are in alphabetical order except for More...
// and Cancel.
static const std::vector<std::string> Full1 = {
    "File...", "Append", "ARJ", "Compare", "Copy", "Copy as", "Debug", "Decrypt", "Delete", "Edit", "Edit.exe",
    "Edlin", "Encrypt", "Fastprint", "Find file", "Find text", "LHA", "Move", "Notes", "Print", "More...", "Cancel"};
// Compare, Copy, Copy as and Move are gone from this one, and Qbasic has moved here from the
// second menu, which leaves 18 entries.
static const std::vector<std::string> Short1 = {
    "File...", "Append", "ARJ", "Debug", "Decrypt", "Delete", "Edit", "Edit.exe", "Edlin", "Encrypt",
    "Fastprint", "Find file", "Find text", "LHA", "Notes", "Print", "Qbasic", "More...", "Cancel"};
static const std::vector<std::string> Full2 = {
    "File...", "Qbasic", "Rename", "Replace", "Set attributes", "Set date/time", "Setver", "Sort", "Splice", "Split",
    "Undelete", "Unzip", "View", "View ARJ", "View LHA", "View Zip", "Wipe out", "Xcopy", "Zip", "Cancel"};
// Without Qbasic, Replace and Xcopy the 19 entries of the full second menu become 16.
static const std::vector<std::string> Short2 = {
    "File...", "Rename", "Set attributes", "Set date/time", "Setver", "Sort", "Splice", "Split", "Undelete",
    "Unzip", "View", "View ARJ", "View LHA", "View Zip", "Wipe out", "Zip", "Cancel"};

TEST_F(FileMenuTest, BothMenusOfBothPairsInEveryLayout)
{
    // The full pair is expected where the other window is on the screen with files or a tree. One
    // window alone, or a neighbour showing a file's contents, gives the short pair.
    struct Case {
        const char *What;
        int Layout, Slot, OtherShows;
        bool Full;
    } cases[] = {
        {"four windows", LAYOUT_FOUR, 2, SHOW_FILES, true},
        {"two windows, the other shows files", LAYOUT_TWO, 1, SHOW_FILES, true},
        {"two windows, the other shows its tree", LAYOUT_TWO, 2, SHOW_TREE, true},
        {"two windows, the other shows a file", LAYOUT_TWO, 1, SHOW_CONTENTS, false},
        {"one window", LAYOUT_ONE, 1, SHOW_FILES, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ViewLayout = (int16_t)c.Layout;
        DisplayKind[c.Slot] = SHOW_FILES;
        DisplayKind[otherslot(c.Slot)] = (int16_t)c.OtherShows;
        // Checked apart from the menus, so a failure tells a wrong choice of pair from a wrong
        // list of entries.
        EXPECT_EQ(filemenufull(c.Slot), c.Full);
        const std::vector<std::string> &one = c.Full ? Full1 : Short1, &two = c.Full ? Full2 : Short2;
        EXPECT_EQ(openmenu(c.Slot, (int)one.size() - 1, 0), one);
        EXPECT_EQ(openmenu(c.Slot, (int)one.size() - 1, (int)two.size() - 1), two);
    }
    // SetUp does not set the display kinds, so the last case's values would carry over into the
    // tests that follow in this process.
    DisplayKind[1] = DisplayKind[2] = SHOW_FILES;
}

// ---- encryption ----

TEST_F(FileMenuTest, EncryptedFilesComeBackByteForByteOnlyWithTheirKeyword)
{
    std::string text = pattern(200000);   // more than three pieces of the stream
    // The sizes cover an empty file, a single byte, exactly 65536 bytes and a length that ends
    // partway through a later piece.
    for (size_t size : {size_t(0), size_t(1), size_t(65536), text.size()}) {
        SCOPED_TRACE(size);
        writehost(C + "/WORK/SECRET.TXT", text.substr(0, size));
        ASSERT_EQ(encryptfile("C:\\WORK\\SECRET.TXT", "C:\\WORK\\SECRET.XXX", "open sesame", "SECRET.TXT"), CRYPT_OK);
        std::string sealed = readhost(C + "/WORK/SECRET.XXX");
        // Strictly greater even for the empty file: what is written around the text has a length
        // of its own.
        ASSERT_GT(sealed.size(), size);
        // The sample is taken from bytes 1000 to 1063 of the text, which files of 0 and 1 bytes do
        // not contain. For those two sizes the search would prove nothing.
        if (size > 100) {
            EXPECT_EQ(sealed.find(text.substr(1000, 64)), std::string::npos) << "no plain bytes in the sealed file";
        }
        EXPECT_EQ(readhost(C + "/WORK/SECRET.TXT"), text.substr(0, size)) << "the original is untouched";

        std::string orig;
        // The keyword differs from the right one just in the case of its last letter, so keywords
        // must not be folded to capitals.
        EXPECT_EQ(decryptfile("C:\\WORK\\SECRET.XXX", "C:\\WORK\\SECRET.DDD", "open sesamE", &orig), CRYPT_BADKEY);
        EXPECT_FALSE(hostexists(C + "/WORK/SECRET.DDD")) << "a wrong keyword writes nothing";
        EXPECT_EQ(decryptfile("C:\\WORK\\SECRET.XXX", "C:\\WORK\\SECRET.DDD", "open sesame", &orig), CRYPT_OK);
        EXPECT_EQ(readhost(C + "/WORK/SECRET.DDD"), text.substr(0, size));
        // The name comes out of the sealed file itself: it was the fourth argument of encryptfile,
        // and the sealed file's own name does not show it.
        EXPECT_EQ(orig, "SECRET.TXT");
        struct stat st, sealedst;
        ASSERT_EQ(stat(hostcase(C + "/WORK/SECRET.DDD").c_str(), &st), 0);
        ASSERT_EQ(stat(hostcase(C + "/WORK/SECRET.XXX").c_str(), &sealedst), 0);
        // Compares permission bits with those of the sealed file. A result left with the tighter
        // mode that temporary files often have would differ here.
        EXPECT_EQ(st.st_mode & 07777, sealedst.st_mode & 07777) << "made as every other file is";
        // The next size begins with a wrong keyword and expects no SECRET.DDD, so this result has
        // to go first.
        unlink(hostcase(C + "/WORK/SECRET.DDD").c_str());
    }
    // Two encryptions of one file with one keyword differ (their own salt
    // and stream header).
    encryptfile("C:\\WORK\\SECRET.TXT", "C:\\WORK\\A.XXX", "k", "SECRET.TXT");
    encryptfile("C:\\WORK\\SECRET.TXT", "C:\\WORK\\B.XXX", "k", "SECRET.TXT");
    EXPECT_NE(readhost(C + "/WORK/A.XXX"), readhost(C + "/WORK/B.XXX"));
}

TEST_F(FileMenuTest, AChangedOrCutEncryptedFileIsDamagedAndWritesNothing)
{
    writehost(C + "/WORK/SECRET.TXT", pattern(100000));
    ASSERT_EQ(encryptfile("C:\\WORK\\SECRET.TXT", "C:\\WORK\\SECRET.XXX", "key", "SECRET.TXT"), CRYPT_OK);
    std::string sealed = readhost(C + "/WORK/SECRET.XXX");
    // Two results are kept apart. A change that can be recognised as such is damage, while a
    // changed salt yields another key from the same keyword and so looks just like a wrong
    // keyword. Offset 70000 lies beyond the first 65536 bytes, so the first piece still opens
    // before the fault is met; nothing may be left on disk even then.
    struct Case {
        const char *What;
        std::string Bytes;
        CryptResult Want;
    } cases[] = {
        {"a byte of the second piece flipped", sealed.substr(0, 70000) + char(sealed[70000] ^ 1) + sealed.substr(70001), CRYPT_DAMAGED},
        {"the last piece cut off", sealed.substr(0, sealed.size() - 21), CRYPT_DAMAGED},
        {"bytes added at the end", sealed + "more", CRYPT_DAMAGED},
        {"a plain text file", "just some text\r\n", CRYPT_DAMAGED},
        {"huge key limits", sealed.substr(0, 9) + std::string(4, '\xFF') + sealed.substr(13), CRYPT_DAMAGED},
        {"the salt changed: the keyword no longer opens it", sealed.substr(0, 20) + char(sealed[20] ^ 1) + sealed.substr(21), CRYPT_BADKEY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        writehost(C + "/WORK/BAD.XXX", c.Bytes);
        EXPECT_EQ(decryptfile("C:\\WORK\\BAD.XXX", "C:\\WORK\\BAD.DDD", "key", nullptr), c.Want);
        EXPECT_FALSE(hostexists(C + "/WORK/BAD.DDD"));
        // Comparing the whole directory also catches a partial result under some other name, which
        // the check for BAD.DDD would not.
        EXPECT_EQ(hostnames(C + "/WORK"), (std::vector<std::string>{"BAD.XXX", "SECRET.TXT", "SECRET.XXX", "SUB"}))
            << "no work file left behind";
    }
    // A name without an extension gets one added, and an existing extension is replaced, not
    // followed by a second.
    EXPECT_EQ(withext("README", "XXX"), "README.XXX");
    EXPECT_EQ(withext("A.B", "DDD"), "A.DDD");
}

// ---- split and splice ----

TEST_F(FileMenuTest, SplitPiecesFitTheFloppyAndSpliceBackIdentical)
{
    // Two full pieces and a remainder, so the expected sizes are 1457664, 1457664 and 12345 bytes.
    std::string text = pattern(1457664 * 2 + 12345);
    writehost(C + "/WORK/BIG.DAT", text);
    int count = 0;
    ASSERT_EQ(splitfile("C:\\WORK\\BIG.DAT", 1457664, &count), DOSE_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(readhost(C + "/WORK/BIG.001").size(), 1457664u);
    EXPECT_EQ(readhost(C + "/WORK/BIG.002").size(), 1457664u);
    EXPECT_EQ(readhost(C + "/WORK/BIG.003").size(), 12345u);
    std::vector<std::string> pieces = piecesof("C:\\WORK\\BIG.001");
    ASSERT_EQ(pieces, (std::vector<std::string>{"C:\\WORK\\BIG.001", "C:\\WORK\\BIG.002", "C:\\WORK\\BIG.003"}));
    ASSERT_EQ(dosjoinfiles(pieces, "C:\\WORK\\BIG.SPL", 0), DOSE_OK);
    EXPECT_TRUE(readhost(C + "/WORK/BIG.SPL") == text) << "spliced byte for byte";
    // A gap ends the pieces: a fourth piece after a missing third is not one.
    unlink(hostcase(C + "/WORK/BIG.003").c_str());
    writehost(C + "/WORK/BIG.004", "x");
    // BIG.001 and BIG.002 are found, the search stops at the absent BIG.003, and BIG.004 is not
    // looked for.
    EXPECT_EQ(piecesof("C:\\WORK\\BIG.001").size(), 2u);
    // The sizes are what a freshly formatted disk of each kind holds.
    EXPECT_EQ(FloppySizes[0].Bytes, 362496);
    EXPECT_EQ(FloppySizes[3].Bytes, 1457664);
}

// The pieces are plain bytes, so what Splice can check is their names and
// sizes: a gap in the numbers, a piece of another size before the last, a
// full last piece that may have had one after it.
TEST_F(FileMenuTest, SpliceChecksThePiecesBeforeItJoinsThem)
{
    // Missing and Odd are full paths, or empty when there is nothing to report. In the case of one
    // piece alone, and in that of a later piece missing, the last piece found is as long as the
    // first, yet LastFull stays false: it is reported where no missing piece has already been
    // named.
    struct Case {
        const char *What;
        std::vector<std::pair<const char *, size_t>> Files;
        size_t Pieces;
        const char *Missing, *Odd;
        bool LastFull;
        // The stem without an extension, unless a file of the same stem that is not a piece lies
        // beside the pieces; then its name is offered, as with BIG.BIN.
        const char *Name;   // offered for the joined file
    } cases[] = {
        {"whole", {{"BIG.001", 100}, {"BIG.002", 100}, {"BIG.003", 7}}, 3, "", "", false, "BIG"},
        {"the file split still beside them", {{"BIG.001", 100}, {"BIG.002", 9}, {"BIG.BIN", 109}}, 2, "", "", false,
         "BIG.BIN"},
        {"a middle piece missing", {{"BIG.001", 100}, {"BIG.003", 7}}, 1, "C:\\WORK\\BIG.002", "", false, "BIG"},
        {"a later piece missing", {{"BIG.001", 100}, {"BIG.002", 100}, {"BIG.004", 7}}, 2, "C:\\WORK\\BIG.003", "",
         false, "BIG"},
        {"one piece alone", {{"BIG.001", 100}}, 1, "C:\\WORK\\BIG.002", "", false, "BIG"},
        {"a middle piece cut short", {{"BIG.001", 100}, {"BIG.002", 60}, {"BIG.003", 7}}, 3, "", "C:\\WORK\\BIG.002",
         false, "BIG"},
        {"the last piece full", {{"BIG.001", 100}, {"BIG.002", 100}}, 2, "", "", true, "BIG"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Clears away the files of the case before, since a leftover BIG.002 or BIG.BIN would
        // change the result. unlink refuses a directory, so SUB stays.
        for (const std::string &n : hostnames(C + "/WORK"))
            unlink((C + "/WORK/" + n).c_str());
        for (const auto &[name, size] : c.Files)
            writehost(C + "/WORK/" + name, pattern(size));
        PieceCheck k = checkpieces("C:\\WORK\\BIG.001");
        EXPECT_EQ(k.Pieces.size(), c.Pieces);
        EXPECT_EQ(k.Missing, c.Missing);
        EXPECT_EQ(k.Odd, c.Odd);
        EXPECT_EQ(k.LastFull, c.LastFull);
        EXPECT_EQ(splicename("C:\\WORK\\BIG.001"), c.Name);
    }
}

TEST_F(FileMenuTest, SpliceSaysWhichPieceIsMissingAndWritesNothing)
{
    writehost(C + "/WORK/BIG.001", pattern(100));
    writehost(C + "/WORK/BIG.003", pattern(7));
    // SetUp read the directory while it had no files, so without a fresh reading BIG.001 could not
    // be tagged.
    show(1, "C:\\WORK");
    tagname(1, "BIG.001");
    answer([] { splicefirst(1); }, {click(BOXAWAY)});
    // Exactly one box, and no typed step in the acts: the refusal comes before a name for the
    // joined file is asked.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0][0], "Can`t splice BIG.001: BIG.002 is missing");
    EXPECT_EQ(hostnames(C + "/WORK"), (std::vector<std::string>{"BIG.001", "BIG.003", "SUB"}));
}

// ---- sort, compare, find ----

TEST_F(FileMenuTest, SortOrdersLinesAsDosSortDoes)
{
    // Case is ignored, so Banana falls between apple and pear. The lone line feed after Banana
    // becomes a full line end, and the closing Ctrl-Z, the DOS end-of-file mark, is not treated as
    // a line.
    EXPECT_EQ(sortedtext("pear\r\nApple\r\napple\r\nBanana\n\x1A"), "Apple\r\napple\r\nBanana\r\npear\r\n");
    EXPECT_EQ(sortedtext(""), "");
    EXPECT_EQ(sortedtext("b\na"), "a\r\nb\r\n") << "a last line without its end";
    EXPECT_EQ(sortedtext("b\r\n\r\na\r\n"), "\r\na\r\nb\r\n") << "empty lines first";
}

TEST_F(FileMenuTest, CompareGivesTheFirstDifferenceAndTheCount)
{
    std::string a = pattern(100000), b = a;
    // One bit changed at each of two places, the second being the very last byte, so a comparison
    // that stops early would count 1.
    b[70000] ^= 1;
    b[99999] ^= 1;
    writehost(C + "/WORK/A.BIN", a);
    writehost(C + "/WORK/B.BIN", b);
    writehost(C + "/WORK/C.BIN", a + "tail");
    // First is an offset counted from 0, and -1 when the files are equal. Where one file is
    // longer, its surplus counts as differing: 100000 equal bytes and then "tail" give First
    // 100000 and Differ 4.
    CompareResult r = comparefiles("C:\\WORK\\A.BIN", "C:\\WORK\\B.BIN");
    EXPECT_EQ(r.Error, 0);
    EXPECT_EQ(r.First, 70000);
    EXPECT_EQ(r.Differ, 2);
    r = comparefiles("C:\\WORK\\A.BIN", "C:\\WORK\\A.BIN");
    EXPECT_EQ(r.First, -1);
    r = comparefiles("C:\\WORK\\A.BIN", "C:\\WORK\\C.BIN");
    EXPECT_EQ(r.First, 100000) << "the shorter file ends first";
    EXPECT_EQ(r.Differ, 4);
    EXPECT_NE(comparefiles("C:\\WORK\\A.BIN", "C:\\WORK\\NONE.BIN").Error, 0);
}

TEST_F(FileMenuTest, FindFileWalksEveryDirectoryAndFindTextEveryLine)
{
    writehost(C + "/WORK/README.TXT", "first line\r\nThe Needle here\r\nnone\r\nneedle again\r\n");
    writehost(C + "/WORK/SUB/NOTES.TXT", "x");
    writehost(D + "/OTHER/READ.ME", "y");
    symlink((C + "/WORK").c_str(), (C + "/WORK/SUB/LOOP").c_str());   // a link back up
    std::vector<std::string> hits;
    findondrive('C', "*.TXT", hits, 100);
    // Sorted because the order of hits is not the matter here; the next test is about that.
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<std::string>{"C:\\WORK\\README.TXT", "C:\\WORK\\SUB\\NOTES.TXT"}))
        << "the link back up is not walked again";
    hits.clear();
    findondrive('D', "READ*.*", hits, 100);
    EXPECT_EQ(hits, (std::vector<std::string>{"D:\\OTHER\\READ.ME"}));
    // Looking for the two letters together also requires that C and D stand next to each other in
    // that order.
    EXPECT_NE(readydrives().find("CD"), std::string::npos);
    EXPECT_EQ(readydrives().find('A'), std::string::npos) << "no disk in A:";

    std::vector<TextHit> t = findinfile("C:\\WORK\\README.TXT", "NEEDLE", 100);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Line, 2);
    EXPECT_EQ(t[0].Text, "The Needle here");
    EXPECT_EQ(t[1].Line, 4);
    EXPECT_EQ(findinfile("C:\\WORK\\README.TXT", "NEEDLE", 1).size(), 1u);
}

// The hits come in the tree's order, whatever order the host keeps its
// directories in: a directory's files by name, then its subdirectories
// by name (DST before DSTX, though '\' sorts after 'X'), and a search cut
// short keeps the first of them.
TEST_F(FileMenuTest, FindFileHitsComeInTheTreesOrder)
{
    // A directory is listed before those inside it, as mkdir makes one level at a time.
    for (const char *d : {"DSTX", "DST", "DST/SUB", "DST/AAA", "A"})
        mkdir((C + "/" + d).c_str(), 0755);
    for (const char *f : {"ZZ.FND", "DSTX/A.FND", "DST/M.FND", "DST/SUB/A.FND", "DST/B.FND", "DST/AAA/Q.FND", "A/Z.FND",
                          "WORK/SUB/K.FND", "WORK/C.FND"})
        writehost(C + "/" + f, "x");
    const std::vector<std::string> tree = {
        "C:\\ZZ.FND",       "C:\\A\\Z.FND",    "C:\\DST\\B.FND",       "C:\\DST\\M.FND",      "C:\\DST\\AAA\\Q.FND",
        "C:\\DST\\SUB\\A.FND", "C:\\DSTX\\A.FND", "C:\\WORK\\C.FND", "C:\\WORK\\SUB\\K.FND"};
    // 100 is more than the nine files there are; 4 cuts the search off after DST\M.FND. The second
    // case fails if hits are gathered first in the host's order, cut and then sorted.
    for (size_t max : {size_t(100), size_t(4)}) {
        SCOPED_TRACE(max);
        std::vector<std::string> hits;
        findondrive('C', "*.FND", hits, max);
        EXPECT_EQ(hits, std::vector<std::string>(tree.begin(), tree.begin() + std::min(max, tree.size())));
    }
}

// "No file X.* on drives C: and Z:": the drives searched, named as drives.
TEST_F(FileMenuTest, NoHitNamesTheDrivesSearched)
{
    struct Case {
        const char *Letters, *Named;
    } cases[] = {{"C", "drive C:"}, {"CZ", "drives C: and Z:"}, {"ACDZ", "drives A:, C:, D: and Z:"}, {"", "no drive"}};
    for (const Case &c : cases)
        EXPECT_EQ(drivesnamed(c.Letters), c.Named);
    // The typed pattern ends in Enter, and the click then takes away the message that nothing was
    // found.
    answer([] { findfile(1); }, {keys("NOSUCH.*\r"), click(BOXAWAY)});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0][0].substr(0, 30), "No file NOSUCH.* on drives C: ");
}

// ---- wipe, dates ----

TEST_F(FileMenuTest, WipeOverwritesTheFileInItsPlaceThenDeletesIt)
{
    std::string host = C + "/WORK/SECRET.TXT";
    writehost(host, std::string(100000, 's'));
    struct stat st;
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    // A second name for the same bytes sees what the wipe wrote over them.
    ASSERT_EQ(link(host.c_str(), (C + "/WORK/SUB/SEEN").c_str()), 0);
    EXPECT_EQ(wipefile("C:\\WORK\\SECRET.TXT"), DOSE_OK);
    EXPECT_FALSE(hostexists(host));
    std::string after = readhost(C + "/WORK/SUB/SEEN");
    // The second link still leads to the same bytes after the name is deleted. Truncating the file
    // before writing would show here as a shorter length, and writing a new file in its place
    // would leave the old text to be found by the next check.
    EXPECT_EQ(after.size(), 100000u) << "overwritten in place, not truncated";
    EXPECT_EQ(after.find(std::string(64, 's')), std::string::npos) << "no run of the old bytes is left";

    writehost(C + "/WORK/RO.TXT", "keep");
    chmod((C + "/WORK/RO.TXT").c_str(), 0444);
    // The write permission is respected: a read-only file is refused with its text intact, not
    // made writable first.
    EXPECT_EQ(wipefile("C:\\WORK\\RO.TXT"), DOSE_ACCESSDENIED);
    EXPECT_EQ(readhost(C + "/WORK/RO.TXT"), "keep");
    writehost(C + "/WORK/TARGET.TXT", "target");
    // The link's target is relative, so it leads to TARGET.TXT in the same directory.
    symlink("TARGET.TXT", (C + "/WORK/LINK.TXT").c_str());
    EXPECT_EQ(wipefile("C:\\WORK\\LINK.TXT"), DOSE_ACCESSDENIED);
    EXPECT_EQ(readhost(C + "/WORK/TARGET.TXT"), "target") << "a link's target is never wiped";
}

TEST_F(FileMenuTest, FileDatesAreSetAndTypedDatesParsed)
{
    writehost(C + "/WORK/A.TXT", "a");
    // A packed DOS time keeps seconds in steps of two, so the even 30 comes back unchanged; an odd
    // second would not.
    uint32_t packed = packdatetime(1993, 7, 4, 12, 5, 30);
    ASSERT_EQ(dossetftime("C:\\WORK\\A.TXT", packed), DOSE_OK);
    uint32_t back = 0;
    ASSERT_EQ(dosgetftime("C:\\WORK\\A.TXT", &back), DOSE_OK);
    EXPECT_EQ(back, packed);
    SearchRec s;
    ASSERT_EQ(dosfindfirst("C:\\WORK\\A.TXT", 0, s), DOSE_OK);
    EXPECT_EQ(s.Time, packed) << "a directory search sees it";
    // Day 30 of month 2 fits the packed bit fields, so the refusal has to come from checking the
    // calendar.
    EXPECT_NE(dossetftime("C:\\WORK\\A.TXT", packdatetime(1993, 2, 30, 0, 0, 0)), DOSE_OK);
    EXPECT_NE(dossetftime("C:\\WORK\\NONE.TXT", packed), DOSE_OK);

    // Month comes first, with a dash, slash or dot between the numbers. A two-digit year can fall
    // in either century: 93 is 1993 and 05 is 2005. 2000 is accepted as a leap year, and 1979 is
    // refused because DOS dates begin with 1980.
    struct DateCase {
        const char *Text;
        bool Ok;
        int Y, M, D;
    } dates[] = {{"7-04-93", true, 1993, 7, 4},   {"12/31/2079", true, 2079, 12, 31}, {"2.29.2000", true, 2000, 2, 29},
                 {"2-29-1900", false, 0, 0, 0},   {"13-01-93", false, 0, 0, 0},      {"1-1-1979", false, 0, 0, 0},
                 {"7-4", false, 0, 0, 0},         {"jul 4 93", false, 0, 0, 0},      {"1-1-05", true, 2005, 1, 1}};
    for (const DateCase &c : dates) {
        SCOPED_TRACE(c.Text);
        int y = 0, m = 0, d = 0;
        EXPECT_EQ(parsedate(c.Text, &y, &m, &d), c.Ok);
        if (c.Ok) {
            // Folds the three numbers into one for a single comparison: July 4, 1993 is 19930704.
            // They are looked at just for accepted texts, so nothing is promised about them after
            // a refusal.
            EXPECT_EQ(y * 10000 + m * 100 + d, c.Y * 10000 + c.M * 100 + c.D);
        }
    }
    // Without AM or PM the hours run from 0 to 23, so 24:00 is refused. With it they follow the
    // 12-hour clock: 12:00 AM is hour 0, 12:05 pm stays 12, 2:05:30 PM becomes 14 and 13:00 PM is
    // refused. Minutes are required, seconds may be left out.
    struct TimeCase {
        const char *Text;
        bool Ok;
        int H, M, S;
    } times[] = {{"14:05", true, 14, 5, 0}, {"2:05:30 PM", true, 14, 5, 30}, {"12:00 AM", true, 0, 0, 0},
                 {"12:05 pm", true, 12, 5, 0}, {"24:00", false, 0, 0, 0}, {"13:00 PM", false, 0, 0, 0},
                 {"10", false, 0, 0, 0}, {"10:61", false, 0, 0, 0}};
    for (const TimeCase &c : times) {
        SCOPED_TRACE(c.Text);
        int h = 0, m = 0, s2 = 0;
        EXPECT_EQ(parsetime(c.Text, &h, &m, &s2), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(h * 10000 + m * 100 + s2, c.H * 10000 + c.M * 100 + c.S);
        }
    }
}

// ---- what the entries say ----

TEST_F(FileMenuTest, CountsInTitlesAndMessagesAgreeWithTheirNumber)
{
    // The contents are chosen for their counts. Ignoring case, "alpha" is on one line of A.TXT and
    // on two of B.TXT, three together. The A.TXT on D: differs from this one in the single byte
    // "A" against "a" at the end of its first word.
    writehost(C + "/WORK/A.TXT", "alpha\r\nbeta\r\n");
    writehost(C + "/WORK/B.TXT", "alpha\r\nALPHA\r\n");
    writehost(C + "/WORK/SUB/BIG.003", "x");
    writehost(D + "/OTHER/A.TXT", "alphA\r\nbeta\r\n");
    show(1, "C:\\WORK");
    show(2, "D:\\OTHER");
    struct Case {
        const char *What;
        std::vector<std::string> Tagged;
        bool OtherTagged;   // A.TXT of the other window too
        std::function<void()> Command;
        std::string Keys;
        std::vector<VPoint> Points;
        std::string Title;
        int Line;   // of the first box
    } cases[] = {
        {"one file found", {}, false, [] { findfile(1); }, "*.003\r", {entryat(2, 2)}, "1 file *.003", 0},
        {"three files found", {}, false, [] { findfile(1); }, "?.TXT\r", {entryat(3, 3)}, "3 files ?.TXT", 0},
        {"one line holds it", {"A.TXT"}, false, [] { findtext(1); }, "alpha\r", {entryat(2, 2)}, "1 line holds \"alpha\"", 0},
        {"three lines hold it", {"A.TXT", "B.TXT"}, false, [] { findtext(1); }, "alpha\r", {entryat(4, 4)},
         "3 lines hold \"alpha\"", 0},
        {"one byte differs", {"A.TXT"}, true, [] { comparetagged(1); }, "", {BOXAWAY}, "1 byte differs", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        show(1, "C:\\WORK");
        for (const std::string &n : c.Tagged)
            tagname(1, n);
        show(2, "D:\\OTHER");
        if (c.OtherTagged)
            tagname(2, "A.TXT");
        std::vector<Act> acts;
        // A command that asks for no text gets no typed step. An act with empty keys would be
        // taken for a click at 0,0.
        if (!c.Keys.empty())
            acts.push_back(keys(c.Keys));
        for (VPoint p : c.Points)
            acts.push_back(click(p));
        answer(c.Command, acts);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said[0][c.Line], c.Title);
    }
}

TEST_F(FileMenuTest, AMoveIntoItsOwnDirectoryIsToldAsAMove)
{
    writehost(C + "/WORK/A.TXT", "alpha");
    show(1, "C:\\WORK");
    // Both slots show one directory, which makes the source of a move or copy its destination as
    // well.
    show(2, "C:\\WORK");
    tagname(1, "A.TXT");
    struct Case {
        const char *What;
        std::function<void()> Command;
        const char *Said;
    } cases[] = {
        {"Move mode", [] { movemode(1, 2, "C:\\WORK\\A.TXT"); }, "Can`t move to same directory"},
        {"File - Move", [] { movetagged(1); }, "Can`t move to same directory"},
        {"Xcpy mode", [] { xcopymode(1, 2, "C:\\WORK\\A.TXT"); }, "Can`t copy to same directory"},
    };
    // The tag set above serves all the cases, because each is refused and leaves the file and the
    // list as they were.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        answer(c.Command, {click(BOXAWAY)});
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0][0], c.Said);
        // The text is read back because moving a file onto itself could destroy it even though a
        // message was shown.
        EXPECT_EQ(readhost(C + "/WORK/A.TXT"), "alpha");
    }
}

TEST_F(FileMenuTest, AnEmptyKeywordIsToldAndWritesNothing)
{
    writehost(C + "/WORK/A.TXT", "alpha");
    show(1, "C:\\WORK");
    tagname(1, "A.TXT");
    // Enter alone is the empty keyword. The click goes straight to the message, so the keyword is
    // not asked a second time as it is for one that was typed.
    answer([] { encrypttagged(1); }, {keys("\r"), click(BOXAWAY)});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0][0], "No keyword was given");
    EXPECT_EQ(said[0][1], "A.TXT was not encrypted");
    EXPECT_FALSE(hostexists(C + "/WORK/A.XXX"));
}

// Decrypt finds out first whether the file is one Encrypt made: a file
// that is not (or whose head is damaged) is told before any keyword or
// overwrite question, and nothing is written.
TEST_F(FileMenuTest, DecryptTellsAFileThatIsNotEncryptedBeforeItAsks)
{
    writehost(C + "/WORK/SECRET.TXT", "secret");
    ASSERT_EQ(encryptfile("C:\\WORK\\SECRET.TXT", "C:\\WORK\\GOOD.XXX", "key", "SECRET.TXT"), CRYPT_OK);
    std::string sealed = readhost(C + "/WORK/GOOD.XXX");
    struct Case {
        const char *What;
        std::string Bytes;
        // None of the cases types anything. The last one shows that BAD.DDD does bring up the
        // overwrite question once the head is in order, which gives the absence of that question
        // in the others its meaning.
        std::vector<Act> Acts;
        std::string Said;
    } cases[] = {
        {"a plain text file", "just some text\r\n", {click(BOXAWAY)}, "C:\\WORK\\BAD.XXX is not an encrypted file"},
        {"an empty file", "", {click(BOXAWAY)}, "C:\\WORK\\BAD.XXX is not an encrypted file"},
        {"its head cut short", sealed.substr(0, 12), {click(BOXAWAY)},
         "C:\\WORK\\BAD.XXX is not an encrypted file, or it is damaged"},
        {"huge key limits", sealed.substr(0, 9) + std::string(4, '\xFF') + sealed.substr(13), {click(BOXAWAY)},
         "C:\\WORK\\BAD.XXX is not an encrypted file, or it is damaged"},
        // an encrypted file goes on to the questions (No: keep BAD.DDD)
        {"an encrypted file", sealed, {click(entryat(2, 3))}, "Overwrite C:\\WORK\\BAD.DDD ?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        writehost(C + "/WORK/BAD.XXX", c.Bytes);
        // Holds a text that a started decryption would replace, so the check at the end also shows
        // that nothing was written over it.
        writehost(C + "/WORK/BAD.DDD", "kept");   // would be asked about first
        show(1, "C:\\WORK");
        tagname(1, "BAD.XXX");
        answer([] { decrypttagged(1); }, c.Acts);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0][0], c.Said);
        EXPECT_EQ(readhost(C + "/WORK/BAD.DDD"), "kept");
    }
}

TEST_F(FileMenuTest, FindTextOpensTheViewerAtTheLineFound)
{
    std::string text;
    for (int i = 1; i <= 80; i++)
        text += (i == 40 ? "the needle\r\n" : i == 78 ? "a needle near the end\r\n" : "hay\r\n");
    writehost(C + "/WORK/HAY.TXT", text);
    show(1, "C:\\WORK");
    struct Case {
        int Entry, Line;
    } cases[] = {
        {1, 40},   // its line at the window's top
        {2, 78},   // too near the end for that: the last page, which shows it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Entry);
        tagname(1, "HAY.TXT");
        // the hit chosen, the viewer closed, the list closed
        answer([] { findtext(1); }, {keys("needle\r"), click(entryat(c.Entry, 3)), click({120, 120}), click(entryat(3, 3))});
        EXPECT_EQ(Viewer.Top, std::min<int64_t>(c.Line - 1, Viewer.TopMax));
        EXPECT_GT(Viewer.Top + Viewer.Rows, c.Line - 1) << "the line is on the screen";
        // Rules out a viewer that merely opened at the start of the file.
        EXPECT_GT(Viewer.Top, 0);
    }
}

TEST_F(FileMenuTest, EntriesThatWriteAFileSayWhatTheyWrote)
{
    writehost(C + "/WORK/A.TXT", "pear\r\napple\r\n");
    writehost(C + "/WORK/B.TXT", "bee\r\n");
    // Sorting a file that already has the extension SRT would write the result over its own
    // source. The lines are out of order on purpose, so an unwanted sort shows in the contents.
    writehost(C + "/WORK/OLD.SRT", "b\r\na\r\n");
    // Placed in the trash directly on the host, without being deleted first, and the only file
    // there. The undelete menu is thus this one entry and Cancel.
    writehost(C + "/VENTRIX/TRASH/GONE.TXT", "was deleted");
    struct Case {
        const char *What;
        std::function<void()> Command;
        std::vector<Act> Acts;
        std::vector<std::string> Said;   // the first line of each box in turn
        const char *File, *Holds;
    } cases[] = {
        {"Sort", [] { tagname(1, "A.TXT"); sorttagged(1); }, {click(BOXAWAY)}, {"A.TXT sorted into A.SRT"}, "A.SRT",
         "apple\r\npear\r\n"},
        {"Sort of a .SRT file asks before it replaces it: No", [] { tagname(1, "OLD.SRT"); sorttagged(1); },
         {click(entryat(2, 3))}, {"Overwrite C:\\WORK\\OLD.SRT ?"}, "OLD.SRT", "b\r\na\r\n"},
        {"Append",
         [] {
             // Numbers the files by hand, as the user does with the middle button. B.TXT gets 1
             // and A.TXT 2, against their order in the list, so joining by name would give other
             // contents. Files with number 0 are left out.
             FileArray *a = slotfiles(1);
             for (int k = 1; k <= Windows[filerec(1)].Count; k++) {
                 FileEntry &e = fileatk(a, k);
                 std::string n((const char *)e.Name + 1, e.Name[0]);
                 e.SeqNumber = n == "B.TXT" ? 1 : n == "A.TXT" ? 2 : 0;
             }
             appendtagged(1);
         },
         {keys("BOTH.TXT\r"), click(BOXAWAY)}, {"2 files appended into BOTH.TXT"}, "BOTH.TXT", "bee\r\npear\r\napple\r\n"},
        {"Undelete", [] { undeletehere(1); }, {click(entryat(1, 2)), click(BOXAWAY)},
         {"Undelete into C:\\WORK", "1 file undeleted into C:\\WORK"}, "GONE.TXT", "was deleted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Reads the directory again for each case, since the cases before may have added files
        // such as A.SRT and each command looks up names in the list.
        show(1, "C:\\WORK");
        answer(c.Command, c.Acts);
        std::vector<std::string> first;
        for (const auto &box : said)
            first.push_back(box[0]);
        EXPECT_EQ(first, c.Said);
        EXPECT_EQ(readhost(C + "/WORK/" + c.File), c.Holds);
    }
    // The file was moved out of the trash, not copied from it.
    EXPECT_FALSE(hostexists(C + "/VENTRIX/TRASH/GONE.TXT"));
}

// Drive Z: is the machine's own, so no program can be put there.
TEST_F(FileMenuTest, WithoutQbasicTheMessageSaysWhereARealOneCanGo)
{
    struct Case {
        const char *DosDir, *Instead;
    } cases[] = {
        {"C:\\DOS\\", "A real QBASIC.EXE put there runs through DOSBox."},
        {"Z:\\", "A real QBASIC.EXE runs through DOSBox from a DOS directory set in Setup - Directories."},
    };
    // DosDir is a global that SetUp leaves alone, so its value is kept for the tests that follow.
    std::string before = DosDir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.DosDir);
        DosDir = c.DosDir;
        answer([] { qbasictagged(1); }, {click(BOXAWAY)});
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0][0], std::string("Qbasic: no QBASIC in the DOS directory ") + c.DosDir);
        EXPECT_EQ(said[0][2], c.Instead);
    }
    DosDir = before;
}

// The archivers are host programs that work in host folders: on a drive
// that is a disk image each archive command says so before it asks
// anything, and the disk is left as it was.
TEST_F(FileMenuTest, ArchivesOnADiskImageAreToldToBeMadeOnAFolderDrive)
{
    if (system("command -v mkfs.fat >/dev/null && command -v mcopy >/dev/null") != 0)
        GTEST_SKIP() << "dosfstools and mtools come with setup";
    std::string img = C + "/disk.img";
    // Two bytes are no real archive. The commands have to refuse because of the drive, before they
    // look at the file.
    writehost(C + "/A.ZIP", "PK");
    // Makes a 1440 KB FAT image holding a directory DOCS and the file A.ZIP. The steps are joined
    // with && so that a failure in one makes the whole command fail.
    ASSERT_EQ(system(("mkfs.fat -C " + img + " 1440 >/dev/null && mmd -i " + img + " ::DOCS && mcopy -i " + img +
                      " " + C + "/A.ZIP ::A.ZIP").c_str()),
              0);
    mapdrive('A', img);
    show(1, "A:\\");
    tagname(1, "A.ZIP");
    // Covers making, moving into, viewing and unpacking. Viewing A.ZIP as an LHA archive gets the
    // drive message too, so the drive is checked before the kind of file.
    struct Case {
        const char *What;
        std::function<void()> Command;
    } cases[] = {
        {"Zip the tagged files", [] { archivetaggedfiles(1, ARC_ZIP); }},
        {"move a directory into an archive", [] { archivedirs(ARC_ARJ, {"A:\\DOCS"}); }},
        {"view an archive", [] { viewarchive(ARC_ZIP, "A:\\A.ZIP"); }},
        {"view the tagged archives", [] { viewtaggedarchives(1, ARC_LHA); }},
        {"unzip the tagged", [] { unziptagged(1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        answer(c.Command, {click(BOXAWAY)});
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0][0], "Drive A: is a disk image: the archivers");
    }
    std::string out;
    // mdir reads the image from outside the program and lists bare paths. Exactly the two names
    // put there must remain.
    FILE *p = popen(("mdir -b -i " + img + " ::").c_str(), "r");
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    EXPECT_EQ(out, "::/DOCS/\n::/A.ZIP\n");
    unmapdrive('A');
}

// The first bytes of an LHA member header of a level, its size as a
// level-2 header keeps it in a word (256: its low byte is 0).
static std::string lzhhead(int level, int size = 40)
{
    std::string h(size, '\0');
    // In a level-2 header the first two bytes are the size, low byte first: 256 is stored as 0 and
    // 1, so a check that wants the first byte to be nonzero would miss it. In the other levels the
    // second byte is just a filler here. The method name begins at offset 2 and the level is at
    // offset 20.
    h[0] = char(size & 0xFF), h[1] = char(level == 2 ? size >> 8 : 0x5A);
    h.replace(2, 5, "-lh5-");
    h[20] = char(level);
    return h;
}

// Archives are known by their own bytes, also behind a self-extracting
// loader; a file that merely holds a few of those bytes is none.
TEST_F(FileMenuTest, ArchivesAreKnownByTheirBytes)
{
    if (system("command -v zip >/dev/null && command -v arj >/dev/null") != 0)
        GTEST_SKIP() << "zip and arj come with setup";
    std::string w = C + "/WORK";
    writehost(w + "/IN.TXT", "some text to pack\r\n");
    // A.ZIP is a plain archive, while C.ZIP takes the text of IN.TXT as its comment, which puts
    // bytes after the archive's directory.
    ASSERT_EQ(system(("cd " + w + " && zip -q A.ZIP IN.TXT && zip -q -z C.ZIP IN.TXT < IN.TXT >/dev/null"
                      " && arj a -y A.ARJ IN.TXT >/dev/null")
                         .c_str()),
              0);
    // Stands in for a loader: the "MZ" of a DOS program and filler, so the archive behind it
    // starts at offset 3002.
    std::string stub = "MZ" + std::string(3000, '\x90');
    writehost(w + "/SFX.ZIP", stub + readhost(w + "/A.ZIP"));
    writehost(w + "/SFX.ARJ", stub + readhost(w + "/A.ARJ"));
    writehost(w + "/L0.LZH", lzhhead(0) + "packed bytes");
    writehost(w + "/L2.LZH", lzhhead(2, 256) + "packed bytes");
    writehost(w + "/SFX.LZH", stub + lzhhead(2) + "packed bytes");
    writehost(w + "/LATE.LZH", std::string(70000, 'x') + lzhhead(0));
    // Holds both a "PK" and a "-lh5-", but not at the places where an archive has them.
    writehost(w + "/NOTES.TXT", "PK is not -lh5- and never was\r\n");
    writehost(w + "/EMPTY.TXT", "");
    // Keeps the start of a ZIP and cuts off the rest. The directory of a ZIP is at its end, so the
    // right first bytes alone do not count.
    writehost(w + "/HALF.ZIP", readhost(w + "/A.ZIP").substr(0, 40));
    struct Case {
        const char *Name;
        // Every file is tried against all three kinds, which also catches one kind claiming the
        // archive of another. NONE.ZIP is not created, and an absent file has its own result,
        // distinct from a file that is no archive.
        ArchiveSign Zip, Lha, Arj;
    } cases[] = {
        {"A.ZIP", SIGN_FOUND, SIGN_NONE, SIGN_NONE},
        {"C.ZIP", SIGN_FOUND, SIGN_NONE, SIGN_NONE},   // with a comment after its directory
        {"SFX.ZIP", SIGN_FOUND, SIGN_NONE, SIGN_NONE},
        {"A.ARJ", SIGN_NONE, SIGN_NONE, SIGN_FOUND},
        {"SFX.ARJ", SIGN_NONE, SIGN_NONE, SIGN_FOUND},
        {"L0.LZH", SIGN_NONE, SIGN_FOUND, SIGN_NONE},
        {"L2.LZH", SIGN_NONE, SIGN_FOUND, SIGN_NONE},
        {"SFX.LZH", SIGN_NONE, SIGN_FOUND, SIGN_NONE},
        {"LATE.LZH", SIGN_NONE, SIGN_NONE, SIGN_NONE},   // beyond where a loader ends
        {"NOTES.TXT", SIGN_NONE, SIGN_NONE, SIGN_NONE},
        {"EMPTY.TXT", SIGN_NONE, SIGN_NONE, SIGN_NONE},
        {"HALF.ZIP", SIGN_NONE, SIGN_NONE, SIGN_NONE},   // cut before its directory
        {"NONE.ZIP", SIGN_UNREADABLE, SIGN_UNREADABLE, SIGN_UNREADABLE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = std::string("C:\\WORK\\") + c.Name;
        EXPECT_EQ(archivesign(ARC_ZIP, path), c.Zip);
        EXPECT_EQ(archivesign(ARC_LHA, path), c.Lha);
        EXPECT_EQ(archivesign(ARC_ARJ, path), c.Arj);
    }
}

// Viewing a file that is no archive of the kind says so by its name; no
// archiver runs and no listing is made.
TEST_F(FileMenuTest, ViewingAFileThatIsNoArchiveSaysSo)
{
    writehost(C + "/WORK/NOTES.TXT", "just notes\r\n");
    show(1, "C:\\WORK");
    tagname(1, "NOTES.TXT");
    // The first two commands take a path, the other two work on the tagged files, so both ways in
    // are covered. The article changes with the kind: a ZIP, an ARJ, an LHA.
    struct Case {
        const char *What;
        std::function<void()> Command;
        const char *Said;
    } cases[] = {
        {"LHA mode", [] { viewarchive(ARC_LHA, "C:\\WORK\\NOTES.TXT"); }, "NOTES.TXT is not an LHA archive"},
        {"Zip mode", [] { viewarchive(ARC_ZIP, "C:\\WORK\\NOTES.TXT"); }, "NOTES.TXT is not a ZIP archive"},
        {"View ARJ", [] { viewtaggedarchives(1, ARC_ARJ); }, "NOTES.TXT is not an ARJ archive"},
        {"View LHA", [] { viewtaggedarchives(1, ARC_LHA); }, "NOTES.TXT is not an LHA archive"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        answer(c.Command, {click(BOXAWAY)});
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0][0], c.Said);
        EXPECT_EQ(said[0][1], "Nothing was listed");
        // Looks at the home directory, where a listing or batch file would be left. TRASH is what
        // the fixture put there.
        EXPECT_EQ(hostnames(C + "/VENTRIX"), (std::vector<std::string>{"TRASH"}));
    }
}
