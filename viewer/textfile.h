// Text files as the viewer and the editor read them: a line ends at a line
// feed (a carriage return just before it belongs to the ending) and every
// other byte is a character of the line, so a file is read back byte for
// byte.  Offsets and counts are 64-bit: a file of any length is read whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos.h"

enum {
    TEXT_LINEMAX = 255,      // characters of a line the viewer and editor hold
    TEXT_INDEXSTEP = 1024,   // lines between two marks of an index
    TEXT_BLOCK = 65536,
};

enum TextEnding { END_NONE = 0, END_LF = 1, END_CRLF = 2 };

// One pass over a file: its lines, its longest line (at most TEXT_LINEMAX)
// and the offset of every TEXT_INDEXSTEP-th line, so any line is reached by
// one seek and fewer than TEXT_INDEXSTEP lines read.
struct TextIndex {
    int64_t Lines;                // a last line without an ending counts
    int Longest;
    std::vector<uint64_t> Marks;  // Marks[k]: offset of line k * TEXT_INDEXSTEP (0-based)
};
int textscan(const std::string &path, TextIndex &index);

// Where a line lies in its file.
struct TextLineInfo {
    uint64_t Offset;   // of its first character
    uint64_t Bytes;    // its characters, without the ending
    uint8_t Ending;    // TextEnding
};

// A reader of lines from any offset, through a block buffer.
struct TextReader {
    DosFile File;
    std::vector<uint8_t> Buf;
    uint32_t Len, Pos;
    uint64_t Offset;   // file offset of Buf[Pos]
    bool Failed;       // a read error ended the text early
};
int textopen(TextReader &r, const std::string &path);
void textclose(TextReader &r);
int textseek(TextReader &r, uint64_t offset);
// Passes over up to n lines; returns how many there were.
int64_t textskip(TextReader &r, int64_t n);
// The next line, its first max characters in line; false at the end.
bool textline(TextReader &r, std::string &line, size_t max, TextLineInfo *info = nullptr);
// Line `line` (0-based) of an indexed file: seeks to the mark before it and
// skips the rest.  False when the file has fewer lines.
bool textgotoline(TextReader &r, const TextIndex &index, int64_t line);
