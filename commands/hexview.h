// The hex viewer: a file as rows of sixteen bytes over the whole screen
// (offset, the bytes in hexadecimal, the same bytes as characters), paged
// 512 bytes at a time.  Only the page shown is read, so a page step costs
// the same at the start of a file of gigabytes as anywhere else.
#pragma once

#include <cstdint>
#include <string>

enum { HEX_PAGE = 512, HEX_READ = 1024, HEX_ROWS = 33 };

// The offset after a step of Up (-1) or Dn (+1) from offset in a file of
// size bytes: Up stops at 0, Dn at the last full page (size - 512).
uint64_t hexstep(uint64_t offset, uint64_t size, int direction);
// An offset as the rows show it: six upper-case digits, more past 16 MB.
std::string hexoffset(uint64_t offset);

// Draws the page at offset into the viewer's page box (the file is opened,
// read at offset and closed again).
void drawhexpage(const std::string &path, uint64_t offset);

// Shows the file at path; returns when the user leaves with Exit (or Esc).
// A file that cannot be opened is reported and nothing else happens.
void hexvu(const std::string &path);
