#!/usr/bin/env bash
# CPU time of the real program over 5 s while it waits for a key, in a real window under Xvfb.
#   bench/idle-cpu.sh quit       the quit question (f·1 pressed during the opening)
#   bench/idle-cpu.sh exercise   the first exercise screen (after the opening and SPACE)
# The figure is the process's own CPU time (all its threads) over the wall time.
set -euo pipefail
mode=${1:-quit}
program=${PROGRAM:-"$(dirname "$0")/../build/release/aromatics"}
display=:$((90 + RANDOM % 100))

Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "${pid:-}" 2>/dev/null; sleep 0.2; kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
"$program" &
pid=$!
sleep 1
# Without a window manager the keyboard follows the pointer: put it over the window.
xdotool mousemove 400 300 >/dev/null 2>&1 || true
tap() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; }
case "$mode" in
  quit) tap F1; sleep 1 ;;
  exercise) sleep 19; tap space; sleep 4 ;;
  *) echo "usage: $0 quit|exercise" >&2; exit 2 ;;
esac

cpu_ns() { awk '{ s += $1 } END { printf "%.0f\n", s }' /proc/"$pid"/task/*/schedstat; }
c0=$(cpu_ns); t0=$(date +%s%N)
sleep 5
c1=$(cpu_ns); t1=$(date +%s%N)
# SHOT=file.xwd keeps a picture of the screen that was measured.
if [ -n "${SHOT:-}" ] && command -v xwd >/dev/null; then xwd -root -silent >"$SHOT"; fi
awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) -v m="$mode" \
  'BEGIN { printf "%s: %.3f ms of CPU in %.2f s = %.3f %% of one core\n", m, c / 1e6, t / 1e9, 100 * c / t }'
