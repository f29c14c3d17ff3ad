// A user for the dialogs under test: a thread that plays mouse and key steps
// the way the machine's script player does, one step each time the program
// under test has seen everything and waits again.  A pressed button stays
// down until the program has read it.
//
//     FakeUser user;
//     user.click(500, 380);               // virtual units
//     user.key('P');
//     user.start();
//     int choice = menu(3);
//     user.finish();                      // fails the test on steps left over
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct FakeStep {
    enum Kind { MOVE, PRESS, RELEASE, KEY, CHECK } Kind;
    int X, Y;          // MOVE and PRESS: virtual units
    int Buttons;       // PRESS
    uint16_t Key;      // KEY: scan code << 8 | character
    std::function<void()> Check;   // CHECK: runs while the program waits
};

struct FakeUser {
    std::vector<FakeStep> Steps;
    std::thread Player;
    std::atomic<bool> Stop{false};
    std::atomic<size_t> Played{0};

    void move(int x, int y) { Steps.push_back({FakeStep::MOVE, x, y, 0, 0, {}}); }
    void press(int x, int y, int buttons = 1) { Steps.push_back({FakeStep::PRESS, x, y, buttons, 0, {}}); }
    void release() { Steps.push_back({FakeStep::RELEASE, 0, 0, 0, 0, {}}); }
    void click(int x, int y, int buttons = 1) { press(x, y, buttons), release(); }
    void key(uint16_t key) { Steps.push_back({FakeStep::KEY, 0, 0, 0, key, {}}); }
    void extkey(uint8_t scan) { key(uint16_t(scan << 8)); }
    void type(const std::string &text);
    // Runs f on the player's thread once the program waits (to look at the
    // screen or the pointer in the middle of a dialog).
    void check(std::function<void()> f) { Steps.push_back({FakeStep::CHECK, 0, 0, 0, 0, std::move(f)}); }

    void start();
    // Stops the player; returns the number of steps not played.
    size_t finish();
    ~FakeUser();
};

// The pixel a script puts a virtual point on: the smallest p with
// p * 1000 div max >= v.
int fakepixelx(int vx);
int fakepixely(int vy);
