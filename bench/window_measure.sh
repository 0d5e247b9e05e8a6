#!/usr/bin/env bash
# Under a virtual display (Xvfb): the time from starting the window program to its first
# presented frame, and the CPU it uses while each screen waits for a key (title, activity idle,
# exit screen). $1: a build folder with vortana and vortana_window_probe (make bench builds
# both); $2: seconds per CPU sample (default 10); $3: start-up runs (default 20).
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-10}
runs=${3:-20}
. "$(dirname "$0")/under_xvfb.sh" "$@"
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }

# Start to first presented frame, and its parts: start to main (loading), main to an open window
# (video, window, renderer), window to the first frame (the title picture and its presentation).
firsts=()
parts=()
for ((i = 0; i < runs; ++i)); do
  : >"$work/probe.out"
  start=$(now_us)
  "$build/vortana_window_probe" >"$work/probe.out" 2>/dev/null &
  pid=$!
  for ((t = 0; t < 1000; ++t)); do
    grep -q first-frame "$work/probe.out" && break
    sleep 0.01
  done
  frame_ns=$(awk '/first-frame/ { print $2 }' "$work/probe.out")
  main_ns=$(awk '/^main/ { print $2 }' "$work/probe.out")
  window_ns=$(awk '/^window/ { print $2 }' "$work/probe.out")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -n $frame_ns ]] || { echo "no first frame reported" >&2; exit 1; }
  firsts+=($((frame_ns / 1000 - start)))
  parts+=("$((main_ns / 1000 - start)) $(((window_ns - main_ns) / 1000)) $(((frame_ns - window_ns) / 1000))")
done
sorted=($(printf '%s\n' "${firsts[@]}" | sort -n))
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
echo "start to first presented frame over $runs runs: min $(ms "${sorted[0]}") ms, median $(ms "${sorted[$((runs / 2))]}") ms, max $(ms "${sorted[$((runs - 1))]}") ms"
median_of() { printf '%s\n' "${parts[@]}" | awk -v k="$1" '{ print $k }' | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int(NR / 2) + 1] / 1000 }'; }
echo "  medians: start to main $(median_of 1) ms, main to open window $(median_of 2) ms, window to first frame $(median_of 3) ms"

# CPU while each screen waits.
"$build/vortana" --windowed 2>"$work/stderr" &
pid=$!
window=$(xdotool search --sync --pid "$pid" | head -1)
sample() {
  sleep 2  # let the screen settle
  local before after
  before=$(cpu_ns "$pid")
  sleep "$seconds"
  after=$(cpu_ns "$pid")
  import -window root "$work/$1.png"
  awk -v ns=$((after - before)) -v s="$seconds" -v name="$1" \
    'BEGIN { printf "%-16s %.3f%% of a core (%.1f ms of CPU in %d s)\n", name, 100 * ns / (s * 1e9), ns / 1e6, s }'
}
echo "CPU while waiting, $seconds s each ($(nproc) cores):"
walk_screens sample "$window" "$pid"
# The three screenshots must differ (each key reached its screen).
a=$(md5sum <"$work/title.png"); b=$(md5sum <"$work/activity-idle.png"); c=$(md5sum <"$work/exit-screen.png")
[[ $a != "$b" && $b != "$c" ]] || { echo "the screens did not change with the keys" >&2; exit 1; }
[[ -n ${KEEP_SHOTS:-} ]] && cp "$work"/*.png "$KEEP_SHOTS"/
exit 0
