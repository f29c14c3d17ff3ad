// The title screen of a fresh start.
#include "gui/mouse.h"
#include "pc.h"
#include "shell/shell.h"

// Ten seconds of the machine's clock, however long the drawing took: the
// wait is measured, not counted in delays.
static const int64_t TITLE_MS = 10000;

void titlescreen()
{
    int64_t start = pcclockms();
    starfield();
    // Frames are drawn over each other: the name grows out of its centre and
    // leaves a blue trail under the final yellow letters.
    for (int i = 1; i <= 150; i++)
        saygraf3d(540, 200, i <= 130 ? 1 : 14, 2, 1, 0, 1, 1, i, 10, i, 10, "Ventrix");
    box3d(100, 500, 900, 750, 2, 1, false);
    saygraf3d(500, 550, 15, 2, 5, 0, 1, 1, 1, 1, 1, 1, "Version 1.0");
    waitrelease();
    flushkeys();
    for (;;) {
        if (mousebuttons() != 0) {
            // The click that ends the title belongs to it: its release too,
            // or the main loop would take the same press as a command.
            waitrelease();
            return;
        }
        if (keypressed()) {
            biosreadkey();
            return;
        }
        int64_t now = pcclockms();
        if (now - start >= TITLE_MS || now < start)
            return;
        // The polls themselves wait for the next event (or the next second)
        // until the last second, which is counted in short delays so that
        // the title ends on time.  A loop paced by delays all along would
        // still be polling without rest when the click comes, and the wait
        // for its release would spin on instead of sleeping until it.
        if (TITLE_MS - (now - start) <= 1000) delay(1);
    }
}
