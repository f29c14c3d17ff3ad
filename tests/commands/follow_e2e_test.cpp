// Trees that follow what changed outside the shell, on the headless
// machine: a directory made on the host while the machine was off, and one
// made at the DOS prompt by a command the shell ran, are in the tree (and
// its cache) when the shell comes back; a start with nothing changed reads
// the cache and writes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2ewin.h"

struct Follow : ::testing::Test {
    WinMachine M;
    void SetUp() override
    {
        E2eRun first = M.firstboot();
        ASSERT_EQ(first.Status, 0) << first.Output;
        std::vector<std::string> ini = M.settings();
        ASSERT_EQ(ini.size(), 66u);
        ini[40] = "1";   // four windows, both on C:\ (a tree each)
        ini[41] = ini[42] = "1";
        ini[49] = ini[50] = "C:\\";
        ASSERT_TRUE(M.setsettings(ini));
        boot();
    }
    void boot(const std::string &steps = "")
    {
        E2eRun r = M.run("click 500 500\n" + steps);
        ASSERT_EQ(r.Status, 0) << r.Output;
    }
    std::string cache() { return e2ereadfile(findhost(M.C, "vtxtree.dat")); }
    timespec written()
    {
        struct stat st;
        stat(findhost(M.C, "vtxtree.dat").c_str(), &st);
        return st.st_mtim;
    }
};

static bool holds(const std::string &cache, const std::string &name)
{
    return cache.find(char(name.size()) + name) != std::string::npos;
}

TEST_F(Follow, DirectoriesMadeWhileTheMachineWasOffAreInTheTree)
{
    boot();
    timespec before = written();
    boot();
    timespec after = written();
    EXPECT_TRUE(before.tv_sec == after.tv_sec && before.tv_nsec == after.tv_nsec)
        << "nothing changed: the cache is read, not written";

    ASSERT_EQ(mkdir((M.C + "/LATER").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((M.C + "/LATER/DEEP").c_str(), 0755), 0);
    boot();
    EXPECT_TRUE(holds(cache(), "LATER"));
    EXPECT_TRUE(holds(cache(), "DEEP"));

    // in the folder where the shell writes its own files a new directory
    // counts too, though the folder changes at every start
    ASSERT_EQ(mkdir((findhost(M.C, "VENTRIX") + "/MINE").c_str(), 0755), 0);
    boot();
    EXPECT_TRUE(holds(cache(), "MINE"));
    ASSERT_EQ(rmdir((M.C + "/LATER/DEEP").c_str()), 0);
    boot();
    EXPECT_FALSE(holds(cache(), "DEEP"));
}

TEST_F(Follow, AFolderChangedInTheTickItsCacheWasWrittenIsReadAgain)
{
    ASSERT_EQ(mkdir((M.C + "/TICK").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((M.C + "/TICK/GONE").c_str(), 0755), 0);
    boot();
    ASSERT_TRUE(holds(cache(), "GONE"));

    // the file system's clock moves in ticks: a directory removed in the
    // tick the cache was written leaves its folder with the cache's very time
    ASSERT_EQ(rmdir((M.C + "/TICK/GONE").c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat((M.C + "/TICK").c_str(), &st), 0);
    timespec same[2] = {st.st_mtim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, findhost(M.C, "vtxtree.dat").c_str(), same, 0), 0);
    boot();
    EXPECT_FALSE(holds(cache(), "GONE"));
    EXPECT_TRUE(holds(cache(), "TICK"));
}

TEST_F(Follow, ADirectoryMadeAtTheDosPromptIsInTheTreeWhenTheShellComesBack)
{
    // the typed command runs through the chain with a pause
    boot("type md c:\\made\nkey Enter\nkey Enter\nsnap " + M.snap("back") + "\n");
    EXPECT_TRUE(holds(cache(), "MADE"));
    struct stat st;
    EXPECT_EQ(stat(findhost(M.C, "made").c_str(), &st), 0);
}
