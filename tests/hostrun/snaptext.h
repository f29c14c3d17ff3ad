// Reading a text-mode snapshot (640 x 400, cells of 8 x 16 pixels) back as
// characters and attributes through the text screen's own font.
#pragma once

#include <string>

#include "e2e.h"

// The character in a cell, or -1 when its pixels are no glyph of the font
// in two colours; attr gets foreground | background << 4.
int snapchar(const E2eImage &img, int col, int row, int *attr = nullptr);
// A row as text (unknown cells as '?'), trailing blanks removed.
std::string snaprow(const E2eImage &img, int row);
// The first row that begins with text (after leading blanks), or -1.
int snapfind(const E2eImage &img, const std::string &text);
