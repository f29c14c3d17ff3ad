// The viewer's derived sizes, thumbs and pointer positions for the
// standard window (100,100)-(900,900), and a file that cannot be read.
#include "fixture.h"

#include <cstring>

#include "graphics.h"
#include "pc.h"
#include "viewer/shofil.h"

namespace {

ViewerState standard(int64_t lines, int longest)
{
    ViewerState v{};
    v.X1 = v.Y1 = 100;
    v.X2 = v.Y2 = 900;
    v.Index = {lines, longest, {0}};
    viewergeometry(v);
    return v;
}

class ViewerGeometry : public ViewerFiles {
  protected:
    void SetUp() override
    {
        ViewerFiles::SetUp();
        if (!graphactive()) {
            int driver = VGA, mode = VGAHI;
            initgraph(&driver, &mode, "");
        }
    }
};

}   // namespace

TEST_F(ViewerGeometry, SizesOfTheStandardWindow)
{
    struct Case {
        int64_t Lines;
        int Longest;
        int64_t N, TopMax;
        int W;
    } cases[] = {
        {0, 0, 1, 1, 1},                  // an empty file: N and W are 1, one step each way
        {10, 20, 10, 1, 20},              // ten lines still scroll by one
        {450, 255, 450, 436, 255},
        {2000000, 255, 2000000, 1999986, 255},   // far beyond 16-bit counts
    };
    for (const Case &c : cases) {
        ViewerState v = standard(c.Lines, c.Longest);
        EXPECT_EQ(v.Rows, 14);
        EXPECT_EQ(v.Lines, c.N);
        EXPECT_EQ(v.Longest, c.W);
        EXPECT_EQ(v.TopMax, c.TopMax) << c.Lines;
        EXPECT_EQ(v.LeftMax, std::max(1, c.W - v.Cols));
        EXPECT_EQ(v.TrackV, 640);
        EXPECT_EQ(v.TrackH, 640);
        EXPECT_GT(v.Cols, 50);
    }
}

TEST_F(ViewerGeometry, ThumbsAndPointerPositionsMeetAtTheEnds)
{
    ViewerState v = standard(2000000, 255);
    EXPECT_EQ(viewerthumbv(v), 0);
    v.Top = v.TopMax;
    EXPECT_EQ(viewerthumbv(v), 640);
    v.Top = v.TopMax / 2;
    EXPECT_EQ(viewerthumbv(v), 320);
    // The pointer is limited to y1+45..y2-115 and x1+45..x2-115.
    EXPECT_EQ(viewertopat(v, 0), 0);
    EXPECT_EQ(viewertopat(v, 145), 0);
    EXPECT_EQ(viewertopat(v, 785), v.TopMax);
    EXPECT_EQ(viewertopat(v, 1000), v.TopMax);
    EXPECT_EQ(viewerleftat(v, 785), v.LeftMax);
    EXPECT_EQ(viewerleftat(v, 10), 0);
    v.Left = v.LeftMax;
    EXPECT_EQ(viewerthumbh(v), 640);
}

TEST_F(ViewerGeometry, AFileThatCannotBeReadOpensNothing)
{
    std::vector<uint8_t> before(pcshared()->Vram, pcshared()->Vram + SCREEN_W * SCREEN_H);
    shofil(100, 100, 900, 900, 15, 3, "C:\\MISSING.TXT", true);
    EXPECT_EQ(std::memcmp(before.data(), pcshared()->Vram, before.size()), 0);
}
