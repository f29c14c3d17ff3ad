// A machine's shared block for tests in one process: the text screen and the
// keyboard of a machine without the machine, a console pipe standing in for
// the machine's console, and a player that types keys as the script player
// does (only when the running program waits for input).
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "pc.h"

// Installs the block once per process and gives it its power-on contents.
SharedState *testblock();
// The text of a row of the text screen, trailing blanks removed.
std::string rowtext(int row);
uint8_t attrat(int col, int row);
uint8_t charat(int col, int row);

// Makes descriptors 0, 1 and 2 the console (a pipe whose inode the block
// names) until restore; those given to redirect are first pointed at a file.
struct ConsoleFds {
    int Saved[3] = {-1, -1, -1};
    int Pipe[2] = {-1, -1};
};
void useconsole(ConsoleFds &c);
void redirectfd(int fd, const std::string &path);   // after useconsole
void restorefds(ConsoleFds &c);

// Types the keys one by one, each when the program has been waiting for input
// since the last one; stops when told or after the last key.
struct KeyPlayer {
    std::vector<uint16_t> Keys;
    std::thread Thread;
    bool Done = false;
};
void playkeys(KeyPlayer &p, const std::vector<uint16_t> &keys);
void stopkeys(KeyPlayer &p);
// The BIOS keys for typing a text (letters, digits, blanks) and Enter.
std::vector<uint16_t> keysoftext(const std::string &text);
enum : uint16_t { KEY_ENTER = 0x1C0D, KEY_UP = 0x4800, KEY_CTRLC = 0x2E03 };

// A fresh temporary folder, and removing it again.
std::string maketempdir();
void removetempdir(const std::string &dir);
std::string readfile(const std::string &path);
