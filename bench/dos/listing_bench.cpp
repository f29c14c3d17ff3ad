// Listing through the 8.3 layer beside find(1) on the same folders, in the
// same run, interleaved (bench/support/sidebyside.h): a folder of 2700
// entries (a full file window) beside find -maxdepth 1, and /usr/share
// walked as a tree scan does it, once with full records (attributes 63)
// and once asking for directories only, beside find -type d.  Every walk starts with the process's
// folder cache empty, as a freshly started shell has it; the kernel's own
// caches are warm for both sides.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dos.h"
#include "kernel.h"
#include "sidebyside.h"

static std::string BigDir;

static void makebigdir()
{
    if (!BigDir.empty()) return;
    char templ[] = "/tmp/dosbench.XXXXXX";
    BigDir = mkdtemp(templ);
    for (int i = 0; i < 2700; i++) {
        // a mix of names that fit and long look-alikes that need aliases
        std::string name = i % 3 ? "file" + std::to_string(i) + ".txt"
                                 : "Long report number " + std::to_string(i) + ".text";
        std::ofstream(BigDir + "/" + name) << i;
    }
}

static void removebigdir()
{
    if (BigDir.empty()) return;
    std::string cmd = "rm -rf '" + BigDir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", BigDir.c_str());
}

static void mapdrive(char letter, const std::string &host)
{
    DriveInfo d{};
    d.Host = host;
    d.ReadOnly = true;
    dosmapdrive(letter, d);
}

static long walk(const std::string &path, int attr)
{
    long n = 0;
    SearchRec s;
    for (int r = dosfindfirst((path + "\\*.*").c_str(), attr, s); r == 0; r = dosfindnext(s)) {
        n++;
        if ((s.Attr & FA_DIRECTORY) && s.Name[0] != '.' && !s.IsLink) n += walk(path + "\\" + s.Name, attr);
    }
    return n;
}

static void BM_List2700(benchmark::State &state)
{
    makebigdir();
    mapdrive('E', BigDir);
    sleep(3);   // a folder changed within two seconds is never cached: let it settle
    long n = 0;
    SideBySide r;
    for (auto _ : state) {
        dosforgetall();
        double start = sbsnow();
        n = 0;
        SearchRec s;
        for (int rc = dosfindfirst("E:\\*.*", FA_ANYFILE, s); rc == 0; rc = dosfindnext(s)) n++;
        benchmark::DoNotOptimize(n);
        double ours = sbsnow() - start;
        sbsadd(state, r, ours, sbsrun({"find", BigDir, "-maxdepth", "1"}));
    }
    sbsreport(state, r);
    state.counters["entries"] = static_cast<double>(n);
}
BENCHMARK(BM_List2700)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

static bool haveusrshare(benchmark::State &state)
{
    struct stat st;
    if (stat("/usr/share", &st) == 0) return true;
    state.SkipWithError("no /usr/share");
    return false;
}

static void walkbench(benchmark::State &state, int attr)
{
    if (!haveusrshare(state)) return;
    mapdrive('F', "/usr/share");
    long n = 0;
    SideBySide r;
    for (auto _ : state) {
        dosforgetall();
        double start = sbsnow();
        n = walk("F:", attr);
        benchmark::DoNotOptimize(n);
        double ours = sbsnow() - start;
        sbsadd(state, r, ours, sbsrun({"find", "/usr/share", "-type", "d"}));
    }
    sbsreport(state, r);
    state.counters["entries"] = static_cast<double>(n);
}

static void BM_WalkUsrShareAll(benchmark::State &state) { walkbench(state, FA_ANYFILE); }
BENCHMARK(BM_WalkUsrShareAll)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

static void BM_WalkUsrShareDirs(benchmark::State &state) { walkbench(state, FA_ANYFILE | FA_DIRSONLY); }
BENCHMARK(BM_WalkUsrShareDirs)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// COPY of a 64 MB file through the DOS layer's copy routine (a new name
// beside the target, flushed to the disk, renamed into place) beside cp of
// the same file followed by sync of the copy, so both end on the disk.
static void BM_Copy64MB(benchmark::State &state)
{
    char templ[] = "/tmp/dosbenchcopy.XXXXXX";
    std::string dir = mkdtemp(templ);
    {
        std::string block(1 << 20, 'x');
        FILE *f = fopen((dir + "/big.dat").c_str(), "wb");
        for (int i = 0; f && i < 64; i++) fwrite(block.data(), 1, block.size(), f);
        if (f) fclose(f);
    }
    DriveInfo d{};
    d.Host = dir;
    dosmapdrive('G', d);
    SideBySide r;
    std::string peercopy = dir + "/peer.dat";
    for (auto _ : state) {
        dosdelete("G:\\COPY.DAT");
        unlink(peercopy.c_str());
        double start = sbsnow();
        int rc = doscopyfile("G:\\BIG.DAT", "G:\\COPY.DAT", 0);
        double ours = rc == DOSE_OK ? sbsnow() - start : -1;
        sbsadd(state, r, ours,
               sbsrun({"sh", "-c", "cp -- \"$0\" \"$1\" && sync -- \"$1\"", dir + "/big.dat", peercopy}));
    }
    sbsreport(state, r);
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}
BENCHMARK(BM_Copy64MB)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removebigdir();
    return 0;
}
