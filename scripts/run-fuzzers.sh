#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a short fixed time on its seed corpus.
# A crash, a hang or an allocation over the limit fails the run.
set -euo pipefail
build=${1:?build folder}
seconds=${FUZZ_SECONDS:-20}
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets"; exit 0; fi
passed=0; failed=0
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t"); name=${name#fuzz_}
  seeds="$root/tests/fuzz/corpus/$name"
  work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/ 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  if "$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=256 \
        -print_final_stats=0 -artifact_prefix="$build/" "$work" >"$build/fuzz_$name.log" 2>&1; then
    passed=$((passed+1))
  else
    failed=$((failed+1)); tail -n 40 "$build/fuzz_$name.log"
  fi
  rm -rf "$work"; trap - EXIT
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
