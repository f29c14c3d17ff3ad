// MKFILE.COM, a DOS program of a few bytes assembled by hand: it creates
// HELLO.TXT in the current directory with one line and ends with exit code
// 3, or with exit code 2 when it cannot create the file.
#pragma once

#include <string>

void writemkfile(const std::string &path);

// KEYFILE.COM paints the text screen white on blue with a white block in
// each corner, waits for a key and writes its character to KEY.TXT in the
// current directory.
void writekeyfile(const std::string &path);
