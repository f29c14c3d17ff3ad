// The end of a run: the exit chain, run-time errors with their places, the
// text screen before graphics and the red box once they run.
#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "graphics.h"
#include "gui/mouse.h"
#include "kernel.h"
#include "pc.h"
#include "shell/fatalscreen.h"
#include "shelltest.h"

TEST(FatalTest, PlacesAreTwoHexWords)
{
    EXPECT_EQ(errorplace(1, 0x2A4), "0001:02A4");
    EXPECT_EQ(errorplace(0xFFFF, 0), "FFFF:0000");
    EXPECT_EQ(hexword(0xBEEF), "BEEF");
}

// The procedure installed before fatalexit runs after it, with the code.
static std::string Marker;
static void previousproc(int code, uint16_t, uint16_t)
{
    writehost(Marker, "previous " + std::to_string(code));
}

TEST(FatalTest, TheExitChainCallsThePreviousProcedure)
{
    useshareblock();
    HomeFixture h = makehome();
    Marker = h.Root + "/marker";
    int status = runchild([] {
        ExitProc = previousproc;
        installfatal();
        haltshell(0);   // a normal end shows nothing and still chains
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readhost(Marker), "previous 0");
    removehome(h);
}

TEST(FatalTest, AnIoErrorCarriesItsCodeAndPlace)
{
    int status = runchild([] {
        ExitProc = nullptr;
        checkio(0, 9, 9);    // success: nothing happens
        checkio(101, 9, 9);
        _exit(1);
    });
    EXPECT_EQ(status, 101);
}

// A damaged vtx.ini read at start-up, before graphics: four text lines,
// then a key ends the process; the heap blocks allocated are freed.
TEST(FatalTest, ADamagedSettingsFileShowsTheTextScreen)
{
    useshareblock();
    HomeFixture h = makehome();
    writehost(h.Home + "/vtx.ini", "C:\\DOS\\\r\n\r\n\r\nfifteen\r\n");
    int status = runchild(
        [] {
            ExitProc = nullptr;
            installfatal();
            loadsettings();
            _exit(1);
        },
        [] {
            ASSERT_TRUE(waittext("Press a key to quit to DOS..."));
            ASSERT_TRUE(waitidle());
            EXPECT_EQ(textrow(0), "Runtime error 106");
            EXPECT_EQ(textrow(1), "at 0002:03EC");   // line 4 of the file
            EXPECT_EQ(textrow(2), "Contact Marbury support");
            EXPECT_EQ(textrow(3), "Press a key to quit to DOS...");
            pushkey('x');
        });
    EXPECT_EQ(status, 106);
    removehome(h);
}

// During the main loop graphics run: the red box, P prints it on PRN, a
// click removes it and graphics close.
TEST(FatalTest, AnErrorWithGraphicsShowsTheRedBox)
{
    useshareblock();
    HomeFixture h = makehome();
    std::string spool = h.Root + "/prn.txt";
    KernelPort &prn = doskernel()->Ports[0];
    snprintf(prn.Target, sizeof prn.Target, "%s", spool.c_str());
    setmousebuttons(0, 0, 0);
    int status = runchild(
        [] {
            ExitProc = nullptr;
            installfatal();
            int driver = VGA, mode = VGAHI;
            initgraph(&driver, &mode, "");
            mousereset(true);
            checkio(5, FILE_MAINLOOP, 0x123);
            _exit(1);
        },
        [] {
            ASSERT_TRUE(waitpointer(true));
            SharedState *s = pcshared();
            EXPECT_EQ(s->VideoMode, unsigned(MODE_VGAHI));
            int red = 0;
            for (int i = 0; i < SCREEN_W * SCREEN_H; i++) red += s->Vram[i] == RED;
            EXPECT_GT(red, 10000);   // the box's face
            pushkey('p');
            ASSERT_TRUE(waitpointer(true));
            setmousebuttons(320, 240, 1);
            ASSERT_TRUE(waitpointer(false));
            setmousebuttons(320, 240, 0);
        });
    EXPECT_EQ(status, 5);
    EXPECT_EQ(pcshared()->VideoMode, unsigned(MODE_TEXT));   // graphics closed
    std::string printed = readhost(spool);
    EXPECT_NE(printed.find("Runtime error 5\r\nat 0006:0123\r\nContact Marbury support\r\nQuitting to DOS"),
              std::string::npos)
        << printed;
    prn.Target[0] = 0;
    removehome(h);
}

// An integer division by zero ends through the exit chain with error 200
// and the same place every time.
static std::string PlaceFile;
static void recordplace(int code, uint16_t seg, uint16_t ofs)
{
    writehost(PlaceFile, std::to_string(code) + " " + errorplace(seg, ofs));
}

__attribute__((noinline, no_sanitize("undefined"))) static int divide(int a, int b) { return a / b; }

TEST(FatalTest, ADivisionByZeroIsRuntimeError200)
{
    HomeFixture h = makehome();
    PlaceFile = h.Root + "/place";
    std::string places[2];
    for (std::string &place : places) {
        int status = runchild([] {
            installfatal();
            ExitProc = recordplace;   // in place of the screen
            static volatile int zero = 0;
            _exit(divide(7, zero));
        });
        EXPECT_EQ(status, RTE_DIVBYZERO);
        place = readhost(PlaceFile);
    }
    EXPECT_EQ(places[0].substr(0, 4), "200 ");
    EXPECT_EQ(places[0], places[1]);
    removehome(h);
}
