// An X server of its own for tests and benchmarks of the window: Xvfb on a
// display it picks itself, and a way to wait until a window of a given name
// is mapped on it.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

struct Xserver {
    pid_t Pid = -1;
    std::string Display;   // ":N"
};

// Starts Xvfb with one screen of w x h pixels; false when it cannot.
bool xvfbstart(Xserver &x, int w = 1024, int h = 768);
void xvfbstop(Xserver &x);
// What became of the server, for a test's message: running, or how it ended.
std::string xvfbstate(Xserver &x);
// Polls cond every 20 ms until it holds: false only when it did not within
// giveupms (the event never came; never a measure of speed).
bool xvfbuntil(const std::function<bool()> &cond, int giveupms = 30000);
