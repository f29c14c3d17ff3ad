// The DOS layer booted by the headless machine: the machine folder it lays
// out at the first boot, a --drive option for one run, write protection and
// an empty floppy seen through COMMAND.COM, and the current directory that
// outlives the program that set it.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e.h"

static bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

TEST(DosMachine, BootsAFreshMachineFolderAndKeepsDrivesApart)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string machine = dir + "/m", data = dir + "/data";
    mkdir(data.c_str(), 0755);
    e2ewritefile(data + "/keep.txt", "keep\r\n");
    E2eRun run = e2eventrix({"--headless", "--mute", "--machine", machine, "--drive", "D=" + data + ",ro",
                             "-c", "md c:\\work", "-c", "cd c:\\work", "-c", "echo one> a.txt",
                             "-c", "echo two> d:\\b.txt", "-c", "del d:\\keep.txt", "-c", "dir a:",
                             "-c", "mem > nul", "-c", "cd> here.txt", "-c", "EXIT"},
                            "", 60000);
    ASSERT_EQ(run.Status, 0) << run.Output;
    // the first boot laid the machine folder out
    EXPECT_NE(e2ereadfile(machine + "/ventrix.cfg").find("drive C = c"), std::string::npos);
    EXPECT_TRUE(exists(machine + "/c/autoexec.bat"));
    EXPECT_TRUE(exists(machine + "/z/COMMAND.COM"));
    EXPECT_TRUE(exists(machine + "/z/XCOPY.EXE"));
    // C: took the writes, the write-protected D: none of them
    EXPECT_EQ(e2ereadfile(machine + "/c/work/a.txt"), "one\r\n");
    EXPECT_FALSE(exists(data + "/b.txt"));
    EXPECT_EQ(e2ereadfile(data + "/keep.txt"), "keep\r\n");
    // the directory set by CD is still current after a program ran
    EXPECT_EQ(e2ereadfile(machine + "/c/work/here.txt"), "C:\\WORK\r\n");
    e2eremovedir(dir);
}
