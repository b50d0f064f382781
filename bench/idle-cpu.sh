#!/usr/bin/env bash
# CPU time of the real program while it shows one screen, in a real window under a fresh Xvfb,
# and of a reference SDL program measured in the same run.
#   bench/idle-cpu.sh [MODE...]     MODE: opening title exercise hint quit reference (default: all)
# One program run goes through the screens in that order: the opening animation (from 1 s after
# start to the SPACE prompt), the title's blinking prompt, SPACE, the first exercise screen,
# SPACE (the hint's three seconds), f·1 (the quit question). The reference program
# (bench/reference_present.cpp, built here) opens the same 1280 × 800 window and presents one
# 640 × 400 texture at 2× once per blink period. Each figure is the process's own CPU time (all
# its threads, from /proc/PID/task/*/schedstat) over the wall time; the X server's share is
# given beside it. SHOT=DIR keeps a picture of the screen at the end of each measurement (xwd).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${PROGRAM:-"$here/../build/release/aromatics"}
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(opening title exercise hint quit reference)
wanted() { local m; for m in "${modes[@]}"; do [ "$m" = "$1" ] && return 0; done; return 1; }
for m in "${modes[@]}"; do
  case "$m" in opening | title | exercise | hint | quit | reference) ;;
    *) echo "usage: $0 [opening|title|exercise|hint|quit|reference]..." >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
pids=()
cleanup() {
  local i
  # The programs first, the X server last.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
read -r -t 10 number <&"$fd"
export DISPLAY=:$number

cpu_ns() { awk '{ s += $1 } END { printf "%.0f\n", s }' /proc/"$1"/task/*/schedstat; }
now_ns() { date +%s%N; }
# measure NAME PID SECONDS: prints the CPU share of PID (and of the X server) over SECONDS.
reference_share=""
measure() {
  local name=$1 pid=$2 seconds=$3 c0 x0 t0 c1 x1 t1
  c0=$(cpu_ns "$pid"); x0=$(cpu_ns "$xvfb"); t0=$(now_ns)
  sleep "$seconds"
  c1=$(cpu_ns "$pid"); x1=$(cpu_ns "$xvfb"); t1=$(now_ns)
  if [ -n "${SHOT:-}" ] && command -v xwd >/dev/null; then
    mkdir -p "$SHOT"
    xwd -root -silent >"$SHOT/$name.xwd"
  fi
  local share
  share=$(awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.4f", 100 * c / t }')
  awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) -v n="$name" \
    'BEGIN { printf "%-9s %9.3f ms of CPU in %6.2f s = %7.4f %% of one core (X server %7.4f %%)",
             n, c / 1e6, t / 1e9, 100 * c / t, 100 * x / t }'
  if [ "$name" = reference ]; then
    reference_share=$share
  elif [ "$name" = title ] && [ -n "$reference_share" ]; then
    awk -v a="$share" -v b="$reference_share" 'BEGIN { printf "  = 1/%.1f of the reference", b / a }'
  fi
  echo
}

period=6.8  # four blink periods of 1.7 s
if wanted reference || wanted title; then
  c++ -O2 -o "$work/reference" "$here/reference_present.cpp" $(sdl2-config --cflags --libs)
  "$work/reference" &
  ref=$!
  pids+=("$ref")
  sleep 1
  measure reference "$ref" "$period"
  kill "$ref"
fi

if wanted opening || wanted title || wanted exercise || wanted hint || wanted quit; then
  "$program" &
  pid=$!
  pids+=("$pid")
  started=$(now_ns)
  sleep 1
  # Without a window manager the keyboard follows the pointer: put it over the window.
  xdotool mousemove 960 540 >/dev/null 2>&1 || true
  tap() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
  until_s() { sleep "$(awk -v s="$1" -v t0="$started" -v t="$(now_ns)" 'BEGIN { d = s - (t - t0) / 1e9; print (d > 0 ? d : 0) }')"; }
  # The opening runs 18.09 s from start to the SPACE prompt.
  if wanted opening; then measure opening "$pid" 17; fi
  until_s 18.5
  if wanted title; then measure title "$pid" "$period"; fi
  tap space
  sleep 2.5
  if wanted exercise; then measure exercise "$pid" 5; fi
  tap space
  # The hint lasts until the clock's seconds have moved on by three: two to three seconds.
  sleep 0.2
  if wanted hint; then measure hint "$pid" 1.6; fi
  sleep 2
  tap F1
  sleep 1
  if wanted quit; then measure quit "$pid" 5; fi
fi
