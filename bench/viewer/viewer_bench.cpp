// The viewer on a text file of 100 MB and 2 million lines: opened, paged to
// its end by dragging the thumb to the bottom, and closed, timed beside
// `wc -l` of the same file in the same iteration (counters wc_ms,
// viewer_ms and their ratio).  The hex viewer's page step near the end of
// a 4 GB sparse file.
//
//     viewer_bench [--benchmark_filter=...]
//
// The files are made once in a temporary folder mapped as drive E:.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "commands/hexview.h"
#include "fixture.h"
#include "viewer/shofil.h"

namespace {

enum { BIGLINES = 2000000, LINEBYTES = 50 };   // 100 000 000 bytes

std::string Folder;

const std::string &folder()
{
    if (!Folder.empty()) return Folder;
    Folder = makefolder({});
    FILE *f = std::fopen((Folder + "/big.txt").c_str(), "wb");
    char line[LINEBYTES + 1];
    for (int i = 0; i < BIGLINES; i++) {
        // 48 characters and CR LF; lines of other lengths now and then.
        int n = std::snprintf(line, sizeof line, "%09d the quick brown fox jumps over the dog", i);
        while (n < LINEBYTES - 2) line[n++] = i % 7 == 0 ? '.' : ' ';
        line[LINEBYTES - 2] = '\r';
        line[LINEBYTES - 1] = '\n';
        std::fwrite(line, 1, LINEBYTES, f);
    }
    std::fclose(f);
    int fd = open((Folder + "/sparse.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) {
        if (ftruncate(fd, off_t(4) << 30) != 0) std::perror("ftruncate");
        close(fd);
    }
    return Folder;
}

double millisince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double wcl(const std::string &path)
{
    auto t0 = std::chrono::steady_clock::now();
    FILE *p = popen(("wc -l < '" + path + "'").c_str(), "r");
    char out[64] = {};
    if (p) {
        if (!std::fgets(out, sizeof out, p)) out[0] = 0;
        pclose(p);
    }
    double ms = millisince(t0);
    if (std::atol(out) != BIGLINES) return -1;
    return ms;
}

}   // namespace

static void BM_ViewerToTheEndBesideWc(benchmark::State &state)
{
    WinSetup setup;
    mapdrive('E', folder());
    double wcsum = 0, viewsum = 0;
    for (auto _ : state) {
        double wc = wcl(folder() + "/big.txt");
        if (wc < 0) {
            state.SkipWithError("wc -l failed");
            break;
        }
        // Press on the thumb at the top, drag it past the bottom, release,
        // close.
        InputPlayer *p = startinput({{880, 160, 1}, {880, 990, 1}, {880, 990, 0}, {120, 120, 1}, {120, 120, 0}});
        auto t0 = std::chrono::steady_clock::now();
        shofil(100, 100, 900, 900, 15, 3, "E:\\BIG.TXT", false);
        double view = millisince(t0);
        stopinput(p);
        if (Viewer.Lines != BIGLINES || Viewer.Top != Viewer.TopMax) {
            state.SkipWithError("the viewer did not reach the end");
            break;
        }
        wcsum += wc;
        viewsum += view;
    }
    state.counters["wc_ms"] = benchmark::Counter(wcsum, benchmark::Counter::kAvgIterations);
    state.counters["viewer_ms"] = benchmark::Counter(viewsum, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = wcsum > 0 ? viewsum / wcsum : 0;
    unmapdrive('E');
}
BENCHMARK(BM_ViewerToTheEndBesideWc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One page step, read and drawn, near the end of a 4 GB file.
static void BM_HexPageStepAt4GB(benchmark::State &state)
{
    WinSetup setup;
    mapdrive('E', folder());
    uint64_t size = uint64_t(4) << 30, offset = size - 512 * 1000;
    for (auto _ : state) {
        offset = hexstep(offset, size, 1);
        if (offset == size - HEX_PAGE) offset = size - 512 * 1000;
        drawhexpage("E:\\SPARSE.BIN", offset);
    }
    unmapdrive('E');
}
BENCHMARK(BM_HexPageStepAt4GB)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!Folder.empty()) removefolder(Folder);
    return 0;
}
