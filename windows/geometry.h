// Where the parts of the three layouts lie, in virtual units: one table
// that the drawing (windows/) and the hit testing (commands/) both read, so
// a row, a button or a track is drawn exactly where a click finds it.
// Every place is slot 1's; slot 2 lies SlotDX further right and SlotDY
// further down (slotx, sloty).  Rows are ROW_HEIGHT apart, top to bottom,
// then column after column.
#pragma once

enum { ROW_HEIGHT = 20 };

// A tree or file window.
struct ListPlace {
    int FrameX1, FrameY1, FrameX2, FrameY2;   // the sunken frame
    int ScrollX, ScrollUp, ScrollDown;        // the scroll column: x of its buttons, y of the arrows
    int RowX, RowY;                           // the top-left corner of row 0 of column 0
    int HitX1, HitX2, HitY2;                  // a click on a row: (HitX1, RowY)-(HitX2, HitY2)
    int BandX1, BandX2;                       // the x range a held row watches
};

// One file row, from its cell's corner (the row's origin plus its column).
struct FileCellShape {
    int X1, Y1, X2, Y2;   // the cell a row clears
    int TextY;
    int Col[5];           // name, size, date, time, attributes
    int BoxX1, BoxX2;     // the sequential tag box (the cell's height)
    int NumX;             // the centre of its number
};

struct LayoutGeometry {
    int SlotDX, SlotDY;
    int WinbarX, WinbarY;                      // the window menubar's first button
    int TitleX, TitleY, TitleRight, LabelX;    // the title box (its corner less its margin of 5), its right edge, the label
    ListPlace Tree, Files;
    int Rows;                                  // rows in a column, of a tree and a file list alike
    int TreeColumns;
    int InfoColumns, NameColumns;              // file columns: all information, filenames only
    int ColumnWidth;                           // tree and all-information columns
    int NameWidth;                             // filename-only columns
    FileCellShape Info, Name;
};

extern const LayoutGeometry Layouts[4];   // by ViewLayout 1..3; 0 unused

// The contents view of the two-window layout (slot 1's places).
struct ContentsPlace {
    int FrameX1, FrameY1, FrameX2, FrameY2;
    int ScrollX, ScrollUp, ScrollDown;        // the vertical scroll column
    int LeftX, RightX, ButtonY;               // the column buttons
    int TrackX1, TrackX2;                     // the horizontal track (ButtonY + 5 .. + 45)
    int TextX, TextY;                         // line 0's text; lines are ROW_HEIGHT apart
    int Lines;          // lines drawn; the vertical scroll stops with the last of the file on the last of these
    int ThumbLines;     // the lines the vertical thumb counts as visible
    int Columns;        // the characters the horizontal scroll and thumb count as visible
    int Shown;          // the characters a line shows
};
extern const ContentsPlace Contents;

// The current ViewLayout's table.
const LayoutGeometry &geometry();
// Slot s's offsets from slot 1's places in the current layout.
int slotx(int s);
int sloty(int s);
// The travel of a thumb along the track of a scroll column whose arrows
// lie at up and down: the track's inside less the thumb and its margins.
int columntravel(int up, int down);
