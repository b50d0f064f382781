#!/usr/bin/env bash
# One bounded fuzz run: run_fuzz.sh TARGET SECONDS WORKDIR SEEDS. New inputs are kept in
# WORKDIR/corpus (so a later run goes on from them), a crashing input in WORKDIR/artifacts; the
# last line (also in WORKDIR/summary) gives the executions and the coverage reached.
set -euo pipefail
target=$1 seconds=$2 work=$3 seeds=$4
mkdir -p "$work/corpus" "$work/artifacts"
status=0
"$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" >"$work/log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/log"
  echo "fuzzing failed (status $status); the input is in $work/artifacts:" >&2
  ls "$work/artifacts" >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -n 1 || true)
echo "$(basename "$target"): $runs runs in $seconds s; ${done_line#*DONE}" | tee "$work/summary"
