#!/usr/bin/env bash
# Measures the processor time the window takes on each screen, under a virtual X server:
#   scripts/window-cpu.sh build/vortana [SECONDS] [SHOTS_DIR]
# prints the share of one core used on the title animation, the idle activity screen and a run
# of points at the default speed; with SHOTS_DIR it also saves screenshots of the activity
# screen and of the run there (window-activity.png, window-run.png).
set -euo pipefail
if [ "${2:-}" != --in-x ]; then
  bin=$(realpath "$1")
  exec bash "$(dirname "$0")/../tests/support/x_server.sh" 1024x768x24 bash "$0" "$bin" --in-x "${2:-10}" "${3:-}"
fi
bin="$1" seconds="$3" shots="$4"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
chmod 700 "$run"
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$run"
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {  # measure PID LABEL
  local t0 t1
  t0=$(ticks "$1")
  sleep "$seconds"
  t1=$(ticks "$1")
  awk -v a="$t0" -v b="$t1" -v s="$seconds" -v hz="$(getconf CLK_TCK)" -v l="$2" \
    'BEGIN { printf "%-34s %5.1f%% of one core\n", l, 100 * (b - a) / hz / s }'
}
"$bin" --windowed --seed 1 2>/dev/null &
pid=$!
for _ in $(seq 100); do
  w=$(xdotool search --pid "$pid" --name '^Vortana$' 2>/dev/null | head -1 || true)
  [ -n "$w" ] && break
  sleep 0.05
done
sleep 1
measure "$pid" "title animation"
xdotool key --window "$w" Return
sleep 1
measure "$pid" "activity screen, idle"
[ -n "$shots" ] && import -window "$w" "$shots/window-activity.png"
xdotool key --window "$w" space
sleep 1
[ -n "$shots" ] && import -window "$w" "$shots/window-run.png"
measure "$pid" "run of points (speed 2000)"
xdotool key --window "$w" Return Escape Escape
wait "$pid"
