// A page of text written for a fixed-width printer (a help screen) laid
// out for the proportional font of the screen.  On paper its columns line
// up by counting characters; on the screen a run of blanks is narrower
// than the text above it, so the columns are placed by their pixels:
//
// - a line is cut into pieces at its leading blanks and at every run of
//   two or more blanks (a single blank stays inside its piece);
// - a line that starts with blanks continues the nearest line above that
//   starts further left: its text starts where that line's character of
//   the same column is drawn (under the text after an item's " - ");
// - any other piece that starts at a column is a table column: it starts
//   at one x for the whole page, clear of the widest text before it.
#pragma once

#include <string>
#include <vector>

struct PagePiece {
    int X;              // from the line's left edge, in virtual units
    std::string Text;
};
typedef std::vector<PagePiece> PageLine;

// Lines first..last of the line buffer laid out in the given font.
std::vector<PageLine> pagelayout(int first, int last, int font, int size);
// The width of the widest laid-out line.
int pagewidth(const std::vector<PageLine> &page, int font, int size);
