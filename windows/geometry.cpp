// The geometry of the three layouts.
#include "windows/geometry.h"

#include "base/settings.h"
#include "base/winstate.h"

const LayoutGeometry Layouts[4] = {
    {},
    // four windows: each slot a tree and a file window side by side, slot 2 below
    {0, 450, 0, 50, 300, 50, 995, 885,
     {5, 105, 445, 495, 450, 100, 450, 0, 110, 0, 450, 490, 0, 450},
     {505, 105, 945, 495, 950, 100, 450, 500, 110, 500, 950, 490, 500, 950},
     19, 1, 1, 3, 500, 150,
     {5, -2, 440, 16, 5, {10, 125, 205, 290, 405}, 400, 440, 420},
     {7, 0, 140, 18, 7, {10}, 120, 140, 130}},
    // one window: slot 1's tree or files over the whole area
    {0, 0, 0, 50, 300, 50, 995, 885,
     {5, 105, 945, 945, 950, 100, 900, 0, 110, 5, 950, 930, 0, 950},
     {5, 105, 945, 945, 950, 100, 900, 0, 110, 5, 950, 930, 0, 950},
     41, 2, 2, 7, 500, 120,
     {10, 0, 440, 18, 7, {10, 125, 205, 290, 405}, 405, 440, 420},
     {10, 0, 125, 18, 7, {10}, 105, 125, 115}},
    // two windows: slot 1 on the left, slot 2 on the right
    {500, 0, 0, 50, 0, 100, 495, 385,
     {5, 155, 445, 945, 450, 150, 900, 0, 160, 0, 450, 940, 0, 450},
     {5, 155, 445, 945, 450, 150, 900, 0, 160, 0, 450, 940, 0, 450},
     39, 1, 1, 3, 500, 120,
     {10, 0, 440, 18, 7, {10, 125, 205, 290, 405}, 405, 440, 420},
     {10, 0, 125, 18, 7, {10}, 105, 125, 115}},
};

const ContentsPlace Contents = {5, 155, 445, 895, 450, 150, 850, 0, 400, 900, 55, 395, 10, 165, 36, 37, 45, 46};

const LayoutGeometry &geometry()
{
    int v = ViewLayout == LAYOUT_ONE || ViewLayout == LAYOUT_TWO ? int(ViewLayout) : int(LAYOUT_FOUR);
    return Layouts[v];
}

int slotx(int s) { return (s - 1) * geometry().SlotDX; }
int sloty(int s) { return (s - 1) * geometry().SlotDY; }

int columntravel(int up, int down) { return down - up - 100; }
