// A page typed for a fixed-width printer, laid out in the proportional
// font: table columns at one x down the page, indented lines under the
// text of the line they continue, and the box that shows such a page.
#include "base/settings.h"
#include "graphics.h"
#include "gui/draw.h"
#include "gui/pagetext.h"
#include "gui/popup.h"
#include "guitest.h"

namespace {

using PageText = GuiTest;

int w(const std::string &t) { return graftextwidth(t, TEXTFONT, TEXTSIZE, HORIZ_DIR, LEFT_TEXT, CENTER_TEXT, 1, 1, 1, 1); }

std::vector<PageLine> layout(const std::vector<std::string> &lines)
{
    for (size_t i = 0; i < lines.size(); i++) Lines[i] = lines[i];
    return pagelayout(0, int(lines.size()) - 1, TEXTFONT, TEXTSIZE);
}

// The x of the piece of line l whose text is t; -1 when there is none.
int xof(const std::vector<PageLine> &page, size_t l, const std::string &t)
{
    for (const PagePiece &p : page[l])
        if (p.Text == t) return p.X;
    return -1;
}

const std::vector<std::string> ModeTable = {
    "Mode:        Click on:         Action:",
    "Run          program file      makes run menu appear",
    "             load and go file  makes run menu appear for its program",
    "LHA Zip ARJ  archive file      lists the files in the archive",
    "             directory         moves its files into an archive",
    "The five unlabelled buttons are modes in which clicks do nothing.",
};

}  // namespace

// The three columns of the mode table each start at one x, clear of the
// widest text before them, whatever the widths of the blanks.
TEST_F(PageText, TableColumnsStartAtOneXDownThePage)
{
    std::vector<PageLine> page = layout(ModeTable);
    ASSERT_EQ(page.size(), ModeTable.size());
    int second = xof(page, 0, "Click on:"), third = xof(page, 0, "Action:");
    EXPECT_GE(second, w("LHA Zip ARJ") + w(" "));
    EXPECT_GE(third, second + w("load and go file") + w(" "));
    struct Row {
        size_t Line;
        const char *Second, *Third;
    } rows[] = {{1, "program file", "makes run menu appear"},
                {2, "load and go file", "makes run menu appear for its program"},
                {3, "archive file", "lists the files in the archive"},
                {4, "directory", "moves its files into an archive"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.Second);
        EXPECT_EQ(xof(page, r.Line, r.Second), second);
        EXPECT_EQ(xof(page, r.Line, r.Third), third);
    }
    EXPECT_EQ(xof(page, 1, "Run"), 0);
    // a line with single blanks only is one piece, at the left edge
    ASSERT_EQ(page[5].size(), 1u);
    EXPECT_EQ(page[5][0].X, 0);
    EXPECT_EQ(pagewidth(page, TEXTFONT, TEXTSIZE), third + w("makes run menu appear for its program"));
}

// An indented line continues the nearest line above that starts further
// left: its text starts under that line's character of the same column.
TEST_F(PageText, IndentedLinesStartUnderTheTextTheyContinue)
{
    struct Case {
        std::vector<std::string> Lines;
        size_t Line;
        const char *Text;
        std::vector<std::string> Before;   // what stands before it on the lines continued
    } cases[] = {
        {{"Entry - runs its program, or opens its submenu in place of this", "        menu. An entry asks first."},
         1, "menu. An entry asks first.", {"Entry - "}},
        // a second continuation follows the first item, not the line above
        {{"Move - moves all tagged", "       directories to", "       the other window."}, 2, "the other window.",
         {"Move - "}},
        // an empty line between does not end the item
        {{"Wheel - scrolls the list", "", "        under the pointer."}, 2, "under the pointer.", {"Wheel - "}},
        // a line indented deeper follows the indented one above it
        {{"Alt+D - opens Drv, Disk", "        of the window: the one", "                       with the mark."}, 2,
         "with the mark.", {"Alt+D - ", "of the window: "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<PageLine> page = layout(c.Lines);
        int want = 0;
        for (const std::string &b : c.Before) want += w(b);
        EXPECT_EQ(xof(page, c.Line, c.Text), want);
    }
}

// The box of such a page is wide enough for its laid-out lines and puts
// each piece at its x: the third column of the mode table is drawn at one
// pixel column on every row, where the plain box draws it ragged.
TEST_F(PageText, TheBoxDrawsEveryColumnAtItsPlace)
{
    for (size_t i = 0; i < ModeTable.size(); i++) Lines[i] = ModeTable[i];
    int n = int(ModeTable.size()) - 1;
    std::vector<PageLine> page = pagelayout(0, n, TEXTFONT, TEXTSIZE);
    int width = pagewidth(page, TEXTFONT, TEXTSIZE) + 10, left = 500 - width / 2 + 5;
    int third = left + xof(page, 0, "Action:");
    int m = n + 1, top = 500 - (40 * m + 40) / 2;
    std::vector<int> starts;
    FakeUser user;
    user.check([&] {
        for (int l = 0; l <= 4; l++) {
            // the first text pixel at or right of the third column's x
            int y1 = scaley(top + 40 * l + 8), y2 = scaley(top + 40 * l + 32), found = -1;
            for (int px = scalex(third) - 2; px < SCREEN_W && found < 0; px++)
                for (int py = y1; py <= y2 && found < 0; py++)
                    if (pixel(px, py) == Colors[CS_MENUTEXT]) found = px;
            starts.push_back(found);
        }
    });
    user.click(500, 500);
    user.start();
    pagemessageto(n, false, "");
    EXPECT_EQ(user.finish(), 0u);
    ASSERT_EQ(starts.size(), 5u);
    for (int s : starts) {
        EXPECT_GE(s, scalex(third) - 1);
        EXPECT_LE(s, scalex(third) + 2) << "a row's third column starts off its place";
    }
}
