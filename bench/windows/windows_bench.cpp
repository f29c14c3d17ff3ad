// The main screen drawn whole in the four-window layout; first tree scans
// beside find -type d and a big folder shown beside ls -l, interleaved in
// the same run (bench/support/sidebyside.h).
//
//     windows_bench [--benchmark_filter=...]
//
// The scans use /usr/share (more directories than a tree holds) and a
// synthetic tree of 4000 folders, mapped read-only so that the tree caches
// go to a temporary home directory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/screen.h"
#include "fixture.h"
#include "kernel.h"
#include "sidebyside.h"
#include "windows/notice.h"
#include "windows/filelist.h"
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
    sleep(3);   // a folder changed within two seconds is never cached: let it settle
    // as at a restart of the shell: the DOS layer's folder cache empty
    for (auto _ : state) {
        dosforgetall();
        drawscreen();
    }
    unmapdrive('E');
    removefolder(e);
}
static double minof(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }
static double maxof(const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); }
BENCHMARK(BM_DrawScreenFourWindows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", minof)
    ->ComputeStatistics("max", maxof)
    ->ReportAggregatesOnly(true);

// The first tree scan of a drive (the DOS layer's folder cache empty, as a
// freshly started shell has it; the kernel's caches warm for both sides),
// readtree with its box, sort and cache file, beside find -type d over the
// same folder, interleaved.  As in the shell, there is a machine folder
// whose aliases folder keeps the tables of folders that gave aliases.
static void treescan(benchmark::State &state, const std::string &host)
{
    if (!isdir(host.c_str())) {
        state.SkipWithError("folder missing");
        return;
    }
    // The drive is write-protected: the cache must go to the home directory.
    std::string rootcache = host + "/vtxtree.dat";
    bool hadcache = access(rootcache.c_str(), F_OK) == 0;
    WinSetup setup;
    std::string home = makefolder({"VENTRIX/", "machine/", "machine/aliases/"});
    std::string machine = home + "/machine";
    std::snprintf(doskernel()->MachineDir, sizeof doskernel()->MachineDir, "%s", machine.c_str());
    mapdrive('C', home);
    mapdrive('D', host, "ro");
    Windows[treerec(1)].Dir = "D:\\";
    SideBySide r;
    for (auto _ : state) {
        dosforgetall();
        double start = sbsnow();
        readtree(1);
        double ours = sbsnow() - start;
        dropnotices();   // the incomplete-tree message is told at the next redraw, not here
        sbsadd(state, r, ours, sbsrun({"find", host, "-type", "d"}));
    }
    sbsreport(state, r);
    state.counters["directories"] = Windows[treerec(1)].Count;
    unmapdrive('D');
    doskernel()->MachineDir[0] = 0;
    removefolder(home);
    if (!hadcache && access(rootcache.c_str(), F_OK) == 0) {
        unlink(rootcache.c_str());
        state.SkipWithError("a tree cache was written into the folder");
    }
}

// 40 folders of 99 subfolders each (4000 with the root's own), names half
// of them long enough to need aliases, two files in each subfolder.
static std::string synthetictree()
{
    static std::string dir;
    if (!dir.empty()) return dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 40; i++) {
        std::string top = (i % 2 ? "Project folder " : "P") + std::to_string(i) + "/";
        paths.push_back(top);
        for (int j = 0; j < 99; j++) {
            std::string sub = top + (j % 2 ? "Subfolder number " : "S") + std::to_string(j) + "/";
            paths.push_back(sub);
            paths.push_back(sub + "README.TXT");
            paths.push_back(sub + "a long file name.text");
        }
    }
    dir = makefolder(paths);
    sleep(3);   // a folder changed within two seconds is never cached: let them settle
    return dir;
}

static void BM_TreeScanUsrShare(benchmark::State &state) { treescan(state, "/usr/share"); }
static void BM_TreeScanSynthetic4000(benchmark::State &state) { treescan(state, synthetictree()); }
BENCHMARK(BM_TreeScanUsrShare)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeScanSynthetic4000)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// A folder of 2700 entries (5 of them directories) shown in a window as the shell shows it after a
// command: read (two passes through the DOS layer, its cache empty), sorted
// by name and the window drawn; beside ls -l of the same folder.
static void BM_ShowFolder2700(benchmark::State &state)
{
    std::vector<std::string> paths;
    for (int i = 0; i < FILE_MAX - 5; i++)
        paths.push_back(i % 3 ? "FILE" + std::to_string(i) + ".TXT" : "Long report number " + std::to_string(i) + ".text");
    for (int i = 0; i < 5; i++) paths.push_back("DIR" + std::to_string(i) + "/");
    std::string dir = makefolder(paths);
    WinSetup setup;
    mapdrive('E', dir);
    Windows[filerec(1)].Dir = "E:\\";
    Windows[filerec(1)].Filespec = "*.*";
    ViewLayout = LAYOUT_ONE;
    SortType = 2;
    SideBySide r;
    sleep(3);   // a folder changed within two seconds is never cached: let it settle
    for (auto _ : state) {
        dosforgetall();
        double start = sbsnow();
        readfiles(1);
        sortfiles(1);
        drawfilewin(1);
        double ours = sbsnow() - start;
        sbsadd(state, r, ours, sbsrun({"ls", "-l", dir}));
    }
    sbsreport(state, r);
    state.counters["entries"] = Windows[filerec(1)].Count;
    unmapdrive('E');
    removefolder(dir);
}
BENCHMARK(BM_ShowFolder2700)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// A contents view's first look at a text file: every line read and cut as
// the view keeps it (30000 lines, 1.6 MB), beside wc -l of the same file.
static void BM_ContentsLines(benchmark::State &state)
{
    std::string dir = makefolder({"BIG.TXT"});
    {
        std::string text;
        for (int i = 0; i < 30000; i++)
            text += "line " + std::to_string(i) + " of a text file that a contents view reads\r\n";
        FILE *f = fopen((dir + "/BIG.TXT").c_str(), "wb");
        if (!f || fwrite(text.data(), 1, text.size(), f) != text.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
        fclose(f);
    }
    WinSetup setup;
    mapdrive('E', dir);
    SideBySide r;
    int lines = 0;
    for (auto _ : state) {
        double start = sbsnow();
        ContentsReader cr;
        lines = 0;
        if (contentsopen(cr, "E:\\BIG.TXT")) {
            std::string line;
            while (contentsline(cr, line)) lines++;
            contentsclose(cr);
        }
        double ours = sbsnow() - start;
        sbsadd(state, r, ours, sbsrun({"wc", "-l", dir + "/BIG.TXT"}));
    }
    sbsreport(state, r);
    state.counters["lines"] = lines;
    unmapdrive('E');
    removefolder(dir);
}
BENCHMARK(BM_ContentsLines)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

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
