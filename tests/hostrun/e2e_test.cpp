// End to end: the headless machine boots COMMAND.COM, which runs host
// programs from a drive; scripts type into them and snapshots show them.
// Files made by DOS commands get lower-case host names.
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e.h"
#include "snaptext.h"

struct HostE2e : testing::Test {
    std::string Dir;
    void SetUp() override
    {
        Dir = e2emakedir();
        ASSERT_FALSE(Dir.empty());
        ASSERT_EQ(mkdir((Dir + "/d").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((Dir + "/home").c_str(), 0755), 0);
    }
    void TearDown() override { e2eremovedir(Dir); }
    void program(const std::string &name, const std::string &text)
    {
        std::string path = Dir + "/d/" + name;
        ASSERT_TRUE(e2ewritefile(path, text));
        chmod(path.c_str(), 0755);
    }
    E2eRun boot(const std::vector<std::string> &commands, const std::string &script,
                std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--headless", "--machine", Dir + "/m",
                                         "--drive", "D=" + Dir + "/d"};
        args.insert(args.end(), extra.begin(), extra.end());
        for (const auto &c : commands) {
            args.push_back("-c");
            args.push_back(c);
        }
        if (script.empty()) {   // nothing to type: the machine turns off after the commands
            args.push_back("-c");
            args.push_back("EXIT");
        }
        return e2eventrix(args, script, 60000, {"TZ=UTC", "HOME=" + Dir + "/home"});
    }
};

// A shell script of ours prints in colour, moves the cursor and reads a line;
// the snapshot shows it all in text mode and its exit code is ERRORLEVEL.
TEST_F(HostE2e, ColouredTextCursorAndTypedLineInTheTextScreen)
{
    program("show", "#!/bin/sh\n"
                    "printf '\\033[1;33;44mYellow on blue\\033[0m plain\\n'\n"
                    "printf '\\033[10;30Hmoved'\n"
                    "printf '\\r\\nYour name? '\n"
                    "read name\n"
                    "printf 'Hello %s\\n' \"$name\"\n"
                    "exit 42\n");
    std::string snap = Dir + "/s.png";
    E2eRun r = boot({"D:", "SHOW", "IF ERRORLEVEL 42 ECHO AT LEAST> D:\\L42.TXT",
                     "IF ERRORLEVEL 43 ECHO TOO HIGH> D:\\L43.TXT"},
                    "type Ada\nkey Enter\nsnap " + snap + "\n");
    ASSERT_EQ(r.Status, 0) << r.Output;
    E2eImage img = e2ereadpng(snap);
    ASSERT_TRUE(img.Ok) << img.Error;
    ASSERT_EQ(img.Height, 400);
    int row = snapfind(img, "Yellow on blue plain");
    ASSERT_GE(row, 0);
    int attr = 0;
    EXPECT_EQ(snapchar(img, 0, row, &attr), 'Y');
    EXPECT_EQ(attr, 0x1E);
    EXPECT_EQ(snapchar(img, 15, row, &attr), 'p');
    EXPECT_EQ(attr, 0x07);
    EXPECT_EQ(snaprow(img, 9), std::string(29, ' ') + "moved");
    EXPECT_EQ(snaprow(img, 10), "Your name? Ada");
    EXPECT_EQ(snaprow(img, 11), "Hello Ada");
    EXPECT_NE(e2ereadfile(Dir + "/d/l42.txt"), "");
    EXPECT_EQ(e2ereadfile(Dir + "/d/l43.txt"), "");
}

// The 8.3 alias the machine's DIR shows for the one file matching pattern.
static std::string aliasof(HostE2e &t, const std::string &pattern)
{
    E2eRun r = t.boot({"DIR " + pattern + " > D:\\DIR.TXT"}, "");
    std::string listing = e2ereadfile(t.Dir + "/d/dir.txt");
    size_t tilde = listing.find('~');
    if (r.Status != 0 || tilde == std::string::npos) return "";
    size_t start = listing.rfind('\n', tilde) + 1;
    std::string name = listing.substr(start, listing.find(' ', start) - start);
    size_t ext = listing.find_first_not_of(' ', start + name.size());
    return name + "." + listing.substr(ext, 3);
}

// The arguments: a DOS path (through an 8.3 alias) reaches the program as
// its host path, other words unchanged.
TEST_F(HostE2e, DosPathArgumentsArriveAsHostPaths)
{
    program("args", "#!/bin/sh\nfor a; do echo \"[$a]\"; done > \"$HOME/../d/args.txt\"\n");
    ASSERT_TRUE(e2ewritefile(Dir + "/d/Long name.txt", "x"));
    std::string alias = aliasof(*this, "D:\\LONG*.TXT");
    ASSERT_FALSE(alias.empty());
    E2eRun r = boot({"D:", "ARGS D:\\" + alias + " word -x"}, "");
    ASSERT_EQ(r.Status, 0) << r.Output;
    std::string got = e2ereadfile(Dir + "/d/args.txt");
    EXPECT_NE(got.find("/d/Long name.txt]"), std::string::npos) << got;
    EXPECT_NE(got.find("[word]\n[-x]\n"), std::string::npos) << got;
}

// Redirection on the DOS command line applies to a host program: its input
// from a file, its output into a file (replaced, then appended) or NUL.
TEST_F(HostE2e, RedirectionAppliesToHostPrograms)
{
    program("echoer", "#!/bin/sh\nread x; echo \"got $x\"\n");
    ASSERT_TRUE(e2ewritefile(Dir + "/d/in.txt", "hello\n"));
    E2eRun r = boot({"D:", "ECHOER < D:\\IN.TXT > D:\\OUT.TXT", "ECHOER < IN.TXT >> OUT.TXT",
                     "ECHOER < IN.TXT > NUL"},
                    "");
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_EQ(e2ereadfile(Dir + "/d/out.txt"), "got hello\ngot hello\n");
}

// nano from the DOS prompt on a DOS path: the script types, saves and leaves;
// the host file has the change and the prompt comes back.
TEST_F(HostE2e, NanoEditsAndSavesAFile)
{
    if (access("/usr/bin/nano", X_OK) != 0) GTEST_SKIP() << "nano is not installed";
    ASSERT_TRUE(e2ewritefile(Dir + "/d/notes.txt", "first line\n"));
    std::string snap = Dir + "/s.png";
    E2eRun r = boot({"D:", "U:\\NANO D:\\NOTES.TXT", "ECHO BACK AT THE PROMPT"},
                    "type Added by nano. \nkey Ctrl-O\nkey Enter\nkey Ctrl-X\nsnap " + snap + "\n",
                    {"--drive", "U=/usr/bin,ro"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_EQ(e2ereadfile(Dir + "/d/notes.txt"), "Added by nano. first line\n");
    E2eImage img = e2ereadpng(snap);
    ASSERT_TRUE(img.Ok) << img.Error;
    EXPECT_GE(snapfind(img, "BACK AT THE PROMPT"), 0);
}

// The same through the shell: its first start asks for three archiver
// folders (answered with Enter) and shows the title screen until a key (Esc);
// then a key typed on the main screen opens the keyboard command line, which
// runs nano through the command chain and pauses after it; the shell comes
// back in graphics mode.
TEST_F(HostE2e, NanoFromTheShellsKeyboardCommandLine)
{
    if (access("/usr/bin/nano", X_OK) != 0) GTEST_SKIP() << "nano is not installed";
    ASSERT_TRUE(e2ewritefile(Dir + "/d/notes.txt", "first line\n"));
    std::string editor = Dir + "/nano.png", back = Dir + "/back.png";
    std::vector<std::string> args = {"--headless", "--machine", Dir + "/m", "--drive",
                                     "D=" + Dir + "/d", "--drive", "U=/usr/bin,ro"};
    E2eRun r = e2eventrix(args,
                          "key Enter\nkey Enter\nkey Enter\nkey Esc\n"
                          "type U:\\NANO D:\\NOTES.TXT\nkey Enter\n"
                          "snap " + editor + "\n"
                          "type Added by nano. \nkey Ctrl-O\nkey Enter\nkey Ctrl-X\n"
                          "key Enter\n"   // the pause after the command
                          "snap " + back + "\n",
                          60000, {"TZ=UTC", "HOME=" + Dir + "/home"});
    ASSERT_EQ(r.Status, 0) << r.Output;
    E2eImage img = e2ereadpng(editor);
    ASSERT_TRUE(img.Ok) << img.Error;
    EXPECT_EQ(img.Height, 400);
    EXPECT_GE(snapfind(img, "GNU nano"), 0);
    EXPECT_EQ(e2ereadfile(Dir + "/d/notes.txt"), "Added by nano. first line\n");
    EXPECT_EQ(e2ereadpng(back).Height, 480) << "the shell did not come back";
}
