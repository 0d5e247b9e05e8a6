# Shared by the tests of the window under a virtual X server: finding the program's window,
# waiting for the window and the process, and reading the window's picture. They keep their
# files in $tmp.

window_of() {  # window_of PID: waits for the program's window and prints its id
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --pid "$1" --name '^Vortana$' 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.05
  done
  echo "$w"
}
eventually() {  # eventually TENTHS CMD...: CMD succeeds within the time (the window is slow to follow)
  local n="$1"; shift
  for _ in $(seq "$n"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  "$@"
}
exits_within() {  # exits_within PID TENTHS: the process ends in time with status 0
  local pid="$1"
  for _ in $(seq "$2"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    return 1
  fi
  wait "$pid"
}
capture_window() {  # capture_window WINDOW RGB: the window's 640x480 picture as raw RGB bytes
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || { echo "the window is ${WIDTH}x${HEIGHT}, not 640x480"; return 1; }
  import -window root "$tmp/exact.png"
  /usr/bin/convert "$tmp/exact.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "rgb:$2"
}
matches_screen() {  # matches_screen PGM RGB: the 640x480 picture shows the screen in the PGM
  python3 - "$1" "$2" <<'EOF'
import sys
screen = open(sys.argv[1], "rb").read()[-640 * 350:]
shot = open(sys.argv[2], "rb").read()
assert len(shot) == 640 * 480 * 3, len(shot)
palette = [bytes.fromhex(c) for c in ("000000 0000aa 00aa00 00aaaa aa0000 aa00aa aa5500 aaaaaa "
                                      "555555 5555ff 55ff55 55ffff ff5555 ff55ff ffff55 ffffff").split()]
wrong = [r for r in range(480)
         if shot[r * 640 * 3:(r + 1) * 640 * 3] != b"".join(palette[c] for c in screen[(2 * r + 1) * 350 // 960 * 640:][:640])]
assert not wrong, f"{len(wrong)} rows differ, the first {wrong[0]}"
EOF
}

