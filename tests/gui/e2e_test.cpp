// The keyboard command line on the headless machine: keys typed at the main
// screen open the line editor, Enter runs the line through the command
// chain with a pause, and the shell comes back.
#include <gtest/gtest.h>

#include <dirent.h>
#include <map>
#include <strings.h>

#include "e2e.h"

namespace {

// The host path of a name in a folder, whatever case the entry has there.
std::string findhost(const std::string &dir, const std::string &name)
{
    std::string found = dir + "/" + name;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (strcasecmp(e->d_name, name.c_str()) == 0) found = dir + "/" + e->d_name;
        closedir(d);
    }
    return found;
}

int dominant(const E2eImage &img, int x1, int y1, int x2, int y2)
{
    std::map<int, int> count;
    for (int y = y1 * 479 / 1000; y <= y2 * 479 / 1000; y++)
        for (int x = x1 * 639 / 1000; x <= x2 * 639 / 1000; x++) count[e2epixel(img, x, y)]++;
    int best = -1, most = 0;
    for (const auto &[c, n] : count)
        if (n > most) best = c, most = n;
    return best;
}

int lit(const E2eImage &img, int color)
{
    int n = 0;
    for (int y = 0; y < img.Height; y++)
        for (int x = 0; x < img.Width; x++) n += e2epixel(img, x, y) == color;
    return n;
}

// The first boot (it asks nothing: every tool is found on drive Z:) and the
// title screen clicked away.
const char *FirstBoot = "click 500 500\n";

TEST(TypecommandE2e, DirRunsThroughTheChainAndTheShellComesBack)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string machine = dir + "/m";
    auto snap = [&](const char *name) { return dir + "/" + name + ".png"; };
    std::string script = FirstBoot;
    script += "type dir\nsnap " + snap("typing") + "\nkey Enter\nsnap " + snap("pause") +
              "\nkey Enter\nsnap " + snap("back") + "\n";
    script += "type dir >c:\\dirout.txt\nkey Enter\nkey Enter\n";
    E2eRun run = e2eventrix({"--headless", "--mute", "--machine", machine}, script, 90000);
    ASSERT_EQ(run.Status, 0) << run.Output;

    E2eImage typing = e2ereadpng(snap("typing"));
    ASSERT_TRUE(typing.Ok) << typing.Error;
    EXPECT_EQ(typing.Height, 480);
    EXPECT_EQ(dominant(typing, 100, 400, 960, 450), 3) << "the editor's box in the menu colour";
    EXPECT_EQ(dominant(typing, 61, 402, 69, 448), 0) << "the cursor cell after \"dir\"";
    int prompt = 0;
    for (int y = 350 * 479 / 1000; y <= 395 * 479 / 1000; y++)
        for (int x = 30 * 639 / 1000; x <= 300 * 639 / 1000; x++) prompt += e2epixel(typing, x, y) == 15;
    EXPECT_GT(prompt, 40) << "the prompt C:\\VENTRIX> in white";

    E2eImage pause = e2ereadpng(snap("pause"));
    ASSERT_TRUE(pause.Ok) << pause.Error;
    EXPECT_EQ(pause.Height, 400) << "text mode while the command runs";
    EXPECT_GT(pause.Width * pause.Height - lit(pause, 0), 2000) << "the listing and the pause line";

    E2eImage back = e2ereadpng(snap("back"));
    ASSERT_TRUE(back.Ok) << back.Error;
    EXPECT_EQ(back.Height, 480);
    EXPECT_EQ(dominant(back, 0, 0, 100, 50), 9) << "the main menubar again";
    EXPECT_EQ(dominant(back, 100, 400, 960, 450), dominant(back, 100, 300, 960, 330))
        << "no editor left on the screen";

    std::string listing = e2ereadfile(findhost(machine + "/c", "dirout.txt"));
    EXPECT_NE(listing.find("VTX"), std::string::npos) << listing;
    EXPECT_NE(listing.find("CHAINING"), std::string::npos) << listing;
    e2eremovedir(dir);
}

}  // namespace
