#!/usr/bin/env bash
# The sound system on still screens, under three sound set-ups: SDL's dummy driver, ALSA with no
# sound card (this machine), and a real PulseAudio server with a null output, started here in a
# private folder. For each: the wake-ups per second of all the window's threads and its thread
# count on the title (which animates), on the idle activity screen after two clicks and on the
# exit screen, each measured SECONDS after 3 s of settling (the sound system is shut down 2 s
# after the last sound); and how long the first click after a shutdown and the next one took to
# be handed to the sound (the sound system opened first for the first).
#   bench/sound_idle.sh BUILD [SECONDS]   BUILD: a tree with vortana_window_probe (make bench)
set -euo pipefail
. "$(dirname "$0")/under_xvfb.sh" "$@"
probe=$(realpath "$1")/vortana_window_probe
seconds=${2:-10}
[[ -x $probe ]] || { echo "no $probe (make bench builds it)" >&2; exit 1; }
server=
trap 'cleanup; [[ -n $server ]] && kill "$server" 2>/dev/null; true' EXIT

switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s + 0 }'; }
sample() {  # sample PID NAME
  sleep 3
  local before after
  before=$(switches "$1")
  sleep "$seconds"
  after=$(switches "$1")
  printf '  %-14s %6.1f wake-ups/s  %2d threads\n' "$2" "$(awk -v n=$((after - before)) -v s="$seconds" 'BEGIN { print n / s }')" \
    "$(ls /proc/"$1"/task | wc -l)"
}
measure() {  # measure LABEL ENV...
  echo "$1:"
  shift
  env "$@" "$probe" >"$work/probe.out" 2>"$work/probe.err" &
  local pid=$! window
  window=$(xdotool search --sync --pid "$pid" --name '^Vortana$' | head -1)
  sample "$pid" title
  xdotool key --window "$window" Return
  sleep 0.5
  xdotool key --window "$window" Right
  sleep 0.2
  xdotool key --window "$window" Left
  sample "$pid" activity-idle
  xdotool key --window "$window" Escape
  sample "$pid" exit-screen
  xdotool key --window "$window" Escape 2>/dev/null || true  # the window may be gone before the key is let go
  wait "$pid" || true
  awk '/^tone/ { t[++n] = $2 / 1e6 } END {
    if (n >= 2) printf "  first click %.2f ms to the sound (opening it), the next %.2f ms\n", t[1], t[2] }' "$work/probe.out"
  [[ -s $work/probe.err ]] && sed 's/^/  stderr: /' "$work/probe.err" | head -3
  return 0
}

measure "dummy driver" SDL_AUDIODRIVER=dummy
measure "ALSA, no sound card" SDL_AUDIODRIVER=alsa
if command -v pulseaudio >/dev/null; then
  mkdir -p -m 700 "$work/pulse" "$work/pulse-home"
  HOME="$work/pulse-home" XDG_RUNTIME_DIR="$work/pulse" pulseaudio --daemonize=no -n --exit-idle-time=-1 \
    --disallow-exit --disable-shm=yes -L module-null-sink -L module-native-protocol-unix >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 50); do PULSE_SERVER="unix:$work/pulse/pulse/native" pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  measure "PulseAudio, null output" SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/pulse/pulse/native"
else
  echo "PulseAudio: not installed (scripts/install-deps.sh test)"
fi
