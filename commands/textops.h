// File menu entries that read the tagged files' text or bytes: Append (the
// sequentially tagged files joined in number order), Sort (each file's
// lines sorted into NAME.SRT), Compare (two files byte for byte) and Find
// text (every tagged file searched, the hits in a list).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The lines of text sorted as DOS's SORT sorts them: letters without
// regard to case, otherwise by byte value, equal lines in their order.
// Lines end at LF (a CR before it belongs to the end); the result ends
// every line with CR LF.
std::string sortedtext(const std::string &text);

struct CompareResult {
    int Error;             // DOS result of reading, 0 when both were read
    int64_t SizeA, SizeB;
    int64_t First;         // offset of the first differing byte, -1 when none
    int64_t Differ;        // bytes that differ at the same offset, plus the length difference
};
CompareResult comparefiles(const std::string &a, const std::string &b);

struct TextHit {
    std::string Path;
    int64_t Line;          // 1-based
    std::string Text;      // the line, cut for the list
};
// Lines of path holding text (case ignored), at most max of them.
std::vector<TextHit> findinfile(const std::string &path, const std::string &text, size_t max);

void appendtagged(int slot);
void sorttagged(int slot);
void comparetagged(int slot);
void findtext(int slot);
