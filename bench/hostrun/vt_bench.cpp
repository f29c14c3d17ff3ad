// Program output through the terminal into the text cells: coloured lines
// that scroll (a listing), and full-screen redraws (an editor).
#include <benchmark/benchmark.h>
#include <string>

#include "hostrun.h"
#include "pc.h"

// Each text is built once, outside the timed loop, and the same bytes then go to one open terminal
// on every pass, so a pass starts from the screen the last one left. Key input is timed in a loop
// of its own.
static std::string listing(int lines)
{
    std::string out;
    for (int i = 0; i < lines; i++) {
        out += "\x1b[01;34mdirectory" + std::to_string(i) + "\x1b[0m  \x1b[01;32mprogram\x1b[0m  "
               "plain-file.txt  caf\xc3\xa9 \xe2\x94\x80\xe2\x94\x80\r\n";
    }
    return out;
}

static std::string redraw()
{
    std::string out = "\x1b[H\x1b[2J";
    for (int row = 1; row <= 25; row++) {
        // The colour index runs from 24 in row 1 to 216 in row 25, inside the 256-colour range; 79
        // characters stop short of an 80-column edge, so no row wraps.
        out += "\x1b[" + std::to_string(row) + ";1H\x1b[38;5;" + std::to_string(16 + row * 8) +
               "m" + std::string(79, char('a' + row % 26));
    }
    return out + "\x1b[0m";
}

static void feed(benchmark::State &state, const std::string &text)
{
    pcshared();
    vtopen(0x07);
    for (auto _ : state) {
        vtfeed(text.data(), text.size());
        vtflush();
    }
    // The rate counts bytes, not characters: in the listing the accented letter counts as two and
    // each line-drawing character as three.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    vtclose();
}

static void BM_ScrollingListing(benchmark::State &state) { feed(state, listing(100)); }
static void BM_FullScreenRedraw(benchmark::State &state) { feed(state, redraw()); }
BENCHMARK(BM_ScrollingListing);
BENCHMARK(BM_FullScreenRedraw);

static void BM_TypeKeys(benchmark::State &state)
{
    pcshared();
    vtopen(0x07);
    // The mix covers codes with both bytes set (0x1E61), a zero low byte (0x4800) and a zero high
    // byte (0x0082).
    const uint16_t keys[] = {0x1E61, 0x1C0D, 0x4800, 0x3F00, 0x2D00, 0x0082};
    for (auto _ : state) {
        for (uint16_t k : keys) vtkey(k);
        benchmark::DoNotOptimize(vtoutput());
    }
    vtclose();
}
BENCHMARK(BM_TypeKeys);

BENCHMARK_MAIN();
