// The shell on the headless machine with real folders as its drives:
// /usr/share (more directories than a tree holds) as D: and /usr/include as
// E:, both write-protected so the tree caches go to the home directory.
#include <gtest/gtest.h>

#include <dirent.h>
#include <map>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e.h"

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

// The host file of a DOS name in a folder, whatever its case.
std::string findhost(const std::string &dir, const std::string &name)
{
    DIR *d = opendir(dir.c_str());
    std::string found = dir + "/" + name;
    if (!d)
        return found;
    while (dirent *e = readdir(d))
        if (strcasecmp(e->d_name, name.c_str()) == 0)
            found = dir + "/" + e->d_name;
    closedir(d);
    return found;
}

off_t filesize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// The colour most pixels of a virtual rectangle have.
int dominant(const E2eImage &img, int x1, int y1, int x2, int y2)
{
    std::map<int, int> count;
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; y++)
        for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; x++)
            count[e2epixel(img, x, y)]++;
    int best = -1, most = 0;
    for (const auto &[c, n] : count)
        if (n > most)
            best = c, most = n;
    return best;
}

// The test's temporary folder, removed however the test ends.  The drives
// are write-protected; should a cache ever land in the real folders all the
// same, the test says so and takes away what was not there before.
struct TempDir {
    std::string Path = e2emakedir();
    bool HadShare = filesize("/usr/share/vtxtree.dat") >= 0;
    bool HadInclude = filesize("/usr/include/vtxtree.dat") >= 0;
    ~TempDir()
    {
        e2eremovedir(Path);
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
    if (filesize("/usr/share/vtxtree.dat") >= 0 || filesize("/usr/include/vtxtree.dat") >= 0)
        GTEST_SKIP() << "a vtxtree.dat is already in /usr/share or /usr/include";
    bool incomplete = countdirs("/usr/share") > 4300;
    TempDir temp;
    const std::string &dir = temp.Path;
    std::string machine = dir + "/m", home = machine + "/c/ventrix";
    std::vector<std::string> args = {"--headless", "--mute",       "--machine",
                                     machine,      "--drive",      "D=/usr/share,ro",
                                     "--drive",    "E=/usr/include,ro"};

    // A fresh machine: the first run's questions (ZIP, LHA, ARJ), the title.
    E2eRun first = e2eventrix(args, "type c:\\zip\nkey Enter\nkey Enter\ntype c:\\arj\nkey Enter\nclick 500 500\n",
                              120000);
    ASSERT_EQ(first.Status, 0) << first.Output;
    // Slot 1 on D:\, slot 2 on E:\, four windows.
    std::string ini = e2ereadfile(findhost(home, "vtx.ini"));
    std::vector<std::string> lines;
    for (size_t start = 0, i; (i = ini.find("\r\n", start)) != std::string::npos; start = i + 2)
        lines.push_back(ini.substr(start, i - start));
    ASSERT_EQ(lines.size(), 66u);
    lines[40] = "1";
    lines[49] = "D:\\";
    lines[50] = "E:\\";
    std::string out;
    for (const std::string &l : lines)
        out += l + "\r\n";
    ASSERT_TRUE(e2ewritefile(findhost(home, "vtx.ini"), out));

    // The title, then both drives are read; /usr/share says its tree is
    // incomplete in a message box that a click takes away.
    std::string script = "click 500 500\nsnap " + dir + "/message.png\n";
    if (incomplete)
        script += "click 500 500\n";
    script += "snap " + dir + "/main.png\n";
    E2eRun second = e2eventrix(args, script, 120000);
    ASSERT_EQ(second.Status, 0) << second.Output;

    E2eImage message = e2ereadpng(dir + "/message.png"), main = e2ereadpng(dir + "/main.png");
    ASSERT_TRUE(message.Ok && main.Ok) << message.Error << main.Error;
    if (incomplete)
        EXPECT_EQ(dominant(message, 420, 470, 580, 530), 3) << "the message box in the menu colours";
    EXPECT_EQ(dominant(main, 10, 120, 440, 480), 7) << "slot 1's tree window";
    EXPECT_EQ(dominant(main, 10, 570, 440, 930), 7) << "slot 2's tree window";
    EXPECT_EQ(dominant(main, 960, 60, 990, 90), 3) << "a title box";

    // Both trees are cached in the home directory, D: cut at 4300.
    off_t d = filesize(findhost(home, "vtxtreeD.dat")), e = filesize(findhost(home, "vtxtreeE.dat"));
    if (incomplete)
        EXPECT_EQ(d, 4300 * 15);
    else
        EXPECT_EQ(d, countdirs("/usr/share") * 15);
    EXPECT_GT(e, 15);
    EXPECT_EQ(e % 15, 0);
    EXPECT_EQ(filesize("/usr/share/vtxtree.dat"), -1);
    EXPECT_EQ(filesize("/usr/include/vtxtree.dat"), -1);

    // Started again, the caches are used: no message, the same screen.
    E2eRun third = e2eventrix(args, "click 500 500\nsnap " + dir + "/warm.png\n", 120000);
    ASSERT_EQ(third.Status, 0) << third.Output;
    E2eImage warm = e2ereadpng(dir + "/warm.png");
    ASSERT_TRUE(warm.Ok) << warm.Error;
    EXPECT_EQ(dominant(warm, 10, 120, 440, 480), 7);
}
