// The script player: plays one step at a time, each when the running program
// has seen everything and waits for input.
#pragma once

#include "machine.h"

enum PlayResult { PLAY_GOING, PLAY_DONE, PLAY_FAILED };

struct Player {
    std::vector<ScriptStep> Steps;
    size_t Next = 0;          // the step being played
    int Sub = 0;              // key of a type step; 1 = click pressed, clock moved
    uint32_t IdleMark = 0;    // IdleCount when the clock was moved
    int64_t WaitUntilMs = 0;  // a wait step in progress (monotonic ms)
    int64_t PendingSinceMs = 0;   // when the current step began to wait for a program
    bool PendingStarted = false;
    int TimeoutS = 60;
    std::string Error;
};

// True while steps remain that must be played (a lone wait-exit needs none).
bool playerbusy(const Player &p);
// True while a wait step lets real time pass (nothing to watch closely).
bool playersleeping(const Player &p);
// True when the script ended with wait-exit.
bool playerwaitsexit(const Player &p);
// Plays what can be played now.
PlayResult playerrun(Player &p, SharedState *s, int64_t nowms);
