// Copying a directory to floppies that are disk images: when the files
// need another disk, the next-disk popup makes a new image beside the one
// in the drive, formatted at its size, and the copy goes on onto it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/tofloppy.h"
#include "dos.h"
#include "fixture.h"
#include "gui/popup.h"

namespace {

std::vector<InputStep> choose(int i, int n)
{
    int y = 500 - 20 * n + 40 * i;
    return {{500, y, 1}, {500, y, 0}};
}

std::vector<std::vector<std::string>> Shown;

void look(size_t step)
{
    if (step % 2) return;
    std::vector<std::string> lines;
    for (int i = 0; i <= 3; i++) lines.push_back(Lines[i]);
    Shown.push_back(lines);
}

int sh(const std::string &cmd) { return system((cmd + " >/dev/null 2>&1").c_str()); }

TEST(ToFloppy, TheNextDiskCanBeANewImageBesideTheFirst)
{
    if (sh("command -v mkfs.fat && command -v mdir") != 0) GTEST_SKIP() << "dosfstools and mtools come with setup";
    WinSetup setup;
    std::string c = makefolder({"VENTRIX/", "SRC/"});
    for (char d = 'D'; d <= 'Z'; d++) unmapdrive(d);
    mapdrive('C', c);
    // three files of 100,000 bytes: one a 160K disk
    for (int i = 1; i <= 3; i++) {
        std::ofstream out(c + "/SRC/F" + std::to_string(i) + ".BIN", std::ios::binary);
        out << std::string(100000, char('0' + i));
    }
    std::string img = c + "/set.img";
    ASSERT_EQ(sh("mkfs.fat -C " + img + " 160"), 0);
    mapdrive('A', img);
    Shown.clear();
    std::vector<InputStep> clicks;
    for (const auto &part : {choose(1, 3),    // A:
                             choose(1, 3),    // the first disk is in: Ok
                             choose(2, 3),    // disk 2: New disk image
                             choose(2, 3),    // disk 3: New disk image
                             choose(1, 1)})   // the report
        clicks.insert(clicks.end(), part.begin(), part.end());
    InputPlayer *in = startinput(clicks, look);
    tofloppy(1, {"C:\\SRC"});
    EXPECT_EQ(stopinput(in), clicks.size());
    ASSERT_GE(Shown.size(), 3u);
    EXPECT_EQ(Shown[2], (std::vector<std::string>{"Insert disk 2 in drive A:", "Ok", "New disk image", "Cancel"}));
    EXPECT_EQ(Shown.back()[0], "3 files, 300,000 bytes copied to 3 disks");
    DriveInfo info;
    dosdriveinfo('A', info);
    EXPECT_EQ(info.Host, c + "/set3.img") << "the last new disk is in the drive";
    for (const char *name : {"/set.img", "/set2.img", "/set3.img"}) {
        SCOPED_TRACE(name);
        struct stat st;
        ASSERT_EQ(stat((c + name).c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 163840) << "made at the size of the first disk";
        EXPECT_EQ(sh("fsck.fat -n " + c + name), 0);
    }
    // each disk of the set has a serial number of its own (DOS tells disks apart by it)
    auto serialof = [&](const char *name) {
        std::ifstream in(c + name, std::ios::binary);
        unsigned char b[43] = {};
        in.read(reinterpret_cast<char *>(b), sizeof b);
        return uint32_t(b[39]) | uint32_t(b[40]) << 8 | uint32_t(b[41]) << 16 | uint32_t(b[42]) << 24;
    };
    EXPECT_NE(serialof("/set2.img"), serialof("/set3.img"));
    EXPECT_EQ(sh("mtype -i " + c + "/set2.img ::SRC/F2.BIN | cmp -s - " + c + "/SRC/F2.BIN") == 0 ||
                  sh("mtype -i " + c + "/set2.img ::SRC/F1.BIN | cmp -s - " + c + "/SRC/F1.BIN") == 0 ||
                  sh("mtype -i " + c + "/set2.img ::SRC/F3.BIN | cmp -s - " + c + "/SRC/F3.BIN") == 0,
              true)
        << "disk 2 holds one of the files whole";
    unmapdrive('A');
    removefolder(c);
}

}   // namespace
