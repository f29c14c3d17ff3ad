// Splitting a file into pieces that each fit on a floppy disk of a chosen
// size (NAME.001, NAME.002 ...), and splicing such pieces back into one
// file, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes free on a freshly formatted floppy of each size DOS formats.
struct FloppySize {
    const char *Text;
    int64_t Bytes;
};
extern const FloppySize FloppySizes[];
extern const int FloppySizeCount;

// Writes path's bytes into pieces of at most piece bytes beside it, named
// with the extensions 001, 002 ...; the number written in *count.  A DOS
// result code (nothing is left half-written: each piece is whole or not
// there).
int splitfile(const std::string &path, int64_t piece, int *count);
// The piece names of a split whose first piece is first (NAME.001): those
// that are there, in order, stopping at the first missing number.
std::vector<std::string> piecesof(const std::string &first);

// The pieces of a split as far as they can be checked from their names and
// sizes (the pieces are plain bytes: they record nothing else).
struct PieceCheck {
    std::vector<std::string> Pieces;   // NAME.001 .. up to the first gap
    std::string Missing;               // a piece whose number is missing, else empty
    std::string Odd;                   // a piece before the last not of the first's size
    bool LastFull;                     // the last is as large as the others: one may follow
};
PieceCheck checkpieces(const std::string &first);
// The name to offer for the spliced file of first (NAME.001): the name of
// a file NAME.EXT beside the pieces (the file that was split), else NAME.
std::string splicename(const std::string &first);

void splitfirst(int slot);    // File - Split: the first tagged file
void splicefirst(int slot);   // File - Splice: the first tagged file is NAME.001
