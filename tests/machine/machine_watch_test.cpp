// The watcher of the mapped drives' folders, in the test's own process: a
// drive mapped on a temporary folder, changes made on the host, and the
// records a program reads after pcsyncchanges (which waits until the
// watcher has seen everything made before it, so nothing here waits for a
// time).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dos.h"
#include "machine.h"
#include "pc.h"

namespace fs = std::filesystem;

static int count(const FolderChanges &c, const std::string &folder, bool dirs)
{
    int n = 0;
    for (size_t i = 0; i < c.Folders.size(); i++)
        if (c.Folders[i] == folder && c.Dirs[i] == dirs) n++;
    return n;
}

TEST(Watcher, RecordsTheFoldersThatChangeAndFollowsNewAndRenamedOnes)
{
    std::string base = fs::temp_directory_path() / ("vtxwatch." + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base + "/drive/OLD");
    fs::create_directories(base + "/machine");
    std::string drive = fs::canonical(base + "/drive").string();
    DriveInfo e{};
    e.Mapped = true;
    e.Host = drive;
    ASSERT_TRUE(dosmapdrive('E', e));
    startwatching(base + "/machine");
    while (!std::atomic_ref<uint32_t>(pcshared()->Watching).load()) usleep(1000);
    pcsyncchanges();
    pcfolderchanges();   // whatever came before the test

    // a directory made, then a file written inside it
    fs::create_directory(drive + "/NEW");
    std::ofstream(drive + "/NEW/A.TXT") << "a";
    pcsyncchanges();
    FolderChanges c = pcfolderchanges();
    EXPECT_FALSE(c.Everything);
    EXPECT_EQ(count(c, drive, true), 1) << "the new directory, in its parent";
    EXPECT_GE(count(c, drive + "/NEW", false) + count(c, drive + "/NEW", true), 1)
        << "the new directory is taken as changed: a file may come before its watch";

    // many writes to one folder before anyone reads are one record
    for (int i = 0; i < 50; i++) std::ofstream(drive + "/NEW/B.TXT") << i;
    pcsyncchanges();
    c = pcfolderchanges();
    EXPECT_EQ(count(c, drive + "/NEW", false), 1);

    // a renamed directory is watched under its new name
    fs::rename(drive + "/OLD", drive + "/MOVED");
    fs::create_directory(drive + "/MOVED/INNER");
    pcsyncchanges();
    c = pcfolderchanges();
    EXPECT_EQ(count(c, drive, true), 1);
    EXPECT_GE(count(c, drive + "/MOVED", true), 1);
    EXPECT_EQ(count(c, drive + "/OLD", true), 0);

    // more changes than the record holds: everything
    for (int i = 0; i < CHANGE_RING + 10; i++) fs::create_directory(drive + "/NEW/D" + std::to_string(i));
    for (int i = 0; i < CHANGE_RING + 10; i++) std::ofstream(drive + "/NEW/D" + std::to_string(i) + "/F") << i;
    pcsyncchanges();
    c = pcfolderchanges();
    EXPECT_TRUE(c.Everything);
    EXPECT_FALSE(pcchangespending());

    DriveInfo none{};
    dosmapdrive('E', none);
    fs::remove_all(base);
}
