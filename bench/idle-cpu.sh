#!/usr/bin/env bash
# CPU time of the real program while it shows one screen, in a real window under a fresh Xvfb,
# and of a reference SDL program measured in the same run.
#   bench/idle-cpu.sh [MODE...]     MODE: opening title exercise hint quit reference (default: all)
# One program run goes through the screens in that order: the opening animation (from the
# program's start to just before the SPACE prompt: starting the program and opening its window
# count), the title's blinking prompt, SPACE, the first exercise screen, SPACE (the hint's three
# seconds), f·1 (the quit question). The reference program (bench/reference_present.cpp, built
# here) opens the same 1280 × 800 window and shows one 640 × 400 picture at 2× once per blink
# period, in two ways measured one after the other: through an SDL renderer (OpenGL where there
# is one) and through the window's surface, as the program's desktop host shows its screen. Each
# figure is the process's own CPU time (all its threads, from /proc/PID/task/*/schedstat) over
# the wall time; the X server's share is given beside it, and the machine's load average before
# the run. SHOT=DIR keeps a picture of the screen at the end of each measurement (xwd).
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
measure() {
  local name=$1 pid=$2 seconds=$3 c0 x0 t0 c1 x1 t1
  c0=$(cpu_ns "$pid"); x0=$(cpu_ns "$xvfb"); t0=$(now_ns)
  sleep "$seconds"
  c1=$(cpu_ns "$pid"); x1=$(cpu_ns "$xvfb"); t1=$(now_ns)
  if [ -n "${SHOT:-}" ] && command -v xwd >/dev/null; then
    mkdir -p "$SHOT"
    xwd -root -silent >"$SHOT/$name.xwd"
  fi
  report "$name" $((c1 - c0)) $((x1 - x0)) $((t1 - t0))
}
# report NAME CPU_NS X_NS WALL_NS
reference_renderer="" reference_surface=""
report() {
  local name=$1 share
  share=$(awk -v c="$2" -v t="$4" 'BEGIN { printf "%.4f", 100 * c / t }')
  awk -v c="$2" -v x="$3" -v t="$4" -v n="$name" \
    'BEGIN { printf "%-18s %9.3f ms of CPU in %6.2f s = %7.4f %% of one core (X server %7.4f %%)",
             n, c / 1e6, t / 1e9, 100 * c / t, 100 * x / t }'
  case "$name" in
    reference-renderer) reference_renderer=$share ;;
    reference-surface) reference_surface=$share ;;
    title)
      local ref
      for ref in renderer surface; do
        local r="reference_$ref"
        [ -n "${!r}" ] && awk -v a="$share" -v b="${!r}" -v n="$ref" \
          'BEGIN { printf "  = %.2f× the %s reference", a / b, n }'
      done ;;
  esac
  echo
}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"

period=6.8  # four blink periods of 1.7 s
if wanted reference || wanted title; then
  c++ -O2 -o "$work/reference" "$here/reference_present.cpp" $(sdl2-config --cflags --libs)
  for way in renderer surface; do
    "$work/reference" "$way" &
    ref=$!
    pids+=("$ref")
    sleep 1
    measure "reference-$way" "$ref" "$period"
    kill "$ref"
    wait "$ref" 2>/dev/null || true
  done
fi

if wanted opening || wanted title || wanted exercise || wanted hint || wanted quit; then
  # The opening is measured from the program's start: its CPU time then is zero.
  x0=$(cpu_ns "$xvfb")
  started=$(now_ns)
  "$program" &
  pid=$!
  pids+=("$pid")
  sleep 1
  # Without a window manager the keyboard follows the pointer: put it over the window.
  xdotool mousemove 960 540 >/dev/null 2>&1 || true
  tap() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
  until_s() { sleep "$(awk -v s="$1" -v t0="$started" -v t="$(now_ns)" 'BEGIN { d = s - (t - t0) / 1e9; print (d > 0 ? d : 0) }')"; }
  # The opening runs 18.09 s from start to the SPACE prompt.
  until_s 18
  if wanted opening; then report opening "$(cpu_ns "$pid")" $(($(cpu_ns "$xvfb") - x0)) $(($(now_ns) - started)); fi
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
