#!/usr/bin/env bash
# CPU time of the real program while it shows each screen, in a real window under a fresh Xvfb,
# against a reference SDL program that makes the same updates of its window at the same times.
#   bench/idle-cpu.sh [ROUNDS]     (default 3)
# Each round runs the program once through its screens, then the reference once: the program
# first, with bench/present_log_preload.cpp preloaded to note every update of its window (its
# rectangles and time since start), then bench/reference_present.cpp replaying that round's
# updates through the window's surface, the least an SDL program does to show them. Both are
# measured over the same stretches of time since their start:
#   opening   0 – 18 s    from the start (starting up and opening the window count) to just
#                         before the SPACE prompt
#   title     18.5 – 25.3 s   four blink periods of the SPACE prompt
#   exercise  27.8 – 32.8 s   the first exercise waiting for a key (SPACE at 25.3 s)
#   hint      33.0 – 34.6 s   the hint (SPACE at 32.8 s)
#   quit      37.6 – 42.6 s   the quit question (f·1 at 36.6 s)
# Each figure is the process's own CPU time (all its threads, from /proc/PID/task/*/schedstat);
# the X server's beside it. The rounds alternate the two programs, so a change of the machine's
# load touches both alike; the load average is given with each round. The summary gives, for
# each stretch, the program's CPU over the reference's: min / median / max over the rounds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${PROGRAM:-"$here/../build/release/aromatics"}
rounds=${1:-3}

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

c++ -O2 -o "$work/reference" "$here/reference_present.cpp" $(sdl2-config --cflags --libs)
c++ -O2 -shared -fPIC -o "$work/present_log.so" "$here/present_log_preload.cpp" \
  $(sdl2-config --cflags --libs) -ldl

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
read -r -t 10 number <&"$fd"
export DISPLAY=:$number

cpu_ns() { awk '{ s += $1 } END { printf "%.0f\n", s }' /proc/"$1"/task/*/schedstat; }
now_ns() { date +%s%N; }
# until_s T: sleeps until T seconds after $started.
until_s() {
  sleep "$(awk -v s="$1" -v t0="$started" -v t="$(now_ns)" 'BEGIN { d = s - (t - t0) / 1e9; print (d > 0 ? d : 0) }')"
}
tap() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
# stretch WHO NAME FROM TO PID: the CPU of PID and of the X server from FROM to TO seconds after
# the start, appended to the results as "WHO NAME CPU_NS X_NS".
stretch() {
  local who=$1 name=$2 from=$3 to=$4 pid=$5 c0=0 x0
  until_s "$from"
  [ "$from" = 0 ] || c0=$(cpu_ns "$pid")
  x0=$(cpu_ns "$xvfb")
  [ "$from" = 0 ] && x0=$x_at_start
  until_s "$to"
  echo "$who $name $(($(cpu_ns "$pid") - c0)) $(($(cpu_ns "$xvfb") - x0))" >>"$work/results"
}
# The screens' stretches, for the program (which also gets the keys) or the reference.
stretches() {
  local who=$1 pid=$2 keys=$3
  stretch "$who" opening 0 18 "$pid"
  stretch "$who" title 18.5 25.3 "$pid"
  [ "$keys" = yes ] && tap space
  stretch "$who" exercise 27.8 32.8 "$pid"
  [ "$keys" = yes ] && tap space
  stretch "$who" hint 33.0 34.6 "$pid"
  until_s 36.6
  [ "$keys" = yes ] && tap F1
  stretch "$who" quit 37.6 42.6 "$pid"
}

echo "$(nproc) cores"
for ((round = 1; round <= rounds; round++)); do
  echo "round $round: load average $(cut -d' ' -f1-3 /proc/loadavg)"
  x_at_start=$(cpu_ns "$xvfb")
  started=$(now_ns)
  # (its result card, written when it ends, is left out of the figures)
  AROMATICS_PRESENT_LOG="$work/presents" LD_PRELOAD="$work/present_log.so" "$program" >/dev/null &
  pid=$!
  pids+=("$pid")
  sleep 1
  # Without a window manager the keyboard follows the pointer: put it over the window.
  xdotool mousemove 960 540 >/dev/null 2>&1 || true
  stretches program "$pid" yes
  tap y  # the program ends, and its log is written out
  wait "$pid" || true
  echo "  program: $(($(wc -l <"$work/presents") - 1)) updates of its window"

  x_at_start=$(cpu_ns "$xvfb")
  started=$(now_ns)
  "$work/reference" "$work/presents" &
  ref=$!
  pids+=("$ref")
  stretches reference "$ref" no
  kill "$ref"
  wait "$ref" 2>/dev/null || true
  echo "  load average after the round: $(cut -d' ' -f1-3 /proc/loadavg)"
done

# The figures of each round, then the ratios' min / median / max (none where the reference
# spent nothing measurable: both idle).
awk -v rounds="$rounds" '
  { key = $2; n[$1 key]++; cpu[$1 key, n[$1 key]] = $3; x[$1 key, n[$1 key]] = $4
    if (!(key in seen)) { seen[key] = 1; order[++names] = key } }
  function median(a, k,   i, j, t) {
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  function summary(label, a, k,   m) {
    if (k == 0) return sprintf("%s the reference spent nothing", label)
    m = median(a, k)  # sorts the figures
    return sprintf("%s min %.2f× median %.2f× max %.2f×", label, a[1], m, a[k])
  }
  END {
    for (s = 1; s <= names; s++) {
      key = order[s]; delete r; delete xr; k = 0; kx = 0
      for (i = 1; i <= rounds; i++) {
        p = cpu["program" key, i]; q = cpu["reference" key, i]
        px = x["program" key, i]; qx = x["reference" key, i]
        if (q > 0) r[++k] = p / q
        if (qx > 0) xr[++kx] = px / qx
        printf "%-9s round %d: program %9.3f ms, reference %9.3f ms%s   X server %8.3f / %8.3f ms\n",
          key, i, p / 1e6, q / 1e6, (q > 0 ? sprintf(" = %5.2f×", p / q) : ""), px / 1e6, qx / 1e6
      }
      printf "%-9s %s   (%s)\n", key, summary("program / reference:", r, k), summary("X server:", xr, kx)
    }
  }' "$work/results"
