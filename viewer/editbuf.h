// The editor's page buffer and its keys, without any drawing: one page of
// 200 lines of the text in a 250-line buffer, the rest of the text in a work
// file that is rebuilt whole each time a changed page is left.
//
// Every buffer line remembers where it came from, so a line the user did
// not touch goes back byte for byte (its own line ending, all of a line
// longer than the buffer holds), and only the lines past the end of the
// text are dropped when a page is written back, never blank lines of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum {
    EDIT_LINES = 250,    // buffer lines
    EDIT_PAGE = 200,     // lines of the text a page holds
    EDIT_WIDTH = 255,    // characters of a buffer line
};

struct EditLine {
    uint8_t Len;
    char Text[EDIT_WIDTH];
};
// 250 lines of 256 bytes: the editor's 64000-byte block.
typedef EditLine EditBuffer[EDIT_LINES];

// Where buffer line i stands in the current text.
struct EditOrigin {
    uint64_t Offset;   // its first byte
    uint64_t Bytes;    // its characters without the ending
    uint8_t Ending;    // TextEnding of viewer/textfile.h
    bool Loaded;       // read from the current text (else made by the editor)
    bool Changed;      // touched since: written from the buffer
};

struct EditState {
    std::string Path;        // the file edited, full DOS path
    std::string Work;        // the whole current text once a page was written back
    std::string Fresh;       // the text being built by a write-back
    bool WorkMade;           // Work is ours and holds the current text
    EditBuffer *Buf;
    EditOrigin Origin[EDIT_LINES + 1];   // 1-based like the lines
    int64_t Page;            // p
    int N;                   // lines in the buffer, as the keys count them
    int Used;                // lines 1..Used are lines of the text (Used <= N)
    int Row, Col;            // r 1..250, c 1..255
    int Top, Left;           // t, h
    int Rows, Cols;          // the window's R and C
    bool Insert, Changed, Done;
    std::vector<uint64_t> PageStarts;   // offset of page k in the current text, k <= Page
    uint64_t PageEnd;        // offset just after the page's lines
    uint8_t Ending;          // for lines the editor makes: the text's first ending
    int Error;               // the DOS result of a failed write-back, else 0
    bool Refused;            // the last key would have changed a line too long to edit
};

// The work files of a file: "ed3.tmp" and "ed2.tmp" in its directory, or
// the next free pair ("ed5.tmp" and "ed4.tmp" ...) when one of those is
// there already or is the file itself.
void editworknames(const std::string &path, std::string &work, std::string &fresh);

// Sets up the state for path with a buffer block the caller owns, and loads
// page 0; returns a DOS result (the file could not be read).
int editstart(EditState &e, EditBuffer *buf, const std::string &path, int rows, int cols);

// What a key changed on the screen.
enum EditRedraw { REDRAW_CURSOR, REDRAW_ALL };
// One key (scan code << 8 | character).  Esc sets Done and changes nothing.
EditRedraw editkey(EditState &e, uint16_t key);

// Writes a changed page back into the work file; 0 or the DOS result (the
// page stays in the buffer, unchanged, and nothing else is touched).
int editwriteback(EditState &e);
// "Yes": the page written back and the work file renamed onto the file.
// 0, DOSE_ACCESSDENIED for a read-only file (nothing written), or the
// failure; on failure the edit can go on.
int editsave(EditState &e);
// "No": the work file goes; the file was never touched.
void editdiscard(EditState &e);

// The current text: the work file once there is one, else the file itself.
const std::string &editcurrent(const EditState &e);
// Line i of the buffer as text.
std::string editline(const EditState &e, int i);
