// The four list records and their reset at start-up.
#include "base/winstate.h"

#include "base/settings.h"

// Slot 1 owns records 1 and 2, slot 2 records 3 and 4; a directory change goes to both records of
// its slot and to Directory.
WindowState Windows[5];

void setslotdir(int s, const std::string &dir)
{
    Directory[s] = dir;
    Windows[filerec(s)].Dir = dir;
    Windows[treerec(s)].Dir = dir;
    Windows[filerec(s)].Top = 0;
}

void clearwindows()
{
    for (int r = 1; r <= 4; r++) {
        WindowState &w = Windows[r];
        w.Top = 0;
        w.HScroll = 0;
        w.SeqCounter = 0;
        w.Count = 0;
        w.TagCount = 0;
        w.FileDisplay = 1;
        w.Dir.clear();
        w.Filespec = "*.*";
        w.ContentsFile.clear();
        w.TagBytes = 0;
        w.TotalBytes = 0;
        // Only the pointer is cleared and nothing is freed, so lists are attached after this call.
        w.List = nullptr;
    }
}
