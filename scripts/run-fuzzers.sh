#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a short fixed time on its seed corpus, all targets at once
# (each is one process), and reports them in name order. A crash, a hang or an allocation over the limit
# fails the run.
set -euo pipefail
build=${1:?build folder}
seconds=${FUZZ_SECONDS:-20}
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets"; exit 0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=()
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t"); name=${name#fuzz_}
  names+=("$name")
  mkdir -p "$work/$name"
  seeds="$root/tests/fuzz/corpus/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work/$name"/ 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  (
    if "$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=256 \
          -print_final_stats=0 -artifact_prefix="$build/" "$work/$name" >"$build/fuzz_$name.log" 2>&1; then
      echo 0 >"$work/$name.rc"
    else
      echo 1 >"$work/$name.rc"
    fi
  ) &
done
wait
passed=0; failed=0
for name in "${names[@]}"; do
  if [ "$(cat "$work/$name.rc")" = 0 ]; then
    passed=$((passed+1))
  else
    failed=$((failed+1)); echo "fuzz: $name failed"; tail -n 40 "$build/fuzz_$name.log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
