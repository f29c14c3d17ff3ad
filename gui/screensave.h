// Saving and restoring screen areas.  One library image may not exceed
// 64 KB and the heap is mostly taken by the trees and file lists, so an area
// is saved as twelve horizontal strips, on the heap when they all fit and
// otherwise in twelve files named after the saver: N0.tmp .. N11.tmp.
#pragma once

#include <cstdint>
#include <string>

enum { STRIPS = 12 };

// One saved rectangle in the library's image format (two 16-bit words with
// its size, then the planes); Data is null when empty.
struct GrafImage {
    uint8_t *Data;
    uint32_t Size;
};

struct StripTable {
    GrafImage Strips[STRIPS];   // 0..11
};

// Serves the full-screen saves and is the transfer buffer of the file saves.
extern StripTable ScreenStrips;

// The geometry of strip i of an area (virtual units): strips 0..10 are h =
// (y2 - y1) div 12 high, strip 11 takes the rest; neighbours share a row.
void stripbounds(int y1, int y2, int i, int &top, int &bottom);
// "N" + i + ".tmp"
std::string stripfilename(const std::string &name, int i);

// A single image.  grafget ends the shell in text mode when the image would
// be 64 KB or more or the heap cannot hold it.
GrafImage grafget(int x1, int y1, int x2, int y2);
void grafput(int x, int y, const GrafImage &image);
void graffree(GrafImage &image);               // nothing when empty
void grafwrite(const std::string &name, const GrafImage &image);
// An empty image when the file does not exist; the shell ends when the heap
// cannot hold it.
GrafImage grafload(const std::string &name);

// True when the twelve strips of the area together fit in the largest free
// heap block.
bool areafits(int x1, int y1, int x2, int y2);
void stripsave(int x1, int y1, int x2, int y2, StripTable &table);
void striprestore(int x1, int y1, int x2, int y2, StripTable &table);
void stripsavefiles(int x1, int y1, int x2, int y2, const std::string &name);
// Puts the strips back and deletes their files (a read-only one stays).
void striprestorefiles(int x1, int y1, int x2, int y2, const std::string &name);

// The usual save under a popup or box: to memory when it fits, else to the
// strip files of name.  arearestore puts it back and frees or deletes it.
struct AreaSave {
    int X1, Y1, X2, Y2;
    bool InFiles;
    std::string Name;
    StripTable Table;
};
void areasave(AreaSave &save, int x1, int y1, int x2, int y2, const std::string &name);
void arearestore(AreaSave &save);

// The display switched to 80 x 25 text for a program that talks to the user
// itself while the shell waits (FORMAT), and back to the graphics mode that
// was active.  The caller saves the screen before and restores it after.
void screentotext();
void screentographics();
