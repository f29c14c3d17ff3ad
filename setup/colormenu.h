// The two pages of the 28 colour slots.
#pragma once

#include <string>

// The name of a colour slot 1..28 as the colour menus show it.
std::string colorslotname(int slot);
// "Colors..." pages; after "Done" on the first the whole screen is drawn
// again in the new colours.
void colormenu();
