// The title screen of a fresh start.
#include "gui/mouse.h"
#include "pc.h"
#include "shell/shell.h"

void titlescreen()
{
    starfield();
    // Frames are drawn over each other: the name grows out of its centre and
    // leaves a blue trail under the final yellow letters.
    for (int i = 1; i <= 150; i++)
        saygraf3d(540, 200, i <= 130 ? 1 : 14, 2, 1, 0, 1, 1, i, 10, i, 10, "Ventrix");
    box3d(100, 500, 900, 750, 2, 1, false);
    saygraf3d(500, 550, 15, 2, 5, 0, 1, 1, 1, 1, 1, 1, "Version 1.0");
    waitrelease();
    flushkeys();
    for (int i = 0; i < 10000; i++) {
        if (mousebuttons() != 0) return;
        if (keypressed()) {
            biosreadkey();
            return;
        }
        delay(1);
    }
}
