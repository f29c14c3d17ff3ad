// The drawing and the hit testing read one geometry table: every file row
// a layout draws is the row a click on it finds.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/click.h"
#include "fixture.h"
#include "graphics.h"
#include "gui/draw.h"
#include "pc.h"
#include "windows/filelist.h"
#include "windows/layout.h"

// The centre of everything drawn on a black screen, in virtual units.
static bool drawncentre(int *vx, int *vy)
{
    const uint8_t *v = pcshared()->Vram;
    // The box starts inside out, so the first lit pixel sets all four edges, and x2 still at -1
    // means nothing was drawn.
    int x1 = SCREEN_W, y1 = SCREEN_H, x2 = -1, y2 = -1;
    for (int py = 0; py < SCREEN_H; py++)
        for (int px = 0; px < SCREEN_W; px++)
            if (v[py * SCREEN_W + px] != 0) {
                x1 = std::min(x1, px), x2 = std::max(x2, px);
                y1 = std::min(y1, py), y2 = std::max(y2, py);
            }
    if (x2 < 0)
        return false;
    *vx = unscalex((x1 + x2) / 2);
    *vy = unscaley((y1 + y2) / 2);
    return true;
}

TEST(Geometry, EveryFileRowIsWhereAClickFindsIt)
{
    WinSetup setup;
    struct Case {
        int Layout, Slots;
    } layouts[] = {{LAYOUT_FOUR, 2}, {LAYOUT_ONE, 1}, {LAYOUT_TWO, 2}};
    for (const Case &l : layouts)
        for (int display = 1; display <= 2; display++)
            for (int s = 1; s <= l.Slots; s++) {
                ViewLayout = (int16_t)l.Layout;
                DisplayKind[s] = SHOW_FILES;
                Windows[filerec(s)].FileDisplay = (uint16_t)display;
                // With the list unscrolled, row k holds entry k, which fileat reports counting
                // from 0: row 1 must give 0.
                Windows[filerec(s)].Top = 0;
                // Asked only once layout and display are set, so the count belongs to this
                // combination; the list then gets exactly one file per visible row.
                int n = filevisible(s);
                std::vector<FileSpec> files;
                // Counting from 100 keeps the names equally long: F100.TXT, F101.TXT and so on.
                for (int i = 0; i < n; i++)
                    files.push_back({"F" + std::to_string(100 + i) + ".TXT", 0, 1234, 0x1A2B3C4D});
                setfiles(s, files);
                for (int k = 1; k <= n; k++) {
                    // Pixels left from an earlier row would stretch the box: rows 1 and 3 together
                    // would have their centre on row 2.
                    cleardevice();
                    drawfilerow(k, s);
                    int x, y;
                    // Must stop the test on failure, since x and y are unset when nothing was
                    // drawn.
                    ASSERT_TRUE(drawncentre(&x, &y)) << "layout " << l.Layout << " entry " << k;
                    EXPECT_EQ(fileat(x, y, s), k - 1) << "layout " << l.Layout << " display " << display
                                                      << " slot " << s << " entry " << k << " at " << x << "," << y;
                }
            }
}
