#!/usr/bin/env bash
# What the window costs while a screen waits for a key, under a virtual X server:
#   bench/window_idle.sh VORTANA [window|fullscreen] [WIDTHxHEIGHT] [bare|openbox] [SECONDS]
# For the title animation, the idle activity screen and the exit screen it prints the share of
# one core (run time of all the process's threads, /proc/PID/task/*/schedstat), the wake-ups per
# second (voluntary and involuntary context switches of all its threads), the thread count and
# the resident memory. Default: a 640 x 480 window on a bare 1024 x 768 display, 10 s a screen.
set -euo pipefail
VORTANA_XVFB_SCREEN=${3:-1024x768}
. "$(dirname "$0")/under_xvfb.sh" "$@"
bin=$(realpath "$1")
mode=${2:-window}
wm=${4:-bare}
seconds=${5:-10}
trap 'cleanup; [[ -n ${wmpid:-} ]] && kill "$wmpid" 2>/dev/null; true' EXIT

if [[ $wm == openbox ]]; then
  openbox >/dev/null 2>&1 &
  wmpid=$!
  sleep 0.5
fi
flags=()
[[ $mode == window ]] && flags=(--windowed)
"$bin" "${flags[@]}" 2>/dev/null &
pid=$!
window=$(xdotool search --sync --pid "$pid" --name '^Vortana$' | head -1)

run_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
switches() {
  cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s + 0 }'
}
sample() {  # sample NAME
  sleep 2  # let the screen settle
  local ns0 sw0 ns1 sw1 threads rss
  ns0=$(run_ns) sw0=$(switches)
  sleep "$seconds"
  ns1=$(run_ns) sw1=$(switches)
  threads=$(ls /proc/"$pid"/task | wc -l)
  rss=$(awk '/VmRSS/ { print $2 }' /proc/"$pid"/status)
  awk -v ns=$((ns1 - ns0)) -v sw=$((sw1 - sw0)) -v s="$seconds" -v name="$1" -v t="$threads" -v rss="$rss" \
    'BEGIN { printf "%-14s %6.3f%% of a core  %7.1f wake-ups/s  %2d threads  %5.1f MB\n",
             name, 100 * ns / (s * 1e9), sw / s, t, rss / 1024 }'
}
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "$mode on a ${3:-1024x768} display ($wm), window ${WIDTH}x${HEIGHT}, $seconds s a screen:"
walk_screens sample "$window" "$pid"
