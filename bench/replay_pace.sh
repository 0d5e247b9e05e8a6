#!/usr/bin/env bash
# Under a virtual display (Xvfb): how long a recorded session takes to replay in the window,
# against how long it took to record. The session: ENTER, a few arrows, a run of $2 seconds
# (default 3), ENTER; the replay is timed until the window shows the session's last screen.
# $1: the vortana binary.
set -euo pipefail
bin=$(realpath "$1")
run=${2:-3}
. "$(dirname "$0")/under_xvfb.sh" "$@"
window_of() {
  local w=""
  for _ in $(seq 200); do
    w=$(xdotool search --pid "$1" --name '^Vortana$' 2>/dev/null | head -1)
    [[ -n $w ]] && break
    sleep 0.02
  done
  echo "$w"
}
# Whether the window shows the screen of the PGM (the window is 640 x 480 at +0+0 of itself).
shows() {
  import -window "$1" "$work/shot.png" 2>/dev/null && /usr/bin/convert "$work/shot.png" "rgb:$work/shot.rgb"
  python3 - "$2" "$work/shot.rgb" <<'PY'
import sys
screen = open(sys.argv[1], "rb").read()[-640 * 350:]
shot = open(sys.argv[2], "rb").read()
pal = [bytes.fromhex(c) for c in ("000000 0000aa 00aa00 00aaaa aa0000 aa00aa aa5500 aaaaaa "
                                  "555555 5555ff 55ff55 55ffff ff5555 ff55ff ffff55 ffffff").split()]
sys.exit(0 if all(shot[r * 1920:(r + 1) * 1920] == b"".join(pal[c] for c in screen[(2 * r + 1) * 350 // 960 * 640:][:640])
                  for r in range(480)) else 1)
PY
}

"$bin" --windowed --record "$work/session.txt" 2>/dev/null &
pid=$!
w=$(window_of "$pid")
start=$(now_us)
sleep 0.5
xdotool key --window "$w" Return
sleep 0.5
xdotool key --window "$w" Left Down Right Up Up Up
sleep 0.5
xdotool key --window "$w" space
sleep "$run"
xdotool key --window "$w" Return
recorded=$(( $(now_us) - start ))
sleep 0.3
xdotool key --window "$w" ctrl+c
wait "$pid"
"$bin" --headless --keys-file "$work/session.txt" --dump "$work/end.pgm"

"$bin" --windowed --replay "$work/session.txt" 2>/dev/null &
pid=$!
w=$(window_of "$pid")
start=$(now_us)
for _ in $(seq 1000); do shows "$w" "$work/end.pgm" && break; sleep 0.02; done
replayed=$(( $(now_us) - start ))
xdotool key --window "$w" ctrl+c
wait "$pid"
awk -v r="$recorded" -v p="$replayed" -v k="$(wc -l <"$work/session.txt")" -v b="$(wc -c <"$work/session.txt")" \
  'BEGIN { printf "recorded: %.2f s to the last key; replayed: %.2f s to the same screen (%.0f%%); the file: %d lines, %d bytes\n", r / 1e6, p / 1e6, 100 * p / r, k, b }'
