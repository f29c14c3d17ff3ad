// Result lists in pages through the recorded menu, so a macro replays the
// same choice.
#include "commands/hitlist.h"

#include "base/paths.h"
#include "gui/popup.h"

// Shows a list twenty items at a time in a menu and turns the chosen line back into an index of
// the whole list, wrapping from the last page to the first.
enum { PAGE = 20 };

int picklist(const std::string &title, const std::vector<std::string> &items, size_t start)
{
    if (items.empty())
        return -1;
    // Rounded up: 41 items make 3 pages.
    size_t pages = (items.size() + PAGE - 1) / PAGE, page = start / PAGE;
    for (;;) {
        size_t first = page * PAGE, n = std::min<size_t>(PAGE, items.size() - first);
        Lines[0] = pages > 1 ? title + " (" + inttostr(long(page + 1)) + "/" + inttostr(long(pages)) + ")" : title;
        for (size_t i = 0; i < n; i++)
            Lines[i + 1] = items[first + i];
        int more = 0;
        if (pages > 1)
            Lines[more = int(n) + 1] = "Next page...";
        int close = int(n) + (pages > 1 ? 2 : 1);
        Lines[close] = "Close";
        int c = menu(close);
        if (c == close)
            return -1;
        if (c == more) {
            page = (page + 1) % pages;
            continue;
        }
        return int(first) + c - 1;
    }
}
