// The shell on the headless machine with real folders as its drives:
// /usr/share (more directories than a tree holds) as D: and /usr/include as
// E:, both write-protected so the tree caches go to the home directory.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2ewin.h"

namespace {

bool isdir(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Directories under a host folder, the folder itself included; links are
// not followed.
int countdirs(const std::string &dir)
{
    int n = 1;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return n;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        std::string path = dir + "/" + name;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            n += countdirs(path);
    }
    closedir(d);
    return n;
}

// The drives are write-protected; should a cache ever land in the real
// folders all the same, the test says so and takes away what was not there
// before.
struct RealFolders {
    bool HadShare = hostsize("/usr/share/vtxtree.dat") >= 0;
    bool HadInclude = hostsize("/usr/include/vtxtree.dat") >= 0;
    ~RealFolders()
    {
        if (!HadShare)
            unlink("/usr/share/vtxtree.dat");
        if (!HadInclude)
            unlink("/usr/include/vtxtree.dat");
    }
};

}  // namespace

TEST(RealData, UsrShareAndUsrIncludeAreReadCachedAndDrawn)
{
    if (!isdir("/usr/share") || !isdir("/usr/include"))
        GTEST_SKIP() << "no /usr/share or /usr/include here";
    if (hostsize("/usr/share/vtxtree.dat") >= 0 || hostsize("/usr/include/vtxtree.dat") >= 0)
        GTEST_SKIP() << "a vtxtree.dat is already in /usr/share or /usr/include";
    RealFolders guard;
    int sharedirs = countdirs("/usr/share");
    bool incomplete = sharedirs > 4300;
    WinMachine m({"D=/usr/share,ro", "E=/usr/include,ro"});

    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    // Slot 1 on D:\, slot 2 on E:\, four windows.
    std::vector<std::string> ini = m.settings();
    ASSERT_EQ(ini.size(), 66u);
    ini[40] = "1";
    ini[49] = "D:\\";
    ini[50] = "E:\\";
    ASSERT_TRUE(m.setsettings(ini));

    // The title, then both drives are read; /usr/share says its tree is
    // incomplete in a message box that a click takes away.
    std::string script = "click 500 500\nsnap " + m.snap("message") + "\n";
    if (incomplete)
        script += "click 500 500\n";
    script += "snap " + m.snap("main") + "\n";
    E2eRun second = m.run(script);
    ASSERT_EQ(second.Status, 0) << second.Output;

    E2eImage message = e2ereadpng(m.snap("message")), main = e2ereadpng(m.snap("main"));
    ASSERT_TRUE(message.Ok && main.Ok) << message.Error << main.Error;
    if (incomplete)
        EXPECT_EQ(dominant(message, 420, 470, 580, 530), 3) << "the message box in the menu colours";
    EXPECT_EQ(dominant(main, 10, 120, 440, 480), 7) << "slot 1's tree window";
    EXPECT_EQ(dominant(main, 10, 570, 440, 930), 7) << "slot 2's tree window";
    EXPECT_EQ(dominant(main, 960, 60, 990, 90), 3) << "a title box";

    // Both trees are cached in the home directory, D: cut at 4300.
    off_t d = hostsize(findhost(m.Home, "vtxtreeD.dat")), e = hostsize(findhost(m.Home, "vtxtreeE.dat"));
    EXPECT_EQ(d, (incomplete ? 4300 : sharedirs) * 15);
    EXPECT_GT(e, 15);
    EXPECT_EQ(e % 15, 0);
    EXPECT_EQ(hostsize("/usr/share/vtxtree.dat"), -1);
    EXPECT_EQ(hostsize("/usr/include/vtxtree.dat"), -1);

    // Started again, the caches are used: no message, the same screen.
    E2eRun third = m.run("click 500 500\nsnap " + m.snap("warm") + "\n");
    ASSERT_EQ(third.Status, 0) << third.Output;
    E2eImage warm = e2ereadpng(m.snap("warm"));
    ASSERT_TRUE(warm.Ok) << warm.Error;
    EXPECT_EQ(dominant(warm, 10, 120, 440, 480), 7);
}
