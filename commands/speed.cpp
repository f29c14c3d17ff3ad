// Speed: this processor's clock measured the one way that needs no table
// of chips, and set against a 386DX/40.
//
// A chain of additions in which each needs the one before cannot overlap:
// every one costs one clock on any processor of the last thirty years, so
// additions a second are clocks a second.  The loop around them is not in
// the chain and runs beside it.  A 386DX/40 runs 40 million clocks a second
// and needs two of them for a register addition (Intel's timing table), so
// on the same chain it manages 20 million additions a second.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "commands/utilsentries.h"
#include "gui/popup.h"

constexpr int SPEED_ADDS = 8;
constexpr uint32_t SPEED_ROUNDS = 25000000;   // 200 million additions

// The milliseconds of one run of the chain; the empty assembler statement
// keeps the compiler from folding the additions together.
static double chainms(uint64_t &sum)
{
    uint64_t x = sum | 1;
    auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < SPEED_ROUNDS; i++) {
        for (int k = 0; k < SPEED_ADDS; k++) {
            x += 1;
            asm volatile("" : "+r"(x));
        }
    }
    auto end = std::chrono::steady_clock::now();
    sum = x;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void speedentry()
{
    showworking();
    uint64_t sum = 0;
    double best = chainms(sum);
    for (int i = 0; i < 2; i++) {   // the fastest of three: the others met other work
        double ms = chainms(sum);
        if (ms < best) best = ms;
    }
    hideworking();
    double adds = double(SPEED_ADDS) * SPEED_ROUNDS;
    double mhz = best > 0 ? adds / best / 1000.0 : 0;
    char line[4][96];
    std::snprintf(line[0], sizeof line[0], "This processor: about %.0f MHz", mhz);
    std::snprintf(line[1], sizeof line[1], "%.0f million dependent additions took %.0f ms", adds / 1e6, best);
    std::snprintf(line[2], sizeof line[2], "A 386DX/40 (40 MHz, 2 clocks an addition) would take %.0f ms",
                  adds / 20e6 * 1000);
    std::snprintf(line[3], sizeof line[3], "so this one is %.0f times as fast as a 386DX/40", best > 0 ? adds / 20e6 * 1000 / best : 0);
    Lines[0] = "Speed...";
    for (int i = 0; i < 4; i++) Lines[i + 1] = line[i];
    Lines[5] = "(one addition a clock, each waiting for the last: best of three runs)";
    message(5);
}
