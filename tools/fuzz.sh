#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for
# SECONDS (default 15: what CI gives them) from its seed corpus, in a work
# copy so the seeds in the tree stay as they are.  A longer soak:
#   tools/fuzz.sh 3600            an hour each
#   tools/fuzz.sh 600 aliases     one target
# BUILD_DIR (default build-fuzz) is where it builds; a finding is kept as
# crash-* in the work folder and ends the script with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
[ $# -gt 0 ] && shift
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (tools/setup.sh installs it)" >&2; exit 2; }
BUILD_DIR=${BUILD_DIR:-build-fuzz}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVENTRIX_FUZZ=ON -DVENTRIX_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target fuzzers -j "$(nproc)"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(ls tests/fuzz/corpus))
work="$BUILD_DIR/fuzzwork"
status=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp -n tests/fuzz/corpus/"$t"/* "$work/$t"/ 2>/dev/null || true
  echo "fuzz $t for ${seconds}s"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=0 "../bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=0 "$t" 2>"$t.log") || { echo "fuzz $t: a finding, see $work/$t.log"; status=1; }
done
exit $status
