// The queue of window messages and the depth of the redraws they wait for.
#include "windows/notice.h"

#include <vector>

#include "gui/popup.h"

struct Notice {
    std::string Line[3];
};

static std::vector<Notice> Notices;
static int RedrawDepth;

void postnotice(const std::string &line0, const std::string &line1, const std::string &line2)
{
    for (const Notice &n : Notices)
        if (n.Line[0] == line0 && n.Line[1] == line1 && n.Line[2] == line2)
            return;
    Notices.push_back({{line0, line1, line2}});
}

void tellnotices()
{
    // Taken out first: a message of its own never adds to the queue, but a
    // redraw behind it might.
    std::vector<Notice> told;
    told.swap(Notices);
    for (const Notice &n : told) {
        int last = 0;   // a notice of one or two lines shows no blank ones
        for (int i = 0; i < 3; i++) {
            Lines[i] = n.Line[i];
            if (!n.Line[i].empty())
                last = i;
        }
        message(last);
    }
}

void dropnotices()
{
    Notices.clear();
    RedrawDepth = 0;
}

void beginredraw() { RedrawDepth++; }

void endredraw()
{
    if (RedrawDepth > 0)
        RedrawDepth--;
    if (RedrawDepth == 0)
        tellnotices();
}
