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

#include "fixture.h"
#include "shell/settings.h"
#include "windows/layout.h"
#include "windows/tree.h"
#include "windows/winstate.h"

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

BENCHMARK_MAIN();
