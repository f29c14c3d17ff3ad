// Starting and stopping graphics, and the error code with its message.
#include "bgi_test.h"

// Exercises starting, leaving and re-entering graphics, checking the error code, the active flag,
// the video mode and pixels in shared video memory. Errors travel through one stored code that
// graphresult hands out and resets to grOk, so a test that needs a code twice keeps it in a
// variable. Plain TEST cases call initgraph or closegraph themselves, while the TEST_F cases draw
// at once and rely on their fixture having started graphics.
TEST(GraphInit, DetectChoosesVgaHiAndClears) {
    // A nonzero byte planted before the start makes the later zero prove that initgraph cleared
    // the memory.
    pcshared()->Vram[1234] = 7;
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, nullptr);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    EXPECT_TRUE(graphactive());
    EXPECT_EQ(getvideomode(), MODE_VGAHI);
    EXPECT_EQ(getgraphmode(), VGAHI);
    EXPECT_EQ(pcshared()->Vram[1234], 0);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(getmaxcolor(), 15);
    closegraph();
    EXPECT_FALSE(graphactive());
    EXPECT_EQ(getvideomode(), MODE_TEXT);
}

TEST(GraphInit, RefusedDriversAndModes) {
    struct Case {
        int Driver, Mode, Error;
    } cases[] = {
        {1, 0, grNotDetected},     // CGA: not this machine's adapter
        {3, 1, grNotDetected},     // EGA
        {VGA, VGALO, grInvalidMode},
        {VGA, 7, grInvalidMode},
        {42, 0, grInvalidDriver},
        {-3, 0, grInvalidDriver},
    };
    // Each case needs its own copies, because initgraph writes the error over the driver number it
    // was given.
    for (const Case &c : cases) {
        int driver = c.Driver, mode = c.Mode;
        initgraph(&driver, &mode, "");
        EXPECT_EQ(driver, c.Error);   // the driver variable reports it too
        EXPECT_EQ(graphresult(), c.Error);
        EXPECT_EQ(graphresult(), grOk);   // read once, then cleared
        EXPECT_FALSE(graphactive());
    }
}

TEST(GraphInit, NothingDrawsBeforeInitgraph) {
    // Puts graphics in a known stopped state, whatever an earlier test in the same process left
    // behind.
    closegraph();
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 10, 10);
    EXPECT_EQ(graphresult(), grNoInitGraph);
    EXPECT_EQ(pcshared()->Vram[0], 0);
    EXPECT_EQ(getgraphmode(), -1);
    // The read above emptied the stored code, so this error can only come from getgraphmode.
    EXPECT_EQ(graphresult(), grNoInitGraph);
}

TEST_F(GraphicsTest, RestoreCrtModeAndBack) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 10, 10);
    restorecrtmode();
    EXPECT_EQ(getvideomode(), MODE_TEXT);
    EXPECT_FALSE(graphactive());
    setgraphmode(VGAHI);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_TRUE(graphactive());
    EXPECT_EQ(getvideomode(), MODE_VGAHI);
    EXPECT_EQ(px(5, 5), 0);   // the mode switch cleared the screen
    setgraphmode(VGALO);
    EXPECT_EQ(graphresult(), grInvalidMode);
}

// The starting values differ from those in the refused calls, so a call that stored part of its
// arguments before failing would show. Pattern 13 comes with WHITE, for example, and would turn
// the RED pixel below white.
TEST_F(GraphicsTest, InvalidSettingsReportAndChangeNothing) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setfillstyle(SOLID_FILL, RED);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    int width = textwidth("Hello");
    struct Case {
        const char *Name;
        void (*Call)();
        int Error;
    } cases[] = {
        {"font 11", [] { settextstyle(11, HORIZ_DIR, 4); }, grInvalidFontNum},
        {"font -1", [] { settextstyle(-1, HORIZ_DIR, 4); }, grInvalidFontNum},
        {"direction 2", [] { settextstyle(SMALL_FONT, 2, 4); }, grError},
        {"justify 3", [] { settextjustify(3, TOP_TEXT); }, grError},
        {"justify -1", [] { settextjustify(LEFT_TEXT, -1); }, grError},
        {"pattern 13", [] { setfillstyle(13, WHITE); }, grError},
        {"thickness 2", [] { setlinestyle(SOLID_LINE, 0, 2); }, grError},
        {"line style 5", [] { setlinestyle(5, 0, 1); }, grError},
        {"viewport reversed", [] { setviewport(10, 10, 5, 20, 1); }, grError},
        {"viewport off screen", [] { setviewport(0, 0, 640, 479, 1); }, grError},
        {"user size zero", [] { setusercharsize(1, 0, 1, 1); }, grError},
    };
    for (const Case &c : cases) {
        c.Call();
        // Reading the code clears it, so it is kept for the message lookup.
        int code = graphresult();
        EXPECT_EQ(code, c.Error) << c.Name;
        EXPECT_EQ(graphresult(), grOk) << c.Name;
        EXPECT_STRNE(grapherrormsg(code), grapherrormsg(grOk)) << c.Name;
    }
    textsettingstype ts;
    gettextsettings(&ts);
    EXPECT_EQ(ts.font, SMALL_FONT);
    EXPECT_EQ(ts.charsize, 4);
    EXPECT_EQ(ts.horiz, CENTER_TEXT);
    EXPECT_EQ(textwidth("Hello"), width);
    // One pixel checks two settings: RED shows the fill survived, and its place at the screen's
    // corner shows the viewport origin did not move to 10, 10.
    bar(0, 0, 0, 0);
    EXPECT_EQ(px(0, 0), RED);
    viewporttype vp;
    getviewsettings(&vp);
    EXPECT_EQ(vp.right, 639);
}

TEST(GraphErrors, Messages) {
    EXPECT_STREQ(grapherrormsg(grInvalidFontNum), "Invalid font number");
    EXPECT_STREQ(grapherrormsg(grOk), "No error");
    EXPECT_STREQ(grapherrormsg(-99), "Graphics error (-99)");
    for (int code = 0; code >= -18; code--)
        EXPECT_GT(strlen(grapherrormsg(code)), 5u) << code;
}

// Only the low four bits count: 40 & 15 is 8 and 31 & 15 is 15. A large colour is no error, unlike
// a bad pattern number.
TEST_F(GraphicsTest, ColoursAreMaskedToSixteen) {
    setcolor(40);
    EXPECT_EQ(getcolor(), 8);
    setfillstyle(SOLID_FILL, 31);
    EXPECT_EQ(graphresult(), grOk);
    bar(0, 0, 0, 0);
    EXPECT_EQ(px(0, 0), 15);
}

TEST(GraphInit, AFailedInitShowsAtTheNextErrorCheck) {
    // Callers that do not test initgraph's result learn of the failure from
    // the first graphresult after a later call, as the drawing primitives
    // check it.
    int driver = 1, mode = 0;
    initgraph(&driver, &mode, "");
    setfillstyle(SOLID_FILL, WHITE);
    // The valid setfillstyle call must leave the pending code alone, or the refusal would be lost
    // before the caller looks.
    EXPECT_EQ(graphresult(), grNotDetected);
    bar(0, 0, 5, 5);
    EXPECT_EQ(graphresult(), grNoInitGraph);
}
