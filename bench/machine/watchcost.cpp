// What watching a drive costs: setting up the watch of every folder of
// /usr/share (the folders a drive on it holds), and the kernel memory the
// watches take.  Idle, the watcher sleeps in poll() and wakes once a second
// to look at the drive table: no processor time to measure.
#include <benchmark/benchmark.h>

#include "machine.h"

static void BM_WatchUsrShare(benchmark::State &state)
{
    int folders = 0;
    for (auto _ : state) folders = watchcount("/usr/share");
    state.counters["folders"] = folders;
    // the kernel reckons a watch at a mark plus twice an inode: about 1 KB,
    // unswappable (it keeps the folder's inode in memory)
    state.counters["kernel_KiB"] = folders;
}
BENCHMARK(BM_WatchUsrShare)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
