#!/usr/bin/env bash
# Builds the particle tests (and only what they need) with ThreadSanitizer and runs them; any report fails.
# Usage: scripts/run-tsan.sh BUILD_DIR [JOBS]
set -euo pipefail
dir=${1:-build/tsan}
jobs=${2:-4}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACKWAY_TSAN=ON \
  -DTRACKWAY_BENCH=OFF -DTRACKWAY_APPS=OFF
cmake --build "$dir" -j "$jobs" --target particles_tests
# halt_on_error: the first race ends the run with a failure; the tests run in one process, in order.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  "$dir/tests/particles_tests" --gtest_brief=1
