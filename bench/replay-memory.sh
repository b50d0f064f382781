#!/usr/bin/env bash
# The replay tool's peak memory and wall time for the whole-course example script run once and
# run as 100 courses in a row (practise again after each), writing every shot.
#   bench/replay-memory.sh [COURSES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=${TOOL:-"$here/../build/release/aromatics-replay"}
example="$here/../tools/replay/examples/whole-course.keys"
courses=${1:-100}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One course without its ending (the final N and the exit code it expects).
body=$(grep -v '^expect-exit' "$example" | sed '$d')
last=$(tail -n 2 "$example")
[ "$(grep -c '^tap n$' <<<"$last")" -eq 1 ] || { echo "unexpected end of $example" >&2; exit 1; }
{ echo "$body"; echo "tap n"; echo "expect-exit 0"; } >"$work/1.keys"
{
  for ((i = 1; i < courses; i++)); do echo "$body"; echo "tap y           # practise again"; done
  echo "$body"; echo "tap n"; echo "expect-exit 0"
} >"$work/n.keys"

run() {  # run NAME SCRIPT: peak RSS and wall time of one replay
  /usr/bin/time -f "%M %e" -o "$work/time" "$tool" "$2" "$work/out-$1" >/dev/null
  read -r kb seconds <"$work/time"
  echo "$kb $seconds"
}
read -r kb1 s1 < <(run one "$work/1.keys")
read -r kbn sn < <(run many "$work/n.keys")
shots=$(ls "$work/out-many" | wc -l)
awk -v a="$kb1" -v b="$kbn" -v s1="$s1" -v sn="$sn" -v n="$courses" -v f="$shots" 'BEGIN {
  printf "1 course:     peak RSS %6.1f MB, %6.2f s\n", a / 1024, s1
  printf "%d courses: peak RSS %6.1f MB, %6.2f s (%d files)\n", n, b / 1024, sn, f
  printf "ratio of peak RSS: %.3f\n", b / a }'
