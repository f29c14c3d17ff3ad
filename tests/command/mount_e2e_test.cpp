// MOUNT on the headless machine: a host folder mapped as a drive is there
// for every later program of the run (COMMAND.COM and the Z: programs),
// MOUNT lists it, -u takes it away again, and the refusals say why and
// change nothing.  A restart goes back to the configuration.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e.h"

namespace fs = std::filesystem;

// Starts the headless machine with a list of DOS commands, lets each one of interest redirect its
// output to a file on C:, and reads those files from the host once the run is over. All the
// commands share one run, so every mount, refusal and change of drive is the starting point for
// the next. A second run with the same machine folder then shows that a mount does not outlive its
// run. Reading goes through one helper that accepts a file name in the case given or in lower
// case.
static std::string lowerfile(const std::string &dir, const std::string &name)
{
    std::string text = e2ereadfile(dir + "/" + name);
    // An empty text sends the search on to the lower-case name. Just the file name is folded; the
    // directory must be passed as it is spelled on the host.
    if (!text.empty()) return text;
    std::string low = name;
    // tolower is defined for unsigned char values and EOF, so a char that may be negative is cast
    // first.
    for (char &c : low) c = char(std::tolower(uint8_t(c)));
    return e2ereadfile(dir + "/" + low);
}

TEST(MountE2e, AFolderMountedIsADriveUntilUnmounted)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    // The blank in the folder name is deliberate work for the parser: the MOUNT lines below have
    // to quote this path.
    std::string c = dir + "/c", data = dir + "/my data";
    fs::create_directories(c);
    fs::create_directories(data + "/SUB");
    ASSERT_TRUE(e2ewritefile(data + "/HELLO.TXT", "hello\r\n"));
    ASSERT_TRUE(e2ewritefile(dir + "/afile", "x"));
    std::vector<std::string> args = {"--headless", "--machine", dir + "/m", "--drive", "C=" + c};
    // The plain literals are wrapped in std::string because all elements of a braced list in a
    // range-for must have the same type. Relative output names land on C: while it is the current
    // drive; between d: and c: the output needs the full c:\m12.txt. The file numbers do not
    // follow the order of the commands.
    for (const std::string &line : {
             "mount d \"" + data + "\" -label stuff > m1.txt",
             std::string("type d:\\hello.txt > t1.txt"),
             std::string("z:\\xcopy d:\\ c:\\copy /s > nul"),
             std::string("mount > m2.txt"),
             "mount d " + dir + " > m3.txt",      // mounted already: moves
             std::string("type d:\\afile > t2.txt"),
             "mount c " + dir + " > m11.txt",     // C: stays
             std::string("d:"),
             "mount d \"" + data + "\" > c:\\m12.txt",  // the current drive stays
             std::string("c:"),
             "mount d \"" + data + "\" -ro > m13.txt",    // and back, read-only
             std::string("echo x > d:\\new.txt"),
             "mount e \"" + data + "\" -label TWELVECHARSX > m14.txt",  // a label is 11 characters
             std::string("vol e: > m15.txt"),
             "mount e \"" + data + "\" -label ELEVENCHARS > nul",
             std::string("vol e: > m16.txt"),
             "mount f \"" + data + "\" -label > m17.txt",  // a known option without its value
             "mount f \"" + data + "\" -t > m18.txt",
             "mount e " + dir + "/afile > m4.txt",  // a file
             std::string("mount e relative > m5.txt"),
             std::string("mount z /tmp > m6.txt"),
             std::string("mount -u c > m7.txt"),  // the current drive
             std::string("mount -u d > m8.txt"),
             std::string("dir d:\\ > m9.txt"),
             std::string("exit")}) {
        args.push_back("-c");
        args.push_back(line);
    }
    E2eRun run = e2eventrix(args, "", 60000);
    // Nothing below means much if the machine did not end cleanly, so this stops the test and
    // shows the machine's output.
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(lowerfile(c, "M1.TXT"), "Drive D: is mounted as " + data + "\r\n");
    EXPECT_EQ(lowerfile(c, "T1.TXT"), "hello\r\n");
    // XCOPY is a program of drive Z:, so this shows that a mounted drive reaches those programs as
    // well as COMMAND.COM's own TYPE.
    EXPECT_EQ(lowerfile(c + "/copy", "HELLO.TXT"), "hello\r\n");
    EXPECT_NE(lowerfile(c, "M2.TXT").find("Drive C: is mounted as " + c + "\r\n"), std::string::npos);
    EXPECT_NE(lowerfile(c, "M2.TXT").find("Drive D: is mounted as " + data + "\r\n"), std::string::npos);
    // Mounting a drive letter again moves it and reports the old folder before the new one. T2.TXT
    // then proves the move, since afile exists just in the new folder.
    EXPECT_EQ(lowerfile(c, "M3.TXT"), "Drive D: was mounted as " + data + "\r\nDrive D: is mounted as " + dir + "\r\n");
    EXPECT_EQ(lowerfile(c, "T2.TXT"), "x");
    EXPECT_EQ(lowerfile(c, "M11.TXT"), "Drive C: holds the shell and stays mounted as " + c + "\r\n");
    // D: was current when this ran, so the refusal left it on the folder that M3.TXT reported,
    // which is why M13.TXT names that folder as the old one.
    EXPECT_EQ(lowerfile(c, "M12.TXT"), "Drive D: is the current drive: change to another drive first\r\n");
    EXPECT_EQ(lowerfile(c, "M13.TXT"),
              "Drive D: was mounted as " + dir + "\r\nDrive D: is mounted as " + data + " (read-only)\r\n");
    // The ECHO to D: ran after the read-only remount. Both spellings are tested because the host
    // name might be in either case.
    EXPECT_FALSE(fs::exists(data + "/new.txt") || fs::exists(data + "/NEW.TXT")) << "read-only after the remount";
    // TWELVECHARSX has 12 characters, one over the limit, and ELEVENCHARS has exactly 11. The same
    // drive letter is used for both, so VOL shows first that the refusal mounted nothing and then
    // that the longest label is kept whole.
    EXPECT_EQ(lowerfile(c, "M14.TXT"), "Volume label too long: a label holds at most 11 characters\r\n");
    EXPECT_EQ(lowerfile(c, "M15.TXT"), "Invalid drive specification\r\n") << "the refused mount made no drive";
    EXPECT_EQ(lowerfile(c, "M16.TXT"), "\r\n Volume in drive E is ELEVENCHARS\r\n");
    // The option stands last on its line with no value after it, and MOUNT names the option
    // instead of mounting F: without it.
    EXPECT_EQ(lowerfile(c, "M17.TXT"), "Required parameter missing - -label\r\n");
    EXPECT_EQ(lowerfile(c, "M18.TXT"), "Required parameter missing - -t\r\n");
    EXPECT_EQ(lowerfile(c, "M4.TXT"), dir + "/afile is a file, not a folder\r\n");
    EXPECT_EQ(lowerfile(c, "M5.TXT"), "Give the host folder as a full path, starting with / or ~\r\n");
    EXPECT_EQ(lowerfile(c, "M6.TXT"), "Drive Z: is the machine's own drive of DOS programs and cannot be mounted\r\n");
    // C: is the current drive again by this point, so -u is refused for it, while D: can go in the
    // next command.
    EXPECT_EQ(lowerfile(c, "M7.TXT"), "Drive C: is the current drive: change to another drive first\r\n");
    EXPECT_EQ(lowerfile(c, "M8.TXT"), "Drive D: has been unmounted\r\n");
    // HELLO.TXT was visible on D: until the unmount, so its name must be missing from this
    // listing, while the host file checked next is still there.
    EXPECT_EQ(lowerfile(c, "M9.TXT").find("HELLO"), std::string::npos);
    EXPECT_EQ(e2ereadfile(data + "/HELLO.TXT"), "hello\r\n") << "unmounting leaves the folder alone";

    // a new run starts from the configuration: D: is not there
    E2eRun again = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c",
                               "mount > m10.txt", "-c", "exit"},
                              "", 60000);
    ASSERT_EQ(again.Status, 0) << again.Output;
    // The same machine folder and C: are used as before, so a D: in this list could come just from
    // a mount that the first run had saved.
    EXPECT_EQ(lowerfile(c, "M10.TXT").find("Drive D:"), std::string::npos);
    e2eremovedir(dir);
}
