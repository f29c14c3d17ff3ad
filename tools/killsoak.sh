#!/usr/bin/env bash
# The kill-at-every-file-event tests for longer than CI gives them: bigger
# files (more write events to be killed at) and more rounds.
#   tools/killsoak.sh [SCALE [ROUNDS]]     default 50 times the files, 5 rounds
# Needs a build (build/, or BUILD_DIR).  For the fuzzers' soak: tools/fuzz.sh SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
scale=${1:-50}
rounds=${2:-5}
for r in $(seq "$rounds"); do
  echo "round $r of $rounds, scale $scale"
  VENTRIX_KILLSCALE=$scale "$BUILD_DIR/bin/dos_fs_tests" --gtest_filter='KillPoints*' --gtest_brief=1
  VENTRIX_KILLSCALE=$scale "$BUILD_DIR/bin/command_tests" --gtest_filter='KillPoints*' --gtest_brief=1
  VENTRIX_KILLSCALE=$scale "$BUILD_DIR/bin/shell_tests" --gtest_filter='*KilledAtAny*' --gtest_brief=1
done
