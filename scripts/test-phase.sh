#!/usr/bin/env bash
# Runs one phase of `make test` and notes how long it took, so that the run ends with each phase's time.
#   scripts/test-phase.sh LOG NAME COMMAND   runs COMMAND (a shell command line) and appends NAME's time to LOG;
#                                           when it fails, prints the times so far
#   scripts/test-phase.sh --report LOG       prints the times noted in LOG, their total and the machine's load
set -uo pipefail

report() {
  local log=$1
  echo "make test phases (load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores):"
  awk '{ total += $2; printf "  %-22s %8.1f s%s\n", $1, $2, ($3 == "failed" ? "  failed" : "") }
       END { printf "  %-22s %8.1f s (%.1f min)\n", "total", total, total / 60 }' "$log"
}

if [ "${1:-}" = "--report" ]; then
  report "${2:?log file}"
  exit 0
fi
log=${1:?log file}
name=${2:?phase name}
command=${3:?command}
echo "== $name: $command"
start=$EPOCHREALTIME
bash -c "$command"
status=$?
seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
echo "$name $seconds $([ $status -eq 0 ] && echo ok || echo failed)" >>"$log"
[ $status -eq 0 ] || report "$log"
exit $status
