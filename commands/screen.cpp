// The whole main screen: the fixed parts and the windows, drawn once each
// in the order the eye expects them to appear.
#include "commands/screen.h"

#include "commands/modes.h"
#include "gui/draw.h"
#include "windows/layout.h"
#include "windows/mainbar.h"
#include "windows/notice.h"

void drawscreen()
{
    beginredraw();
    clearback(0, 0, 1000, 1000);
    drawmainbar();
    drawdate();
    drawmodebar();
    drawwindows();
    endredraw();
}
