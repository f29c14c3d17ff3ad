// The built-in text editor, inside the viewer's window: keys only, Esc
// ends it with the question "Save ?".  The page logic is viewer/editbuf.h.
#pragma once

#include <string>

void editor(int x1, int y1, int x2, int y2, int textcolor, int backcolor, const std::string &path);
