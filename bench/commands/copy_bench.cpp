// The shell's copies beside cp on the same files in the same run: Copy
// mode on one big file (copyfile, 1 GB unless VTX_BENCH_MB says otherwise)
// against cp, and the file menu's tagged copy of 2000 small files
// (copytagged) against cp -r.  Both run through the real commands with the
// windows drawn into the shared block's VRAM, the heap accounting and the
// checks included.  Targets are removed between rounds, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/copy.h"
#include "commands/tagging.h"
#include "dos.h"
#include "graphics.h"
#include "kernel.h"
#include "windows/filelist.h"
#include "windows/layout.h"
#include "windows/tree.h"

static std::string Root;   // drive C:, with BIG\, SMALL\ and OUT\

static void sh(const std::string &cmd)
{
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", cmd.c_str());
}

static void makefixture()
{
    if (!Root.empty())
        return;
    const char *tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/copybench.XXXXXX";
    Root = mkdtemp(templ.data());
    for (const char *d : {"/BIG", "/SMALL", "/OUT", "/VENTRIX", "/VENTRIX/TRASH"})
        mkdir((Root + d).c_str(), 0755);
    const char *mb = getenv("VTX_BENCH_MB");
    long megabytes = mb ? atol(mb) : 1024;
    sh("head -c " + std::to_string(megabytes << 20) + " /dev/urandom > " + Root + "/BIG/BIG.BIN");
    for (int i = 0; i < 2000; i++) {
        std::ofstream f(Root + "/SMALL/F" + std::to_string(i) + ".DAT", std::ios::binary);
        f << std::string(1000 + (i * 37) % 8000, char('a' + i % 26));
    }
}

static void setupshell()
{
    static bool done;
    if (done)
        return;
    done = true;
    makefixture();
    DriveInfo d{};
    d.Host = Root;
    dosmapdrive('C', d);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    clearwindows();
    for (int s = 1; s <= 2; s++) {
        Windows[treerec(s)].List = calloc(1, TREE_BLOCK);
        Windows[filerec(s)].List = calloc(1, FILE_BLOCK);
        Windows[filerec(s)].Filespec = "*.*";
        Windows[filerec(s)].FileDisplay = 1;
    }
    for (int i = 1; i <= COLOR_SLOTS; i++)
        Colors[i] = int16_t(i % 16);
    HomeDir = "C:\\VENTRIX\\";
    ViewLayout = LAYOUT_FOUR;
    SortType = 2;
    ConfirmOverwrites = false;
    Verify = false;
    TrashOn = false;
}

static void show(int s, const std::string &dir)
{
    Windows[treerec(s)].Dir = dir;
    Windows[filerec(s)].Dir = dir;
    loadtree(s);
    readfiles(s);
    sortfiles(s);
}

static void emptyout() { sh("rm -rf " + Root + "/OUT && mkdir " + Root + "/OUT"); }

static void run(const std::vector<std::string> &argv)
{
    pid_t p = fork();
    if (p == 0) {
        std::vector<char *> a;
        for (const std::string &s : argv)
            a.push_back(const_cast<char *>(s.c_str()));
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    int status;
    waitpid(p, &status, 0);
}

static void BM_CpBigFile(benchmark::State &state)
{
    setupshell();
    for (auto _ : state) {
        run({"cp", Root + "/BIG/BIG.BIN", Root + "/OUT/BIG.BIN"});
        state.PauseTiming();
        emptyout();
        state.ResumeTiming();
    }
}

static void BM_ShellCopyBigFile(benchmark::State &state)
{
    setupshell();
    for (auto _ : state) {
        state.PauseTiming();
        show(1, "C:\\BIG");
        show(2, "C:\\OUT");
        int k = 1;
        while (namestr(fileatk(slotfiles(1), k).Name) != "BIG.BIN")
            k++;
        state.ResumeTiming();
        copyfile(1, k, "C:\\BIG\\BIG.BIN");
        state.PauseTiming();
        emptyout();
        state.ResumeTiming();
    }
}

static void BM_CpRSmallFiles(benchmark::State &state)
{
    setupshell();
    for (auto _ : state) {
        run({"cp", "-r", Root + "/SMALL/.", Root + "/OUT"});
        state.PauseTiming();
        emptyout();
        state.ResumeTiming();
    }
}

static void BM_ShellCopyTaggedSmallFiles(benchmark::State &state)
{
    setupshell();
    for (auto _ : state) {
        state.PauseTiming();
        show(1, "C:\\SMALL");
        show(2, "C:\\OUT");
        tagall(1);
        state.ResumeTiming();
        copytagged(1);
        state.PauseTiming();
        if (Windows[filerec(2)].Count < 2000)
            state.SkipWithError("not every file was copied");
        emptyout();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CpBigFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ShellCopyBigFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CpRSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ShellCopyTaggedSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!Root.empty())
        sh("rm -rf " + Root);
    return 0;
}
