// demo: a test pattern of every primitive of the graphics library that echoes
// what the user does: a click leaves a mark where it was and shows its place
// and buttons, keys show as BIOS key codes, the machine's clock runs along.
// Esc or Q ends it.  The machine's tests drive it by script and compare
// pixels, so its layout is fixed: see the DEMO_ constants.
#include <cstdio>
#include <cstring>

#include "graphics.h"
#include "pc.h"

// main draws the pattern once, then polls mouse, keyboard and clock, and each change redraws its
// own row of the status box. Nothing repaints the pattern, so click marks stay on it. Colour, line
// style, fill and text style are shared by all the drawing, so a routine sets what it needs before
// it draws. The status rows are 16 apart and their text 8 high, so one can be blanked without
// touching the next.
enum {
    DEMO_STATUS_TOP = 400,   // the status box: the rows below are DEMO_LINE_*
    DEMO_TEXT_X = 8,
    DEMO_LINE_CLICK = 408,
    DEMO_LINE_KEYS = 424,
    DEMO_LINE_CLOCK = 440,
    DEMO_LINE_HELP = 456,
    DEMO_KEYS_SHOWN = 6,
};

// ---- the mouse, through the driver ----

static MouseRegs mouse(uint16_t fn, uint16_t cx = 0, uint16_t dx = 0)
{
    // The driver answers in the registers it was called with, so the returned copy holds the
    // results in place of the arguments.
    MouseRegs r{fn, 0, cx, dx};
    mouseint(r);
    return r;
}

// ---- the pattern ----

static void colourbars()
{
    for (int c = 0; c < 16; c++) {
        setfillstyle(SOLID_FILL, c);
        // Sixteen bars of 40 fill the width of 640: the last runs from 600 to 639.
        bar(c * 40, 0, c * 40 + 39, 29);
    }
}

static void fillpatterns()
{
    for (int p = EMPTY_FILL; p < USER_FILL; p++) {
        setfillstyle(p, 1 + p % 15);
        // Twelve boxes at steps of 53: the last starts at 4 + 11 * 53 = 587 and ends at 635, still
        // on the screen. The colours run from 1 to 12, so none is drawn in black.
        int x = 4 + p * 53;
        bar(x, 36, x + 48, 75);
        setcolor(WHITE);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        rectangle(x, 36, x + 48, 75);
    }
}

static void lines()
{
    struct Style {
        int Line, Thick, Colour;
    };
    const Style styles[] = {
        {SOLID_LINE, NORM_WIDTH, WHITE}, {SOLID_LINE, THICK_WIDTH, YELLOW},
        {DOTTED_LINE, NORM_WIDTH, LIGHTGREEN}, {DOTTED_LINE, THICK_WIDTH, LIGHTCYAN},
        {DASHED_LINE, NORM_WIDTH, LIGHTRED}, {CENTER_LINE, NORM_WIDTH, LIGHTMAGENTA},
    };
    int y = 88;
    for (const Style &s : styles) {
        setlinestyle(s.Line, 0, s.Thick);
        setcolor(s.Colour);
        line(10, y, 290, y);
        line(10, y + 4, 290, y + 40);   // a slope in the same style
        y += 10;
    }
    // The bit pattern counts for USERBIT_LINE only, which is why the other calls pass 0. 0xF0F0
    // gives four dots on and four off.
    setlinestyle(USERBIT_LINE, 0xF0F0, NORM_WIDTH);
    setcolor(LIGHTBLUE);
    line(10, 150, 290, 150);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(WHITE);
    line(300, 150, 300, 150);   // a point to itself: one dot
    putpixel(304, 150, YELLOW);
    // lineto starts at the current position and leaves it at its end, so the two calls make a
    // corner at 150,160.
    moveto(10, 160);
    lineto(150, 160);
    lineto(150, 170);
}

static void polygons()
{
    // Four corners without the first repeated, as fillpoly closes the outline itself. drawpoly
    // does not, so the triangle below gives its first corner again and passes 4 points for three
    // sides.
    const int quad[] = {330, 90, 420, 84, 440, 150, 340, 160};
    setfillstyle(SOLID_FILL, BLUE);
    setcolor(YELLOW);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    fillpoly(4, quad);
    const int tri[] = {460, 160, 510, 86, 560, 160, 460, 160};
    setcolor(LIGHTGREEN);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    drawpoly(4, tri);
    const int arrow[] = {570, 120, 600, 86, 630, 120, 612, 120, 612, 160, 588, 160, 588, 120};
    setfillstyle(INTERLEAVE_FILL, LIGHTRED);
    setcolor(WHITE);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    fillpoly(7, arrow);
}

// A cross marks each anchor point of justified text.
static void anchor(int x, int y)
{
    setcolor(LIGHTRED);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    line(x - 3, y, x + 3, y);
    line(x, y - 3, x, y + 3);
}

static void texts()
{
    setcolor(WHITE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(10, 180, "Font 0 size 1: the quick brown fox \x01\x02\x03\xDB\xB0\xB1\xB2");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    setcolor(YELLOW);
    outtextxy(10, 192, "Font 0 size 2");
    char width[64];
    // Measured while size 2 is still set, because textwidth and textheight go by the current
    // style; after the next settextstyle they would give the size 1 figures.
    snprintf(width, sizeof width, "width %d height %d", textwidth("Font 0 size 2"),
             textheight("Font 0 size 2"));
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(240, 196, width);

    const int hj[3] = {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT};
    const int vj[3] = {BOTTOM_TEXT, CENTER_TEXT, TOP_TEXT};
    for (int f = 0; f < 2; f++) {
        int font = f ? SMALL_FONT : DEFAULT_FONT;
        int size = f ? 4 : 1;
        for (int i = 0; i < 3; i++) {
            int x = 90 + i * 150, y = 230 + f * 36;
            anchor(x, y);
            settextstyle(font, HORIZ_DIR, size);
            // One index takes both tables, giving left with bottom, centre with centre and right
            // with top. The colour has to be set after anchor, which leaves its own behind.
            settextjustify(hj[i], vj[i]);
            setcolor(f ? LIGHTCYAN : LIGHTGREEN);
            outtextxy(x, y, f ? "Small font" : "Bitmap");
        }
    }
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    setcolor(WHITE);
    outtextxy(10, 290, "Small font size 6");
    settextstyle(SMALL_FONT, HORIZ_DIR, 1);
    setusercharsize(3, 1, 2, 1);
    setcolor(LIGHTMAGENTA);
    outtextxy(250, 290, "user size 3/1 x 2/1");
    settextstyle(SMALL_FONT, VERT_DIR, 4);
    setcolor(YELLOW);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    outtextxy(630, 390, "vertical");
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtextxy(612, 390, "font 0 up");
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

// A viewport clips what is drawn past its edges.
static void viewport()
{
    setcolor(WHITE);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    // One pixel outside the viewport on each side, so the clipped shapes can fill it to the edge
    // and leave the frame whole.
    rectangle(419, 329, 541, 391);
    setviewport(420, 330, 540, 390, 1);
    setfillstyle(SOLID_FILL, GREEN);
    // Coordinates now count from the viewport's corner: of this bar, what remains is 420 to 480
    // across and 330 to 360 down.
    bar(-20, -20, 60, 30);
    setfillstyle(HATCH_FILL, CYAN);
    bar(70, 20, 200, 100);
    setcolor(YELLOW);
    line(-50, -50, 300, 200);
    // Back to the whole screen; otherwise all later drawing would be shifted and clipped to the
    // small box.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
}

// getimage and putimage: a copy of the first eight colour bars.
static void imagecopy()
{
    static unsigned char image[16384];
    unsigned size = imagesize(0, 0, 319, 29);
    // getimage does not know how large the buffer is, so the copy is left out when the image would
    // not fit.
    if (size == 0 || size > sizeof image) return;
    getimage(0, 0, 319, 29, image);
    putimage(10, 340, image, COPY_PUT);
}

static void drawpattern()
{
    cleardevice();
    // The bars must be on the screen before imagecopy, which reads them back from there.
    colourbars();
    fillpatterns();
    lines();
    polygons();
    texts();
    viewport();
    imagecopy();
    setcolor(WHITE);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    rectangle(0, DEMO_STATUS_TOP, 639, 479);
}

// ---- the status box ----

static void statusline(int y, const char *text)
{
    setfillstyle(SOLID_FILL, BLACK);
    // Text is drawn without a background, so the old line is blanked first, or a shorter text
    // would leave the end of a longer one standing.
    bar(DEMO_TEXT_X, y, 631, y + 7);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    outtextxy(DEMO_TEXT_X, y, text);
}

// The last keys, oldest first; the first KeyCount places are in use.
static uint16_t Keys[DEMO_KEYS_SHOWN];
static int KeyCount;

static void showkeys()
{
    char text[80] = "Keys:";
    for (int i = 0; i < KeyCount; i++) {
        char k[8];
        snprintf(k, sizeof k, " %04X", Keys[i]);
        // Six keys of five characters after "Keys:" make 35, well within the buffer; a larger
        // DEMO_KEYS_SHOWN has to keep to it.
        strcat(text, k);
    }
    statusline(DEMO_LINE_KEYS, text);
}

static void addkey(uint16_t key)
{
    // When full, the oldest key drops out: a seventh key moves places 1 to 5 down to 0 to 4 and
    // goes into place 5.
    if (KeyCount == DEMO_KEYS_SHOWN) {
        memmove(Keys, Keys + 1, sizeof Keys[0] * (DEMO_KEYS_SHOWN - 1));
        KeyCount--;
    }
    Keys[KeyCount++] = key;
    showkeys();
}

static int clickcolour(int buttons)
{
    // buttons is a bit mask, left 1, right 2, middle 4; two or more held together, such as 3, take
    // the default colour.
    switch (buttons) {
    case 1: return YELLOW;
    case 2: return LIGHTRED;
    case 4: return LIGHTGREEN;
    default: return LIGHTMAGENTA;
    }
}

static void showclick(int x, int y, int buttons)
{
    setcolor(clickcolour(buttons));
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    line(x - 4, y, x + 4, y);
    line(x, y - 4, x, y + 4);
    char text[80];
    snprintf(text, sizeof text, "Click: x %d y %d buttons %d", x, y, buttons);
    statusline(DEMO_LINE_CLICK, text);
}

// The clock line as it should read now; it is redrawn when that changes,
// which a moved clock does as well as a passing second.
static char ShownClock[40];

static void clocktext(char *text, size_t size)
{
    PcDate d;
    PcTime t;
    pcsplittime(pcclockms(), d, t);
    snprintf(text, size, "Clock: %04d-%02d-%02d %02d:%02d:%02d", d.Year, d.Month, d.Day, t.Hour,
             t.Minute, t.Second);
}

static bool clockchanged()
{
    char text[sizeof ShownClock];
    clocktext(text, sizeof text);
    // Compares the text and not the time, so passes within the same second change nothing.
    // showclock stores what it draws, which makes the next comparison equal again.
    return strcmp(text, ShownClock) != 0;
}

static void showclock()
{
    clocktext(ShownClock, sizeof ShownClock);
    statusline(DEMO_LINE_CLOCK, ShownClock);
}

int main()
{
    pcattach();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) {
        fprintf(stderr, "demo: cannot start graphics\n");
        return 1;
    }
    // Function 0 resets the driver and gives FFFFh when there is one; without it the demo runs on
    // with keys and clock alone.
    bool hasmouse = mouse(0x0000).ax == 0xFFFF;
    if (hasmouse) {
        mouse(0x0007, 0, uint16_t(getmaxx() - 1));
        mouse(0x0008, 0, uint16_t(getmaxy() - 1));
    }
    drawpattern();
    statusline(DEMO_LINE_CLICK, hasmouse ? "Click: none yet" : "Click: no mouse driver");
    showkeys();
    statusline(DEMO_LINE_HELP, "Esc or Q quits");
    showclock();
    int held = 0;
    // Keeps show and hide calls in pairs, since the driver counts them: a second hide would need a
    // second show before the pointer came back.
    bool shown = false;
    for (;;) {
        // the pointer is shown only while waiting, hidden for all drawing
        if (hasmouse && !shown) mouse(0x0001), shown = true;
        int buttons = 0, x = 0, y = 0;
        if (hasmouse) {
            MouseRegs r = mouse(0x0003);
            buttons = r.bx, x = r.cx, y = r.dx;
        }
        bool key = keypressed();
        bool tick = clockchanged();
        // A click is a change to another state with a button down. Holding the left button reports
        // once; adding the right one goes from 1 to 3 and reports again, while letting go of
        // everything reports nothing.
        bool click = buttons != 0 && buttons != held;
        held = buttons;
        // With nothing to draw the pointer stays up, as hiding and showing it on each pass would
        // make it flicker.
        if (!key && !click && !tick) continue;
        if (shown) mouse(0x0002), shown = false;
        if (click) showclick(x, y, buttons);
        if (tick) showclock();
        if (key) {
            // Read only after keypressed found a key, so the loop does not stop here and the clock
            // keeps running. The low byte is the character, the high byte the scan code.
            uint16_t k = biosreadkey();
            uint8_t c = uint8_t(k & 0xFF);
            if (c == 27 || c == 'q' || c == 'Q') break;
            addkey(k);
        }
    }
    closegraph();
    return 0;
}
