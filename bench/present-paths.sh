#!/usr/bin/env bash
# The ways SDL can show the screen, measured side by side under a fresh Xvfb: for each, the
# benchmark's process CPU per present and the X server's own CPU per present in the same run;
# the window surface at 2× and as the sharp 1228 × 768 picture of a 1366 × 768 screen.
#   bench/present-paths.sh [extra benchmark arguments]
set -euo pipefail
bench=${BENCH:-"$(dirname "$0")/../build/release/bench/aromatics-present-bench"}

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
read -r -t 10 number <&"$fd"
export DISPLAY=:$number

cpu_ns() { awk '{ s += $1 } END { printf "%.0f\n", s }' /proc/"$1"/task/*/schedstat; }
for name in RendererWholeFrame RendererOneTextRow TextureSurfaceOneTextRow SurfaceWholeFrame SurfaceOneTextRow \
  SurfaceOnePixelRow SharpSurfaceWholeFrame SharpSurfaceOneTextRow SharpSurfaceOnePixelRow; do
  x0=$(cpu_ns "$xvfb")
  out=$("$bench" --benchmark_filter="^BM_${name}/" --benchmark_min_time=2 \
    --benchmark_format=csv "$@" 2>/dev/null | grep "BM_${name}")
  x1=$(cpu_ns "$xvfb")
  # csv: name,iterations,real_time,cpu_time,time_unit,...,label
  awk -F, -v x=$((x1 - x0)) -v n="$name" '{
      gsub(/"/, "", $0); printf "%-24s %8.3f ms real %8.3f ms CPU (program) %8.3f ms CPU (X server) per present  [%s]\n",
      n, $3, $4, x / 1e6 / $2, $8 }' <<<"$out"
done
