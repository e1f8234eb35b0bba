#!/usr/bin/env bash
# Builds with ThreadSanitizer just the particle tests and the game's tests whose handlers are called from
# particle workers (pooled spawners, particle hooks), and runs them; any report fails.
# Usage: scripts/run-tsan.sh BUILD_DIR [JOBS]
set -euo pipefail
dir=${1:-build/tsan}
jobs=${2:-4}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACKWAY_TSAN=ON \
  -DTRACKWAY_BENCH=OFF -DTRACKWAY_APPS=OFF
cmake --build "$dir" -j "$jobs" --target particles_tests worker_handler_tests
# halt_on_error: the first race ends the run with a failure; the tests run in one process, in order.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"$dir/tests/particles_tests" --gtest_brief=1
"$dir/tests/worker_handler_tests" --gtest_brief=1
