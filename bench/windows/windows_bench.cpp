// The main screen drawn whole in the four-window layout, and a tree scan of
// a real folder beside find -type d over the same folder.
//
//     windows_bench [--benchmark_filter=...]
//
// The scans use /usr/share (more directories than a tree holds) and
// /usr/include, mapped read-only so that the tree caches go to a temporary
// home directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/screen.h"
#include "fixture.h"
#include "windows/layout.h"
#include "windows/tree.h"

static bool isdir(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A directory as a user keeps one: some subdirectories and a few dozen files.
static void BM_DrawScreenFourWindows(benchmark::State &state)
{
    WinSetup setup;
    std::vector<std::string> paths = {"DOS/", "GAMES/", "UTIL/", "WORK/", "WORK/OLD/"};
    for (int i = 0; i < 40; i++)
        paths.push_back("FILE" + std::to_string(i) + (i % 3 == 0 ? ".EXE" : ".TXT"));
    std::string e = makefolder(paths);
    mapdrive('E', e);
    for (int s = 1; s <= 2; s++) {
        Windows[treerec(s)].Dir = "E:\\";
        Windows[filerec(s)].Dir = "E:\\";
        loadtree(s);
    }
    ViewLayout = LAYOUT_FOUR;
    for (auto _ : state)
        drawscreen();
    unmapdrive('E');
    removefolder(e);
}
BENCHMARK(BM_DrawScreenFourWindows)->Unit(benchmark::kMillisecond);

// readtree of drive D: mapped to a host folder; the incomplete-tree message
// of a big folder is answered by a click.
static void treescan(benchmark::State &state, const char *host)
{
    if (!isdir(host)) {
        state.SkipWithError("folder missing");
        return;
    }
    // The drive is write-protected: the cache must go to the home directory.
    std::string rootcache = std::string(host) + "/vtxtree.dat";
    bool hadcache = isdir(host) && access(rootcache.c_str(), F_OK) == 0;
    WinSetup setup;
    std::string home = makefolder({"VENTRIX/"});
    mapdrive('C', home);
    mapdrive('D', host, "ro");
    Windows[treerec(1)].Dir = "D:\\";
    for (auto _ : state) {
        InputPlayer *in = startinput({{500, 500, 1}, {500, 500, 0}});
        readtree(1);
        state.PauseTiming();
        stopinput(in, 0);
        state.ResumeTiming();
    }
    state.counters["directories"] = Windows[treerec(1)].Count;
    unmapdrive('D');
    removefolder(home);
    if (!hadcache && access(rootcache.c_str(), F_OK) == 0) {
        unlink(rootcache.c_str());
        state.SkipWithError("a tree cache was written into the folder");
    }
}

static void findscan(benchmark::State &state, const char *host)
{
    if (!isdir(host)) {
        state.SkipWithError("folder missing");
        return;
    }
    std::string cmd = std::string("find '") + host + "' -type d > /dev/null 2>&1";
    for (auto _ : state)
        if (system(cmd.c_str()) < 0)
            state.SkipWithError("find did not run");
}

static void BM_ReadTreeUsrShare(benchmark::State &state) { treescan(state, "/usr/share"); }
static void BM_FindUsrShare(benchmark::State &state) { findscan(state, "/usr/share"); }
static void BM_ReadTreeUsrInclude(benchmark::State &state) { treescan(state, "/usr/include"); }
static void BM_FindUsrInclude(benchmark::State &state) { findscan(state, "/usr/include"); }
BENCHMARK(BM_ReadTreeUsrShare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindUsrShare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTreeUsrInclude)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindUsrInclude)->Unit(benchmark::kMillisecond);

// A full tree in reverse order: 429 directories of 9 subdirectories each.
static void BM_SortTreeFull(benchmark::State &state)
{
    WinSetup setup;
    std::vector<std::string> rows = {"0 \\"};
    for (int i = 428; i >= 0; i--) {
        rows.push_back("1 D" + std::to_string(1000 + i));
        for (int j = 8; j >= 0; j--)
            rows.push_back("2 S" + std::to_string(j));
    }
    for (auto _ : state) {
        state.PauseTiming();
        settree(1, rows);
        state.ResumeTiming();
        sorttree(1);
    }
}
BENCHMARK(BM_SortTreeFull)->Unit(benchmark::kMillisecond);

// The exchange sort of a full list (2700 files, names in reverse order),
// under its "Sorting..." box.
static void BM_SortFilesFull(benchmark::State &state)
{
    WinSetup setup;
    std::vector<FileSpec> files;
    for (int i = FILE_MAX - 1; i >= 0; i--)
        files.push_back({"F" + std::to_string(10000 + i) + (i % 2 ? ".TXT" : ".EXE"), 0x20, i, 0});
    SortType = (int16_t)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        setfiles(1, files);
        state.ResumeTiming();
        sortfiles(1);
    }
}
BENCHMARK(BM_SortFilesFull)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
