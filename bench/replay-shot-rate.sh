#!/usr/bin/env bash
# The replay tool's shot rate: shots written per second by a script of SHOTS shots at the title
# screen, each a new file, and again over files that are there already (the same names shot
# once more), median of RUNS runs.
#   bench/replay-shot-rate.sh [SHOTS] [RUNS]      (TOOL=path to time another build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=${TOOL:-"$here/../build/release/aromatics-replay"}
shots=${1:-2000}
runs=${2:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{ echo wait; for ((i = 0; i < shots; i++)); do echo "shot s$i"; done; } >"$work/shots.keys"
# The same run without its shots: what the program itself costs.
echo wait >"$work/none.keys"

seconds() {  # seconds SCRIPT OUTDIR: the wall time of one run
  local start end
  start=$(date +%s.%N)
  "$tool" "$1" "$2" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for ((r = 0; r < runs; r++)); do
  rm -rf "$work/out"
  seconds "$work/none.keys" "$work/out" >>"$work/none"
  seconds "$work/shots.keys" "$work/out" >>"$work/new"       # every file new
  seconds "$work/shots.keys" "$work/out" >>"$work/replace"   # every file replaced
done
none=$(median <"$work/none")
for kind in new replace; do
  t=$(median <"$work/$kind")
  awk -v k="$kind" -v t="$t" -v z="$none" -v n="$shots" \
    'BEGIN { printf "%-8s %d shots in %.3f s (%.3f s without them): %.0f shots/s\n", k, n, t, z, n / (t - z) }'
done
