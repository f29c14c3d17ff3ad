// The whole main screen, built in its fixed order.
#pragma once

// Background, main menubar, day, date and time, mode bar, then the windows
// of the current ViewLayout.
void drawscreen();
