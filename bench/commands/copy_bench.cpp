// The shell's copies beside cp on the same files in the same run
// (bench/support/sidebyside.h): Copy mode on one big file (copyfile, 1 GB
// unless VTX_BENCH_MB says otherwise) against cp, and the file menu's
// tagged copy of 2000 small files (copytagged) against cp -r; each also
// against the peer followed by sync, since the shell's copy ends with its
// bytes on the disk.  Ours run through the real commands with the windows
// drawn into the shared block's VRAM, the heap accounting and the checks
// included; the reading of the two windows before it is not timed.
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
#include "sidebyside.h"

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

static off_t hostsize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

static void emptyout() { sh("rm -rf " + Root + "/OUT && mkdir " + Root + "/OUT"); }

// The shell's Copy mode on the big file, then the peer on the same file:
// cp alone (what the user compares with), or cp followed by sync of the
// copy (both sides end with the bytes on the disk, as the shell's does).
static void bigfile(benchmark::State &state, bool peersync)
{
    setupshell();
    SideBySide r;
    std::string from = Root + "/BIG/BIG.BIN", to = Root + "/OUT/PEER.BIN";
    for (auto _ : state) {
        show(1, "C:\\BIG");
        show(2, "C:\\OUT");
        int k = 1;
        while (namestr(fileatk(slotfiles(1), k).Name) != "BIG.BIN")
            k++;
        double start = sbsnow();
        copyfile(1, k, "C:\\BIG\\BIG.BIN");
        double ours = sbsnow() - start;
        if (hostsize(Root + "/OUT/big.bin") != hostsize(from))
            ours = -1;
        emptyout();
        double peer = peersync ? sbsrun({"sh", "-c", "cp -- \"$0\" \"$1\" && sync -- \"$1\"", from, to})
                               : sbsrun({"cp", "--", from, to});
        emptyout();
        sbsadd(state, r, ours, peer);
    }
    sbsreport(state, r);
}

static void BM_CopyBigBesideCp(benchmark::State &state) { bigfile(state, false); }
static void BM_CopyBigBesideCpSync(benchmark::State &state) { bigfile(state, true); }

// The tagged copy of the 2000 files, then cp -r of the same folder (alone,
// or followed by sync of the copies).
static void smallfiles(benchmark::State &state, bool peersync)
{
    setupshell();
    SideBySide r;
    for (auto _ : state) {
        show(1, "C:\\SMALL");
        show(2, "C:\\OUT");
        tagall(1);
        double start = sbsnow();
        copytagged(1);
        double ours = sbsnow() - start;
        if (Windows[filerec(2)].Count < 2000)
            ours = -1;
        emptyout();
        std::string from = Root + "/SMALL/.", to = Root + "/OUT";
        double peer = peersync ? sbsrun({"sh", "-c", "cp -r -- \"$0\" \"$1\" && sync -f -- \"$1\"", from, to})
                               : sbsrun({"cp", "-r", "--", from, to});
        emptyout();
        sbsadd(state, r, ours, peer);
    }
    sbsreport(state, r);
}

static void BM_CopyTaggedBesideCpR(benchmark::State &state) { smallfiles(state, false); }
static void BM_CopyTaggedBesideCpRSync(benchmark::State &state) { smallfiles(state, true); }

BENCHMARK(BM_CopyBigBesideCp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBigBesideCpSync)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTaggedBesideCpR)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTaggedBesideCpRSync)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!Root.empty())
        sh("rm -rf " + Root);
    return 0;
}
